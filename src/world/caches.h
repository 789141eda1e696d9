// Tables the frame step fills afresh on every frame. They are sized to the
// loaded world once, when it is loaded, so that a frame allocates nothing and
// a small world does not carry tables for the largest one the counts allow.
#pragma once

#include "world/geometry.h"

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

// Sizes the caches to the world's current tables (fish, predators, islands),
// releasing the old ones. False when they cannot be allocated. Called once the
// world is loaded, and again by anything that replaces the tables.
bool sizeFrameCaches();
void freeFrameCaches();
