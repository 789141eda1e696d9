#include "world/geometry.h"

// The geometry helpers arrive with the living-ocean work.
bool pointInRect(int16_t, int16_t, const WorldRect&) { return false; }
bool rectOverlap(const WorldRect&, const WorldRect&) { return false; }
int16_t newRandomHeading(int16_t old) { return old; }
int directionStepX(int) { return 0; }
int directionStepY(int) { return 0; }
bool isStepDirection(int) { return false; }
