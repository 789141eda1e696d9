#include "exit/exit.h"
#include "input/events.h"
#include "scores/scores.h"
#include "shell/game.h"
#include "support/fixtures.h"
#include "world/rules.h"

#include <gtest/gtest.h>

#include <csignal>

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

TEST_F(FinishRoundTest, AppliesTheKillDeductionAndKeepsTheRawPoints)
{
    struct Case {
        int kills, expected;
    };
    for (const Case c : {Case{0, 9}, Case{3, 10}, Case{4, 9}, Case{9, 8}, Case{7, 9}, Case{8, 8}}) {
        game.rescuePoints = 10;
        game.pointsAreFinal = 0; // each case is a round of its own
        game.killedCount = static_cast<int16_t>(c.kills);
        game.frameCount = 1234;
        finishRound();
        EXPECT_EQ(game.rescuePoints, c.expected) << c.kills << " kills";
        EXPECT_EQ(roundEntry.score, 10) << "the entry keeps the points before the deduction";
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
    EXPECT_EQ(roundEntry.score, 10) << "the entry still holds the points before the deduction";
    EXPECT_EQ(finalScore(), 8) << "final points are the score as they stand";
}

TEST_F(FinishRoundTest, ScoreWrapsInSixteenBits)
{
    game.rescuePoints = -32768;
    game.killedCount = 0;
    EXPECT_EQ(finalScore(), 32767);
}

TEST(CheckRoundLost, OnlyMoreKillsThanSavesLoses)
{
    makeWorld(1, 0, 1, 0, 0);
    game.fish[0].state = 1;
    game.savedCount = 5;
    game.killedCount = 5;
    checkRoundLost();
    EXPECT_EQ(game.fish[0].state, 1);
    game.killedCount = 6;
    checkRoundLost();
    EXPECT_EQ(game.fish[0].state, -1);
    resetGameState();
}

TEST(Banner, TitleThenTwoCreditLinesThenAnAddressAndABlankLine)
{
    testing::internal::CaptureStderr();
    printBanner();
    const std::string out = testing::internal::GetCapturedStderr();
    ASSERT_EQ(out.rfind("\nSHOALWARD\n", 0), 0u) << out;
    const std::string rest = out.substr(11);
    int lines = 0;
    for (char c : rest) {
        lines += c == '\n';
    }
    EXPECT_EQ(lines, 4) << "two credit lines, an address line and a blank line";
    EXPECT_EQ(rest.substr(rest.size() - 2), "\n\n");
}

using ExitPathDeathTest = ::testing::Test;

TEST_F(ExitPathDeathTest, ExitToMenuEndsWithStatusZeroWhenThereIsNoMenu)
{
    EXPECT_EXIT(exitToMenu(), ::testing::ExitedWithCode(0), "");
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
