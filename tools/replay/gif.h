// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A replayed round filmed into an animated GIF that a player can post: twice
// the screen's size, about twelve pictures a second. Built into
// shoalward-replay only, where giflib is there.
#pragma once

#include "replay/format.h"

#include <cstddef>

// Plays `replay` twice: once headless to find where its last round starts, then
// drawn, writing that round's frames to `out` (through a temporary file and a
// rename). False with one line in `why` when the replay does not check or the
// picture cannot be written; nothing is left at `out` then.
bool filmReplay(const Replay& replay, const char* out, char* why, size_t whySize);
