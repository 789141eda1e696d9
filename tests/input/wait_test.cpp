// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "exit/exit.h"
#include "input/buttons.h"
#include "input/events.h"
#include "render/font.h"
#include "scores/scores.h"
#include "screens/nameeditor.h"
#include "shell/game.h"
#include "shell/pumps.h"
#include "sound/sound.h"
#include "support/fixtures.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using Calls = std::vector<SoundCall>;

// Drives the wait loops without a real player. Events pushed beforehand are read first, each
// empty-poll sleep then brings one batch of idleInput, and settleInput arrives during the 500 ms
// pause. The tests judge the wait by its result, the recorded delays and sounds, and what is left
// in the queue.
class WaitTest : public RecordedTest<> {
protected:
    void SetUp() override
    {
        // The base set-up comes first, then a small world whose player fish is alive (state 1), so
        // that A only continues unless a test sets the state negative.
        RecordedTest::SetUp();
        makeWorld(2, 1, 1, 0, 0);
        playerFish().state = 1;
    }
    // Counting by value keeps the settle pause apart from the idle sleeps, which are at most 20
    // ms.
    static long settlePauses() { return std::count(delays.begin(), delays.end(), 500u); }
};

TEST_F(WaitTest, EachContinueButtonEndsTheWaitAfterTheSettlePause)
{
    for (Uint8 button : {ButtonStart, ButtonSelect, ButtonA, ButtonB, ButtonY, ButtonClick}) {
        resetRecorder();
        pushButton(button);
        // An X that got through would toggle mapView and a Start left over would end the next
        // wait, so both checks below fail if the pause does not drain the queue.
        settleInput = {{buttonEvent(ButtonX), buttonEvent(ButtonStart)}}; // arrives during the pause
        EXPECT_EQ(waitForButton(), PumpResult::GoOn) << "button " << int{button};
        // The whole list is compared: with the button already queued there is no idle sleep, just
        // the one pause.
        EXPECT_EQ(delays, (std::vector<Uint32>{500})) << "button " << int{button};
        EXPECT_EQ(game.mapView, 0) << "what came during the pause is dropped unseen";
        SDL_Event e;
        EXPECT_EQ(SDL_PollEvent(&e), 0);
    }
}

TEST_F(WaitTest, StickXVolumeAndOtherButtonsDoNotEndTheWait)
{
    for (Uint8 button = 0; button < 8; ++button) {
        tapButton(button);
    }
    tapButton(ButtonX);
    tapButton(ButtonVolumeUp);
    tapButton(ButtonL);
    // L has been released by the time R goes down, so the two taps do not make the quit chord.
    tapButton(ButtonR);
    tapButton(19);
    // Three batches take three sleeps: the first two bring nothing and the third brings Start,
    // which gives the count of 3 below.
    idleInput = {{}, {}, {buttonEvent(ButtonStart)}};
    EXPECT_EQ(waitForButton(), PumpResult::GoOn);
    EXPECT_TRUE(idleInput.empty()) << "the wait went on until start came";
    EXPECT_EQ(game.mapView, 1) << "X toggles the map without ending the wait";
    EXPECT_EQ(soundCalls, (Calls{{"volume", volumeStepFrom(volume, true), 0}, {"play", 0, 0}}));
    EXPECT_EQ(playerFish().heading, 0) << "the stick steers nothing between screens";
    EXPECT_EQ(settlePauses(), 1);
    const long idle = std::count_if(delays.begin(), delays.end(), [](Uint32 ms) { return ms == idlePollMs; });
    EXPECT_EQ(idle, 3) << "an empty poll sleeps a little before polling again";
    // Zero would make the loop spin, and a long sleep would make a press feel late.
    EXPECT_GE(idlePollMs, 1u);
    EXPECT_LE(idlePollMs, 20u);
}

TEST_F(WaitTest, ARespawnsOnlyADeadPlayerFishAndContinues)
{
    // A live fish keeps its 9 points and makes no sound; a dead one comes back with 0 points and
    // the loop sound started.
    for (const int state : {1, -1}) {
        resetRecorder();
        playerFish().state = static_cast<int16_t>(state);
        game.rescuePoints = 9;
        pushButton(ButtonA);
        EXPECT_EQ(waitForButton(), PumpResult::GoOn);
        EXPECT_EQ(playerFish().state, 1);
        EXPECT_EQ(game.rescuePoints, state < 0 ? 0 : 9);
        EXPECT_EQ(soundCalls, (state < 0 ? Calls{{"loop", 1, 0}} : Calls{}));
    }
}

TEST_F(WaitTest, AChordLaterInTheSameBurstWinsOverContinueButtons)
{
    // Start alone would end the wait, yet the rest of the burst is still read: R completes the
    // chord with the held L, and Quit replaces GoOn.
    pushButton(ButtonStart);
    pushButton(ButtonA);
    pushButton(ButtonL);
    pushButton(ButtonB);
    pushButton(ButtonR);
    pushButton(ButtonY); // after the chord: left queued
    EXPECT_EQ(waitForButton(), PumpResult::Quit);
    // The settle pause belongs to continuing; a quit skips it.
    EXPECT_EQ(settlePauses(), 0);
    SDL_Event e;
    ASSERT_EQ(SDL_PollEvent(&e), 1);
    EXPECT_EQ(e.jbutton.button, ButtonY);
}

TEST_F(WaitTest, TheQuitEventEndsTheWaitAtOnce)
{
    pushButton(ButtonStart);
    push(quitEvent());
    EXPECT_EQ(waitForButton(), PumpResult::Quit);
    EXPECT_EQ(settlePauses(), 0);

    // The first batch is empty, so Escape is met after an idle sleep and not in the opening burst.
    idleInput = {{}, {keyEvent(SDLK_ESCAPE)}};
    EXPECT_EQ(waitForButton(), PumpResult::Quit) << "Escape on a desktop";
}

TEST_F(WaitTest, ReleasesDroppedInTheSettlePauseLeaveTheFlagsSet)
{
    // R sets rightHeld and Start ends the wait; the release falls into the pause, so the flag
    // outlives this call and counts in the next one.
    pushButton(ButtonR);
    pushButton(ButtonStart);
    settleInput = {{buttonEvent(ButtonR, false)}};
    EXPECT_EQ(waitForButton(), PumpResult::GoOn);
    EXPECT_EQ(game.rightHeld, 1) << "the release was drained, not handled";

    // Later, a single press of L completes the chord.
    pushButton(ButtonL);
    EXPECT_EQ(waitForButton(), PumpResult::Quit);
}

TEST_F(WaitTest, FlagsLeftFromAChordCompleteItOnASinglePress)
{
    game.leftHeld = 1;
    game.rightHeld = 1;
    // The flag for L is already set, so this one press is enough for the chord.
    pushButton(ButtonR);
    EXPECT_EQ(waitForButton(), PumpResult::Quit);

    // Released in the wait itself, they are forgotten.
    game.leftHeld = 1;
    game.rightHeld = 1;
    // Both releases clear their flags, so the L press after them sets only leftHeld and Start can
    // continue.
    pushButton(ButtonL, false);
    pushButton(ButtonR, false);
    pushButton(ButtonL);
    pushButton(ButtonStart);
    EXPECT_EQ(waitForButton(), PumpResult::GoOn);
    EXPECT_EQ(game.leftHeld, 1);
    EXPECT_EQ(game.rightHeld, 0);
}

TEST_F(WaitTest, AnIdleWaitCostsAlmostNoProcessorTime)
{
    // The sleeps must really happen here, or there would be no wall time to compare with.
    realDelays = true;
    // With the Start batch this makes 101 idle sleeps. At 1 ms each, plus the 500 ms pause, the
    // wait lasts at least 601 ms, above the 0.5 s bound below.
    idleInput.assign(100, {});
    idleInput.push_back({buttonEvent(ButtonStart)});
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    EXPECT_EQ(waitForButton(), PumpResult::GoOn);
    const double cpu = cpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    RecordProperty("idle_wait_cpu_percent", std::to_string(100.0 * cpu / wall));
    EXPECT_GT(wall, 0.5);
    EXPECT_LT(cpu / wall, 0.04) << cpu << " s of processor over " << wall << " s";
}

// A quit at the game-over box leaves the program unless the round's score
// earns a place: then the wait returns and the name editor comes next.
using GameOverBoxDeathTest = WaitTest;

TEST_F(GameOverBoxDeathTest, AQuitGoesOnToTheEditorOnlyWithAQualifyingScore)
{
    struct Case {
        const char* what;
        std::vector<SDL_Event> quit;
    };
    const Case quits[] = {
        {"the quit event", {quitEvent()}},
        {"the quit chord", {buttonEvent(ButtonL), buttonEvent(ButtonR)}},
    };
    for (const Case& c : quits) {
        SCOPED_TRACE(c.what);
        // Against an emptied table 150 points earn a place and 100 do not.
        std::memset(highScores, 0, sizeof highScores);
        playerFish().state = -1;
        game.rescuePoints = 150;
        for (const SDL_Event& e : c.quit) {
            push(e);
        }
        // The statement runs in a child process, so the parent's queue and flags stay untouched
        // and the same quit events serve the second check. Exit code 7 means the wait returned; 0
        // means it ended the program itself.
        EXPECT_EXIT(
            {
                waitAtGameOverBox();
                std::exit(7); // returned: on to the game over and its editor
            },
            ::testing::ExitedWithCode(7), "^$");
        game.rescuePoints = 100; // does not qualify
        EXPECT_EXIT(
            {
                waitAtGameOverBox();
                std::exit(7);
            },
            ::testing::ExitedWithCode(0), "^$");
        // The parent never read the events it pushed, so they must go before the next case adds
        // its own.
        clearQueue();
        game.leftHeld = game.rightHeld = 0;
    }
}

// A at the box of a round whose score earns a place: the name editor first,
// the entry saved, then the new round; a round that earns none starts the new
// round at once, as it always did.
class NameFirstTest : public WaitTest {
protected:
    void SetUp() override
    {
        // This must come first: it leaves the fish alive, and the state is set to dead further
        // down.
        WaitTest::SetUp();
        writePicture(dir.path() + "/bmp/topten2.bmp", 0, 200, 0);
        writePicture(dir.path() + "/bmp/alpha.bmp", 255, 255, 255, 324, 150);
        loadFont();
        std::memset(highScores, 0, sizeof highScores);
        // The entry and cursor are globals, so a name typed in one test would otherwise be the
        // next one's starting text.
        roundEntry = {{' '}, 0, 0, 0};
        nameCursor = 0;
        playerFish().state = -1;
    }
    void TearDown() override
    {
        freeFont();
        WaitTest::TearDown();
    }
    TempDir dir{};
    // The comma expression creates the bmp folder before entering its parent. Declared after dir,
    // this member is destroyed first, so the test leaves the folder before dir goes.
    ScopedChdir inDir{(std::filesystem::create_directories(dir.path() + "/bmp"), dir.path())};
};

TEST_F(NameFirstTest, AAtTheBoxOfAnEarnedScoreNamesTheEntryThenStartsTheRound)
{
    game.rescuePoints = 150;
    game.pointsAreFinal = 1;
    pushButton(ButtonA);
    // In the editor: "B", saved with A.
    idleInput = {{buttonEvent(ButtonA, false), buttonEvent(ButtonUp)}, {buttonEvent(ButtonUp)}, {buttonEvent(ButtonA)}};
    waitAtGameOverBox();
    EXPECT_TRUE(idleInput.empty()) << "the editor took the name";
    EXPECT_EQ(playerFish().state, 1) << "a new round started after the editor";
    EXPECT_EQ(game.rescuePoints, 0);
    ScoreEntry saved[highScoreCount] = {};
    std::FILE* file = std::fopen("topten", "rb");
    ASSERT_NE(file, nullptr);
    // One item of the whole table's size is asked for, so a shorter file gives 0 and fails.
    EXPECT_EQ(std::fread(saved, sizeof saved, 1, file), 1u);
    std::fclose(file);
    EXPECT_STREQ(saved[0].name, "B");
    EXPECT_EQ(saved[0].score, 150);
}

TEST_F(NameFirstTest, AAtTheBoxOfAnyOtherRoundStartsTheRoundAtOnce)
{
    game.rescuePoints = 100;
    game.pointsAreFinal = 1;
    pushButton(ButtonA);
    // The queued A ends the wait without an idle sleep, so this batch stays unread unless
    // something else asks for input.
    idleInput = {{buttonEvent(ButtonA)}}; // would be taken by an editor
    waitAtGameOverBox();
    EXPECT_EQ(idleInput.size(), 1u) << "no editor";
    EXPECT_EQ(playerFish().state, 1);
    EXPECT_FALSE(std::filesystem::exists("topten"));
}

using NameFirstDeathTest = NameFirstTest;

// A termination signal at the box of an earned score (held there, as the end
// of the round holds it) leads to the editor, which saves the entry and then
// ends the game with the signal's lines.
TEST_F(NameFirstDeathTest, ASignalAtTheBoxOfAnEarnedScoreSavesItFirst)
{
    game.rescuePoints = 150;
    game.pointsAreFinal = 1;
    // The signal is raised while held, so it waits until the game deals with it. The abort is
    // reached only if the editor returns, and then the exit code check fails.
    EXPECT_EXIT(
        {
            catchTerminationSignals();
            holdSignals(true);
            std::raise(SIGHUP);
            waitAtGameOverBox(); // returns: the round is over, the editor comes next
            enterHighScore(screen);
            std::abort();
        },
        ::testing::ExitedWithCode(0), "caught signal 1\nyarr, going down with the ship\n$");
    // The child shares the working folder, so the file it wrote is still there for the parent to
    // measure.
    EXPECT_EQ(std::filesystem::file_size("topten"), 160u) << "the entry was saved before the game ended";
}

} // namespace
