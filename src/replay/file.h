// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Replay files on disk: read whole and checked, written whole or not at all.
#pragma once

#include "replay/format.h"

#include <cstddef>

// The game's version, as a replay's header names it.
const char* gameVersion();

// Fills the header fields that say where a replay comes from: this game's
// version, the digest of its world files, the date, and the table entry's name.
void stampReplay(Replay& replay, const char* name);

// Reads and checks a replay file. On failure `why` holds one line (without the
// path) and the result is false. Links are not followed, and a file larger
// than any replay can be is refused unread.
bool readReplayFile(const char* path, Replay& out, char* why, size_t whySize);

// True when the replay was made on this game's world; otherwise `why` names the mismatch.
bool replayFitsWorld(const Replay& replay, char* why, size_t whySize);

// Writes the replay to `path` through a temporary file in the same folder and a
// rename, so that the file is whole or absent. On failure `why` holds the reason.
bool writeReplayFile(const char* path, const Replay& replay, char* why, size_t whySize);
