// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The rules of the game: rescues, bites, island turns, steering, loss and score.
#pragma once

#include "world/geometry.h"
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

// The round's score: rescues less a quarter of the kills, or less 1 with no kill
// at all. Once the points are final, they are the score as they stand.
int16_t finalScore();

// The boxes the encounters test, in 16-bit edges.
// Anything within 48 pixels of the player fish on both axes is close enough to save.
WorldRect rescueBox(int16_t x, int16_t y);
// An island's hit box, placed from frame 0 of its sprite.
WorldRect islandBox(const Island& island);
// A predator's hit box as drawn facing right, whatever its heading; islands turn it by this box.
WorldRect plainBox(const Creature& predator);
// The box a predator bites with: mirrored inside the shown frame when it faces
// left, and 3 pixels larger on every side when it goes for the player fish.
WorldRect biteBox(const Creature& predator, bool aimsAtPlayerFish);
