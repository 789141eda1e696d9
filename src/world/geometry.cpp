// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "world/geometry.h"

namespace {

// Steps of each Direction code, indexed by the code; 0 and 5 move nothing.
struct Step {
    int dx;
    int dy;
};
constexpr Step directionSteps[10] = {
    {0, 0},   // 0: not a heading
    {-1, 1},  // 1 down-left
    {0, 1},   // 2 down
    {1, 1},   // 3 down-right
    {-1, 0},  // 4 left
    {0, 0},   // 5 none
    {1, 0},   // 6 right
    {-1, -1}, // 7 up-left
    {0, -1},  // 8 up
    {1, -1},  // 9 up-right
};

const Step& stepOf(int heading)
{
    return heading >= 1 && heading <= 9 ? directionSteps[heading] : directionSteps[0];
}

// Edges included. Each edge keeps its own signedness, so an unsigned right or
// bottom edge compares as 0..65535.
bool cornerWithin(int cx, int cy, const WorldRect& b)
{
    return b.left <= cx && cx <= b.right && b.top <= cy && cy <= b.bottom;
}

} // namespace

// Not a bug: corner-overlap (docs/departures.md).
bool rectOverlap(const WorldRect& a, const WorldRect& b)
{
    // The corners in the order the game has always tried them; the first hit decides.
    return cornerWithin(a.right, a.bottom, b) || cornerWithin(a.left, a.bottom, b) || cornerWithin(a.right, a.top, b) ||
           cornerWithin(a.left, a.top, b);
}

int16_t newRandomHeading(int16_t old)
{
    int h = 0;
    do {
        h = randomUpTo(9);
    } while (h == old || h == None);
    // Not a bug: even-heading-shift (docs/departures.md).
    // Even old headings shift the draw up by one, which can give 5, 10 or the
    // old heading back; the next move repairs 5 and 10. That is how the fish
    // have always wandered, so the shift stays.
    const bool evenHeading = old >= 0 && old <= 8 && old % 2 == 0;
    return static_cast<int16_t>(evenHeading ? h + 1 : h);
}

int directionStepX(int heading)
{
    return stepOf(heading).dx;
}
int directionStepY(int heading)
{
    return stepOf(heading).dy;
}

bool isStepDirection(int heading)
{
    return heading >= 1 && heading <= 9 && heading != None;
}
