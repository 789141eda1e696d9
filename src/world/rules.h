// The rules of the game: rescues, bites, island turns, steering, loss and score.
#pragma once

#include "world/world.h"

#include <cstdint>

// Rescues, island turns and bites for one running frame, after movement.
void resolveEncounters();

// Steering of one living school fish (index >= 1), run by the scene pass.
void steerSchoolFish(int index);

// Steering of one active predator, run by the scene pass.
void steerPredator(int index);

// Turns the predator toward the player fish, or toward its current's cell.
void chasePlayerFish(Creature& predator);

// Turns the predator toward the most populated current; true when it is already there.
bool headForBusiestCurrent(Creature& predator);

// More kills than saves lose the round.
void checkRoundLost();

// The round's score: rescues less a quarter of the kills, or less 1 with no kill at all.
int16_t finalScore();
