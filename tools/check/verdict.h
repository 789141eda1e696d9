// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The one line shoalward-check prints: a JSON object with the verdict on a
// replay, read by the world table's workers.
#pragma once

#include "replay/format.h"

#include <cstdint>
#include <string>

// The round as the check replayed it.
struct CheckedRound {
    int score = 0;
    int kills = 0;
    int saves = 0;
    int frames = 0;
    uint32_t runningFrames = 0;
};

// The statuses the checker ends with.
inline constexpr int checkPassed = 0;
inline constexpr int checkRefused = 1;
inline constexpr int checkError = 2;

// `text` as a JSON string, quotes included.
std::string jsonString(const char* text);

// {"verdict":"checked",...}: the replayed round, with the name, the world's
// digest and the speed from the header and this game's version.
std::string checkedLine(const ReplayHeader& header, const CheckedRound& round, const char* version);
// {"verdict":"refused","reason":...} and {"verdict":"error","reason":...}.
std::string refusedLine(const char* reason);
std::string errorLine(const char* reason);
