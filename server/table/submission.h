// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The checks a sent round passes before it is stored and queued: the ones that
// cost no re-run. Everything here reads outside input.
#pragma once

#include "replay/format.h"
#include "table/worlds.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The largest body the table takes.
inline constexpr size_t tableMaxBodyBytes = 256 * 1024;

struct Examined {
    bool taken = false;
    std::string reason; // when not taken: one line
    Replay replay;
    const KeptWorld* world = nullptr;
    std::string name; // the name the table lists: the header's without trailing spaces
};

// The header's name as the table keeps it. The game's table shows a name
// padded with spaces to its width, so "BOB" and "BOB " look the same there and
// are one name here.
std::string tableName(const char* headerName);

// The file as a replay of a kept world whose lengths and claims hold together.
// `maxFrames` bounds the running frames a round may claim.
Examined examineRound(const uint8_t* bytes, size_t size, const std::vector<KeptWorld>& worlds, uint32_t maxFrames);

// The key in an Authorization header's value: "Bearer " and 64 lowercase hex
// digits. On success `key` holds the digits.
bool playerKeyFrom(const std::string& header, std::string& key);
