// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A seeded run of several thousand frames of the game's own frame step over a
// generated ocean, that checks the round's invariants after every step.
#include "rules_support.h"
#include "world/random.h"
#include "world/rules.h"
#include "world/step.h"

#include <cstdio>
#include <sstream>

namespace {

constexpr int fishTotal = 40;
constexpr int predatorTotal = 10;
constexpr int islandTotal = 6;
constexpr int islandSprite = 20;

void buildOcean()
{
    makeWorld(fishTotal, predatorTotal, 16, islandTotal, 21);
    game.worldWidth = 1280;
    game.worldHeight = 960;
    game.recountPeriod = 7;
    for (int k = 0; k < 16; ++k) {
        const int left = (k % 4) * 320;
        const int top = (k / 4) * 240;
        setCurrent(k, left, top, left + 320, top + 240, randomUpTo(9), randomUpTo(3));
    }
    // Predator animations of unequal length, so a heading change can leave a
    // frame number past the new sprite's list, as the drawing allows.
    const int predatorFrames[5] = {2, 3, 2, 4, 1};
    for (int s = 0; s < 5; ++s) {
        switch (predatorFrames[s]) {
        case 1:
            setSprite(s, {48}, 24, {6, 4, 36, 16});
            break;
        case 2:
            setSprite(s, {48, 44}, 24, {6, 4, 36, 16});
            break;
        case 3:
            setSprite(s, {48, 40, 46}, 24, {6, 4, 36, 16});
            break;
        default:
            setSprite(s, {48, 42, 38, 46}, 24, {6, 4, 36, 16});
            break;
        }
        game.sprites[s].frameDelay = 2;
    }
    for (int s = 5; s < 20; ++s) {
        setSprite(s, {16, 16}, 12, {2, 2, 12, 8});
    }
    setSprite(islandSprite, {64}, 48, {8, 8, 48, 32});
    for (int k = 0; k < islandTotal; ++k) {
        game.islands[k].x = static_cast<int16_t>(randomUpTo(1280));
        game.islands[k].y = static_cast<int16_t>(randomUpTo(960));
        game.islands[k].sprite = islandSprite;
    }
}

// Stands in for the player at the stick: a new direction now and then, and B.
void playerInput(int frame)
{
    if (frame % 37 == 0) {
        const int steps[8] = {1, 2, 3, 4, 6, 7, 8, 9};
        playerFish().heading = static_cast<int16_t>(steps[randomUpTo(8) - 1]);
    }
    if (frame % 90 == 0 && game.boost < 4) {
        game.boost = 16;
    }
}

std::string whereIsWrong(int frame, const char* what, int index)
{
    std::ostringstream out;
    out << "frame " << frame << ": " << what << " " << index;
    return out.str();
}

void checkPositions(int frame)
{
    for (int i = 0; i < game.fishCount; ++i) {
        const Creature& f = game.fish[i];
        if (f.state < 0) {
            continue;
        }
        ASSERT_TRUE(f.x >= 0 && f.x <= game.worldWidth && f.y > 8 && f.y <= game.worldHeight)
            << whereIsWrong(frame, "fish outside the world:", i) << " at " << f.x << ", " << f.y;
    }
    for (int j = 0; j < game.activenum; ++j) {
        const Creature& p = game.predators[j];
        ASSERT_TRUE(p.x >= 0 && p.x <= game.worldWidth && p.y >= 0 && p.y <= game.worldHeight)
            << whereIsWrong(frame, "predator outside the world:", j) << " at " << p.x << ", " << p.y;
    }
}

void checkRound(int frame, int rescuePointsBefore)
{
    ASSERT_GE(game.savedCount, 0) << "frame " << frame;
    ASSERT_GE(game.rescuePoints, rescuePointsBefore) << "frame " << frame;
    int notFree = 0;
    int dead = 0;
    for (int i = 1; i < game.fishCount; ++i) {
        const int state = game.fish[i].state;
        ASSERT_TRUE(state >= -1 && state <= 16) << whereIsWrong(frame, "school fish state out of range:", i);
        notFree += state != 0 ? 1 : 0;
        dead += state < 0 ? 1 : 0;
    }
    // Every fish that is saved or eaten was rescued exactly once this round.
    ASSERT_EQ(game.rescuePoints, notFree) << "frame " << frame;
    // Until the player fish is gone, every kill is a school fish.
    if (playerFish().state > 0) {
        ASSERT_EQ(game.killedCount, dead) << "frame " << frame;
    }
    for (int j = 0; j < game.predatorCount; ++j) {
        const int timer = game.predators[j].state;
        ASSERT_TRUE(timer >= 0 && timer <= 24) << whereIsWrong(frame, "predator timer out of range:", j);
    }
    int counted = 0;
    for (int k = 0; k < game.currentCount; ++k) {
        ASSERT_GE(game.currents[k].population, 0);
        counted += game.currents[k].population;
    }
    ASSERT_LE(counted, game.fishCount) << "frame " << frame;
}

struct RunTotals {
    int rounds = 0;
    int rescues = 0;
    int kills = 0;
    int lostToBites = 0;
};

RunTotals runFrames(unsigned seed, int frames)
{
    seedRandom(seed);
    buildOcean();
    resetRound();
    RunTotals totals;
    for (int frame = 1; frame <= frames; ++frame) {
        const int16_t rescuePointsBefore = game.rescuePoints;
        // Every so often the player looks at the map: no steering then.
        game.mapView = static_cast<int16_t>(frame % 300 >= 270 ? 1 : 0);
        // The game's own step, in its two halves, so that the bite can be told
        // from the loss check.
        advanceWorld();
        checkPositions(frame);
        if (::testing::Test::HasFatalFailure()) {
            return totals;
        }
        const bool bitten = playerFish().state < 0;
        settleFrame();
        checkRound(frame, rescuePointsBefore);
        if (::testing::Test::HasFatalFailure()) {
            return totals;
        }
        playerInput(frame);
        if (playerFish().state < 0) {
            totals.rounds += 1;
            totals.rescues += game.rescuePoints;
            totals.kills += game.killedCount;
            totals.lostToBites += bitten ? 1 : 0;
            resetRound();
        }
    }
    return totals;
}

TEST(Simulation, KeepsTheRoundsInvariantsFrameByFrame)
{
    const unsigned seeds[] = {1, 20240611, 77};
    for (unsigned seed : seeds) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        const RunTotals totals = runFrames(seed, 4000);
        if (HasFatalFailure()) {
            break;
        }
        // The run must have exercised the rules, not just swum about.
        EXPECT_GT(totals.rounds, 0);
        EXPECT_GT(totals.rescues, 0);
        EXPECT_GT(totals.kills, 0);
        std::printf("seed %u: %d rounds, %d rescues, %d kills, %d lost to bites\n", seed, totals.rounds, totals.rescues,
                    totals.kills, totals.lostToBites);
    }
    resetGameState();
}

TEST(Simulation, OneSeedGivesOneRun)
{
    const RunTotals first = runFrames(4242, 1500);
    const Creature playerAfterFirst = playerFish();
    const RunTotals second = runFrames(4242, 1500);
    EXPECT_EQ(first.rounds, second.rounds);
    EXPECT_EQ(first.kills, second.kills);
    EXPECT_EQ(playerFish().x, playerAfterFirst.x);
    EXPECT_EQ(playerFish().y, playerAfterFirst.y);
    resetGameState();
}

} // namespace
