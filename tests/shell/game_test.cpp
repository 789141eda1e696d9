// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "data/loaders.h"
#include "exit/exit.h"
#include "input/buttons.h"
#include "input/events.h"
#include "input/settings.h"
#include "replay/format.h"
#include "replay/session.h"
#include "scores/scores.h"
#include "shell/game.h"
#include "shell/pacing.h"
#include "shell/replays.h"
#include "sound/sound.h"
#include "support/fixtures.h"
#include "world/random.h"
#include "world/rules.h"
#include "world/step.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

TEST(PaceFrame, SleepsTowardTheDueTimeAndMovesItOnlyWhenReached)
{
    nextFrameDue = 0;
    EXPECT_EQ(paceFrameAt(1000, 55), 0u);
    EXPECT_EQ(nextFrameDue, 1055u);
    EXPECT_EQ(paceFrameAt(1020, 55), 35u);
    EXPECT_EQ(nextFrameDue, 1055u) << "a call that sleeps leaves the due time alone";

    // Two frames per period: one sleeps, the next finds the time reached.
    EXPECT_EQ(paceFrameAt(1055, 55), 0u);
    EXPECT_EQ(paceFrameAt(1065, 55), 45u);
    EXPECT_EQ(paceFrameAt(1110, 55), 0u);
    EXPECT_EQ(nextFrameDue, 1165u);
    nextFrameDue = 0;
}

TEST(PaceFrame, ASlowerSpeedLengthensThePeriodByItsShareOnAverage)
{
    struct Case {
        int speed;
        Uint32 firstPeriod;
        Uint32 thousandPeriods; // 55 s divided by the speed, to a hundredth of a millisecond a period
    };
    for (const Case c : {Case{100, 55, 55000}, Case{85, 64, 64710}, Case{70, 78, 78570}}) {
        Uint32 carry = 0;
        Uint32 total = 0;
        for (int i = 0; i < 1000; ++i) {
            const Uint32 period = framePeriodAtSpeed(c.speed, carry);
            EXPECT_TRUE(period == c.firstPeriod || period == c.firstPeriod + 1) << c.speed << " " << period;
            total += period;
        }
        EXPECT_EQ(total, c.thousandPeriods) << c.speed;
    }
}

TEST(PaceFrame, AFrameLateByMoreThanAPeriodDoesNotSleep)
{
    nextFrameDue = 500;
    EXPECT_EQ(paceFrameAt(900, 55), 0u);
    EXPECT_EQ(nextFrameDue, 955u);
    nextFrameDue = 0;
}

class FinishRoundTest : public ::testing::Test {
protected:
    void SetUp() override { makeWorld(1, 0, 1, 0, 0); }
    void TearDown() override { resetGameState(); }
};

// The score rule itself is FinalScore's table (tests/rules); here, that the end
// of a round applies it once and keeps the round's figures for the table.
TEST_F(FinishRoundTest, TurnsThePointsIntoTheFinalScoreAndKeepsTheRawPoints)
{
    struct Case {
        int kills;
        int score;
    };
    // Ten rescues each: a round without a kill loses one point (9); the kills
    // otherwise take a quarter of their number, rounded down: four take 1 (9),
    // nine take 2 (8).
    for (const Case c : {Case{0, 9}, Case{4, 9}, Case{9, 8}}) {
        game.rescuePoints = 10;
        game.pointsAreFinal = 0; // each case is a round of its own
        game.killedCount = static_cast<int16_t>(c.kills);
        game.frameCount = 1234;
        finishRound();
        EXPECT_EQ(game.rescuePoints, c.score) << c.kills << " kills";
        EXPECT_EQ(game.pointsAreFinal, 1) << c.kills << " kills";
        EXPECT_EQ(roundEntry.pointsBeforeKills, 10) << "the entry keeps the points before the deduction";
        EXPECT_EQ(roundEntry.killed, c.kills);
        EXPECT_EQ(roundEntry.frames, 1234);
    }
}

TEST_F(FinishRoundTest, ASecondFinishOfTheSameRoundTakesNothingOffAgain)
{
    game.rescuePoints = 10;
    game.killedCount = 8;
    finishRound();
    ASSERT_EQ(game.rescuePoints, 8);
    finishRound();
    EXPECT_EQ(game.rescuePoints, 8);
    EXPECT_EQ(roundEntry.pointsBeforeKills, 10) << "the entry still holds the points before the deduction";
    EXPECT_EQ(finalScore(), 8) << "final points are the score as they stand";
}

// The speed a round is marked with is the slowest its running frames had. The
// settings page opens in a pause, so a speed can be chosen there and put back
// before a single frame runs at it: the paused frames must not count.
class RoundSpeedTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ScopedChdir in(SHOALWARD_GAME_DIR);
        startHeadless(1);
        soundOutput = SoundOutput::Silent;
    }
    // The mixer's thread must not outlive the library at the program's end.
    static void TearDownTestSuite()
    {
        soundOutput = SoundOutput::Mixer;
        freeSounds();
        freeWorld();
        resetGameState();
        settings = defaultSettings();
    }
    ScopedChdir in{SHOALWARD_GAME_DIR};
};

// One step of a round: the speed in force, then frames run (`frames`), or the
// pause button pressed and the frame that takes it run (`frames` 0).
struct SpeedStep {
    int speed;
    int frames;
};

TEST_F(RoundSpeedTest, ASpeedTriedInAPauseCountsOnlyIfFramesRunAtIt)
{
    struct Case {
        const char* what;
        std::vector<SpeedStep> steps;
        int marked;
    };
    const Case cases[] = {
        {"70 tried in the pause and put back", {{100, 20}, {100, 0}, {70, 15}, {100, 15}, {100, 0}, {100, 20}}, 100},
        {"70 chosen in the pause and played", {{100, 20}, {100, 0}, {70, 15}, {70, 0}, {70, 20}}, 70},
        {"full speed chosen after 85", {{85, 20}, {85, 0}, {100, 15}, {100, 0}, {100, 20}}, 85},
        {"70 chosen, the round ended in the pause", {{100, 20}, {100, 0}, {70, 15}}, 100},
        {"85 then 70 in one pause, 85 played", {{100, 20}, {100, 0}, {85, 5}, {70, 5}, {85, 0}, {85, 20}}, 85},
    };
    for (const Case& c : cases) {
        seedRandom(5);
        freeWorld();
        game = GameState{};
        loadWorldFiles();
        stepOpeningView();
        recordSessionSeed(5);
        startRecordingFrames(openingFlags());
        for (const SpeedStep& step : c.steps) {
            settings.speedPercent = step.speed;
            if (step.frames == 0) {
                const bool wasPaused = game.paused != 0;
                for (bool down : {true, false}) {
                    SDL_Event e;
                    makeButtonEvent(&e, ButtonL, down);
                    SDL_PushEvent(&e);
                }
                ASSERT_EQ(runFrame(), PumpResult::GoOn) << c.what;
                ASSERT_NE(game.paused != 0, wasPaused) << c.what << ": the pause button was not taken";
                continue;
            }
            for (int i = 0; i < step.frames; ++i) {
                ASSERT_EQ(runFrame(), PumpResult::GoOn) << c.what;
            }
        }
        ASSERT_NE(playerFish().state, deadState) << c.what << ": the world of seed 5 ends the round early";
        closeRound();
        EXPECT_EQ(roundEntry.speedPercent, c.marked) << c.what;
        Replay replay;
        ASSERT_TRUE(lastRoundReplay(replay)) << c.what;
        EXPECT_EQ(replay.header.speed, c.marked == 100 ? 0 : c.marked) << c.what << ": the replay's speed byte";
        clearSessionLog();
    }
}

TEST(Banner, TitleThenTwoCreditLinesThenAnAddressAndABlankLine)
{
    testing::internal::CaptureStderr();
    printBanner();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nSHOALWARD\n"
                                                      "save the school, dodge the orcas, ride the currents\n"
                                                      "made by the SHOALWARD team\n"
                                                      "https://shoalward.example/\n"
                                                      "\n");
}

using ExitPathDeathTest = ::testing::Test;

TEST_F(ExitPathDeathTest, ExitToMenuEndsWithStatusZeroWhenThereIsNoMenu)
{
    EXPECT_EXIT(exitToMenu(), ::testing::ExitedWithCode(0), "^$") << "the game ends without a word";
}

TEST_F(ExitPathDeathTest, TerminationSignalsPrintTheTwoMessagesAndExitCleanly)
{
    for (int sig : {SIGTERM, SIGINT}) {
        const std::string expected = "caught signal " + std::to_string(sig) + "\nyarr, going down with the ship\n";
        EXPECT_EXIT(
            {
                std::signal(sig, onSignal);
                std::raise(sig);
                drainEvents(); // every wait takes its events here and notices the signal
                std::abort();  // not reached when the signal is acted on
            },
            ::testing::ExitedWithCode(0), expected);
    }
}

} // namespace
