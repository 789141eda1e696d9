// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The session's input log. While the player plays, every console button and
// quit event a pump or the name editor takes, every poll that found nothing,
// and every held direction the keys or pad press again are logged, one byte
// each (replay/format.h), with a digest of the game every 64 running frames and
// a mark at the end of every round. The log of a round's session up to that
// mark, with the seed, is its replay.
//
// While a replay plays, the same log feeds the pumps instead: the event source
// takes its events from it (input/events.cpp), and the digests are compared
// frame by frame, so that a replay which no longer agrees with the game stops
// at the first frame that differs.
#pragma once

#include "replay/format.h"

#include <cstdint>

// --- Recording -------------------------------------------------------------

// The seed the session's world was placed from; the log starts empty and
// records nothing until the first running frame.
void recordSessionSeed(uint32_t seed);
// The seed of the session being recorded.
uint32_t sessionSeed();
// From now on, everything is logged; `opening` holds the view and shoulder flags at this moment.
void startRecordingFrames(uint8_t opening);
// Off while the game itself is replaying or its name editor runs.
bool recording();
void holdRecording(bool held);
// One item, a code of replay/format.h.
void recordInput(uint8_t code);
// A poll that found nothing, and the rest an idle wait takes after one (the
// polls of one idle wait are one item).
void recordEmptyPoll();
void recordRest();
// The name editor ran between two rounds, and left L and R as `leftHeld`, `rightHeld`.
void recordEditorRan(bool leftHeld, bool rightHeld);
// The round that just ended: its result, as the header gives it, and the
// slowest game speed it was played at (percent, 100 for full speed).
void markRoundEnd(int16_t score, int16_t killed, int16_t saved, int16_t frames, int speedPercent = 100);
// The replay of the last round that ended: false when no round has.
bool lastRoundReplay(Replay& out);
// Forgets the session's log (a test, or a session of its own in a tool).
void clearSessionLog();

// --- Running frames (recorded or fed) ----------------------------------------

// Before each running frame (also a paused one).
void beginRunningFrame();
// After it: takes or checks the game's digest on every 64th.
void endRunningFrame();
// Running frames since the session's start.
uint32_t runningFrameCount();

// --- Playing a replay back ---------------------------------------------------

// The replay's log feeds the pumps from now on; the caller has placed the world from its seed.
void startFeeding(const Replay& replay);
void stopFeeding();
bool feeding();
// The next item for the event source: a button or quit code, or -1 for a poll
// that finds nothing. At the end of the log the feed is spent and gives the
// quit event, so that every wait ends.
int takeFedInput();
// The held direction pressed again after a poll, or -1.
int takeFedHeldPress();
// True (and the flags) when the log says the name editor ran here.
bool takeFedEditorRan(bool& leftHeld, bool& rightHeld);
// How the feed has gone so far.
struct FeedState {
    bool spent = false;       // the log ran out
    bool damaged = false;     // an item stood where the game could not take it
    uint32_t disagreesAt = 0; // the first running frame whose digest differs, or 0
    uint32_t target = 0;      // the replay's running frames
};
FeedState feedState();
