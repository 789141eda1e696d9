// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The pause between running frames and how they are shown: the game's own
// pacing while the player plays, and while a replay plays, its watcher's (four
// times as fast while B is held, stopped while paused) or none for a check.
#pragma once

#include "sound/sound.h"

#include <SDL.h>

#include <cstdint>

inline constexpr Uint32 framePeriod = 55; // ms; frames are paced two per period
// A watched round ends on its game-over box, held this long for its score to
// be read (a film holds its last picture as long).
inline constexpr Uint32 closingBoxMs = 3000;

extern Uint32 nextFrameDue;

// The pause between two pairs of frames while the player plays, at the game
// speed of the settings: 55 ms at 100%, 55/0.85 at 85%, 55/0.7 at 70%. The
// speed slows only the clock between frames; the frame step, the rules and the
// replays are the same at every speed. The periods are whole milliseconds, the
// fraction carried from one to the next so that they average the exact one.
Uint32 playFramePeriod();
// The same for a given speed, with the fraction carried in `carry` (hundredths
// of a millisecond).
Uint32 framePeriodAtSpeed(int speedPercent, Uint32& carry);

// Milliseconds to sleep before the next frame; moves the due time only when it
// has been reached. paceFrameAt is the same rule at a given time.
Uint32 paceFrame(Uint32 period);
Uint32 paceFrameAt(Uint32 now, Uint32 period);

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
// Whether the running frame under way is drawn.
bool frameSeen();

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
// The pause between two running frames.
void paceNextFrame();
// True when the replay being played has to stop (never while the player plays).
bool replayStops();
// The end of a round inside a replay: stops at the replay's last round, else
// takes the log's presses at the game-over box and goes on.
void endFedRound();
