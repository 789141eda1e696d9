#include "world/geometry.h"

// Edges compare as int: left and top keep their sign, right and bottom are
// already unsigned in the record, so a stored -5 reaches here as 65531.
bool pointInRect(int16_t x, int16_t y, const WorldRect& r)
{
    return r.left < x && x < r.right && r.top < y && y < r.bottom;
}

namespace {

bool cornerWithin(int cx, int cy, const WorldRect& b)
{
    return b.left <= cx && cx <= b.right && b.top <= cy && cy <= b.bottom;
}

} // namespace

// Only the corners of a are tried, bottom-right first: a box that swallows b
// whole, or crosses it like a plus sign, does not overlap it here.
bool rectOverlap(const WorldRect& a, const WorldRect& b)
{
    return cornerWithin(a.right, a.bottom, b) || cornerWithin(a.left, a.bottom, b)
        || cornerWithin(a.right, a.top, b) || cornerWithin(a.left, a.top, b);
}

// The rest of the helpers arrive with the living-ocean work.
int16_t newRandomHeading(int16_t old) { return old; }
int directionStepX(int) { return 0; }
int directionStepY(int) { return 0; }
bool isStepDirection(int) { return false; }
