// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The shipped world, loaded headless on the real 320x240 24-bit screen, for
// measuring what one frame of play costs.
#pragma once

#include "world/world.h"

// Opens the screen, loads the font, sprite sheet, ocean picture and the world
// files from the runtime folder, placing the creatures from `seed`, with every
// orca already hunting: the dearest state a round of the shipped world reaches.
// The caller's environment picks SDL's dummy drivers.
void loadBenchWorld(unsigned seed);

// Rebuilds the world from the loaded one: the school `fishFactor` times as
// large and the predators `predatorFactor` times as many, all of them active.
// New creatures copy the shipped ones at random places.
void scaleBenchWorld(int fishFactor, int predatorFactor);

// Puts the world back as it was just after loading (or scaling).
void restoreBenchWorld();

// One step of the world as the main loop runs it: membership, movement, the
// predator ramp and the encounters.
void benchWorldStep();

// The scene or the minimap after a step, as a running frame draws it. The
// player fish is kept alive so every frame draws the same kind of picture.
void benchSceneFrame();
void benchMapFrame();

// Closes audio and releases everything before the program returns.
void closeBenchWorld();
