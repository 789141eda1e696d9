// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A round played below full speed is marked beside the table: the table file
// keeps its 160 bytes, the marks follow their entries and never cost a save.
#include "scores/entries.h"
#include "scores/scores.h"
#include "scores/speedmarks.h"
#include "support/fixtures.h"
#include "support/harness.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class SpeedMarks : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(highScores, 0, sizeof highScores);
        speedMarks.clear();
        resetRecorder();
        const int scores[highScoreCount] = {500, 400, 300, 250, 200, 150, 140, 130, 120, 110};
        for (int i = 0; i < highScoreCount; ++i) {
            highScores[i] = entry(std::string(1, static_cast<char>('A' + i)).c_str(), scores[i], i, 100 + i);
        }
    }
    void TearDown() override
    {
        speedMarks.clear();
        std::memset(highScores, 0, sizeof highScores);
        roundEntry = {{' '}, 0, 0, 0};
        resetGameState();
    }
    // A round's entry saved as the editor saves it.
    static void save(const char* name, int score, int killed, int frames, int speed)
    {
        roundEntry = {{}, 0, static_cast<int16_t>(killed), static_cast<int16_t>(frames)};
        std::strcpy(roundEntry.name, name);
        roundEntry.speedPercent = static_cast<int16_t>(speed);
        game.rescuePoints = static_cast<int16_t>(score);
        ASSERT_EQ(saveHighScore(), SaveResult::Saved);
    }
    TempDir dir;
    ScopedChdir in{dir.path()};
};

TEST_F(SpeedMarks, ASlowRoundIsMarkedBesideTheTableAndTheMarkLeavesWithItsEntry)
{
    save("FULL", 600, 1, 900, 100);
    EXPECT_FALSE(fs::exists(speedMarksFile)) << "full-speed rounds mark nothing and make no file";

    save("SLOW ONE", 450, 3, 1500, 70);
    EXPECT_EQ(fs::file_size("topten"), 160u) << "the table keeps its format";
    EXPECT_NE(fileBytes(speedMarksFile).find("\nm:70,450-3-1500-SLOW_ONE\n"), std::string::npos)
        << fileBytes(speedMarksFile);
    EXPECT_EQ(entrySpeed(highScores[2]), 70);
    EXPECT_EQ(entrySpeed(highScores[0]), 100);

    // The next run reads the mark again.
    speedMarks.clear();
    loadHighScores();
    ASSERT_STREQ(highScores[2].name, "SLOW ONE");
    EXPECT_EQ(entrySpeed(highScores[2]), 70);

    // Pushed out of the table by better rounds, the entry takes its mark along.
    for (int i = 0; i < 8; ++i) {
        save("BEST", 1000 + i, 0, 50 + i, 85);
    }
    EXPECT_EQ(fileBytes(speedMarksFile).find("SLOW_ONE"), std::string::npos) << fileBytes(speedMarksFile);
    EXPECT_EQ(entrySpeed(highScores[0]), 85);
    EXPECT_EQ(speedMarks.size(), 8u);
}

TEST_F(SpeedMarks, AnotherGamesMarkWrittenMeanwhileIsKept)
{
    save("FIRST", 450, 3, 1500, 70);
    // Another game in the folder saved its own slow round since this one read
    // the marks: its entry is in the table file, its mark in the marks file.
    highScores[8] = entry("OTHER", 125, 2, 800);
    std::ofstream("topten", std::ios::binary).write(reinterpret_cast<const char*>(highScores), sizeof highScores);
    std::ofstream(speedMarksFile, std::ios::app) << "m:85,125-2-800-OTHER\n";
    save("THIRD", 420, 1, 700, 100);
    const std::string text = fileBytes(speedMarksFile);
    EXPECT_NE(text.find("m:70,450-3-1500-FIRST"), std::string::npos) << text;
    EXPECT_NE(text.find("m:85,125-2-800-OTHER"), std::string::npos) << text;
}

TEST_F(SpeedMarks, DamagedLinesCostOnlyThemselves)
{
    struct Case {
        const char* line;
        bool taken;
    };
    const Case cases[] = {
        {"m:70,450-3-1500-SLOW_ONE", true},
        {"m:85,-5-0-10-", true},            // a negative score and an empty name
        {"m:100,450-3-1500-FULL", false},   // full speed is no mark
        {"m:5,450-3-1500-TOO_SLOW", false}, // below any speed the game has
        {"m:70", false},                    // no entry
        {"m:70,../../topten", false},       // not an entry's key: no path ever comes from here
        {"m:70,45x-3-1500-A", false},       // a score that is no number
        {"m:70,450-3-1500-lower", false},   // names are kept in capitals, digits and '_'
        {"m:70,450-3", false},              // cut
    };
    std::string text = "SHOALWARD table entries played below full speed\n";
    size_t takenCount = 0;
    for (const Case& c : cases) {
        text += std::string(c.line) + "\n";
        takenCount += c.taken ? 1 : 0;
    }
    std::vector<std::string> complaints;
    const std::vector<SpeedMark> marks = readSpeedMarks(text.c_str(), complaints);
    ASSERT_EQ(marks.size(), takenCount);
    EXPECT_EQ(marks[0].entry, "450-3-1500-SLOW_ONE");
    EXPECT_EQ(marks[0].percent, 70);
    EXPECT_EQ(marks[1].entry, "-5-0-10-");
    ASSERT_EQ(complaints.size(), std::size(cases) - takenCount);
    EXPECT_EQ(complaints[0], "speeds line 4: \"m:100,450-3-1500-FULL\" is not a speed mark: dropped");

    // What the game writes, it reads back whole.
    std::vector<std::string> none;
    const std::vector<SpeedMark> again = readSpeedMarks(writeSpeedMarksText(marks).c_str(), none);
    EXPECT_TRUE(none.empty());
    ASSERT_EQ(again.size(), marks.size());
    EXPECT_EQ(again[1].entry, marks[1].entry);
}

// The file is read again under the table's lock: a big damaged one costs one
// pass over its text and a few lines, and one larger than the game writes is
// not read at all; the save goes through either way.
TEST_F(SpeedMarks, ABigDamagedMarksFileIsReadAtOnceInAFewLinesAndCostsNoSave)
{
    std::string damaged;
    while (damaged.size() < (3u << 20)) {
        damaged += "m:5,1-1-1-X\n";
    }
    const size_t lines = damaged.size() / std::strlen("m:5,1-1-1-X\n");
    std::vector<std::string> complaints;
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(readSpeedMarks(damaged.c_str(), complaints).empty());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 0.5) << "the reading is not linear in the file's size";
    ASSERT_EQ(complaints.size(), 9u);
    EXPECT_EQ(complaints[0], "speeds line 1: \"m:5,1-1-1-X\" is not a speed mark: dropped");
    EXPECT_EQ(complaints[8], "speeds: " + std::to_string(lines - 8) + " more damaged lines like these: dropped too");

    dir.write("speeds", damaged);
    testing::internal::CaptureStderr();
    start = std::chrono::steady_clock::now();
    save("BIG", 600, 1, 900, 70);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_LT(seconds, 0.5);
    EXPECT_EQ(said, "speeds: larger than 65536 bytes, not a file the game wrote: no speed marks read\n");
    EXPECT_EQ(entrySpeed(highScores[0]), 70) << "the new mark is kept in a new file";
}

TEST_F(SpeedMarks, AMarksFileThatIsALinkIsNotFollowed)
{
    std::ofstream("elsewhere") << "m:70,500-0-100-A\n";
    fs::create_symlink("elsewhere", speedMarksFile);
    loadSpeedMarks();
    EXPECT_TRUE(speedMarks.empty());
    // The save replaces the link with a file of its own and leaves the target as it was.
    save("SLOW", 450, 3, 1500, 70);
    EXPECT_FALSE(fs::is_symlink(speedMarksFile));
    EXPECT_EQ(fileBytes("elsewhere"), "m:70,500-0-100-A\n");
    ASSERT_STREQ(highScores[1].name, "SLOW");
    EXPECT_EQ(entrySpeed(highScores[1]), 70);
    EXPECT_EQ(entrySpeed(highScores[0]), 100);
}

} // namespace
