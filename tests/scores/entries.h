// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// What the table's tests share: an entry made from its fields, and a file's
// bytes as the game left them.
#pragma once

#include "scores/entry.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

inline ScoreEntry entry(const char* name, int score, int killed = 0, int frames = 0)
{
    ScoreEntry e{};
    std::memcpy(e.name, name, strnlen(name, sizeof e.name - 1)); // at most nine, zero-ended
    e.score = static_cast<int16_t>(score);
    e.killed = static_cast<int16_t>(killed);
    e.frames = static_cast<int16_t>(frames);
    return e;
}

inline std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
