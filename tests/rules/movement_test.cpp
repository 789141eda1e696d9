// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "rules_support.h"
#include "world/movement.h"
#include "world/random.h"

namespace {

// Checks how creatures are assigned to currents and how they then move. The two halves meet in
// currentIndex: updateCurrentMembership writes it from positions, and moveCreatures reads it to
// choose the drift of a fish, while predators get an index but no drift. This fixture uses three
// small currents, two of them overlapping, and the later one uses a current as large as the world.
// Where a turn is random, the tests seed the generator, make the expected draws themselves and
// seed it again before the call.
class MembershipTest : public OceanTest {
protected:
    // Everything starts at (900, 900), in no current, with the fish preset to index 2. A test can
    // thus tell an index that was found from one that was merely kept.
    void SetUp() override
    {
        makeWorld(4, 2, 3, 0, 0);
        game.worldWidth = 1000;
        game.worldHeight = 1000;
        game.recountPeriod = 4;
        game.activenum = 2;
        setCurrent(0, 0, 0, 200, 200);
        setCurrent(1, 100, 100, 300, 300); // overlaps current 0 in 100..200
        setCurrent(2, 500, 500, 600, 600);
        for (int i = 0; i < 4; ++i) {
            place(game.fish[i], 900, 900);
            game.fish[i].currentIndex = 2;
        }
        place(game.predators[0], 900, 900);
        place(game.predators[1], 900, 900);
    }
};

TEST_F(MembershipTest, OverlapGoesToTheLowerIndexAndIsCountedThereOnly)
{
    // 1 % 4 is not 0, so this frame recounts the populations and looks up the predators too.
    game.frameCount = 1;
    place(game.fish[0], 150, 150, Right, 1); // in 0 and 1
    place(game.fish[1], 250, 250);           // in 1 only
    place(game.fish[2], 550, 550, Right, 3); // a saved fish counts like any living one
    place(game.predators[0], 150, 150);
    place(game.predators[1], 250, 250);
    updateCurrentMembership();
    EXPECT_EQ(game.fish[0].currentIndex, 0);
    EXPECT_EQ(game.fish[1].currentIndex, 1);
    EXPECT_EQ(game.fish[2].currentIndex, 2);
    EXPECT_EQ(game.currents[0].population, 1);
    EXPECT_EQ(game.currents[1].population, 1) << "predators are not counted";
    EXPECT_EQ(game.currents[2].population, 1) << "fish 3 lies in no current";
    EXPECT_EQ(game.fish[3].currentIndex, 2) << "a fish in open water keeps its current";
    EXPECT_EQ(game.predators[0].currentIndex, 0);
    EXPECT_EQ(game.predators[1].currentIndex, 1);
}

// Current 2 spans 500..600, and x 500 lies on its edge, which is outside. With no current found
// the old index stays, and the fish is not counted under it either.
TEST_F(MembershipTest, AFishOnAnEdgeKeepsItsOldCurrentAndDeadFishAreSkipped)
{
    game.frameCount = 1;
    place(game.fish[0], 500, 550, Right, 1); // on current 2's left edge
    game.fish[0].currentIndex = 1;
    place(game.fish[1], 550, 550, Right, -1); // dead, inside current 2
    game.fish[1].currentIndex = 0;
    updateCurrentMembership();
    EXPECT_EQ(game.fish[0].currentIndex, 1);
    EXPECT_EQ(game.fish[1].currentIndex, 0);
    EXPECT_EQ(game.currents[2].population, 0);
}

// The recount is skipped when frameCount % recountPeriod is 0, so period 1 never recounts. The
// remainder keeps the sign of the frame: -32768 % 3 is -2 and must recount, which a test for
// "above 0" would miss. Period 0 must be caught before the division, as a remainder by 0 is
// undefined.
TEST_F(MembershipTest, CountsOnlyWhenTheSignedRemainderIsNotZero)
{
    struct Case {
        int period, frameCount;
        bool counts;
    };
    const Case cases[] = {
        {4, 0, false},     {4, 1, true},      {4, 4, false},      {4, 7, true},       {1, 0, false}, {1, 1, false},
        {1, 12345, false}, {3, -32768, true}, {3, -32766, false}, {4, -32768, false}, {4, -1, true}, {0, 5, false},
    };
    for (const Case& c : cases) {
        game.recountPeriod = static_cast<int16_t>(c.period);
        game.frameCount = static_cast<int16_t>(c.frameCount);
        // 7 is a count this setup cannot produce, so finding it afterwards proves that the
        // populations were left alone.
        for (int k = 0; k < 3; ++k) {
            game.currents[k].population = 7;
        }
        place(game.fish[0], 550, 550, Right, 1);
        game.fish[0].currentIndex = 0;
        place(game.predators[0], 150, 150);
        game.predators[0].currentIndex = 2;
        updateCurrentMembership();
        const auto where = ::testing::Message() << "period " << c.period << ", frame " << c.frameCount;
        EXPECT_EQ(game.fish[0].currentIndex, 2) << where << ": fish always find their current";
        EXPECT_EQ(game.currents[2].population, c.counts ? 1 : 7) << where;
        EXPECT_EQ(game.currents[0].population, c.counts ? 0 : 7) << where;
        // Predators follow the recount: on a skipped frame predator 0 keeps index 2 even though it
        // lies in current 0.
        EXPECT_EQ(game.predators[0].currentIndex, c.counts ? 0 : 2) << where;
    }
}

TEST_F(MembershipTest, InactivePredatorsAreLeftAlone)
{
    game.frameCount = 1;
    game.activenum = 1;
    // (150, 150) lies in currents 0 and 1, so a lookup for this predator would change its index.
    place(game.predators[1], 150, 150);
    game.predators[1].currentIndex = 2;
    updateCurrentMembership();
    EXPECT_EQ(game.predators[1].currentIndex, 2);
}

// Current 0 fills the world and pushes down by 3; current 1 has strength 9 but no direction, so a
// fish assigned to it must not drift. Speeds of 6, 5 and 7 make it plain in the results who moved.
class MoveTest : public OceanTest {
protected:
    void SetUp() override
    {
        makeWorld(2, 2, 2, 0, 0);
        game.worldWidth = 1000;
        game.worldHeight = 800;
        setCurrent(0, 0, 0, 1000, 800, Down, 3);
        setCurrent(1, 0, 0, 10, 10, None, 9);
        place(game.fish[0], 500, 400, Right, 1);
        game.fish[0].speed = 6;
        place(game.fish[1], 500, 400, Right, 0);
        game.fish[1].speed = 5;
        game.fish[1].currentIndex = 1;
        place(game.predators[0], 500, 400, Right);
        game.predators[0].speed = 7;
        place(game.predators[1], 500, 400, Right);
        game.predators[1].speed = 7;
    }
};

// Speed applies in full on both axes, so a diagonal step covers more ground than a straight one.
// The predator ends at y 400 - 7 = 393; drifting with current 0 would have put it at 396.
TEST_F(MoveTest, FishDriftWithTheirCurrentThenStepAndPredatorsOnlyStep)
{
    game.activenum = 1;
    game.fish[0].heading = UpLeft;
    game.fish[1].heading = DownRight; // current 1 pushes toward 5: no drift
    game.predators[0].heading = UpRight;
    game.predators[0].currentIndex = 0;
    moveCreatures();
    EXPECT_EQ(game.fish[0].x, 494);
    EXPECT_EQ(game.fish[0].y, 400 + 3 - 6);
    EXPECT_EQ(game.fish[1].x, 505);
    EXPECT_EQ(game.fish[1].y, 405);
    EXPECT_EQ(game.predators[0].x, 507);
    EXPECT_EQ(game.predators[0].y, 393);
    EXPECT_EQ(game.predators[0].heading, UpRight);
    EXPECT_EQ(game.predators[1].x, 500) << "an inactive predator stays";
}

TEST_F(MoveTest, DeadFishStayPutAndAFishNeverFoundDriftsWithCurrentZero)
{
    game.fish[1].state = -1;
    game.fish[0].currentIndex = 0;
    game.fish[0].heading = Down;
    moveCreatures();
    EXPECT_EQ(game.fish[1].x, 500);
    EXPECT_EQ(game.fish[1].y, 400);
    // 3 of drift and 6 of speed, both downward.
    EXPECT_EQ(game.fish[0].y, 409);
}

// The boost drops by 2 before it is used: 16 becomes 14, and 14 + 6 makes the first step 20. After
// eight moves it is 0 and must stay there, which the repeated 6 at the end checks.
TEST_F(MoveTest, BoostDecaysByTwoAndAddsToThePlayerFishOnly)
{
    // A still current leaves the steps as the only change in x.
    setCurrent(0, 0, 0, 1000, 800, None, 0);
    game.fish[1].currentIndex = 0;
    game.boost = 16; // as the B button leaves it
    const int expected[] = {20, 18, 16, 14, 12, 10, 8, 6, 6};
    for (int step : expected) {
        const int before = game.fish[0].x;
        const int schoolBefore = game.fish[1].x;
        moveCreatures();
        EXPECT_EQ(game.fish[0].x - before, step);
        EXPECT_EQ(game.fish[1].x - schoolBefore, 5);
    }
    EXPECT_EQ(game.boost, 0);
}

// A turn can itself produce such values: an even heading may come back as 10. The player fish is
// set to Right without a draw, while a predator draws a new heading. Neither moves until the next
// call, hence the unchanged positions.
TEST_F(MoveTest, HeadingFiveOrOutOfRangeIsRepairedWithoutAStep)
{
    game.activenum = 1;
    setCurrent(0, 0, 0, 1000, 800, None, 0);
    const int bad[] = {5, 10, 0, -2};
    for (int heading : bad) {
        place(game.fish[0], 500, 400, heading, 1);
        place(game.predators[0], 500, 400, heading);
        seedRandom(77);
        const int16_t redraw = newRandomHeading(static_cast<int16_t>(heading));
        seedRandom(77);
        moveCreatures();
        EXPECT_EQ(game.fish[0].heading, Right) << heading;
        EXPECT_EQ(game.fish[0].x, 500) << heading;
        EXPECT_EQ(game.predators[0].heading, redraw) << heading;
        EXPECT_EQ(game.predators[0].x, 500) << heading;
        EXPECT_EQ(game.predators[0].y, 400) << heading;
    }
}

// A creature past an edge is put 24 pixels inside it, so x -1 becomes 24 and x 1001 becomes 976.
// Landing exactly on the left, right or bottom edge is allowed. The top differs: a fish is set
// back at y 8 but not at 9, while a predator may go up to y 0.
TEST_F(MoveTest, WorldEdgesSetCreaturesBackAndTurnThem)
{
    setCurrent(0, 0, 0, 1000, 800, None, 0);
    game.fish[1].state = -1;
    game.activenum = 1;
    // turns is the number of edges crossed; a corner crosses two and so draws twice.
    struct Case {
        bool predator;
        int x, y, heading, speed;
        int endX, endY, turns;
        const char* what;
    };
    const Case cases[] = {
        {false, 3, 400, Left, 4, 24, 400, 1, "fish to x -1"},
        {false, 4, 400, Left, 4, 0, 400, 0, "fish to x 0 stays"},
        {false, 500, 12, Up, 4, 500, 24, 1, "fish to y 8: its top edge"},
        {false, 500, 13, Up, 4, 500, 9, 0, "fish to y 9 stays"},
        {false, 996, 400, Right, 4, 1000, 400, 0, "fish to x worldWidth stays"},
        {false, 997, 400, Right, 4, 976, 400, 1, "fish to worldWidth + 1"},
        {false, 500, 796, Down, 4, 500, 800, 0, "fish to y worldHeight stays"},
        {false, 500, 797, Down, 4, 500, 776, 1, "fish to worldHeight + 1"},
        {false, 2, 11, UpLeft, 4, 24, 24, 2, "fish past left and top"},
        {false, 998, 798, DownRight, 4, 976, 776, 2, "fish past right and bottom"},
        {true, 500, 12, Up, 4, 500, 8, 0, "predator to y 8 is untouched"},
        {true, 500, 3, Up, 4, 500, 24, 1, "predator to y -1"},
        {true, 500, 4, Up, 4, 500, 0, 0, "predator to y 0 stays"},
        {true, 3, 400, Left, 4, 24, 400, 1, "predator to x -1"},
        {true, 997, 797, DownRight, 4, 976, 776, 2, "predator past right and bottom"},
    };
    for (const Case& c : cases) {
        // Both creatures are first put back in mid-ocean and then this one is moved to its case,
        // so the other one meets no edge and takes none of the seeded draws.
        Creature& who = c.predator ? game.predators[0] : game.fish[0];
        place(game.fish[0], 500, 400, Right, 1);
        place(game.predators[0], 500, 400, Right);
        place(who, c.x, c.y, c.heading, c.predator ? 0 : 1);
        who.speed = static_cast<int16_t>(c.speed);
        seedRandom(99);
        int16_t expected = static_cast<int16_t>(c.heading);
        for (int t = 0; t < c.turns; ++t) {
            expected = newRandomHeading(expected); // each turn starts from the one before
        }
        seedRandom(99);
        moveCreatures();
        EXPECT_EQ(who.x, c.endX) << c.what;
        EXPECT_EQ(who.y, c.endY) << c.what;
        EXPECT_EQ(who.heading, expected) << c.what;
    }
}

// The creatures are still in the arrays with a valid heading; the counts alone must keep the loops
// from touching them.
TEST_F(MoveTest, NothingMovesWithEmptyGroups)
{
    game.fishCount = 0;
    game.activenum = 0;
    game.fish[0].heading = Left;
    game.predators[0].heading = Left;
    moveCreatures();
    EXPECT_EQ(game.fish[0].x, 500);
    EXPECT_EQ(game.predators[0].x, 500);
}

} // namespace
