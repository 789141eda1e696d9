// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "support/fixtures.h"
#include "world/caches.h"
#include "world/random.h"
#include "world/step.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

// randomUpTo computed independently: for n = a / b, 1 + floor(a * r / (b * 2^31)).
int expectedDraw(int64_t numerator, int64_t denominatorPow2, int r)
{
    // The product needs 64 bits, as 1280 times a 31-bit draw does not fit in 32. For n = 2.5 (5 /
    // 2^1) and r = 2^30, 5 * 2^30 >> 32 is 1, so the result is 2.
    return static_cast<int>((numerator * r) >> (31 + denominatorPow2)) + 1;
}

TEST(RandomUpTo, MatchesTheIntegerFormulaForWholeAndHalfValues)
{
    struct Case {
        float n;
        int64_t numerator;
        int64_t denominatorPow2; // n = numerator / 2^denominatorPow2
    };
    // Each n is exact in binary, so the float and the fraction are the same number: 0.75 is 3 /
    // 2^2. For n = 0 the formula gives 1 whatever the draw.
    const Case cases[] = {{0.0f, 0, 0}, {1.0f, 1, 0}, {9.0f, 9, 0}, {1280.0f, 1280, 0}, {2.5f, 5, 1}, {0.75f, 3, 2}};
    for (const Case& c : cases) {
        // Both sides read the one shared generator, so the expected values are all drawn first and
        // the same seed is set again before randomUpTo runs.
        seedRandom(1234);
        int expected[200];
        for (int& e : expected) {
            e = expectedDraw(c.numerator, c.denominatorPow2, nextRandom());
        }
        seedRandom(1234);
        for (int i = 0; i < 200; ++i) {
            ASSERT_EQ(randomUpTo(c.n), expected[i]) << "n = " << c.n << ", draw " << i;
        }
    }
}

TEST(RandomUpTo, ConsumesExactlyOneRandPerCall)
{
    seedRandom(99);
    randomUpTo(9);
    // Zero must use up a draw as well, although its result is fixed. If it did not, `third` would
    // be the sequence's second value and the comparison below would fail.
    randomUpTo(0);
    const int third = nextRandom();
    seedRandom(99);
    nextRandom();
    nextRandom();
    EXPECT_EQ(nextRandom(), third);
}

TEST(RandomUpTo, StaysWithinOneToN)
{
    seedRandom(7);
    // Indexed by the value itself, 1 to 9; slot 0 stays unused.
    bool seen[10] = {};
    for (int i = 0; i < 5000; ++i) {
        const int v = randomUpTo(9);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 9);
        seen[v] = true;
        // With n = 1 the only possible result is 1. This call takes a draw too, so the nines above
        // see every other value of the sequence.
        ASSERT_EQ(randomUpTo(1), 1);
    }
    for (int v = 1; v <= 9; ++v) {
        EXPECT_TRUE(seen[v]) << v << " never drawn";
    }
}

class ResetRoundTest : public ::testing::Test {
protected:
    // `game` is global, so the tables a test made are released here even when an assertion ended
    // it early.
    void TearDown() override { resetGameState(); }
};

TEST_F(ResetRoundTest, PlacesEveryCreatureInTheDrawOrder)
{
    makeWorld(3, 2, 1, 0, 0);
    game.worldWidth = 1280;
    game.worldHeight = 960;

    // The expected layout, drawn from the same seed in the documented order:
    // fish: speed (school only), x, y, heading; predators the same with 5..8.
    seedRandom(2024);
    // The whole-number case of expectedDraw, written out so the test does not lean on randomUpTo.
    // A draw of 2^30 with n = 4 gives 2 + 1 = 3.
    auto draw = [](int n) { return static_cast<int>((static_cast<int64_t>(n) * nextRandom()) >> 31) + 1; };
    struct Expect {
        int speed, x, y, heading;
    };
    Expect fish[3];
    Expect predators[2];
    for (int i = 0; i < 3; ++i) {
        // The first fish has the fixed speed 6 and takes no draw for it; the others get 4 to 7. So
        // fish 0 uses three draws and the rest four each, 11 in all. One draw too many or too few
        // in resetRound would shift every value after it.
        fish[i].speed = i == 0 ? 6 : draw(4) + 3;
        fish[i].x = draw(1280);
        fish[i].y = draw(960);
        fish[i].heading = draw(9);
    }
    for (int i = 0; i < 2; ++i) {
        // The same pattern one step faster, 5 to 8, with the first predator fixed at 6. These 7
        // draws follow straight on from the fish's.
        predators[i].speed = i == 0 ? 6 : draw(4) + 4;
        predators[i].x = draw(1280);
        predators[i].y = draw(960);
        predators[i].heading = draw(9);
    }

    // Rewinds the generator, so that resetRound meets the draws the expected layout was made from.
    seedRandom(2024);
    resetRound();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(game.fish[i].speed, fish[i].speed) << "fish " << i;
        EXPECT_EQ(game.fish[i].x, fish[i].x) << "fish " << i;
        EXPECT_EQ(game.fish[i].y, fish[i].y) << "fish " << i;
        EXPECT_EQ(game.fish[i].heading, fish[i].heading) << "fish " << i;
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(game.predators[i].speed, predators[i].speed) << "predator " << i;
        EXPECT_EQ(game.predators[i].x, predators[i].x) << "predator " << i;
        EXPECT_EQ(game.predators[i].y, predators[i].y) << "predator " << i;
        EXPECT_EQ(game.predators[i].heading, predators[i].heading) << "predator " << i;
    }
}

TEST_F(ResetRoundTest, ClearsTheRoundAndFreesEveryFish)
{
    makeWorld(4, 2, 1, 1, 0);
    // In a 1x1 world every position draw can only give 1, so x can be checked exactly below
    // although this test sets no seed. Speeds are checked as a range for the same reason.
    game.worldWidth = 1;
    game.worldHeight = 1;
    game.rescuePoints = 12;
    game.pointsAreFinal = 1; // the last round's score was final
    game.activenum = 2;
    game.frameCount = 300;
    game.savedCount = 5;
    game.killedCount = 3;
    game.boost = 10;
    game.paused = 1;
    game.mapView = 1;
    game.scrollX = 7;
    // Negative and positive states go in, and fish 3 keeps its zero, so the reset is tried from
    // each kind.
    game.fish[0].state = -1;
    game.fish[1].state = -1;
    game.fish[2].state = 9;
    // Fish 3 carries both sorts of field: frame and frameTick must be cleared, while sprite and
    // currentIndex must survive.
    game.fish[3].sprite = 17;
    game.fish[3].currentIndex = 4;
    game.fish[3].frame = 2;
    game.fish[3].frameTick = 3;
    game.predators[1].state = 20;

    resetRound();

    EXPECT_EQ(game.rescuePoints, 0);
    EXPECT_EQ(game.pointsAreFinal, 0) << "the new round's kills must cost their share again";
    EXPECT_EQ(game.activenum, 0);
    EXPECT_EQ(game.frameCount, 0);
    EXPECT_EQ(game.savedCount, 0);
    EXPECT_EQ(game.killedCount, 0);
    EXPECT_EQ(game.fish[0].state, 1);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(game.fish[i].state, 0) << "fish " << i;
        EXPECT_EQ(game.fish[i].x, 1) << "a world 1 pixel wide puts everything at x 1";
        EXPECT_GE(game.fish[i].speed, 4);
        EXPECT_LE(game.fish[i].speed, 7);
    }
    EXPECT_EQ(game.predators[1].state, 0);
    EXPECT_EQ(game.fish[3].frame, 0);
    EXPECT_EQ(game.fish[3].frameTick, 0);
    // What a new round leaves alone.
    EXPECT_EQ(game.fish[3].sprite, 17);
    // A reset that wiped the whole Creature would fail here and on the sprite.
    EXPECT_EQ(game.fish[3].currentIndex, 4);
    EXPECT_EQ(game.boost, 10);
    EXPECT_EQ(game.paused, 1);
    EXPECT_EQ(game.mapView, 1);
    EXPECT_EQ(game.scrollX, 7);
}

TEST_F(ResetRoundTest, CanGiveHeadingFiveAndWorksWithoutPredators)
{
    // No predators at all, so the loop over them must cope with a count of zero.
    makeWorld(60, 0, 1, 0, 0);
    game.worldWidth = 100;
    game.worldHeight = 100;
    seedRandom(5);
    bool sawFive = false;
    // Headings are drawn from 1 to 9 and None is among them. Up to 20 rounds of 60 fish give 1200
    // chances, and the fixed seed makes the outcome the same on each run.
    for (int round = 0; round < 20 && !sawFive; ++round) {
        resetRound();
        for (int i = 0; i < game.fishCount; ++i) {
            sawFive = sawFive || game.fish[i].heading == None;
        }
    }
    EXPECT_TRUE(sawFive);
    EXPECT_EQ(game.fish[0].state, 1);
}

TEST(FreeWorld, ReleasesEveryTableOnce)
{
    makeWorld(2, 1, 1, 1, 2);
    // Two sprites get frame arrays of their own, so there are nested blocks to release besides the
    // five tables. They must go before the sprite table that holds their pointers.
    game.sprites[0].frames = static_cast<SDL_Rect*>(std::calloc(3, sizeof(SDL_Rect)));
    game.sprites[1].frames = static_cast<SDL_Rect*>(std::calloc(1, sizeof(SDL_Rect)));
    freeWorld();
    EXPECT_EQ(game.fish, nullptr);
    EXPECT_EQ(game.predators, nullptr);
    EXPECT_EQ(game.currents, nullptr);
    EXPECT_EQ(game.islands, nullptr);
    EXPECT_EQ(game.sprites, nullptr);
    freeWorld(); // a second release finds nothing to free
    // Puts the counts and other fields back too, for the tests that follow.
    resetGameState();
}

TEST(FrameCaches, FollowTheWorldsTablesAndGoWithThem)
{
    struct Case {
        int fish, predators, islands;
    };
    // The sizes go up and then down, 3, 136 and 2 creatures, with no reset in between: makeWorld
    // releases the previous world itself. The first case has no islands or predators, yet the
    // lists must still be non-null.
    for (const Case c : {Case{3, 0, 0}, Case{40, 96, 12}, Case{1, 1, 1}}) {
        makeWorld(c.fish, c.predators, 1, c.islands, 1);
        EXPECT_EQ(frameCaches.islands, c.islands);
        EXPECT_EQ(frameCaches.predators, c.predators);
        EXPECT_EQ(frameCaches.creatures, c.fish + c.predators) << "every fish and predator can be in view";
        ASSERT_NE(frameCaches.islandBoxes, nullptr);
        ASSERT_NE(frameCaches.schoolReach, nullptr);
        ASSERT_NE(frameCaches.shown, nullptr);
    }
    // Makes the shown frame point into the cache's own list, as if something had been drawn. Once
    // freeWorld releases that list, a count left at 1 would send a reader into freed memory.
    shownFrame.shown = frameCaches.shown;
    shownFrame.shownCount = 1;
    freeWorld();
    EXPECT_EQ(frameCaches.shown, nullptr);
    EXPECT_EQ(frameCaches.creatures, 0);
    EXPECT_EQ(shownFrame.shownCount, 0) << "nothing is left to draw from a released list";
    resetGameState();
}

} // namespace
