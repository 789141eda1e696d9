// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The worlds a table keeps: folders holding the five world files and the sound
// list, each named by the digest a replay made on it carries. The first one
// given is the world the game ships with (`shipped`).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct KeptWorld {
    std::string folder;
    uint64_t digest = 0;
    std::string name; // the digest as 16 lowercase hex digits
};

// The digest of the world in `folder`, as the game computes it from its
// runtime folder (FNV-1a over each file's path and bytes); 0 when a file cannot be read.
uint64_t worldFolderDigest(const std::string& folder);
std::string worldName(uint64_t digest);

// Reads every folder's digest; false with `error` set when one is no world or two are the same.
bool keepWorlds(const std::vector<std::string>& folders, std::vector<KeptWorld>& out, std::string& error);

// The kept world a table path names (`shipped` or a digest), or nullptr.
const KeptWorld* findWorld(const std::vector<KeptWorld>& worlds, const std::string& name);
const KeptWorld* findWorld(const std::vector<KeptWorld>& worlds, uint64_t digest);
