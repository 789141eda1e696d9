#include "world/movement.h"

// Currents and movement arrive with the living-ocean work.
void updateCurrentMembership() {}
void moveCreatures() {}
