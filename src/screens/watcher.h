// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The replay watcher: how a replay's running frames are shown, the watcher's
// own buttons while it plays (B fast, L pauses, X the other view, L and R
// together leave, the volume), its label over each frame and the line of its
// controls, the pause and the closing box held for the score to be read. The
// game's loop and pacing (shell/) ask it; the replay's log meanwhile feeds the
// game's own pumps.
#pragma once

#include "sound/sound.h"

#include <SDL.h>

#include <cstdint>

// A watched round ends on its game-over box, held this long for its score to
// be read (a film holds its last picture as long).
inline constexpr Uint32 closingBoxMs = 3000;

// How running frames are shown: a replay checked headless draws nothing, and
// one watched may show the map where the rules look at the scene or the other
// way round, with its label over the frame.
struct FrameShow {
    bool draw = true;
    bool swapView = false;
    const char* label = nullptr;
    // With `draw`, the running frames before this one are not drawn, only
    // passed as the drawing would (a replay run ahead, silent and at full
    // speed, to the round it shows).
    uint32_t seenFrom = 0;
    // Off for a film: its pictures are read from the screen, never shown.
    bool flip = true;
    // Called after every running frame and every round's last frame, drawn or
    // not: a replay filmed into a picture takes its frames here.
    void (*shown)() = nullptr;
};
extern FrameShow frameShow;
// How a replay is shown: not at all (a check), watched with its controls, as
// the title's demo, which any press ends, or drawn as fast as it can, silent
// and without a watcher (filmed into a picture).
enum class ReplayShow : uint8_t { Headless, Watched, Demo, Filmed };

// What the watcher of the replay being played did, and how far it got.
struct Watch {
    ReplayShow show = ReplayShow::Headless;
    bool left = false;
    bool paused = false;
    bool fast = false;
    bool leftHeld = false;
    bool rightHeld = false;
    bool lastRoundClosed = false;
    bool broken = false;
    char label[24] = "";
    // The sound of the round shown, while the rounds before it run silent.
    SoundOutput heardAs = SoundOutput::Mixer;
};
extern Watch watch;

// The label over each frame (REPLAY and whose, or DEMO).
void drawReplayLabel();
// The watcher's presses, from the live keys and pads (the game's own pumps take
// the replay's log meanwhile).
void takeWatcherControls();
// Takes the watcher's presses, and while the watcher has paused, shows the
// paused label and waits for the next press.
void waitWhileWatcherPaused();
// The box that closes the round shown stays for its score to be read; a leave
// ends it sooner, and the round still counts as played to its end.
void holdClosingBox();
