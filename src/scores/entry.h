// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// One entry of the high-score table, as the table file "topten" holds it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// One place of the table, and the finished round. The same 16 bytes in memory
// and in the file, numbers little-endian.
struct ScoreEntry {
    char name[10]; // zero-ended; bytes after the terminator keep what was there
    int16_t score; // the final score, the sort key; 0 marks an empty place
    int16_t killed;
    int16_t frames;
};
static_assert(sizeof(ScoreEntry) == 16, "a table entry is 16 bytes on disk");
static_assert(offsetof(ScoreEntry, score) == 10 && offsetof(ScoreEntry, frames) == 14, "the file's field offsets");
// The file is the table's memory image, and the file is little-endian.
static_assert(std::endian::native == std::endian::little, "the table file is read and written as memory");

inline constexpr int highScoreCount = 10;
extern ScoreEntry highScores[highScoreCount];
