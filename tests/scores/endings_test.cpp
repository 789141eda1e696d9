// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Every way a session can end while an earned score waits in the name editor,
// and what `topten` holds afterwards: no ending may lose the entry silently,
// hang, or write anywhere but the table itself.

#include "exit/exit.h"
#include "input/buttons.h"
#include "render/font.h"
#include "replay/file.h"
#include "replay/session.h"
#include "scores/entries.h"
#include "scores/keptreplays.h"
#include "scores/scores.h"
#include "screens/nameeditor.h"
#include "screens/scoretable.h"
#include "shell/game.h"
#include "shell/pacing.h"
#include "support/fixtures.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// The name of the first place of the table in `path`, or "" without one.
std::string firstName(const std::string& path)
{
    const std::string bytes = fileBytes(path);
    if (bytes.size() < sizeof(ScoreEntry)) {
        return "";
    }
    ScoreEntry first{};
    std::memcpy(&first, bytes.data(), sizeof first);
    return first.name;
}

// A child that returned from the editor ends with 10 + the save's result.
constexpr int returnedBase = 10;

class EndingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        beginRecordedTest();
        fs::create_directory("bmp");
        writePicture("bmp/topten2.bmp", 0, 200, 0);
        writePicture("bmp/alpha.bmp", 255, 255, 255, 324, 150);
        loadFont();
        std::memset(highScores, 0, sizeof highScores);
        roundEntry = {{' '}, 0, 0, 0};
        std::strcpy(roundEntry.name, "SIG");
        nameCursor = 2;
        game = GameState{};
        game.rescuePoints = 222;
    }
    void TearDown() override
    {
        freeFont();
        clearQueue();
        resetRecorder();
        resetGameState();
    }

    // The editor with `events` waiting, after `before` ran in the child.
    [[noreturn]] static void editThen(const std::function<void()>& before, const std::vector<SDL_Event>& events)
    {
        catchTerminationSignals();
        before();
        for (const SDL_Event& e : events) {
            push(e);
        }
        enterHighScore(screen);
        std::exit(returnedBase + static_cast<int>(lastSaveResult));
    }

    TempDir dir{};
    ScopedChdir inDir{dir.path()};
};

using EndingsDeathTest = EndingsTest;

TEST_F(EndingsDeathTest, EverySessionEndingInTheEditorKeepsOrReportsTheEntry)
{
    const std::string signalLines = "yarr, going down with the ship\n$";
    int heldLock = -1;
    struct Case {
        const char* what;
        std::function<void()> prepare; // in the test, before the child
        std::function<void()> inChild; // in the child, before the editor
        std::vector<SDL_Event> events; // waiting for the editor
        int status;                    // the child's exit status
        std::string stderrPattern;     // what it printed
        const char* firstPlace;        // topten's first name afterwards
        bool toptenIsLink;             // topten is still the planted link
    };
    const auto none = [] {};
    const auto raiseSignal = [](int number) { return [number] { std::raise(number); }; };
    const Case cases[] = {
        {"the window closed", none, none, {quitEvent()}, 0, "^$", "SIG", false},
        {"SIGTERM", none, raiseSignal(SIGTERM), {}, 0, "caught signal 15\n" + signalLines, "SIG", false},
        {"SIGHUP", none, raiseSignal(SIGHUP), {}, 0, "caught signal 1\n" + signalLines, "SIG", false},
        {"SIGINT", none, raiseSignal(SIGINT), {}, 0, "caught signal 2\n" + signalLines, "SIG", false},
        {"the quit chord", none, none, {buttonEvent(ButtonL), buttonEvent(ButtonR)}, 0, "^$", "", false},
        {"A", none, none, {buttonEvent(ButtonA)}, returnedBase + int(SaveResult::Saved), "^$", "SIG", false},
        {"a lock held by a game that hangs",
         [&heldLock] {
             heldLock = open("topten", O_RDWR | O_CREAT, 0660);
             ASSERT_EQ(flock(heldLock, LOCK_EX), 0);
         },
         none,
         {buttonEvent(ButtonA)},
         returnedBase + int(SaveResult::Busy),
         "^High scores not saved to topten: the table is busy \\(another game holds it\\); the entry was not saved\n$",
         "",
         false},
        {"a link swapped in for the table",
         [] {
             std::ofstream("notes.txt") << "the player's own notes\n";
             fs::create_symlink("notes.txt", "topten");
         },
         none,
         {buttonEvent(ButtonA)},
         returnedBase + int(SaveResult::Refused),
         "^High scores not saved to topten: it is a symbolic link\n$",
         "",
         true},
        {"a file system that takes only part of the table",
         none,
         [] {
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{100, 100};
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         {buttonEvent(ButtonA)},
         returnedBase + int(SaveResult::NoSpace),
         "^High scores not saved to topten: No space left on device\n$",
         "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("topten");
        fs::remove("notes.txt");
        c.prepare();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EXIT(editThen(c.inChild, c.events), ::testing::ExitedWithCode(c.status), c.stderrPattern);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 10.0) << "the ending waited too long";
        EXPECT_EQ(fs::is_symlink("topten"), c.toptenIsLink);
        if (!c.toptenIsLink) {
            EXPECT_EQ(firstName("topten"), c.firstPlace);
        } else {
            EXPECT_EQ(fileBytes("notes.txt"), "the player's own notes\n") << "the link's target is untouched";
        }
        if (heldLock != -1) {
            EXPECT_EQ(fs::file_size("topten"), 0u) << "nothing written under another game's lock";
            close(heldLock);
            heldLock = -1;
        }
        clearQueue();
    }
}

// A file system that is full: a small one made in the child's own mount
// namespace (which needs root; elsewhere the case says so and passes).
TEST_F(EndingsTest, AFullDiskIsReportedAsNotSaved)
{
    fs::create_directory("small");
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", "small", "tmpfs", 0, "size=8k") != 0 || chdir("small") != 0) {
            _exit(77);
        }
        std::ofstream("topten").write(reinterpret_cast<const char*>(highScores), sizeof highScores);
        std::ofstream filler("filler");
        const std::string block(4096, 'x');
        for (int i = 0; i < 64 && filler; ++i) {
            filler.write(block.data(), static_cast<std::streamsize>(block.size()));
            filler.flush();
        }
        const SaveResult result = saveHighScore();
        _exit(std::strcmp(saveResultLine(result), "DISK FULL - NOT SAVED") == 0 ? 3 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no small file system to fill here (needs root)";
    }
    EXPECT_EQ(WEXITSTATUS(status), 3);
}

// The round's end as the game runs it, on a disk with room for the round's
// replay or for its table entry, not both: the entry goes first and is kept,
// and the entry's replay that no longer fits is reported.
TEST_F(EndingsTest, ADiskWithRoomForTheEntryOrItsReplayKeepsTheEntry)
{
    fs::create_directory("small");
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", "small", "tmpfs", 0, "size=1m") != 0 || chdir("small") != 0) {
            _exit(77);
        }
        makeWorld(1, 0, 1, 0, 1);
        frameShow.draw = false;
        playerFish().state = deadState;
        game.rescuePoints = 222;
        game.pointsAreFinal = 1; // the round's points are final already
        roundEntry = {"FULL", 222, 0, 300};
        // A round long enough for a replay of many pages.
        clearSessionLog();
        recordSessionSeed(3);
        startRecordingFrames(0);
        for (int i = 0; i < 30000; ++i) {
            beginRunningFrame();
            recordInput(static_cast<uint8_t>(i % 4));
            endRunningFrame();
        }
        markRoundEnd(222, 0, 5, 300);
        Replay replay;
        if (!lastRoundReplay(replay)) {
            _exit(5);
        }
        const size_t page = 4096;
        const size_t replayPages = (writeReplay(replay).size() + page - 1) / page;
        std::ofstream("topten").write(reinterpret_cast<const char*>(highScores), sizeof highScores);
        // Room for the replay to the page, and not a byte more.
        struct statvfs room {};
        if (statvfs(".", &room) != 0) {
            _exit(6);
        }
        const size_t free = room.f_bavail * room.f_frsize;
        std::ofstream("filler").write(std::string(free - replayPages * page, 'x').data(),
                                      static_cast<std::streamsize>(free - replayPages * page));
        // The game-over box is left with a quit, then the editor saves with A.
        idleInput = {{quitEvent()}, {}, {buttonEvent(ButtonA)}};
        testing::internal::CaptureStderr();
        const bool playsOn = endRound();
        enterHighScore(screen);
        const std::string said = testing::internal::GetCapturedStderr();
        std::fprintf(stderr, "%s", said.c_str());
        const bool reported =
            said.find("Replay not saved to replays/222-0-300-FULL.swr: No space left on device") != std::string::npos;
        const bool saved = lastSaveResult == SaveResult::Saved && firstName("topten") == "FULL";
        _exit(playsOn ? 7 : (!saved ? 8 : (!reported ? 9 : 3)));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no small file system to fill here (needs root)";
    }
    EXPECT_EQ(WEXITSTATUS(status), 3) << "8: the entry was not saved; 9: the replay that did not fit was not reported";
}

TEST_F(EndingsTest, AFailedSaveIsShownOverTheTableAndASavedOneIsNot)
{
    struct Case {
        SaveResult result;
        bool shown;
    };
    const Case cases[] = {
        {SaveResult::Saved, false},  {SaveResult::Busy, true},   {SaveResult::NoSpace, true},
        {SaveResult::Refused, true}, {SaveResult::Failed, true},
    };
    for (const Case& c : cases) {
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 120));
        showSaveFailure(screen, c.result);
        EXPECT_EQ(countColour(screen, {0, 200, 320, 12}, 0xFFFFFF) > 0, c.shown) << int(c.result);
        EXPECT_EQ(saveResultLine(c.result) != nullptr, c.shown);
    }
    EXPECT_STREQ(saveResultLine(SaveResult::Busy), "TABLE BUSY - NOT SAVED");
    EXPECT_STREQ(saveResultLine(SaveResult::NoSpace), "DISK FULL - NOT SAVED");
}

// Another game's save replaces the file while this one waits for the lock:
// the lock on the replaced file guards nothing, so the save takes the new
// file's lock and its table.
TEST_F(EndingsTest, ASaveWaitingOnAReplacedFileTakesTheNewOne)
{
    loadHighScores();
    const int held = open("topten", O_RDWR);
    ASSERT_NE(held, -1);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const pid_t saver = fork();
    ASSERT_NE(saver, -1);
    if (saver == 0) {
        close(held);
        std::strcpy(roundEntry.name, "WAITED");
        game.rescuePoints = 180;
        _exit(saveHighScore() == SaveResult::Saved ? 0 : 1);
    }
    usleep(200 * 1000);
    ScoreEntry other[highScoreCount] = {};
    std::strcpy(other[0].name, "HOLDER");
    other[0].score = 400;
    std::ofstream("topten.new").write(reinterpret_cast<const char*>(other), sizeof other);
    ASSERT_EQ(rename("topten.new", "topten"), 0);
    close(held);
    int status = 0;
    ASSERT_EQ(waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    loadHighScores();
    EXPECT_STREQ(highScores[0].name, "HOLDER");
    EXPECT_STREQ(highScores[1].name, "WAITED");
}

// Another user's table is read (see the read-only table) but never written.
TEST_F(EndingsTest, ASaveLeavesAnotherUsersTableAlone)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to make a file of another user";
    }
    std::ofstream("topten").write(std::string(160, '\0').data(), 160);
    ASSERT_EQ(chown("topten", 65534, 65534), 0);
    EXPECT_EQ(saveHighScore(), SaveResult::Refused);
    EXPECT_EQ(fileBytes("topten"), std::string(160, '\0'));
}

} // namespace
