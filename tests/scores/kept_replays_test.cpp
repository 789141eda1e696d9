// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "replay/file.h"
#include "replay/session.h"
#include "scores/entries.h"
#include "scores/keptreplays.h"
#include "scores/scores.h"
#include "scores/speedmarks.h"
#include "support/fixtures.h"
#include "support/harness.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A round as the game logs it: a few running frames (or many, with a press in
// every one when `busy`), then its end.
void playRound(const ScoreEntry& e, int runningFrames = 3, bool busy = false)
{
    recordSessionSeed(7);
    startRecordingFrames(0);
    for (int i = 0; i < runningFrames; ++i) {
        beginRunningFrame();
        if (busy) {
            recordInput(static_cast<uint8_t>(i % 4));
        }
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

// The files in the folder `replays` but for the last round's.
std::set<std::string> replayFiles()
{
    std::set<std::string> names;
    for (const fs::directory_entry& item : fs::directory_iterator(keptReplaysFolder)) {
        names.insert(item.path().filename().string());
    }
    return names;
}

TEST_F(KeptReplays, AReplayIsPrunedOnlyWhenItsNameIsOneTheGameGivesAnEntry)
{
    highScores[0] = entry("ANA", 200, 1, 300);
    struct Case {
        const char* name;
        bool pruned;
    };
    const Case cases[] = {
        {"150-3-700-DEE.swr", true}, // an entry that left the table
        {"-5-0-12-.swr", true},      // negative numbers and no name: still one of the game's
        {"32767-9-99-ABCDEFGHI.swr", true},
        {"friend.swr", false}, // the player's own files
        {"my-best-ever.swr", false},
        {"150-3-700-dee.swr", false}, // a name the game never writes
        {"150-3-700-ABCDEFGHIJ.swr", false},
        {"1-2-DEE.swr", false},
        {"150-3-700-DEE.swr.old", false},
        {"150-3-700-DEE.SWR", false},
        {"123456-3-700-DEE.swr", false},
        {".150-3-700-DEE.swr", false},
    };
    for (const Case& c : cases) {
        dir.write(std::string(keptReplaysFolder) + "/" + c.name, "not a replay");
    }
    playRound(highScores[0]);
    keepEntryReplay(highScores[0]);
    const std::set<std::string> left = replayFiles();
    EXPECT_EQ(left.count("200-1-300-ANA.swr"), 1u) << "the entry's own replay";
    for (const Case& c : cases) {
        EXPECT_EQ(left.count(c.name) == 0, c.pruned) << c.name;
    }
}

// A file whose last change was `seconds` before now.
void ageFile(const std::string& path, int seconds)
{
    const timeval then[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    ASSERT_EQ(utimes(path.c_str(), then), 0) << path;
}

TEST_F(KeptReplays, ASaveRemovesTheStaleTemporaryFilesOfAKilledSaveAndNothingElse)
{
    struct Case {
        const char* path;
        const char* bytes;
        int age; // seconds
        bool removed;
    };
    const Case cases[] = {
        {"topten.Ab3xQ9", "a table's bytes", 120, true},
        {"speeds.zz01Kp", "", 61, true}, // killed before it wrote a byte
        {"settings.Q1w2E3", "SHOALWARD settings, written by the game\n", 3600, true},
        {"replays/.replay-Mn8Pq2", "SHOAL", 90, true}, // killed after five bytes
        {"topten.Fresh1", "a save still writing", 5, false},
        {"replays/.replay-Fresh2", "SHOALRPL", 10, false},
        {"topten.backup", "the player's copy", 3600, false},  // six small letters: a word, not mkstemp's
        {"speeds.Ab12Cd", "the player's notes", 3600, false}, // not what a save writes
        {"replays/.replay-Mn8Pq3", "a replay of somebody else's", 3600, false},
        {"topten.backup.old", "", 3600, false}, // not a name a save makes
        {"topten.12345", "", 3600, false},
        {"topten.1234567", "", 3600, false},
        {"speeds.ab_cd1", "", 3600, false},
        {"replays/topten.Ab3xQ9", "", 3600, false}, // a save makes it in the other folder
        {".replay-Mn8Pq2", "SHOALRPL", 3600, false},
        {"replays/.replay-Mn8Pq2.swr", "SHOALRPL", 3600, false},
    };
    for (const Case& c : cases) {
        dir.write(c.path, c.bytes);
        ageFile(c.path, c.age);
    }
    fs::create_directory("replays/.replay-Dir123");
    ageFile("replays/.replay-Dir123", 3600);

    game = GameState{};
    game.rescuePoints = 150;
    roundEntry = {"DEE", 0, 3, 700};
    playRound(entry("DEE", 150, 3, 700));
    ASSERT_EQ(saveHighScore(), SaveResult::Saved);
    for (const Case& c : cases) {
        EXPECT_EQ(!fs::exists(c.path), c.removed) << c.path;
    }
    EXPECT_TRUE(fs::is_directory("replays/.replay-Dir123")) << "only regular files are taken away";
}

// Eight games in one folder, each saving round after round at the same moment
// as the others: the table as written at the end keeps, for every entry, its
// replay and its mark, and nothing of an entry it no longer holds.
TEST_F(KeptReplays, EightGamesSavingAtOnceKeepEveryReplayAndMarkOfTheTable)
{
    constexpr int games = 8;
    constexpr int roundsEach = 20;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int g = 0; g < games; ++g) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(start[1]);
            char go = 0;
            if (read(start[0], &go, 1) != 0) { // every game waits for the pipe's end
                _exit(2);
            }
            // The lock's waits take no time: a game takes the lock the moment
            // another lets it go, as closely as the race can be run.
            realDelays = false;
            for (int r = 0; r < roundsEach; ++r) {
                // Scores in no order, all different: the table at the end
                // holds entries of every stage of the race.
                const int score = 200 + (g * roundsEach + r) * 37 % (games * roundsEach);
                char name[10];
                std::snprintf(name, sizeof name, "G%dR%d", g, r);
                game = GameState{};
                game.rescuePoints = static_cast<int16_t>(score);
                roundEntry = {{}, 0, static_cast<int16_t>(g), static_cast<int16_t>(500 + r)};
                std::strcpy(roundEntry.name, name);
                roundEntry.speedPercent = 70;
                clearSessionLog();
                // Half the games keep long replays, whose writes take a while,
                // as a real round's do, while the other half save short ones.
                playRound(entry(name, score, g, 500 + r), g % 2 == 0 ? 1000000 : 3, true);
                if (saveHighScore() != SaveResult::Saved) {
                    _exit(3);
                }
            }
            _exit(0);
        }
        children.push_back(child);
    }
    close(start[0]);
    close(start[1]); // and off they go
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "a game's save did not go through";
    }

    std::memset(highScores, 0, sizeof highScores);
    loadHighScores();
    std::set<std::string> expectedReplays;
    for (const ScoreEntry& e : highScores) {
        ASSERT_NE(e.score, 0);
        EXPECT_TRUE(entryHasReplay(e)) << "lost: " << pathOf(e);
        EXPECT_EQ(entrySpeed(e), 70) << "mark lost for " << pathOf(e);
        expectedReplays.insert(fs::path(pathOf(e)).filename().string());
    }
    expectedReplays.insert("last.swr");
    std::set<std::string> kept = replayFiles();
    kept.insert("last.swr"); // whether a game wrote one is not this test's matter
    EXPECT_EQ(kept, expectedReplays) << "replays of entries no longer in the table stay";
    EXPECT_EQ(speedMarks.size(), static_cast<size_t>(highScoreCount));
}

} // namespace
