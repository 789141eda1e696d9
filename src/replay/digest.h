// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Digests a replay carries: of the game as the rules leave it, and of the
// world files it was played on.
#pragma once

#include <cstdint>

// Everything the rules read and write: the creatures, the currents' counts and
// the round's counters (not the ocean's scroll or the islands' animation,
// which only the drawing moves).
uint32_t gameDigest();
// The five world files and the sound list, as the game reads them from its
// runtime folder; 0 when one cannot be read.
uint64_t worldFilesDigest();
