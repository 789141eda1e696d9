// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "render/font.h"
#include "scores/entries.h"
#include "scores/scores.h"
#include "scores/speedmarks.h"
#include "screens/nameeditor.h"
#include "screens/scoretable.h"
#include "support/fixtures.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Checks the score table from its bytes in topten to its rows on the screen. Loading fills the
// global highScores from the file; saving joins roundEntry, with game.rescuePoints as its score,
// to the table under a file lock, sorts it and writes it back. The fixture clears these globals
// and works in a temporary folder, because both calls use the relative name topten. The later
// tests format single rows, then draw the table with an all-white font and count white pixels.
std::string tableBytes()
{
    return {reinterpret_cast<const char*>(highScores), sizeof highScores};
}

// Replaces whatever the file held. The stream closes on return, so the bytes are in place before
// the caller loads the table.
void writeBytes(const std::string& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

class TableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table is a global that outlives each test; zeroing it also lets a test tell a load
        // that did nothing from one that put in the default.
        std::memset(highScores, 0, sizeof highScores);
        roundEntry = {{' '}, 0, 0, 0};
        nameCursor = 0;
        resetRecorder();
    }
    void TearDown() override { resetGameState(); }

    // The folder must be declared before inDir, which is built from its path; destruction runs the
    // other way round, so inDir goes first.
    TempDir dir{};
    ScopedChdir inDir{dir.path()};
};

// Loading creates the file but writes nothing to it: the default table lives in memory alone until
// a save.
TEST_F(TableTest, ANewFileGivesTheDefaultTableAndStaysEmptyUntilASave)
{
    loadHighScores();
    EXPECT_STREQ(highScores[0].name, "KORAL");
    EXPECT_EQ(highScores[0].killed, 13);
    EXPECT_EQ(highScores[0].score, 74);
    EXPECT_EQ(highScores[0].frames, 1134);
    for (int i = 1; i < highScoreCount; ++i) {
        EXPECT_EQ(highScores[i].score, 0) << i;
        EXPECT_EQ(highScores[i].name[0], '\0') << i;
    }
    ASSERT_TRUE(fs::exists("topten"));
    EXPECT_EQ(fs::file_size("topten"), 0u);
}

TEST_F(TableTest, AShortFileEmptiesEveryPlaceButKeepsWhatTheDefaultDoesNotTouch)
{
    // Two entries are 32 bytes of the 160 a whole table needs, so the default takes over. In the
    // places below the first it resets the score, the kills and the first byte of the name, which
    // turns DORY into a zero byte followed by ORY.
    ScoreEntry partial[2] = {entry("NEMO", 300, 4, 500), entry("DORY", 250, 2, 99)};
    writeBytes("topten", partial, sizeof partial);
    loadHighScores();
    EXPECT_STREQ(highScores[0].name, "KORAL");
    EXPECT_EQ(highScores[0].score, 74);
    EXPECT_EQ(highScores[1].score, 0);
    EXPECT_EQ(highScores[1].killed, 0);
    EXPECT_EQ(highScores[1].name[0], '\0');
    EXPECT_STREQ(highScores[1].name + 1, "ORY") << "the rest of the name keeps what was read";
    EXPECT_EQ(highScores[1].frames, 99) << "frames keep what was read";
    EXPECT_EQ(fs::file_size("topten"), sizeof partial) << "loading never writes";
}

TEST_F(TableTest, AFullFileIsReadAsItIs)
{
    // A table of full size is not checked or sorted on loading: the negative values, the 42
    // standing below -5 and the name without a zero byte must all come back byte for byte.
    ScoreEntry table[highScoreCount] = {entry("SHARKBAIT", 900, 1, 2), entry("NEG", -5, 3, -4)};
    std::memcpy(table[2].name, "TENLETTERS", 10); // no zero byte
    table[2].score = 42;
    writeBytes("topten", table, sizeof table);
    loadHighScores();
    EXPECT_EQ(std::memcmp(highScores, table, sizeof table), 0);
}

TEST_F(TableTest, ATableFileThatCannotBeOpenedLeavesTheTableEmpty)
{
    fs::create_directory("topten"); // cannot be opened for writing
    // The default is not put in when the open fails, so the zeros from SetUp remain, KORAL's place
    // included.
    loadHighScores();
    for (const ScoreEntry& e : highScores) {
        EXPECT_EQ(e.score, 0);
    }
}

TEST_F(TableTest, ATableFileThatIsNotARegularFileIsNeitherReadNorWritten)
{
    // A FIFO with no writer would keep the read waiting for ever; a device
    // reads as whatever it gives. Either is a table that cannot be opened:
    // the table stays empty and a save leaves the file alone. The alarm fails
    // a case that waits.
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a device");
        // Clears away the FIFO of the first turn; on that first turn there is nothing to remove,
        // which is no error.
        fs::remove("topten");
        if (fifo) {
            dir.fifo("topten");
        } else {
            fs::create_symlink("/dev/zero", "topten");
        }
        std::memset(highScores, 0, sizeof highScores);
        // SIGALRM ends the process by default, so a load or save that blocks fails after two
        // seconds instead of hanging the run.
        alarm(2);
        loadHighScores();
        for (const ScoreEntry& e : highScores) {
            EXPECT_EQ(e.score, 0);
        }
        std::strcpy(roundEntry.name, "GILL");
        game.rescuePoints = 101;
        saveHighScore();
        // Cancels the alarm, which would otherwise go off in a later test.
        alarm(0);
        EXPECT_STREQ(highScores[0].name, "GILL") << "the table in memory is still sorted and shown";
        struct stat info {};
        // lstat looks at the name itself, so the second turn sees the link and not the device
        // behind it.
        ASSERT_EQ(lstat("topten", &info), 0);
        EXPECT_EQ(fifo ? S_ISFIFO(info.st_mode) : S_ISLNK(info.st_mode), true);
    }
}

TEST_F(TableTest, ReadingTheFileTakesWhatArrived)
{
    const ScoreEntry whole[highScoreCount] = {entry("NEMO", 321, 1, 2), entry("DORY", -5, 3, 4)};
    unsigned char image[sizeof whole];
    std::memcpy(image, whole, sizeof image);

    // The second argument is the count a read returned: 160 for a whole table, -1 for a failed
    // read, anything between for a short one.
    takeHighScoreImage(image, sizeof image);
    EXPECT_EQ(std::memcmp(highScores, whole, sizeof whole), 0) << "a whole table is taken as it is";

    takeHighScoreImage(image, -1);
    EXPECT_EQ(std::memcmp(highScores, whole, sizeof whole), 0) << "a failed read leaves the table as it was";

    std::memset(highScores, 0, sizeof highScores);
    // 30 bytes are one entry of 16 and 14 of the next, so the second place lacks its last two
    // bytes and the table counts as short.
    takeHighScoreImage(image, 30); // the first place and most of the second
    EXPECT_STREQ(highScores[0].name, "KORAL");
    EXPECT_EQ(highScores[0].frames, 1134);
    EXPECT_EQ(highScores[1].score, 0);
    EXPECT_EQ(highScores[1].name[0], '\0');
    EXPECT_STREQ(highScores[1].name + 1, "ORY") << "the rest of a name keeps what was read";
}

using TableDeathTest = TableTest;

// An open takes the lowest free descriptor, which is 0 once stdin is closed, so a loader that took
// 0 for a failure would miss the table. The block runs in a child process, leaving the test's own
// stdin open; exit code 3 means the score was read.
TEST_F(TableDeathTest, WithTheStandardStreamsClosedTheFileIsStillRead)
{
    ScoreEntry table[highScoreCount] = {entry("NEMO", 321, 1, 2)};
    writeBytes("topten", table, sizeof table);
    EXPECT_EXIT(
        {
            close(0); // the table file is given descriptor 0
            loadHighScores();
            std::exit(highScores[0].score == 321 ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST_F(TableTest, TheFileIsCreatedReadableAndWritableByOwnerAndGroup)
{
    // With no umask the file shows exactly the mode the loader asked for; a usual umask of 022
    // would hide the group's write bit.
    const mode_t previous = umask(0);
    loadHighScores();
    umask(previous);
    struct stat info {};
    ASSERT_EQ(stat("topten", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0660u);
}

// The result follows the qsort convention: 1 means the first argument belongs after the second.
// Taken as unsigned 16-bit numbers, -1 would be 65535 and would wrongly come first.
TEST_F(TableTest, CompareScoresPutsTheHigherScoreFirst)
{
    EXPECT_EQ(compareScores(entry("A", 5), entry("B", 9)), 1);
    EXPECT_EQ(compareScores(entry("A", 9), entry("B", 5)), -1);
    EXPECT_EQ(compareScores(entry("A", 7), entry("B", 7)), 0);
    EXPECT_EQ(compareScores(entry("A", -1), entry("B", 1)), 1) << "scores compare signed";
}

TEST_F(TableTest, ASavedScoreSortsBelowEqualScoresAndTheFileReadsBackEqual)
{
    const int scores[highScoreCount] = {500, 400, 300, 300, 200, 150, 150, 120, 110, 105};
    for (int i = 0; i < highScoreCount; ++i) {
        highScores[i] = entry(std::string(1, static_cast<char>('A' + i)).c_str(), scores[i], i, 100 + i);
    }
    std::strcpy(roundEntry.name, "NEMO");
    // Differs from the final score on purpose: sorted by 170, the entry would stand at index 5,
    // above F.
    roundEntry.pointsBeforeKills = 170;
    roundEntry.killed = 8;
    roundEntry.frames = 2048;
    game.rescuePoints = 150; // the final score
    // There is no topten yet, so the entry joins the places set in memory; the default KORAL must
    // not turn up among them.
    saveHighScore();

    const char* expected[highScoreCount] = {"A", "B", "C", "D", "E", "F", "G", "NEMO", "H", "I"};
    for (int i = 0; i < highScoreCount; ++i) {
        EXPECT_STREQ(highScores[i].name, expected[i]) << "place " << i;
    }
    EXPECT_EQ(highScores[7].score, 150);
    EXPECT_EQ(highScores[7].killed, 8);
    EXPECT_EQ(highScores[7].frames, 2048);

    const std::string saved = fileBytes("topten");
    EXPECT_EQ(saved.size(), 160u);
    EXPECT_EQ(saved, tableBytes());
    const std::string before = tableBytes();
    // Wiped so that the bytes compared below can only have come from the file.
    std::memset(highScores, 0, sizeof highScores);
    loadHighScores();
    EXPECT_EQ(tableBytes(), before);
}

TEST_F(TableTest, SavingOverwritesTheStartOfTheFileWithoutTruncatingIt)
{
    // The table takes the first 160 bytes; the 40 after it must survive, which they would not if
    // the save opened the file with truncation.
    writeBytes("topten", std::string(200, 'x').data(), 200);
    game.rescuePoints = 120;
    saveHighScore();
    const std::string saved = fileBytes("topten");
    ASSERT_EQ(saved.size(), 200u);
    EXPECT_EQ(saved.substr(0, 160), tableBytes());
    EXPECT_EQ(saved.substr(160), std::string(40, 'x'));
}

TEST_F(TableTest, ASaveThatCannotWriteStillSortsTheTable)
{
    // A folder of that name can be neither read as a table nor written, so the entry is sorted
    // into what memory holds.
    fs::create_directory("topten");
    highScores[0] = entry("KORAL", 74, 13, 1134);
    std::strcpy(roundEntry.name, "GILL");
    game.rescuePoints = 101;
    saveHighScore();
    EXPECT_STREQ(highScores[0].name, "GILL");
    EXPECT_STREQ(highScores[1].name, "KORAL");
}

TEST_F(TableTest, TwoGamesSavingIntoOneFolderKeepBothEntries)
{
    loadHighScores(); // both games start from the default table
    ScoreEntry seenAtStart[highScoreCount];
    std::memcpy(seenAtStart, highScores, sizeof highScores);

    std::strcpy(roundEntry.name, "AAA");
    game.rescuePoints = 299;
    saveHighScore(); // the first game

    // Puts back a table without AAA. If the save wrote this one out as it stands, AAA would be
    // lost; both entries survive only because the save reads the file again before adding its own.
    std::memcpy(highScores, seenAtStart, sizeof highScores); // the second game never saw it
    std::strcpy(roundEntry.name, "BBB");
    game.rescuePoints = 150;
    saveHighScore();

    std::memset(highScores, 0, sizeof highScores);
    loadHighScores();
    const char* expected[] = {"AAA", "BBB", "KORAL"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(highScores[i].name, expected[i]) << "place " << i;
    }
    EXPECT_EQ(highScores[3].score, 0);
}

TEST_F(TableTest, AnEntryThatNoLongerHasAPlacePushesNobodyOut)
{
    ScoreEntry full[highScoreCount];
    for (int i = 0; i < highScoreCount; ++i) {
        // The scores run from 500 down to 491, so the 200 saved below comes eleventh and falls off
        // the end.
        full[i] = entry("BEST", 500 - i);
    }
    writeBytes("topten", full, sizeof full); // another game filled the table meanwhile
    std::strcpy(roundEntry.name, "LATE");
    game.rescuePoints = 200; // qualified against the table this game read at start
    saveHighScore();
    EXPECT_EQ(fileBytes("topten"), std::string(reinterpret_cast<const char*>(full), sizeof full));
    // Memory started as zeros, so 491 in the last place shows that the save took over the file's
    // table.
    EXPECT_EQ(highScores[9].score, 491);
}

TEST_F(TableTest, ASaveWaitsForAnotherGameHoldingTheFile)
{
    loadHighScores();
    const int held = open("topten", O_RDWR);
    ASSERT_NE(held, -1);
    // The lock belongs to this open of the file. The child's save opens the file anew and so has
    // to wait, although both processes come from the same program.
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const pid_t saver = fork();
    ASSERT_NE(saver, -1);
    if (saver == 0) {
        // The fork copied a descriptor that shares the parent's lock. Left open here, it would
        // keep the lock alive after the parent closes its own, and the save would wait for ever.
        close(held); // the holder's lock is not this game's
        std::strcpy(roundEntry.name, "WAITED");
        game.rescuePoints = 180;
        saveHighScore();
        // Leaves without running the exit handlers or the fixture's teardown, which belong to the
        // parent.
        _exit(0);
    }
    // Gives the child time to reach the lock, so that the write below happens while it waits.
    usleep(200 * 1000); // the saver is now waiting for the lock
    // Meanwhile the holder saves its own table.
    ScoreEntry other[highScoreCount] = {entry("HOLDER", 400), entry("KORAL", 74, 13, 1134)};
    ASSERT_EQ(pwrite(held, other, sizeof other, 0), static_cast<ssize_t>(sizeof other));
    close(held); // lets the lock go
    int status = 0;
    ASSERT_EQ(waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    loadHighScores();
    // HOLDER was written while the child waited, so finding it above WAITED shows that the child
    // read the table only after it had the lock.
    EXPECT_STREQ(highScores[0].name, "HOLDER");
    EXPECT_STREQ(highScores[1].name, "WAITED");
    EXPECT_STREQ(highScores[2].name, "KORAL");
}

using ReadOnlyTableDeathTest = TableTest;

// A table the player may read but not write: shown all the same, and a save
// says on stderr that it did not happen. Root may write any file, so the case
// gives up root first when it has it.
TEST_F(ReadOnlyTableDeathTest, AReadOnlyTableIsShownAndAFailedSaveIsReported)
{
    ScoreEntry table[highScoreCount] = {entry("NEMO", 321, 1, 2), entry("KORAL", 74, 13, 1134)};
    writeBytes("topten", table, sizeof table);
    ASSERT_EQ(chmod("topten", 0444), 0);
    // Opens the folder to other users: after giving up root, the child still has to reach the file
    // in it.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    // The child alone gives up root, and the group goes first because a process without root may
    // no longer change it. Exit code 3 means GILL was sorted in between 321 and 74 although the
    // write failed; 4, 5 and 9 tell the failures apart.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                std::exit(9);
            }
            loadHighScores();
            if (std::strcmp(highScores[0].name, "NEMO") != 0 || highScores[1].score != 74) {
                std::exit(4); // the table was not shown
            }
            std::strcpy(roundEntry.name, "GILL");
            game.rescuePoints = 200;
            saveHighScore();
            std::exit(std::strcmp(highScores[1].name, "GILL") == 0 ? 3 : 5);
        },
        ::testing::ExitedWithCode(3), "High scores not saved to topten: Permission denied");
    // Read by the parent, after the child has ended: the refused save must not have changed a
    // byte.
    EXPECT_EQ(fileBytes("topten"), std::string(reinterpret_cast<const char*>(table), sizeof table));
}

TEST_F(TableTest, RowsShowNameKilledScoreFramesAndANameNeverRunsPastNineCharacters)
{
    struct Case {
        ScoreEntry e;
        const char* row;
    };
    // All ten bytes of the name are letters, with no zero byte. The row must stop after the ninth,
    // or it would run on into the numbers stored behind the name.
    ScoreEntry unterminated = entry("", 300, 1, 2);
    std::memcpy(unterminated.name, "ABCDEFGHIJ", 10);
    // The number widths are minimums: ordinary values give 22 characters, while the extremes in
    // the third case widen the row to 28 and are not cut.
    const Case cases[] = {
        {entry("KORAL", 74, 13, 1134), "KORAL      13  74 1134"},
        {entry("X", -42, -3, -1), "X          -3 -42   -1"},
        {entry("NINE CHAR", 32767, -32768, 32767), "NINE CHAR -32768 32767 32767"},
        {unterminated, "ABCDEFGHI   1 300    2"},
    };
    for (const Case& c : cases) {
        char row[48];
        formatScoreRow(c.e, row, sizeof row);
        EXPECT_STREQ(row, c.row);
    }
}

// The table over its frame, with a font whose every cell is solid white, so a
// drawn row shows as a white band.
class ShowTableTest : public TableTest {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, since it clears the table; the pictures then go into
        // the temporary folder, and the font is loaded only once its picture exists.
        TableTest::SetUp();
        startVideo();
        ASSERT_NE(screen, nullptr);
        fs::create_directory("bmp");
        writePicture("bmp/frame.bmp", 0, 0, 120);
        writePicture("bmp/alpha.bmp", 255, 255, 255, 324, 150);
        loadFont();
    }
    void TearDown() override
    {
        freeFont();
        TableTest::TearDown();
    }
    // Rows are 15 pixels apart and 8 high, so row 9 starts at 47 + 135 = 182. The box is 200
    // pixels wide, enough for a normal row of 176.
    static int whiteInRow(int i)
    {
        const SDL_Rect row = {54, static_cast<Sint16>(47 + 15 * i), 200, 8};
        return countColour(screen, row, 0xFFFFFF);
    }
};

TEST_F(ShowTableTest, EveryNonZeroScoreHasItsRowAndEmptyPlacesStayBlank)
{
    highScores[0] = entry("KORAL", 74, 13, 1134);
    highScores[2] = entry("NEG", -5);
    highScores[9] = entry("LAST", 1);
    // Leaves a clip that covers none of the rows. The table must lift it to draw, and the checks
    // at row 9 and at 300, 230 would fail if it stayed in force.
    SDL_Rect smallClip = {0, 0, 10, 10};
    SDL_SetClipRect(screen, &smallClip);
    showHighScores(screen);

    // The font is white in every cell, the spaces too, so a full row counts 176 * 8 = 1408 white
    // pixels.
    const int rowWidth = 22 * 8; // "%-9s %3d %3d %4d" in eight-pixel cells
    EXPECT_EQ(whiteInRow(0), rowWidth * 8);
    EXPECT_EQ(whiteInRow(1), 0) << "an empty place leaves its row blank";
    // The minus sign has a glyph of its own, so every cell of the row is drawn.
    EXPECT_EQ(whiteInRow(2), rowWidth * 8) << "a negative score is shown with its sign";
    for (int i = 3; i < 9; ++i) {
        EXPECT_EQ(whiteInRow(i), 0) << "row " << i;
    }
    EXPECT_EQ(whiteInRow(9), rowWidth * 8) << "rows keep their places";
    // 0x000078 is the 0, 0, 120 that SetUp painted the frame with.
    EXPECT_EQ(rgbAt(screen, 300, 230), 0x000078u) << "drawn over the whole frame";
}

TEST_F(ShowTableTest, AnEntryPlayedBelowFullSpeedShowsItsSpeedBesideItsRow)
{
    highScores[0] = entry("SLOW", 90, 2, 700);
    highScores[1] = entry("FAST", 80, 2, 700);
    // The key is score, kills, frames and name joined by dashes, and must match the entry above in
    // all four; FAST has no such mark.
    speedMarks = {{"90-2-700-SLOW", 70}};
    showHighScores(screen);
    // The marks are global, so they are cleared before any check; the pixels counted below are
    // already drawn.
    speedMarks.clear();

    const auto markPixels = [](int i) {
        const SDL_Rect mark = {speedMarkX, static_cast<Sint16>(46 + 15 * i), 40, 10};
        return countColour(screen, mark, 0xFFFFFF);
    };
    // The fixture's atlas is white in every cell, the space's too: five cells
    // of the tiny font (5x6).
    EXPECT_EQ(markPixels(0), 5 * 5 * 6) << "\"AT 70\" right of the first row";
    EXPECT_EQ(markPixels(1), 0) << "a full-speed entry has no mark";
    // Covers the space from the row's end at 54 + 176 = 230 up to where the mark begins.
    const SDL_Rect gap = {54 + 22 * 8, 47, speedMarkX - (54 + 22 * 8), 8};
    EXPECT_EQ(countColour(screen, gap, 0xFFFFFF), 0) << "the mark keeps clear of the row";
}

} // namespace
