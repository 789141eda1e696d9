// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The pause between running frames: the game's own pacing while the player
// plays, and while a replay plays, its watcher's (four times as fast while B
// is held, stopped while paused: screens/watcher.h) or none for a check; and
// what the main loop asks of a replay between frames, whether it stops and how
// its rounds end.
#pragma once

#include "screens/watcher.h"

#include <SDL.h>

#include <cstdint>

inline constexpr Uint32 framePeriod = 55; // ms; frames are paced two per period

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

// Whether the running frame under way is drawn.
bool frameSeen();

// The pause between two running frames.
void paceNextFrame();
// True when the replay being played has to stop (never while the player plays).
bool replayStops();
// The end of a round inside a replay: stops at the replay's last round, else
// takes the log's presses at the game-over box and goes on.
void endFedRound();
