#include "world/rules.h"

// Encounters and steering arrive with the living-ocean work.
void resolveEncounters() {}
void steerSchoolFish(int) {}
void steerPredator(int) {}
void chasePlayerFish(Creature&) {}
bool headForBusiestCurrent(Creature&) { return false; }
