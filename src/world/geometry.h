// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Rectangles of the ocean world and the random turn every creature uses.
#pragma once

#include "world/rect.h"
#include "world/world.h"

#include <cstdint>

inline WorldRect currentRect(const Current& c)
{
    return {c.left, c.top, c.right, c.bottom};
}

// Strictly inside: a point on an edge is outside. Inline: the encounters ask
// it for every fish against every predator on every frame.
inline bool pointInRect(int16_t x, int16_t y, const WorldRect& r)
{
    return r.left < x && x < r.right && r.top < y && y < r.bottom;
}

// True when a corner of a lies within b, edges included. Not symmetric: a box
// that wholly contains b has no corner inside it.
bool rectOverlap(const WorldRect& a, const WorldRect& b);

// A new heading other than the old one. Even old headings 0..8 get their draw
// shifted up by one, so 5 and 10 can come out; movement repairs those.
int16_t newRandomHeading(int16_t old);

// The x and y steps of a Direction; both 0 for 5 and for anything outside 1..9.
int directionStepX(int heading);
int directionStepY(int heading);
// True for the eight codes that move something.
bool isStepDirection(int heading);
