// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "rules_support.h"
#include "world/random.h"
#include "world/rules.h"

namespace {

// A 1000x800 ocean, the player fish at (300, 300), predators at (500, 400).
// Predator sprite 0: frame 0 is 40x20, frame 1 only 30 wide; hit box (4, 2, 10, 8),
// so facing right it bites inside 484..494 x 392..400. Island sprite 1: 20x20, all hit box.
class EncounterTest : public OceanTest {
protected:
    // The school waits at x 900, y 150 to 650, out of the player fish's reach and far from the
    // predators, so a test brings in just the fish it needs. All three predators share one spot,
    // so raising activenum stacks their bite boxes.
    void SetUp() override
    {
        makeWorld(12, 3, 1, 2, 2);
        game.worldWidth = 1000;
        game.worldHeight = 800;
        setSprite(0, {40, 30}, 20, {4, 2, 10, 8});
        setSprite(1, {20}, 20, {0, 0, 20, 20});
        game.islandCount = 0; // tests that want islands turn them on
        game.islands[0].sprite = 1;
        game.islands[1].sprite = 1;
        place(game.fish[0], 300, 300, Right, 1);
        for (int i = 1; i < game.fishCount; ++i) {
            place(game.fish[i], 900, 100 + 50 * i, Right, 0);
        }
        for (int j = 0; j < game.predatorCount; ++j) {
            place(game.predators[j], 500, 400, Right);
        }
    }
    // Fills the slot at islandCount and then raises the count, so successive calls take successive
    // slots. Room in the array is not checked; the tests here add two islands at most.
    void addIsland(int x, int y)
    {
        Island& island = game.islands[game.islandCount];
        island.x = static_cast<int16_t>(x);
        island.y = static_cast<int16_t>(y);
        island.sprite = 1;
        game.islandCount = static_cast<int16_t>(game.islandCount + 1);
    }
};

// The reach is a square and not a circle: an offset of (47, 47) is about 66 pixels away and is
// saved, while (48, 0) is nearer and is not.
TEST_F(EncounterTest, RescueReachesFortySevenPixelsButNotFortyEight)
{
    struct Case {
        int dx, dy;
        bool saved;
    };
    const Case cases[] = {{47, 47, true}, {-47, -47, true}, {47, -47, true},  {0, 0, true},    {48, 0, false},
                          {0, 48, false}, {-48, 10, false}, {10, -48, false}, {47, 48, false}, {60, 60, false}};
    int expectedSaves = 0;
    // Row n goes to fish n + 1, since fish 0 is the rescuer. The 10 is written out in both loops,
    // so a new row needs both changed and a fish slot to hold it.
    for (int n = 0; n < 10; ++n) {
        place(game.fish[n + 1], 300 + cases[n].dx, 300 + cases[n].dy, Right, 0);
        expectedSaves += cases[n].saved ? 1 : 0;
    }
    resolveEncounters();
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(game.fish[n + 1].state, cases[n].saved ? 1 : 0) << cases[n].dx << ", " << cases[n].dy;
    }
    EXPECT_EQ(game.savedCount, expectedSaves);
    EXPECT_EQ(game.rescuePoints, expectedSaves);
}

// The player fish sits at the centre of its own reach with state 0, so a pass that failed to leave
// it out would save it. State 7 must survive as it is: a fish already above 0 is neither set back
// to 1 nor counted again.
TEST_F(EncounterTest, ThePlayerFishIsNeverSavedAndSavedFishStaySaved)
{
    game.fish[0].state = 0;
    place(game.fish[1], 310, 310, Right, 7);
    resolveEncounters();
    EXPECT_EQ(game.fish[0].state, 0);
    EXPECT_EQ(game.fish[1].state, 7);
    EXPECT_EQ(game.savedCount, 0);
}

TEST_F(EncounterTest, EveryIslandTurnsAFishInsideItTheSecondFromTheFirst)
{
    addIsland(700, 700);
    addIsland(705, 705);
    place(game.fish[1], 703, 703, UpRight, 0); // inside both boxes
    place(game.fish[2], 692, 700, UpRight, 0); // inside the first only
    place(game.fish[0], 690, 690, Left, 1);    // on the first box's corner: outside both
    // The expected headings come from making the same draws as the pass, after which the seed is
    // set again so the pass starts from the same number. The order matters: fish 1 takes both its
    // turns before fish 2 draws. Looping over islands first would hand fish 2 the second turn.
    seedRandom(31);
    const int16_t first = newRandomHeading(UpRight);
    const int16_t second = newRandomHeading(first);
    const int16_t third = newRandomHeading(UpRight);
    seedRandom(31);
    resolveEncounters();
    EXPECT_EQ(game.fish[1].heading, second);
    EXPECT_EQ(game.fish[2].heading, third);
    EXPECT_EQ(game.fish[0].heading, Left);

    // The player fish is turned like any other.
    place(game.fish[0], 700, 700, Left, 1);
    // Taken out of the islands so that they use up no draws and the player fish's two turns are
    // the only ones.
    place(game.fish[1], 900, 100);
    place(game.fish[2], 900, 100);
    seedRandom(32);
    const int16_t a = newRandomHeading(Left);
    const int16_t b = newRandomHeading(a);
    seedRandom(32);
    resolveEncounters();
    EXPECT_EQ(game.fish[0].heading, b);
}

TEST_F(EncounterTest, PredatorsEatSavedFishOnlyAndEachFishOnce)
{
    // Both active predators cover (490, 396) with their plain boxes. The first bite sets fish 2 to
    // -1, so the second predator finds it dead and the counters move once.
    game.activenum = 2;
    game.savedCount = 3;
    place(game.fish[1], 490, 396, Right, 0); // free: safe
    place(game.fish[2], 490, 396, Right, 5); // saved: eaten by predator 0 only
    resolveEncounters();
    EXPECT_EQ(game.fish[1].state, 0);
    EXPECT_EQ(game.fish[2].state, -1);
    EXPECT_EQ(game.killedCount, 1);
    EXPECT_EQ(game.savedCount, 2);

    // A dead fish is skipped from then on.
    resolveEncounters();
    EXPECT_EQ(game.killedCount, 1);
}

// Being dead already does not shield the player fish within a pass, so both predators add a kill,
// while savedCount drops once and stops at 0. At x 496 the fish is outside the plain box, which
// ends at 494, but inside the grown one, 481..497.
TEST_F(EncounterTest, TwoPredatorsBitingThePlayerFishCountTwoKillsAndOneLostSave)
{
    struct Case {
        int savedBefore, savedAfter;
    };
    const Case cases[] = {{3, 2}, {1, 0}, {0, 0}};
    for (const Case& c : cases) {
        game.activenum = 3;
        game.savedCount = static_cast<int16_t>(c.savedBefore);
        game.killedCount = 0;
        place(game.fish[0], 496, 396, Right, 1); // inside the grown boxes of 0 and 1
        // Active but moved away; left at (500, 400) it would add a third kill.
        place(game.predators[2], 800, 400);
        resolveEncounters();
        EXPECT_EQ(game.killedCount, 2) << c.savedBefore;
        EXPECT_EQ(game.savedCount, c.savedAfter) << c.savedBefore;
        EXPECT_EQ(game.fish[0].state, -1);
    }
}

TEST_F(EncounterTest, AFishCanBeSavedAndEatenInOneTurnAndThePassGoesOnAfterThePlayerDies)
{
    game.activenum = 1;
    place(game.fish[0], 490, 396, Right, 1); // bitten first
    place(game.fish[1], 488, 395, Right, 0); // saved, then bitten in the same turn
    place(game.fish[2], 460, 380, Right, 0); // saved with the dead player fish's box
    // Fish are handled one by one, rescue before bite. The player's bite finds savedCount at 0 and
    // leaves it there, fish 1 takes it to 1 and back to 0, and fish 2 ends it at 1. Saving the
    // whole school before any bite would give 2 - 1 - 1 = 0.
    resolveEncounters();
    EXPECT_EQ(game.fish[0].state, -1);
    EXPECT_EQ(game.fish[1].state, -1);
    EXPECT_EQ(game.fish[2].state, 1);
    EXPECT_EQ(game.killedCount, 2);
    EXPECT_EQ(game.savedCount, 1) << "one rescue undone by its bite, the other kept";
    EXPECT_EQ(game.rescuePoints, 2) << "rescue points never fall";
}

TEST_F(EncounterTest, InactivePredatorsDoNotBite)
{
    // Predator 0 still stands with its box over the player fish; the count alone keeps it from
    // biting.
    game.activenum = 0;
    place(game.fish[0], 490, 396, Right, 1);
    resolveEncounters();
    EXPECT_EQ(game.fish[0].state, 1);
    EXPECT_EQ(game.killedCount, 0);
}

// Each case puts predator 0 so that its plain box is 2 pixels inside one world
// edge: the grown box then reaches 1 pixel past it, so the player fish is safe
// while a saved school fish at the same spot is eaten.
TEST_F(EncounterTest, AGrownBoxPastTheWorldEdgeBitesNothing)
{
    struct Case {
        int px, py; // predator centre
        const char* edge;
    };
    // Plain box: left = px - 16, top = py - 8, right = px - 6, bottom = py.
    const Case cases[] = {{18, 400, "left"}, {500, 10, "top"}, {1004, 400, "right"}, {500, 798, "bottom"}};
    for (const Case& c : cases) {
        game.activenum = 1;
        game.killedCount = 0;
        game.savedCount = 1;
        place(game.predators[0], c.px, c.py, Right);
        // For "left" the plain box is 2..12 x 392..400, which puts both fish at (7, 396). The
        // grown box would start at -1 and is then dropped whole, although the player fish is well
        // inside it.
        const WorldRect plain = biteBox(game.predators[0], false);
        const int fx = (plain.left + static_cast<int>(plain.right)) / 2;
        const int fy = (plain.top + static_cast<int>(plain.bottom)) / 2;
        place(game.fish[0], fx, fy, Right, 1);
        place(game.fish[1], fx, fy, Right, 2);
        resolveEncounters();
        EXPECT_EQ(game.fish[0].state, 1) << c.edge;
        EXPECT_EQ(game.fish[1].state, -1) << c.edge;
        EXPECT_EQ(game.killedCount, 1) << c.edge;

        // One pixel further in, the grown box ends on the edge and bites.
        const int inX = c.edge[0] == 'l' ? 1 : c.edge[0] == 'r' ? -1 : 0;
        const int inY = c.edge[0] == 't' ? 1 : c.edge[0] == 'b' ? -1 : 0;
        place(game.predators[0], c.px + inX, c.py + inY, Right);
        place(game.fish[0], fx + inX, fy + inY, Right, 1);
        resolveEncounters();
        EXPECT_EQ(game.fish[0].state, -1) << c.edge << ", one pixel further in";
    }
}

// The sprite's left side is taken from frame 0's half width, 500 - 20, whatever frame is shown;
// the shown frame's width matters just for the mirroring. Left, UpLeft and DownLeft mirror, while
// Up, Down and None keep the right-facing box. Growing adds 3 pixels on all four sides.
TEST_F(EncounterTest, ALeftFacingBiteBoxMirrorsTheHitBoxInsideTheShownFrame)
{
    struct Case {
        int heading, frame;
        int left;
        const char* what;
    };
    // Plain left 484. Mirrored in frame 1 (30 wide): 500 - 20 + (30 - 4 - 10) = 496;
    // a frame number past the list measures frame 0: 500 - 20 + (40 - 14) = 506.
    const Case cases[] = {
        {Right, 1, 484, "right"},
        {Up, 1, 484, "up"},
        {UpRight, 1, 484, "up-right"},
        {DownRight, 1, 484, "down-right"},
        {Down, 1, 484, "down"},
        {None, 1, 484, "none"},
        {Left, 1, 496, "left, frame 1"},
        {UpLeft, 1, 496, "up-left"},
        {DownLeft, 1, 496, "down-left"},
        {Left, 0, 506, "left, frame 0"},
        {Left, 7, 506, "left, frame past the list"},
    };
    for (const Case& c : cases) {
        place(game.predators[0], 500, 400, c.heading);
        game.predators[0].frame = static_cast<int16_t>(c.frame);
        const WorldRect box = biteBox(game.predators[0], false);
        EXPECT_EQ(box.left, c.left) << c.what;
        EXPECT_EQ(box.top, 392) << c.what;
        EXPECT_EQ(box.right, c.left + 10) << c.what;
        EXPECT_EQ(box.bottom, 400) << c.what;
        const WorldRect big = biteBox(game.predators[0], true);
        EXPECT_EQ(big.left, c.left - 3) << c.what;
        EXPECT_EQ(big.top, 389) << c.what;
        EXPECT_EQ(big.right, c.left + 13) << c.what;
        EXPECT_EQ(big.bottom, 403) << c.what;
        const WorldRect plain = plainBox(game.predators[0]);
        EXPECT_EQ(plain.left, 484) << c.what << ": the plain box is never mirrored";
    }

    // And it bites where it faces: a saved fish at x 500 is in the mirrored box only.
    game.activenum = 1;
    game.savedCount = 2;
    place(game.fish[1], 500, 396, Right, 1);
    place(game.predators[0], 500, 400, Right);
    game.predators[0].frame = 1;
    resolveEncounters();
    EXPECT_EQ(game.fish[1].state, 1);
    // Turning the predator is enough: in frame 1 its box jumps from 484..494 to 496..506, which
    // covers x 500.
    game.predators[0].heading = Left;
    resolveEncounters();
    EXPECT_EQ(game.fish[1].state, -1);
}

// The test runs one way: a corner of the island must lie in the predator's box, edges included. In
// the last case the plain box is 674..684 and misses, while the mirrored one, 686..696, would hold
// the corner (690, 710).
TEST_F(EncounterTest, IslandsTurnPredatorsWhoseRightFacingBoxHoldsAnIslandCorner)
{
    // Island box 690..710 x 690..710.
    addIsland(700, 700);
    game.activenum = 3;
    struct Case {
        int x, y, heading;
        bool turns;
        const char* what;
    };
    // Predator plain box: x - 16 .. x - 6, y - 8 .. y.
    const Case cases[] = {
        {716, 712, Right, true, "the island's bottom-right corner (710, 710) inside"},
        {700, 690, Right, true, "the island's top-left corner on the box's bottom edge"},
        {708, 705, Right, false, "the predator box wholly inside the island: no island corner in it"},
        {690, 712, Left, false, "the mirrored box would hold a corner, the plain box does not"},
    };
    for (const Case& c : cases) {
        place(game.predators[0], c.x, c.y, c.heading);
        game.predators[0].frame = 1;
        // Kept off the island so that predator 0's turn is the sole one drawn after the seed.
        place(game.predators[1], 100, 100, Up);
        place(game.predators[2], 100, 100, Up);
        place(game.fish[0], 100, 700, Right, 1);
        seedRandom(5);
        const int16_t turned = newRandomHeading(static_cast<int16_t>(c.heading));
        seedRandom(5);
        resolveEncounters();
        EXPECT_EQ(game.predators[0].heading, c.turns ? turned : c.heading) << c.what;
        EXPECT_EQ(game.predators[1].heading, Up) << c.what;
    }
    // An inactive predator is not turned.
    game.activenum = 0;
    place(game.predators[0], 716, 712, Right);
    resolveEncounters();
    EXPECT_EQ(game.predators[0].heading, Right);
}

TEST_F(EncounterTest, TheSixthBiteAfterTenRescuesLosesTheRoundAtTheEndOfTheFrame)
{
    for (int i = 1; i <= 10; ++i) {
        place(game.fish[i], 300 + i, 310, Right, 0);
    }
    resolveEncounters();
    // The countdown below starts from ten, so nothing after this would mean much if a rescue were
    // missing.
    ASSERT_EQ(game.savedCount, 10);
    game.activenum = 1;
    for (int bite = 1; bite <= 6; ++bite) {
        // Passing the fish's own state back keeps it saved while it moves. Fish eaten on earlier
        // rounds stay in the box with state -1 and add nothing.
        place(game.fish[bite], 490, 396, Right, game.fish[bite].state);
        resolveEncounters();
        EXPECT_EQ(game.savedCount, 10 - bite);
        EXPECT_EQ(game.killedCount, bite);
        EXPECT_EQ(game.fish[0].state, 1) << "the encounters alone never end the round";
        checkRoundLost();
        // Bite 5 leaves 5 saved against 5 killed, and a tie does not lose. Bite 6 makes it 4
        // against 6.
        EXPECT_EQ(game.fish[0].state, bite < 6 ? 1 : -1) << "bite " << bite;
    }
    EXPECT_EQ(game.rescuePoints, 10);
}

// The last row needs a comparison wider than 16 bits: -32768 - 32767 is -65535, which would wrap
// to 1 and look like a round still held.
TEST(CheckRoundLost, OnlyMoreKillsThanSavesLose)
{
    struct Case {
        int saved, killed;
        bool lost;
    };
    const Case cases[] = {{5, 5, false}, {5, 6, true}, {4, 5, true},
                          {0, 0, false}, {0, 1, true}, {-32768, 32767, true}};
    for (const Case& c : cases) {
        makeWorld(1, 0, 1, 0, 0);
        game.fish[0].state = 1;
        game.savedCount = static_cast<int16_t>(c.saved);
        game.killedCount = static_cast<int16_t>(c.killed);
        checkRoundLost();
        EXPECT_EQ(game.fish[0].state, c.lost ? -1 : 1) << c.saved << " saved, " << c.killed << " killed";
    }
    // There is no OceanTest fixture here to drop the world, so the test does it.
    resetGameState();
}

// The kills are divided by 4 and rounded down, but no kills at all cost 1, so 3 kills score 10
// where none score 9. The result wraps at 16 bits: -32768 - 1 comes out as 32767.
TEST(FinalScore, TakesAQuarterOfTheKillsOrOneWithoutAny)
{
    struct Case {
        int rescues, kills, score;
    };
    const Case cases[] = {{10, 0, 9}, {10, 3, 10}, {10, 4, 9}, {10, 7, 9},
                          {10, 8, 8}, {10, 9, 8},  {0, 0, -1}, {-32768, 0, 32767}};
    for (const Case& c : cases) {
        game.rescuePoints = static_cast<int16_t>(c.rescues);
        game.killedCount = static_cast<int16_t>(c.kills);
        EXPECT_EQ(finalScore(), c.score) << c.rescues << " rescues, " << c.kills << " kills";
    }
    game = GameState{};
}

} // namespace
