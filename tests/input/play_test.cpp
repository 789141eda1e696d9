// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "input/buttons.h"
#include "scores/scores.h"
#include "shell/pumps.h"
#include "sound/sound.h"
#include "support/fixtures.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using Calls = std::vector<SoundCall>;

// Shares one world between the tests: 640 by 480, with a live player fish (state 1) that has no
// heading, so any steering a button causes shows as a change from None. Each test queues button
// events, runs pollGameInput() once or more, then checks the game's fields and the recorded sound
// calls.
class PlayInputTest : public RecordedTest<> {
protected:
    void SetUp() override
    {
        // The base set-up goes first, so nothing it does can undo the world built below.
        RecordedTest::SetUp();
        makeWorld(3, 1, 1, 0, 0);
        game.worldWidth = 640;
        game.worldHeight = 480;
        playerFish().state = 1;
        playerFish().heading = None;
        // The size comes from the array itself, so every entry is cleared; if highScores became a
        // pointer, only a pointer's worth of bytes would be.
        std::memset(highScores, 0, sizeof highScores);
    }
};

TEST_F(PlayInputTest, LThenRPausesThenQuitsWithThePauseStillSet)
{
    // Neither button is released, so both held flags are still 1 when they are checked. L pauses
    // by itself first, which accounts for the single stop; R then ends the pump.
    pushButton(ButtonL);
    pushButton(ButtonR);
    pushButton(ButtonX); // after the chord: stays queued
    EXPECT_EQ(pollGameInput(), PumpResult::Quit);
    EXPECT_EQ(game.paused, 1);
    EXPECT_EQ(game.leftHeld, 1);
    EXPECT_EQ(game.rightHeld, 1);
    EXPECT_EQ(soundCalls, (Calls{{"stop", 1, 0}})) << "R completed the chord: no help sound";
    EXPECT_EQ(game.mapView, 0);

    // The held flags are still set here, yet the pump goes on: the chord counts when its second
    // button is pressed, not for as long as both flags stay 1.
    EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
    EXPECT_EQ(game.mapView, 1) << "the event after the chord is left for the next pump";
}

TEST_F(PlayInputTest, LTogglesThePauseAndSilencesOrRestartsTheAmbientLoop)
{
    tapButton(ButtonL);
    EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
    EXPECT_EQ(game.paused, 1);
    EXPECT_EQ(game.leftHeld, 0) << "the release clears the flag";
    tapButton(ButtonL);
    // A release of R with no press before it must not open the help, so no play call may appear in
    // the list below.
    pushButton(ButtonR, false);
    EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
    EXPECT_EQ(game.paused, 0);
    EXPECT_EQ(game.rightHeld, 0);
    // The recorder is not cleared between the two pumps, so the list covers both toggles in order.
    EXPECT_EQ(soundCalls, (Calls{{"stop", 1, 0}, {"loop", 1, 0}}));
}

TEST_F(PlayInputTest, QuitEventReturnsAtOnceAndLeavesLaterEventsQueued)
{
    push(quitEvent());
    pushButton(ButtonB);
    EXPECT_EQ(pollGameInput(), PumpResult::Quit);
    EXPECT_EQ(game.boost, 0);
    EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
    EXPECT_EQ(game.boost, 16);
}

TEST_F(PlayInputTest, AResumesAPausedRoundAndRespawnsADeadPlayerFish)
{
    struct Case {
        int paused, state;
        Calls sounds;
        int stateAfter;
    };
    // All four pairings of paused or not with dead (-1) or alive (1). The last row has nothing to
    // resume or respawn, so A must stay silent.
    const Case cases[] = {
        {1, -1, {{"loop", 1, 0}, {"loop", 1, 0}}, 1}, // resumed, then resetRound starts the loop too
        {1, 1, {{"loop", 1, 0}}, 1},
        {0, -1, {{"loop", 1, 0}}, 1},
        {0, 1, {}, 1},
    };
    for (const Case& c : cases) {
        // The sounds are compared as a whole list, so those of the previous case have to go first.
        resetRecorder();
        game.paused = static_cast<int16_t>(c.paused);
        playerFish().state = static_cast<int16_t>(c.state);
        // A marker: a new round sets the count back to 0, while a plain resume leaves the 7.
        game.savedCount = 7;
        pushButton(ButtonA);
        EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
        EXPECT_EQ(game.paused, 0);
        EXPECT_EQ(playerFish().state, c.stateAfter);
        EXPECT_EQ(game.savedCount, c.state < 0 ? 0 : 7) << "only a dead player fish starts a new round";
        EXPECT_EQ(soundCalls, c.sounds) << "paused " << c.paused << ", state " << c.state;
    }
}

TEST_F(PlayInputTest, BBoostsOnlyWhenTheBoostHasRunDownBelowFour)
{
    // The pairs 3 and 4 sit on either side of the limit: 3 jumps to 16, 4 stays 4. The 10 that
    // stays 10 also shows that the pump itself does not run the boost down. Only the first pair
    // names its type; the others are converted to it.
    for (const auto& [before, after] : {std::pair{0, 16}, {3, 16}, {4, 4}, {10, 10}, {16, 16}}) {
        game.boost = static_cast<int16_t>(before);
        tapButton(ButtonB);
        EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
        EXPECT_EQ(game.boost, after) << "boost " << before;
    }
}

TEST_F(PlayInputTest, XTogglesTheMapOncePerPress)
{
    tapButton(ButtonX);
    EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
    EXPECT_EQ(game.mapView, 1);
    // Three presses take the map from 1 through 0 and 1 to 0; an even number would end where it
    // began.
    tapButton(ButtonX);
    tapButton(ButtonX);
    tapButton(ButtonX);
    EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
    EXPECT_EQ(game.mapView, 0) << "every pending event is handled in one call";
}

TEST_F(PlayInputTest, VolumeButtonsMoveTheVolumeAndPlayTheFeedbackSound)
{
    // The recorder keeps the setting where it starts: each press is the first step from there.
    ASSERT_EQ(volume, loadVolume);
    tapButton(ButtonVolumeUp);
    tapButton(ButtonVolumeDown);
    EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
    // Both changes are measured from loadVolume, the second too, because the press before it did
    // not move the setting. Each change is followed by its own feedback sound.
    EXPECT_EQ(soundCalls,
              (Calls{{"volume", 128 - loadVolume, 0}, {"play", 0, 0}, {"volume", 81 - loadVolume, 0}, {"play", 0, 0}}));
}

TEST_F(PlayInputTest, AStickPressSetsTheHeadingOnceAndItsReleaseChangesNothing)
{
    // Indexed by button number, 0 to 7, so the order must follow the stick buttons' numbering:
    // anticlockwise from Up.
    const int16_t headings[8] = {Up, UpLeft, Left, DownLeft, Down, DownRight, Right, UpRight};
    for (Uint8 button = 0; button < 8; ++button) {
        // Cleared before each press, so a heading left by the previous button cannot pass for this
        // one's.
        playerFish().heading = None;
        pushButton(button);
        EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
        EXPECT_EQ(playerFish().heading, headings[button]) << "button " << int{button};

        playerFish().heading = None; // steered elsewhere meanwhile
        pushButton(button, false);
        EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
        EXPECT_EQ(playerFish().heading, None) << "release of button " << int{button};
    }
    // Two presses in one frame: the later one holds.
    pushButton(ButtonUp);
    pushButton(ButtonDownRight);
    EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
    EXPECT_EQ(playerFish().heading, DownRight);
}

// The web page's request to pause (its focus lost): a state, not a toggle. Two
// requests before the game takes either, or one on a paused round, leave the
// round paused; L still resumes it.
TEST_F(PlayInputTest, APauseRequestPausesAndNeverResumes)
{
    // With two requests a toggle would end unpaused, so that count tells a state from a toggle.
    for (const int requests : {1, 2, 3}) {
        SCOPED_TRACE(requests);
        game.paused = 0;
        soundCalls.clear();
        SDL_Event request;
        makePauseRequestEvent(&request);
        for (int i = 0; i < requests; ++i) {
            push(request);
        }
        EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
        EXPECT_EQ(game.paused, 1);
        EXPECT_EQ(soundCalls, (Calls{{"stop", SoundOcean, 0}})) << "the ambient loop stopped once";
        push(request);
        EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
        EXPECT_EQ(game.paused, 1) << "a paused round stays paused";
    }
    tapButton(ButtonL);
    EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
    EXPECT_EQ(game.paused, 0) << "the pause button resumes it";
}

TEST_F(PlayInputTest, StartSelectYClickAndButtonsAbove17ChangeNothing)
{
    for (int button : {8, 9, 15, 18, 19, 200}) {
        tapButton(static_cast<Uint8>(button));
    }
    EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
    EXPECT_EQ(game.paused, 0);
    EXPECT_EQ(game.mapView, 0);
    EXPECT_EQ(game.boost, 0);
    EXPECT_EQ(game.leftHeld + game.rightHeld, 0);
    EXPECT_EQ(playerFish().heading, None);
    EXPECT_EQ(playerFish().state, 1);
    EXPECT_TRUE(soundCalls.empty());
    // The checks above would also hold if the events had been left waiting; an empty queue shows
    // that the pump consumed them.
    SDL_Event e;
    EXPECT_EQ(SDL_PollEvent(&e), 0) << "all of them were taken";
}

// R opens the help: two pictures and the table, each waiting for a continue button.
class HelpTest : public PlayInputTest {
protected:
    // Each picture has a colour of its own, so a single pixel tells which page was drawn last.
    void SetUp() override
    {
        PlayInputTest::SetUp();
        writePicture(dir.path() + "/bmp/help.bmp", 200, 0, 0);
        writePicture(dir.path() + "/bmp/controls.bmp", 0, 200, 0);
        writePicture(dir.path() + "/bmp/frame.bmp", 0, 0, 200);
    }
    // Must stay above inDir, whose initialiser reads dir.path(): members are built in declaration
    // order and destroyed in reverse, so inDir is gone before the folder's owner.
    TempDir dir{};
    // The comma operator creates the bmp folder first, then hands over the path. Members are built
    // before SetUp() runs, so the folder is there when the pictures are written.
    ScopedChdir inDir{(std::filesystem::create_directories(dir.path() + "/bmp"), dir.path())};
};

TEST_F(HelpTest, ROpensTheHelpWithItsSoundAndPlayGoesOnAfterIt)
{
    // A narrow clip set beforehand makes the full-screen clip checked at the end a real change.
    SDL_Rect smallClip = {5, 5, 10, 10};
    SDL_SetClipRect(screen, &smallClip);
    pushButton(ButtonR);
    pushButton(ButtonStart);                                          // leaves the help page
    // One batch of events per remaining page. The release of R in the first batch is what brings
    // rightHeld back to 0.
    idleInput = {{buttonEvent(ButtonR, false), buttonEvent(ButtonY)}, // leaves the controls page
                 {buttonEvent(ButtonClick)}};                         // leaves the table
    EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
    EXPECT_TRUE(idleInput.empty()) << "each page waited for its own button";
    EXPECT_EQ(soundCalls, (Calls{{"play", 3, 0}}));
    EXPECT_EQ(game.rightHeld, 0);
    // The blue of frame.bmp: 200 is 0xC8.
    EXPECT_EQ(rgbAt(screen, 300, 200), 0x0000C8u) << "the table's frame is the last page shown";
    EXPECT_EQ(screen->clip_rect.w, screenWidth);
    EXPECT_EQ(screen->clip_rect.h, screenHeight);
    // One 500 delay for each page passed.
    EXPECT_EQ(std::count(delays.begin(), delays.end(), 500u), 3);
}

using HelpDeathTest = HelpTest;

// A quit on a help page opened from play ends the round as a quit in play
// does: the pump reports it and the round's end follows, the program goes on.
TEST_F(HelpTest, AQuitOnAHelpPageEndsTheRoundLikeAQuitInPlay)
{
    struct Case {
        const char* what;
        std::vector<SDL_Event> quit;
        int pagesPassed;
    };
    // In the first case R is still down, so L completes the chord in the reverse order. The other
    // two release R first, leaving the quit event alone to end the round.
    const Case cases[] = {
        {"R then L: the chord, taken by the first page's wait", {buttonEvent(ButtonL)}, 0},
        {"the quit event on the first page", {buttonEvent(ButtonR, false), quitEvent()}, 0},
        {"the quit event on the table", {buttonEvent(ButtonR, false), buttonEvent(ButtonStart)}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetRecorder();
        // A leftHeld kept from an earlier case would turn the next press of R into the chord
        // instead of opening the help.
        game.leftHeld = game.rightHeld = 0;
        pushButton(ButtonR);
        for (const SDL_Event& e : c.quit) {
            push(e);
        }
        if (c.pagesPassed == 2) {
            idleInput = {{buttonEvent(ButtonStart)}, {quitEvent()}}; // the controls page passed, the table quit
        }
        EXPECT_EQ(pollGameInput(), PumpResult::Quit);
        // The page on which the quit arrives adds no delay, so the count equals the pages passed
        // before it: 0, 0 and 2.
        EXPECT_EQ(std::count(delays.begin(), delays.end(), 500u), c.pagesPassed);
        // An event left unread would be taken by the next case's pump.
        clearQueue();
    }
}

} // namespace
