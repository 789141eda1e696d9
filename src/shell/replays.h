// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Replays inside the game: played back through the game's own frames and
// rounds, checked headless, watched from the high-score table, and shown on
// the title picture when it is left alone.
#pragma once

#include "replay/format.h"
#include "scores/scores.h"
#include "shell/pacing.h"

#include <cstddef>
#include <cstdint>

// The view and shoulder flags as the session's first running frame finds them.
uint8_t openingFlags();

// How a replay went.
enum class ReplayEnd : uint8_t {
    Played,    // its round ended where its log ends
    Disagrees, // a digest differs from the game's at `frame`
    Broken,    // the log does not fit the game's course (spent, damaged, a round that ends elsewhere)
    Left,      // its watcher left it
};

struct ReplayOutcome {
    ReplayEnd end = ReplayEnd::Broken;
    uint32_t frame = 0; // the running frame it stopped at
    int16_t score = 0;  // the round's result as the game made it (when Played)
    int16_t killed = 0;
    int16_t saved = 0;
    int16_t frames = 0;
};

// Plays `replay` from its seed through the game's own frames. The world is
// placed anew from the replay's seed; the caller puts its own state back. A
// shown replay is drawn from running frame `showFrom` on: the frames before it
// run unseen, silent and at full speed, their digests checked as ever.
ReplayOutcome playReplay(const Replay& replay, ReplayShow show, const char* label, uint32_t showFrom = 0);
// Plays `replay` headless and silent, as a check does; `lastRoundStart` is the
// running frame where its last round (the one it is the replay of) begins.
ReplayOutcome checkReplayAhead(const Replay& replay, uint32_t& lastRoundStart);
// A replay shown to a player: checked ahead (every round, headless), then its
// last round shown from its first frame to its game-over box, the rounds
// before it run unseen. False, with the reason in `why` and nothing shown,
// when it does not check; `outcome` is then the check's, else the showing's.
bool showLastRound(const Replay& replay, ReplayShow show, const char* label, ReplayOutcome& outcome, char* why,
                   size_t whySize);
// True when a played replay's result is the one its header gives.
bool replayResultMatches(const Replay& replay, const ReplayOutcome& outcome);
// Why a played replay does not check, in one line without the file's path
// (false when it played to its header's result, or its watcher left it).
bool replayDisagreement(const Replay& replay, const ReplayOutcome& outcome, char* why, size_t size);

// Plays a kept or shipped replay file, its last round shown as `show` with
// `label` (its "%s" the replay's name); false (with one line on stderr) when
// it cannot.
bool watchReplayFile(const char* path, ReplayShow show, const char* label);
// A replay file the player gave the browser page: checked as shoalward-replay
// checks one while it is watched, with the verdict in the page's line.
void watchGivenReplay();
// The live session as the opening screens left it, placed again after a replay
// played over it: nothing but the world's placement and the flags had moved.
void restoreOpeningSession(uint8_t flags);
