// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// What the input and high-score tests share: SDL under the dummy drivers with a
// 320x240 screen, helpers that queue events, pictures made on the spot, and a
// recorder of the sound calls and sleeps the game makes.
//
// The sound unit records its calls into soundCalls (its Record output, on for
// the whole test program), and the recorder takes the game's sleeps and clock
// (platform/clock.h) from the start of the test program, so the tests see every
// call in order and can hand in input "while the game sleeps": a batch of
// idleInput is queued at each short sleep (a wait or the name editor finding
// nothing to do), a batch of settleInput at each long one (the pause after a
// continue button). A test program takes it with use_input_harness
// (tests/CMakeLists.txt).
#pragma once

#include "render/surfaces.h"
#include "sound/sound.h"
#include "support/fixtures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

extern std::vector<Uint32> delays;
extern std::deque<std::vector<SDL_Event>> idleInput;
extern std::deque<std::vector<SDL_Event>> settleInput;
// Off: the recorded sleeps take no time (the default). On: they really sleep.
extern bool realDelays;
// On: SDL_GetTicks reads fakeTicks, a clock the test moves by hand.
extern bool fakeClock;
extern Uint32 fakeTicks;

// Forgets every recorded call and scripted batch; sleeps are not taken.
void resetRecorder();

// Starts SDL's video once for the whole test program and gives `screen`.
void startVideo();
// Drops whatever is queued, without looking at it.
void clearQueue();
// How a test of the pumps or the name editor begins: the screen, an empty
// queue and a recorder with nothing in it.
void beginRecordedTest();

// The fixture of a test of the pumps or the name editor: it begins as
// beginRecordedTest says, and afterwards drops what is still queued, the
// recorder's calls and the round's state, so that no case sees another's.
template <class Base = ::testing::Test>
class RecordedTest : public Base {
protected:
    void SetUp() override { beginRecordedTest(); }
    void TearDown() override
    {
        clearQueue();
        resetRecorder();
        resetGameState();
    }
};

SDL_Event buttonEvent(Uint8 button, bool down = true);
SDL_Event keyEvent(SDLKey key, bool down = true, SDLMod mod = KMOD_NONE);
SDL_Event quitEvent();
void push(const SDL_Event& event);
void pushButton(Uint8 button, bool down = true);
// A press immediately followed by its release.
void tapButton(Uint8 button);
void pushKey(SDLKey key, bool down = true, SDLMod mod = KMOD_NONE);

// Processor time this test program has used so far, user and system, in seconds.
double cpuSeconds();

// Writes a one-colour 24-bit BMP.
void writePicture(const std::string& path, Uint8 r, Uint8 g, Uint8 b, int w = screenWidth, int h = screenHeight);
// The colour at (x, y) of a 24-bit surface as 0xRRGGBB.
Uint32 rgbAt(SDL_Surface* surface, int x, int y);
// How many pixels of the rectangle have exactly this colour.
int countColour(SDL_Surface* surface, const SDL_Rect& area, Uint32 rgb);
