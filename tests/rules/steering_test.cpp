// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "rules_support.h"
#include "world/random.h"
#include "world/rules.h"

namespace {

// The fixture sets up three answers a predator's turn can be told apart by. The currents form a
// grid of four columns, so an index is row * 4 + column. A predator starts in 5 facing Right, the
// player fish lies in 2, up and to the right, and the busiest current is 13, straight down. Tests
// move the creatures or refill the currents when they need another layout.
class SteeringTest : public OceanTest {
protected:
    void SetUp() override
    {
        makeWorld(3, 10, 16, 0, 0);
        game.activenum = 10;
        place(game.fish[0], 500, 400, Right, 1);
        game.fish[0].currentIndex = 2; // row 0, column 2
        // The predators all start alike, so a test may steer one or several of them and expect the
        // same heading from the same rule.
        for (int j = 0; j < game.predatorCount; ++j) {
            place(game.predators[j], 800, 800, Right, 0);
            game.predators[j].currentIndex = 5; // row 1, column 1
        }
        game.currents[13].population = 4; // row 3, column 1: straight down from 5
    }
};

// The expected heading comes from replaying the generator: the same seed is set twice, once for
// newRandomHeading and once for the steering call. They agree only if the steering makes the same
// draws from the old heading, which is why `before` is read first. The state must stay 0, since a
// free fish counts no calls.
TEST_F(SteeringTest, AFreeSchoolFishTakesANewRandomHeadingEveryCall)
{
    place(game.fish[1], 100, 100, Up, 0);
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const int16_t before = game.fish[1].heading;
        seedRandom(seed);
        const int16_t expected = newRandomHeading(before);
        seedRandom(seed);
        steerSchoolFish(1);
        EXPECT_EQ(game.fish[1].heading, expected);
        EXPECT_EQ(game.fish[1].state, 0);
    }
}

// For a saved fish the state doubles as a call counter from 1 to 16. Fifteen calls bring it from 1
// to 16 without a turn, and the sixteenth turns the fish and sets it back to 1. It never returns
// to 0, which would mean free again.
TEST_F(SteeringTest, ASavedFishReAimsAtThePlayerFishEverySixteenthCall)
{
    struct Case {
        int x, y, heading;
        const char* what;
    };
    // The player fish stands at 500, 400. From 600, 450 it is to the left and above, hence UpLeft.
    // The turns are diagonal, so a fish level with it on either axis has no turn to take and keeps
    // Left.
    const Case cases[] = {
        {600, 450, UpLeft, "right of and below the player fish"},
        {600, 350, DownLeft, "right of and above"},
        {400, 450, UpRight, "left of and below"},
        {400, 350, DownRight, "left of and above"},
        {500, 450, Left, "level in x: unchanged"},
        {400, 400, Left, "level in y: unchanged"},
    };
    for (const Case& c : cases) {
        place(game.fish[1], c.x, c.y, Left, 1);
        for (int call = 1; call <= 15; ++call) {
            steerSchoolFish(1);
        }
        EXPECT_EQ(game.fish[1].state, 16) << c.what;
        EXPECT_EQ(game.fish[1].heading, Left) << c.what << ": keeps its heading between turns";
        steerSchoolFish(1);
        EXPECT_EQ(game.fish[1].state, 1) << c.what;
        EXPECT_EQ(game.fish[1].heading, c.heading) << c.what;
    }
}

// With different currents only the cells are compared, by row and column, and a turn needs both to
// differ. From 5 (row 1, column 1) to 2 (row 0, column 2) gives UpRight. Current 4 lies to the
// left in the same row, yet the heading stays Right, because a shared row or column leaves it as
// it was.
TEST_F(SteeringTest, ChasingFollowsThePlayerFishsCellOrItsPositionInTheSameCurrent)
{
    struct Case {
        int predatorCurrent, playerCurrent, heading;
    };
    const Case cases[] = {
        {5, 2, UpRight}, {5, 0, UpLeft}, {5, 10, DownRight}, {5, 8, DownLeft}, {5, 15, DownRight},
        {5, 6, Right},   {5, 4, Right},  {5, 1, Right},      {5, 13, Right},   {12, 3, UpRight},
    };
    for (const Case& c : cases) {
        Creature& p = game.predators[0];
        p.heading = Right;
        p.currentIndex = static_cast<int16_t>(c.predatorCurrent);
        game.fish[0].currentIndex = static_cast<int16_t>(c.playerCurrent);
        chasePlayerFish(p);
        EXPECT_EQ(p.heading, c.heading) << "predator in " << c.predatorCurrent << ", player fish in "
                                        << c.playerCurrent;
    }

    // Sharing a current, the predator turns diagonally toward the player fish itself.
    struct Near {
        int x, y, heading;
    };
    // The cells say nothing here, so the positions decide, against the player fish at 500, 400
    // from SetUp. From 550, 450 it is up and to the left. The last two are level with it in x or y
    // and keep their heading.
    const Near near[] = {{550, 450, UpLeft}, {450, 350, DownRight}, {500, 300, Right}, {300, 400, Right}};
    for (const Near& n : near) {
        Creature& p = game.predators[0];
        place(p, n.x, n.y, Right);
        p.currentIndex = 7;
        game.fish[0].currentIndex = 7;
        chasePlayerFish(p);
        EXPECT_EQ(p.heading, n.heading) << n.x << ", " << n.y;
    }
}

// Unlike the chase, this table also has the four straight headings. From 5 to 13 the column is the
// same and the row grows from 1 to 3, so the answer is Down. From 15 to 3 it is Up in column 3.
TEST_F(SteeringTest, HeadingForTheBusiestCurrentUsesTheEightWayCellTable)
{
    struct Case {
        int predatorCurrent, busiest, heading;
    };
    const Case cases[] = {
        {5, 13, Down},   {4, 7, Right},    {5, 1, Up},         {7, 4, Left}, {5, 0, UpLeft},
        {5, 2, UpRight}, {5, 8, DownLeft}, {5, 10, DownRight}, {15, 3, Up},
    };
    for (const Case& c : cases) {
        // Every population is cleared first, including the 4 that SetUp gave current 13 and the 3
        // of the previous case, so the one set below is the sole maximum.
        for (int k = 0; k < game.currentCount; ++k) {
            game.currents[k].population = 0;
        }
        game.currents[c.busiest].population = 3;
        Creature& p = game.predators[0];
        p.heading = 6;
        p.currentIndex = static_cast<int16_t>(c.predatorCurrent);
        EXPECT_FALSE(headForBusiestCurrent(p));
        EXPECT_EQ(p.heading, c.heading) << "predator in " << c.predatorCurrent << ", busiest " << c.busiest;
    }
}

// The search starts from a best of 0 at index 0, and a current must be strictly larger to take
// over. With 0, 5, 5, 2 the first 5 wins. With -3, -1, 0, 0 none exceeds 0, so the answer is 0
// even though that current holds the least.
TEST_F(SteeringTest, TheBusiestCurrentIsTheFirstStrictlyLargestPopulationOrZero)
{
    struct Case {
        std::initializer_list<int> populations;
        int busiest;
    };
    const Case cases[] = {
        {{0, 5, 5, 2}, 1}, {{0, 0, 0, 0}, 0}, {{-3, -1, 0, 0}, 0}, {{1, 1, 1, 1}, 0}, {{0, 0, 0, 9}, 3},
    };
    for (const Case& c : cases) {
        // Currents past this count must be ignored: number 13 still holds the 4 from SetUp.
        game.currentCount = static_cast<int16_t>(c.populations.size());
        int k = 0;
        for (int population : c.populations) {
            game.currents[k++].population = static_cast<int16_t>(population);
        }
        // Standing in the busiest current says so and leaves the heading.
        Creature& p = game.predators[0];
        p.heading = Down;
        p.currentIndex = static_cast<int16_t>(c.busiest);
        EXPECT_TRUE(headForBusiestCurrent(p)) << "busiest " << c.busiest;
        EXPECT_EQ(p.heading, Down);
        // Any other current will do here, to show that the true above depended on where the
        // predator stood.
        p.currentIndex = static_cast<int16_t>(c.busiest == 0 ? 1 : 0);
        EXPECT_FALSE(headForBusiestCurrent(p)) << "busiest " << c.busiest;
    }

    // Without currents the busiest is 0.
    game.currentCount = 0;
    game.predators[0].currentIndex = 0;
    EXPECT_TRUE(headForBusiestCurrent(game.predators[0]));
}

// With ten predators the chasers are numbers 7, 8 and 9. They turn UpRight at once, toward current
// 2, while the others only count one call and keep Right. The odd value 99 in the last one would
// show any use of its timer.
TEST_F(SteeringTest, TheLastThreePredatorsChaseOnEveryCallAndTheOthersWait)
{
    for (int j = 0; j < 10; ++j) {
        game.predators[j].state = static_cast<int16_t>(j == 9 ? 99 : 0);
    }
    seedRandom(11);
    for (int j = 0; j < 10; ++j) {
        steerPredator(j);
    }
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(game.predators[j].heading, Right) << "predator " << j;
        EXPECT_EQ(game.predators[j].state, 1) << "predator " << j;
    }
    for (int j = 7; j < 10; ++j) {
        EXPECT_EQ(game.predators[j].heading, UpRight) << "predator " << j;
    }
    EXPECT_EQ(game.predators[7].state, 0) << "the chasers' timer is not used";
    EXPECT_EQ(game.predators[9].state, 99);

    // With three predators or fewer, all of them chase.
    game.predatorCount = 3;
    game.activenum = 3;
    for (int j = 0; j < 3; ++j) {
        place(game.predators[j], 800, 800, Right, 0);
        steerPredator(j);
        EXPECT_EQ(game.predators[j].heading, UpRight) << "predator " << j << " of 3";
        EXPECT_EQ(game.predators[j].state, 0);
    }
}

// The state counts the waiting calls from 1 to 24, and the twenty-fifth call decides and puts it
// back to 0. Predator 0 is used because it is not among the last three, which skip the timer.
TEST_F(SteeringTest, APredatorDecidesOnTheTwentyFifthCallOnly)
{
    Creature& p = game.predators[0];
    seedRandom(3);
    const int firstRand = nextRandom();
    seedRandom(3);
    for (int call = 1; call <= 24; ++call) {
        steerPredator(0);
        ASSERT_EQ(p.heading, Right);
        ASSERT_EQ(p.state, call);
    }
    // If waiting had drawn anything, this would be a later number than the first one. Reading it
    // moves the generator on, so the seed is set again before the deciding call.
    EXPECT_EQ(nextRandom(), firstRand) << "waiting draws nothing";
    seedRandom(3);
    steerPredator(0);
    EXPECT_EQ(p.state, 0);
    EXPECT_NE(nextRandom(), firstRand) << "the decision draws";
}

// Draws of 1 to 31 head for the busiest current, 32 to 59 chase the player fish, and 60 to 96 turn
// at random. The cases sit on both sides of each border. A draw of 31 while already in the busiest
// current falls through to a random turn.
TEST_F(SteeringTest, TheDecisionSplitsTheDrawOfNinetySixIntoThreeRanges)
{
    // From current 5: the busiest current 13 lies straight down (2), the player
    // fish's current 2 up and to the right (9).
    struct Case {
        int r;
        bool inBusiest;
        int expected; // 0: a random turn
    };
    const Case cases[] = {
        {1, false, Down},     {31, false, Down}, {31, true, 0},  {32, false, UpRight},
        {59, false, UpRight}, {60, false, 0},    {96, false, 0}, {45, true, UpRight},
    };
    for (const Case& c : cases) {
        Creature& p = game.predators[0];
        // A timer of 24 makes the very next call the deciding one.
        place(p, 800, 800, Right, 24);
        p.currentIndex = static_cast<int16_t>(c.inBusiest ? 13 : 5);
        if (c.inBusiest) {
            game.fish[0].currentIndex = 7; // up and to the right of 13 as well
        } else {
            game.fish[0].currentIndex = 2;
        }
        const unsigned seed = seedForFirstDraw(96, c.r);
        // First replay: after the draw of 96 is used up, this is the heading a random turn would
        // give.
        seedRandom(seed);
        randomUpTo(96);
        const int16_t randomTurn = newRandomHeading(Right);
        // The draws that follow tell the branches apart even where a random
        // turn happens to land on the same heading as a chosen one.
        seedRandom(seed);
        randomUpTo(96);
        if (c.expected == 0) {
            newRandomHeading(Right);
        }
        // Second replay: this is the number that must come next, after one draw for a chosen
        // heading or after the draws of the random turn as well.
        const int nextDraw = nextRandom();
        seedRandom(seed);
        steerPredator(0);
        EXPECT_EQ(p.heading, c.expected != 0 ? c.expected : randomTurn) << "r = " << c.r;
        EXPECT_EQ(nextRandom(), nextDraw) << "r = " << c.r;
        EXPECT_EQ(p.state, 0) << "r = " << c.r;
    }
}

} // namespace
