// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Where the replay tools (shoalward-replay, shoalward-check) find the game's
// world when they are not told: their own folder when it holds the world (a
// build's runtime folder), else the installed game's data
// (/usr/lib/games/shoalward -> /usr/share/games/shoalward).
#pragma once

#include <climits>
#include <string>
#include <unistd.h>

// Whether `folder` holds the game's world files.
inline bool holdsWorld(const std::string& folder)
{
    return access((folder + "/bmp/ocean.elf").c_str(), R_OK) == 0;
}

// The folder of the running program, "" when it cannot be told.
inline std::string programFolder()
{
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        return "";
    }
    self[n] = '\0';
    std::string folder(self);
    folder.erase(folder.rfind('/'));
    return folder;
}

// The world folder a tool plays from when none is given; "" for none.
inline std::string defaultWorldFolder()
{
    const std::string folder = programFolder();
    if (folder.empty()) {
        return "";
    }
    for (const std::string& candidate : {folder, folder + "/../../../share/games/shoalward"}) {
        if (holdsWorld(candidate)) {
            return candidate;
        }
    }
    return "";
}
