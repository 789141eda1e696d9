// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The replays the game keeps beside its table, in the folder "replays": the
// last round played ("last.swr"), and one for each table entry that has one,
// named after the entry, so that an entry finds its own and an entry pushed
// out of the table takes its replay with it.
#pragma once

#include "scores/entry.h"

#include <cstddef>

inline constexpr const char* keptReplaysFolder = "replays";
inline constexpr const char* lastRoundReplayPath = "replays/last.swr";

// An entry as the files kept beside the table name it:
// "<score>-<kills>-<frames>-<name>", the name's characters other than A-Z and
// 0-9 as '_'.
void entryKey(const ScoreEntry& entry, char* out, size_t size);
// The file of an entry's replay: "replays/<entry's key>.swr".
void entryReplayPath(const ScoreEntry& entry, char* out, size_t size);
bool entryHasReplay(const ScoreEntry& entry);

// Keeps the replay of the round that just ended as the last round's; a failed
// write prints one line and changes nothing else.
void keepLastRoundReplay();
// After the round's entry went into the saved table, still under the table's
// lock: keeps its replay under the entry's name and removes the replays of
// entries the table as written no longer holds (only files of the names the
// game gives them). A failed write prints one line; the table entry stays saved.
void keepEntryReplay(const ScoreEntry& entry);
