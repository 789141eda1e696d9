// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A file the game writes whole or not at all (the settings, the kept
// replays): the bytes go to a temporary file beside it, which is synced and
// renamed over it, so that the file is the old one or the whole new one.
#pragma once

#include <cstddef>

// Writes `size` bytes to `path` through a temporary file made from
// `temporaryTemplate` (a mkstemp pattern in the same folder), readable by all.
// The rename replaces whatever `path` names (a link too) and never writes
// through it. On failure nothing is left behind and `why` holds the reason.
bool writeWholeFile(const char* path, const char* temporaryTemplate, const void* bytes, size_t size, char* why,
                    size_t whySize);
