// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The table entries played below full speed. A round at 70% is the same round,
// slower, so it is not the same challenge: its entry carries a mark on the
// table. The table file keeps its 160 bytes; the marks live beside it in the
// file "speeds", one tagged line an entry:
//
//   m:70,74-13-1134-KORAL
//
// the slowest speed in percent, then the entry as its kept replay is named
// (scores/keptreplays.h). A mark whose entry leaves the table goes with it.
#pragma once

#include "scores/entry.h"

#include <string>
#include <vector>

inline constexpr const char* speedMarksFile = "speeds";

struct SpeedMark {
    std::string entry; // the entry's key
    int percent;       // below 100
};

// The marks the game holds, as last read or written.
extern std::vector<SpeedMark> speedMarks;

// The marks of a file's text; each line that is not a mark (a speed out of
// 10..99, a key no entry can have) gives one line in `complaints`.
std::vector<SpeedMark> readSpeedMarks(const char* text, std::vector<std::string>& complaints);
std::string writeSpeedMarksText(const std::vector<SpeedMark>& marks);

// The speed `entry` of the table was played at: 100 unless it is marked.
int entrySpeed(const ScoreEntry& entry);

// Reads the file of the working folder into speedMarks: none without a file;
// a damaged line or file costs its marks only, with one line on stderr.
void loadSpeedMarks();

// After a save put `entry` into the table: reads the file again (another game
// may have marked its own entry since), marks the entry when `percent` is
// below 100, drops the marks of entries the table no longer holds and writes
// the file whole. A failed write says so in one line and changes nothing
// else: the table entry stays saved. False on a failure.
bool keepSpeedMark(const ScoreEntry& entry, int percent);
