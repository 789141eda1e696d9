// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "data/worldparse.h"
#include "support/fixtures.h"
#include "world/random.h"
#include "world_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Feeds short world file texts to the five parsers and checks both the returned WorldFileResult
// and what lands in the shared `game` object. Because that object outlives a test, the fixture
// calls resetGameState before and after each one. Fish and predator tests set the world size
// before parsing, since positions are drawn within it, and the island test sets the sprite count
// that sprite numbers are checked against. The placement tests seed the generator, work out the
// expected draws, then seed it again the same way for the parser. The table of bad files goes
// through parseAs, which prepares a fresh state for each case.
class WorldParseTest : public ::testing::Test {
protected:
    void SetUp() override { resetGameState(); }
    void TearDown() override { resetGameState(); }
};

// Takes plain ints so that a caller can expect 65535 for right or bottom as well as negative
// values for left and top. The population check has no parameter: no value in the entry sets it,
// so it must be 0 after parsing.
void expectCurrent(const Current& c, int left, int top, int right, int bottom, int direction, int spare, int strength)
{
    EXPECT_EQ(c.left, left);
    EXPECT_EQ(c.top, top);
    EXPECT_EQ(c.right, right);
    EXPECT_EQ(c.bottom, bottom);
    EXPECT_EQ(c.direction, direction);
    EXPECT_EQ(c.spare1, spare);
    EXPECT_EQ(c.strength, strength);
    EXPECT_EQ(c.population, 0);
}

TEST_F(WorldParseTest, OceanExampleFillsTheCurrentTableAndTheWorld)
{
    const WorldFileResult result = parseOcean(exampleOcean, game);
    ASSERT_EQ(result.error, WorldFileError::None);
    ASSERT_EQ(game.currentCount, 16);
    EXPECT_EQ(game.worldWidth, 1280);
    EXPECT_EQ(game.worldHeight, 960);
    EXPECT_EQ(game.recountPeriod, 25);
    EXPECT_EQ(game.scrollStep, 1);
    // With four currents per row, index 5 is the second current of the second row, so its left and
    // top are 319 and 239. Together with the first and last entries it shows that the table keeps
    // file order.
    expectCurrent(game.currents[0], -1, -1, 321, 241, 6, 0, 1);
    expectCurrent(game.currents[5], 319, 239, 641, 481, 9, 0, 2);
    expectCurrent(game.currents[15], 959, 719, 1281, 961, 4, 0, 1);
}

TEST_F(WorldParseTest, RightAndBottomKeepTheirSixteenBitsUnsigned)
{
    // The same kind of value reads differently by field: left -5 stays negative, while right -1
    // becomes 65535 and bottom 70000 becomes 70000 - 65536 = 4464. The trailing 99 is an eighth
    // value, which the parser ignores.
    ASSERT_EQ(parseOcean("#:1,10,10,1,1\nc:-5,-6,-1,70000,2,3,4,99\n", game).error, WorldFileError::None);
    expectCurrent(game.currents[0], -5, -6, 65535, 4464, 2, 3, 4);
}

TEST_F(WorldParseTest, SpriteExampleFillsFramesInOrder)
{
    const char* text = "two sprites\n"
                       "#:2\n"
                       "s:4,6,40,20,0,3,4\n"
                       "q:0,0,48,32\n"
                       "q:48,0,48,32\n"
                       "q:96,0,48,32\n"
                       "s:0,0,96,64,0,1,1,0\n"
                       "q:0,64,96,64\n";
    // Two sprites are too few for a game, but the table is filled as written.
    EXPECT_EQ(parseSprites(text, game).error, WorldFileError::TooFewSprites);
    // The table can be inspected although the parse reported an error, because the sprite total is
    // judged only after the entries have been stored.
    ASSERT_EQ(game.spriteCount, 2);
    const Sprite& first = game.sprites[0];
    EXPECT_EQ(first.hitBox.x, 4);
    EXPECT_EQ(first.hitBox.y, 6);
    EXPECT_EQ(first.hitBox.w, 40);
    EXPECT_EQ(first.hitBox.h, 20);
    EXPECT_EQ(first.frameTotal, 3);
    EXPECT_EQ(first.frameDelay, 4);
    // The first "s" entry stops after seven values, so the optional eighth reads as 0.
    EXPECT_EQ(first.spare2, 0);
    EXPECT_EQ(first.frames[1].x, 48);
    EXPECT_EQ(first.frames[2].x, 96);
    EXPECT_EQ(first.frames[2].w, 48);
    EXPECT_EQ(first.frames[2].h, 32);
    const Sprite& second = game.sprites[1];
    EXPECT_EQ(second.frameTotal, 1);
    EXPECT_EQ(second.frames[0].y, 64);
    EXPECT_EQ(second.frames[0].w, 96);
}

TEST_F(WorldParseTest, SpriteFileOfTwentyThreeLoadsWithOptionalValueAndShortFrameLists)
{
    std::string text = spriteFixture(23);
    // A ninth sprite value is ignored; the optional eighth one lands in spare2;
    // a sprite with fewer "q" entries than frames keeps zero rectangles.
    text.replace(text.find("s:4,6,40,20,22,2,3"), 18, "s:4,6,40,20,22,4,3,77,88");
    ASSERT_EQ(parseSprites(text.c_str(), game).error, WorldFileError::None);
    ASSERT_EQ(game.spriteCount, 23);
    // Stops short of sprite 22, whose entry was rewritten above and no longer follows the
    // fixture's pattern.
    for (int k = 0; k < 22; ++k) {
        const Sprite& s = game.sprites[k];
        ASSERT_EQ(s.frameTotal, k % 3 + 1) << "sprite " << k;
        EXPECT_EQ(s.spare1, k);
        for (int f = 0; f < s.frameTotal; ++f) {
            EXPECT_EQ(s.frames[f].x, f * 50);
            EXPECT_EQ(s.frames[f].y, k * 40);
            EXPECT_EQ(s.frames[f].h, 32 + k);
        }
    }
    // The fixture gave sprite 22 two "q" entries (22 % 3 + 1 = 2), but its entry now announces
    // four frames. Frames 0 and 1 are therefore filled and 2 and 3 stay zero; too few frames is
    // accepted, whereas too many is an error.
    const Sprite& last = game.sprites[22];
    EXPECT_EQ(last.frameTotal, 4);
    EXPECT_EQ(last.spare2, 77);
    EXPECT_EQ(last.frames[1].x, 50);
    EXPECT_EQ(last.frames[2].w, 0);
    EXPECT_EQ(last.frames[3].h, 0);
}

TEST_F(WorldParseTest, FishArePlacedInTheDrawOrder)
{
    game.worldWidth = 1280;
    game.worldHeight = 960;
    const char* text = "fish file, the first entry is the player fish\n"
                       "#:4\n"
                       "f:1,2,3\n"
                       "f:4,5,6,99\n"
                       "f:7\n"
                       "f:0,0,0\n";

    // Independently: entry 0 has speed 6 and no speed draw; the others draw
    // speed, x, y and heading in that order.
    seedRandom(4242);
    struct Expect {
        int speed, x, y, heading;
    } expected[4];
    // Each draw is its own statement because the order decides which random number goes to which
    // field. Four fish use 3 + 3 * 4 = 15 draws.
    for (int i = 0; i < 4; ++i) {
        // The conditional skips nextRandom for the player fish; drawing and discarding a number
        // would shift every later value. The other fish get 1 to 4 plus 3, so speeds from 4 to 7.
        expected[i].speed = i == 0 ? 6 : expectedDraw(4, nextRandom()) + 3;
        expected[i].x = expectedDraw(1280, nextRandom());
        expected[i].y = expectedDraw(960, nextRandom());
        expected[i].heading = expectedDraw(9, nextRandom());
    }
    // The sixteenth number of the sequence, kept as a marker to compare with the first draw after
    // parsing.
    const int afterwards = nextRandom();

    // Restarts the sequence, so nothing may draw between this line and the parser.
    seedRandom(4242);
    ASSERT_EQ(parseFish(text, game).error, WorldFileError::None);
    EXPECT_EQ(nextRandom(), afterwards) << "no draw more or less than the documented ones";
    ASSERT_EQ(game.fishCount, 4);
    for (int i = 0; i < 4; ++i) {
        const Creature& f = game.fish[i];
        EXPECT_EQ(f.speed, expected[i].speed) << "fish " << i;
        EXPECT_EQ(f.x, expected[i].x) << "fish " << i;
        EXPECT_EQ(f.y, expected[i].y) << "fish " << i;
        EXPECT_EQ(f.heading, expected[i].heading) << "fish " << i;
        // Only entry 0, the player fish, starts with state 1.
        EXPECT_EQ(f.state, i == 0 ? 1 : 0) << "fish " << i;
    }
    EXPECT_EQ(game.fish[0].spare1, 1);
    EXPECT_EQ(game.fish[0].spare3, 3);
    EXPECT_EQ(game.fish[1].spare2, 5);
    EXPECT_EQ(game.fish[1].spare3, 6) << "the fourth value is ignored";
    EXPECT_EQ(game.fish[2].spare1, 7);
    EXPECT_EQ(game.fish[2].spare2, 0) << "missing values read as 0";
}

TEST_F(WorldParseTest, PlayerFishAloneIsAGame)
{
    game.worldWidth = 1280;
    game.worldHeight = 960;
    // One fish is the smallest count accepted: a fish file with "#:0" gives NoPlayerFish.
    ASSERT_EQ(parseFish("#:1\nf:0,0,0\n", game).error, WorldFileError::None);
    ASSERT_EQ(game.fishCount, 1);
    EXPECT_EQ(game.fish[0].speed, 6);
    EXPECT_EQ(game.fish[0].state, 1);
}

TEST_F(WorldParseTest, PredatorsArePlacedInTheDrawOrderWithNoHeadingFive)
{
    game.worldWidth = 1280;
    game.worldHeight = 960;
    constexpr int count = 60;
    std::string text = "predators\n#:" + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i) {
        text += "p:0,0,0,6\n";
    }

    // Independently: speed, x, y, heading (5 becomes 6), steering timer.
    seedRandom(77);
    struct Expect {
        int speed, x, y, heading, timer;
    } expected[count];
    bool drewFive = false;
    // Five draws per predator, in the order the parser must make them. Speeds run from 1 + 5 to 3
    // + 5, that is 6 to 8.
    for (Expect& e : expected) {
        e.speed = expectedDraw(3, nextRandom()) + 5;
        e.x = expectedDraw(1280, nextRandom());
        e.y = expectedDraw(960, nextRandom());
        e.heading = expectedDraw(9, nextRandom());
        // Noted before the next line replaces the 5; afterwards there would be no trace that the
        // special case had come up.
        drewFive = drewFive || e.heading == 5;
        // The 5 is changed to 6 without a new draw, so the timer still takes the very next number.
        e.heading = e.heading == 5 ? 6 : e.heading;
        e.timer = expectedDraw(24, nextRandom());
    }
    ASSERT_TRUE(drewFive) << "the seed should draw a heading of 5 somewhere";

    seedRandom(77);
    ASSERT_EQ(parsePredators(text.c_str(), game).error, WorldFileError::None);
    ASSERT_EQ(game.predatorCount, count);
    for (int i = 0; i < count; ++i) {
        const Creature& p = game.predators[i];
        EXPECT_EQ(p.speed, expected[i].speed) << "predator " << i;
        EXPECT_EQ(p.x, expected[i].x) << "predator " << i;
        EXPECT_EQ(p.y, expected[i].y) << "predator " << i;
        EXPECT_EQ(p.heading, expected[i].heading) << "predator " << i;
        // For a predator the state field holds the steering timer, from 1 to 24, not the player
        // mark it holds for a fish.
        EXPECT_EQ(p.state, expected[i].timer) << "predator " << i;
    }
}

TEST_F(WorldParseTest, IslandsTakeTheirValuesAndNameExistingSprites)
{
    // Makes 0 to 21 the valid sprite numbers, so the second island uses the highest one.
    game.spriteCount = 22;
    ASSERT_EQ(parseIslands("islands\n#:2\ni:300,400,5,20,6,7\ni:900,200,0,21,0,0\n", game).error, WorldFileError::None);
    ASSERT_EQ(game.islandCount, 2);
    const Island& first = game.islands[0];
    EXPECT_EQ(first.x, 300);
    EXPECT_EQ(first.y, 400);
    EXPECT_EQ(first.spare1, 5);
    EXPECT_EQ(first.sprite, 20);
    EXPECT_EQ(first.spare2, 6);
    EXPECT_EQ(first.spare3, 7);
    EXPECT_EQ(game.islands[1].sprite, 21);
}

TEST_F(WorldParseTest, OtherTagsAndRemarksAreIgnored)
{
    game.worldWidth = 100;
    game.worldHeight = 100;
    // The count is exactly 2, so if any of the other lines were taken for a fish the parse would
    // fail with TooManyEntries. The "c" entry ahead of the count also shows that EntryBeforeCount
    // concerns only the tags a format reads.
    const char* text = "c:1,2,3 a current entry means nothing here\n"
                       "#:2\n"
                       "Predators: this remark reads as an s entry, which the fish file ignores\n"
                       "3:1,2,3\n"
                       "note: f:9,9,9\n"
                       "f:1,1,1\n"
                       "i:5,5\n"
                       "f:2,2,2\n";
    ASSERT_EQ(parseFish(text, game).error, WorldFileError::None);
    EXPECT_EQ(game.fish[0].spare1, 1);
    EXPECT_EQ(game.fish[1].spare1, 2);
}

TEST_F(WorldParseTest, PredatorsAndIslandsMayBeAbsent)
{
    // Without a count entry the total stays 0, which is fine here but an error for the ocean and
    // fish files.
    EXPECT_EQ(parsePredators("no orcas today\n", game).error, WorldFileError::None);
    EXPECT_EQ(game.predatorCount, 0);
    EXPECT_EQ(parseIslands("#:0\n", game).error, WorldFileError::None);
    EXPECT_EQ(game.islandCount, 0);
}

enum class Format { Ocean, Sprites, Fish, Predators, Islands };

// Resets the state itself because SetUp runs once per test, not once per table row; counts left by
// one case would otherwise reach the next.
WorldFileResult parseAs(Format format, const std::string& text)
{
    resetGameState();
    game.worldWidth = 1280;
    game.worldHeight = 960;
    switch (format) {
    case Format::Ocean:
        return parseOcean(text.c_str(), game);
    case Format::Sprites:
        return parseSprites(text.c_str(), game);
    case Format::Fish:
        return parseFish(text.c_str(), game);
    case Format::Predators:
        return parsePredators(text.c_str(), game);
    case Format::Islands:
        // Sprite 22 exists and 23 does not, which the island cases rely on at both sides of the
        // limit.
        game.spriteCount = 23;
        return parseIslands(text.c_str(), game);
    }
    return {};
}

TEST_F(WorldParseTest, BadFilesAreRejectedAtTheLineAtFault)
{
    // The tag and colon add two characters, making 256, one more than a token can hold.
    const std::string longFish = "f:" + std::string(254, '1');
    const std::string cutRemark = "3:" + std::string(400, 'x'); // a tag no loader reads may be long
    struct Case {
        Format format;
        std::string text;
        WorldFileError error;
        // Counted from 1. A 0 goes with success and with errors that show only once the whole text
        // has been read, such as a missing player fish or too few sprites.
        int line;
    };
    const Case cases[] = {
        {Format::Fish, "#:2\nf:0\nf:0\nf:0\n", WorldFileError::TooManyEntries, 4},
        {Format::Islands, "#:0\ni:1,1,0,20\n", WorldFileError::TooManyEntries, 2},
        {Format::Fish, "f:0\n#:2\n", WorldFileError::EntryBeforeCount, 1},
        {Format::Ocean, "c:0,0,9,9,5,0,0\n#:1,10,10,1,1\n", WorldFileError::EntryBeforeCount, 1},
        {Format::Predators, "#:-1\n", WorldFileError::NegativeCount, 1},
        {Format::Predators, "#:40000\n", WorldFileError::NegativeCount, 1}, // wraps to -25536
        {Format::Fish, "#:2\nf:0\n#:3\n", WorldFileError::SecondCount, 3},
        {Format::Ocean, "#:1,10,10,1,1\n#:1,10,10,1,1\n", WorldFileError::SecondCount, 2},
        {Format::Sprites, "#:20\nq:0,0,1,1\n", WorldFileError::FrameBeforeSprite, 2},
        {Format::Sprites, "#:20\ns:0,0,1,1,0,2,1\nq:0,0,1,1\nq:0,0,1,1\nq:0,0,1,1\n", WorldFileError::TooManyFrames, 5},
        {Format::Sprites, "#:20\ns:0,0,1,1,0,0,1\n", WorldFileError::SpriteWithoutFrames, 2},
        {Format::Sprites, "#:20\ns:0,0,1,1,0,-3,1\n", WorldFileError::SpriteWithoutFrames, 2},
        {Format::Sprites, "#:20\nPredators: a remark taken for a sprite\n", WorldFileError::SpriteWithoutFrames, 2},
        {Format::Fish, "#:1\n" + longFish + "\n", WorldFileError::TokenTooLong, 2},
        {Format::Ocean, "#:1,10,10,0,1\nc:0,0,9,9,5,0,0\n", WorldFileError::RecountPeriodBelowOne, 1},
        {Format::Ocean, "#:1,10,10\n", WorldFileError::RecountPeriodBelowOne, 1},
        {Format::Ocean, "#:0,1280,960,25,1\n", WorldFileError::NoCurrent, 0},
        {Format::Ocean, "no count entry at all\n", WorldFileError::NoCurrent, 0},
        {Format::Fish, "#:0\n", WorldFileError::NoPlayerFish, 0},
        {Format::Fish, "", WorldFileError::NoPlayerFish, 0},
        {Format::Sprites, spriteFixture(19), WorldFileError::TooFewSprites, 0},
        {Format::Sprites, "#:20\n", WorldFileError::SpriteWithoutFrames, 0}, // sprites no entry filled
        {Format::Islands, "#:2\ni:1,1,0,22\ni:1,1,0,23\n", WorldFileError::MissingIslandSprite, 3},
        {Format::Islands, "#:1\ni:1,1,0,-1\n", WorldFileError::MissingIslandSprite, 2},
        {Format::Islands, "#:1\n" + cutRemark + "\ni:1,1,0,1\n", WorldFileError::None, 0},
    };
    for (const Case& c : cases) {
        const WorldFileResult result = parseAs(c.format, c.text);
        EXPECT_EQ(result.error, c.error) << c.text;
        EXPECT_EQ(result.line, c.line) << c.text;
    }
}

TEST_F(WorldParseTest, ASpriteWithoutFramesIsNamed)
{
    std::string text = spriteFixture(21);
    // Announces 24 sprites while the text still holds 21, leaving 21, 22 and 23 unfilled. Sprite
    // numbers start at 0, so the first unfilled one is 21.
    text.replace(text.find("#:21"), 4, "#:24");
    const WorldFileResult result = parseAs(Format::Sprites, text);
    EXPECT_EQ(result.error, WorldFileError::SpriteWithoutFrames);
    EXPECT_EQ(result.sprite, 21) << "the first sprite no entry filled";
    EXPECT_EQ(result.line, 0);

    // Here the second "s" entry itself announces zero frames, so the error comes at once with its
    // line, before the shortfall against the count of 20 matters.
    const WorldFileResult atEntry = parseAs(Format::Sprites, "#:20\ns:0,0,1,1,0,1,1\nq:0,0,1,1\ns:0,0,0,0,0,0,0\n");
    EXPECT_EQ(atEntry.sprite, 1);
    EXPECT_EQ(atEntry.line, 4);
}

} // namespace
