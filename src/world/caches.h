// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Tables the frame step fills afresh on every frame. They are sized to the
// loaded world once, when it is loaded, so that a frame allocates nothing and
// a small world does not carry tables for the largest one the counts allow.
#pragma once

#include "world/rect.h"

#include <cstdint>

// Where a predator can bite a school fish this frame.
struct Reach {
    WorldRect box;
    bool bites; // false when the box reaches past the world
};

// A creature as the scene shows it this frame: the corner of its frame in the
// world, the sprite and the frame number drawn (before the animation moved on),
// and whether the right-facing picture is mirrored.
struct ShownCreature {
    int16_t left;
    int16_t top;
    int16_t sprite;
    int16_t frame;
    bool mirrored;
    bool isPlayerFish; // drawn at its fixed place on the screen
};

struct FrameCaches {
    WorldRect* islandBoxes = nullptr; // one per island
    Reach* schoolReach = nullptr;     // one per predator
    ShownCreature* shown = nullptr;   // one per fish and predator
    int islands = 0;
    int predators = 0;
    int creatures = 0;
};
extern FrameCaches frameCaches;

// What the last rule half of the frame step recorded for the drawing. Its list
// lives in frameCaches.shown, so releasing the caches empties it.
struct ShownFrame {
    WorldRect view;       // the part of the world shown, around the player fish
    ShownCreature* shown; // school fish, the player fish, then predators, in drawing order
    int shownCount;
    bool roundOver; // the player fish was dead before this frame's loss check
};
extern ShownFrame shownFrame;

// Sizes the caches to a world of these many fish, predators and islands (the
// counts of its tables; a negative count is taken as none), releasing the old
// ones. False when they cannot be allocated. Called once the world is loaded,
// and again by anything that replaces the tables.
bool sizeFrameCaches(int fishCount, int predatorCount, int islandCount);
void freeFrameCaches();
