// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The player's key for the world table, in the file "table-key" beside the
// high-score table. The table has no accounts: the first round sent makes a
// random key, and the first checked round under a name gives that name to the
// key. Whoever reads the file can send rounds under the player's names, so it
// is made for the player alone (mode 0600) and never through a link.
#pragma once

#include <cstddef>

inline constexpr const char* tableKeyFile = "table-key";
// 32 random bytes, kept and sent as 64 lowercase hexadecimal digits.
inline constexpr size_t tableKeyBytes = 32;
inline constexpr size_t tableKeyDigits = 2 * tableKeyBytes;

enum class TableKeyResult { Found, Made, Failed };

// The key in `folder`/table-key, read into `key` (64 digits and a NUL). When
// there is none, a new one is made from the system's random generator and
// written there first: created, never replaced (O_EXCL, no link followed),
// mode 0600; a write that fails removes the file again. Failed: `why` says why
// in one line (the path first), and nothing was changed.
TableKeyResult loadOrMakeTableKey(const char* folder, char (&key)[tableKeyDigits + 1], char* why, size_t whySize);
