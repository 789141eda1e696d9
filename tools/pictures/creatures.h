// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The creatures: orcas and fish drawn from outlines seen from the side,
// turned for each heading, with the tail swinging from frame to frame.
#pragma once

#include "canvas.h"
#include "shapes.h"

#include <vector>

enum Tone { ToneBody, ToneBelly, ToneFin, ToneWhite, ToneGrey, ToneMark, toneCount };

struct Part {
    Outline shape;
    Tone tone;
    bool swings; // turns about the model's tail joint with the beat
    bool inside; // only painted over parts already drawn (markings)
};

struct CreatureModel {
    std::vector<Part> parts;
    Pt tailJoint;
    std::vector<Pt> eyes;
    Outline hitBody; // what counts as the body for the hit box
    double beat;     // how far the tail swings either way, degrees
};

struct CreatureLook {
    Rgb tones[toneCount];
    Rgb rim;
    Rgb eye;
};

// The kinds of the game, in the sprite file's order.
enum CreatureKind { KindOrca, KindFreeFish, KindPlayerFish, KindSavedFish, creatureKindCount };

// The five poses of a kind and their turns.
inline constexpr int poseCount = 5;
enum Pose { PoseUp, PoseDown, PoseSide, PoseDiagonalUp, PoseDiagonalDown };
inline constexpr double poseDegrees[poseCount] = {-90.0, 90.0, 0.0, -45.0, 45.0};
inline constexpr const char* poseNames[poseCount] = {"up", "down", "side", "diagonal up", "diagonal down"};

// The order of a kind's five sprites in the sprite file, as the game picks them
// by heading: an orca's side picture comes first (sprite 0, headings 4 and 6),
// then diagonal up, up (also the picture of a heading that moves nowhere),
// diagonal down and down; every fish kind goes up, down, side, diagonal up,
// diagonal down.
inline constexpr Pose spriteOrder[creatureKindCount][poseCount] = {
    {PoseSide, PoseDiagonalUp, PoseUp, PoseDiagonalDown, PoseDown},
    {PoseUp, PoseDown, PoseSide, PoseDiagonalUp, PoseDiagonalDown},
    {PoseUp, PoseDown, PoseSide, PoseDiagonalUp, PoseDiagonalDown},
    {PoseUp, PoseDown, PoseSide, PoseDiagonalUp, PoseDiagonalDown},
};

// The sprite number of a kind's pose.
inline constexpr int spriteOf(CreatureKind kind, Pose pose)
{
    int slot = 0;
    while (spriteOrder[kind][slot] != pose) {
        ++slot;
    }
    return kind * poseCount + slot;
}

// The animation of one sprite: its distinct pictures (all one size), the
// order the frames show them in, its hit box and its frame delay.
struct SpriteArt {
    std::vector<SDL_Surface*> pictures;
    std::vector<int> order;
    SDL_Rect hitBox;
    int frameDelay;
};

SpriteArt drawCreatureSprite(CreatureKind kind, int pose);

// One picture of a kind at any size, for the title and the other screens.
SDL_Surface* drawCreaturePoster(CreatureKind kind, double scale, double degrees, double swing);

void freeSpriteArt(SpriteArt& art);
