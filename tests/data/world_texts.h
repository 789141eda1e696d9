// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// World file texts shared by the data tests.
#pragma once

#include <cstdint>
#include <string>

// The ocean from the file format's own example: sixteen currents, four per row.
inline const char* const exampleOcean = "ocean of sixteen currents, four per row\n"
                                        "#:16,1280,960,25,1\n"
                                        "c:-1,-1,321,241,6,0,1\n"
                                        "c:319,-1,641,241,6,0,1\n"
                                        "c:639,-1,961,241,6,0,1\n"
                                        "c:959,-1,1281,241,2,0,1\n"
                                        "c:-1,239,321,481,8,0,1\n"
                                        "c:319,239,641,481,9,0,2\n"
                                        "c:639,239,961,481,3,0,2\n"
                                        "c:959,239,1281,481,2,0,1\n"
                                        "c:-1,479,321,721,8,0,1\n"
                                        "c:319,479,641,721,7,0,2\n"
                                        "c:639,479,961,721,1,0,2\n"
                                        "c:959,479,1281,721,2,0,1\n"
                                        "c:-1,719,321,961,8,0,1\n"
                                        "c:319,719,641,961,4,0,1\n"
                                        "c:639,719,961,961,4,0,1\n"
                                        "c:959,719,1281,961,4,0,1\n";

// A sprite file of `count` sprites, sprite k with k % 3 + 1 frames; frame f of
// sprite k is the rectangle (f * 50, k * 40, 48, 32 + k).
inline std::string spriteFixture(int count)
{
    std::string text = "sprites for the tests\n#:" + std::to_string(count) + "\n";
    for (int k = 0; k < count; ++k) {
        const int frames = k % 3 + 1;
        text += "s:4,6,40,20," + std::to_string(k) + "," + std::to_string(frames) + ",3\n";
        for (int f = 0; f < frames; ++f) {
            text +=
                "q:" + std::to_string(f * 50) + "," + std::to_string(k * 40) + ",48," + std::to_string(32 + k) + "\n";
        }
    }
    return text;
}

// randomUpTo(n) for a whole n, computed apart from the game's own code:
// 1 + floor(n * r / 2^31).
inline int expectedDraw(int n, int r)
{
    return static_cast<int>((static_cast<int64_t>(n) * r) >> 31) + 1;
}
