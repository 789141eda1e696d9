// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The ten-place high-score table and its file "topten"; the screens that show
// it and edit a name in it are screens/scoretable.h and screens/nameeditor.h.
#pragma once

#include "scores/entry.h"

#include <sys/types.h>

#include <bit>
#include <cstddef>
#include <cstdint>

// The finished round as the name editor shows it. Its points are those before
// the kills' share is taken off; the table gets the final score instead.
struct RoundEntry {
    char name[10]; // zero-ended, edited in place
    int16_t pointsBeforeKills;
    int16_t killed;
    int16_t frames;
    // The slowest game speed the round was played at, in percent: an entry
    // below full speed carries a mark on the table, since it is not the same
    // challenge.
    int16_t speedPercent = 100;
};
extern RoundEntry roundEntry; // filled by finishRound

void loadHighScores();
// Takes what a read of the table file gave: `got` bytes of `image` (-1 for a
// failed read, which leaves the table as it was); fewer than the whole table
// give the default table over what arrived.
void takeHighScoreImage(const unsigned char* image, ssize_t got);
int compareScores(const ScoreEntry& a, const ScoreEntry& b);
// How a save of the table ended: saved; another game held the table's lock
// past the wait; the disk (or the player's quota) was full; the file may not
// be written (no permission, a symbolic link, another user's, not a regular
// file); or another write error.
enum class SaveResult : uint8_t { Saved, Busy, NoSpace, Refused, Failed };
// What the last save of the name editor came to.
extern SaveResult lastSaveResult;
// Reads the table file again under a lock, puts the round's entry into the
// table as it now stands and writes it; a failed save prints one line on
// stderr and says how it failed. The table in memory holds the entry either way.
SaveResult saveHighScore();
// The screen's line for a failed save; nullptr for a save that worked.
const char* saveResultLine(SaveResult result);

// The table's line for one entry: name, killed, score, frames.
void formatScoreRow(const ScoreEntry& entry, char* out, size_t size);
// True when the round's final score earns a place in the table.
bool scoreQualifies();
