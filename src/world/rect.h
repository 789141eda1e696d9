// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The rectangle of the ocean world, on its own so that the frame caches can
// hold rectangles without depending on the records of the world.
#pragma once

#include <cstdint>

// Four 16-bit edges. Left and top are signed; right and bottom are read
// unsigned, so an edge stored as -5 acts as 65531. A Current's first four
// fields have exactly this layout.
struct WorldRect {
    int16_t left;
    int16_t top;
    uint16_t right;
    uint16_t bottom;
};
