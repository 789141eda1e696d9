// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "replay/file.h"
#include "replay/session.h"
#include "scores/entries.h"
#include "scores/keptreplays.h"
#include "scores/scores.h"
#include "support/fixtures.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A round as the game logs it: a few running frames, then its end.
void playRound(const ScoreEntry& e)
{
    // Three frames are logged whatever e.frames says, which is why a kept replay can report 900
    // frames in its header and only 3 running frames.
    recordSessionSeed(7);
    startRecordingFrames(0);
    for (int i = 0; i < 3; ++i) {
        beginRunningFrame();
        recordEmptyPoll();
        endRunningFrame();
    }
    markRoundEnd(e.score, e.killed, 10, e.frames);
}

std::string pathOf(const ScoreEntry& e)
{
    char path[300];
    entryReplayPath(e, path, sizeof path);
    return path;
}

class KeptReplays : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(highScores, 0, sizeof highScores);
        clearSessionLog();
    }
    void TearDown() override
    {
        clearSessionLog();
        std::memset(highScores, 0, sizeof highScores);
    }
    // dir comes before in because in is built from its path; members are destroyed in reverse
    // order, so dir still stands while in is taken down.
    TempDir dir;
    ScopedChdir in{dir.path()};
};

TEST_F(KeptReplays, EachEntryFindsItsOwnAndOnePushedOutOfTheTableLosesIt)
{
    // Scores fall from 200 to 110, and killed and frames change with the place, so no two entries
    // share a path. Place 1 gets 200 - 10 = 190 points, 1 killed and 301 frames.
    for (int i = 0; i < highScoreCount; ++i) {
        highScores[i] = entry(i % 2 == 0 ? "ANA" : "B O", 200 - 10 * i, i, 300 + i);
        playRound(highScores[i]);
        keepEntryReplay(highScores[i]);
    }
    playRound(highScores[9]);
    keepLastRoundReplay();
    for (const ScoreEntry& e : highScores) {
        ASSERT_TRUE(entryHasReplay(e)) << pathOf(e);
    }
    EXPECT_EQ(pathOf(highScores[1]), "replays/190-1-301-B_O.swr") << "the name's blank is not a file name's";

    // A better round comes in at the top and pushes the last entry out.
    const ScoreEntry pushedOut = highScores[9];
    // The shift runs from the bottom up so that each entry is copied before its place is
    // overwritten; from the top down, the old place 0 would fill the table. The tenth was copied
    // out first because its path is still needed.
    for (int i = highScoreCount - 1; i > 0; --i) {
        highScores[i] = highScores[i - 1];
    }
    highScores[0] = entry("CAT", 250, 2, 900);
    playRound(highScores[0]);
    // The table must already hold its new order here: after this call the replay of the entry that
    // left it is gone.
    keepEntryReplay(highScores[0]);

    EXPECT_FALSE(fs::exists(pathOf(pushedOut))) << "the entry pushed out keeps its replay";
    for (const ScoreEntry& e : highScores) {
        EXPECT_TRUE(entryHasReplay(e)) << pathOf(e);
    }
    EXPECT_TRUE(fs::exists(lastRoundReplayPath)) << "the last round's replay is no table entry's to lose";

    Replay kept;
    char why[160];
    ASSERT_TRUE(readReplayFile(pathOf(highScores[0]).c_str(), kept, why, sizeof why)) << why;
    EXPECT_STREQ(kept.header.name, "CAT");
    EXPECT_EQ(kept.header.score, 250);
    EXPECT_EQ(kept.header.frames, 900);
    EXPECT_EQ(kept.header.runningFrames, 3u);
    struct stat about {};
    ASSERT_EQ(stat(pathOf(highScores[0]).c_str(), &about), 0);
    EXPECT_EQ(about.st_mode & 0777, 0644u) << "a replay is there to be shared";
}

TEST_F(KeptReplays, AFailedWriteIsReportedAndTheTableEntryStaysSaved)
{
    dir.write("replays", "not a folder");
    game = GameState{};
    game.rescuePoints = 150;
    // The entry's own points stay 0: the score saved is game.rescuePoints, hence 150 in the
    // replay's name and in the table.
    roundEntry = {"DEE", 0, 3, 700};
    playRound(entry("DEE", 150, 3, 700));
    testing::internal::CaptureStderr();
    const SaveResult saved = saveHighScore();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(saved, SaveResult::Saved);
    EXPECT_NE(said.find("Replay not saved to replays/150-3-700-DEE.swr: replays is not a folder"), std::string::npos)
        << said;
    EXPECT_EQ(fs::file_size("topten"), 160u);
    EXPECT_STREQ(highScores[0].name, "DEE");
    EXPECT_EQ(highScores[0].score, 150);
}

TEST_F(KeptReplays, ALinkInPlaceOfTheFolderIsNotFollowed)
{
    TempDir elsewhere;
    // The link leads to a real, empty directory, so a check that followed links would accept it
    // and the replay would land in elsewhere.
    ASSERT_EQ(symlink(elsewhere.path().c_str(), "replays"), 0);
    playRound(entry("EVE", 120, 0, 400));
    testing::internal::CaptureStderr();
    keepLastRoundReplay();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("replays is not a folder"), std::string::npos) << said;
    EXPECT_TRUE(fs::is_empty(elsewhere.path())) << "a replay went through the link";
}

} // namespace
