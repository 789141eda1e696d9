// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The sprite sheet (bmp/fish.bmp) and the sprite file that describes it
// (bmp/sprite.elf), both made from one layout so they always agree.
#pragma once

#include "creatures.h"

#include <string>
#include <vector>

// Sprites 0-19 are the creatures (orcas, free fish, the player fish, saved
// fish; five poses each), then the islands from 20 on.
inline constexpr int roleSpriteCount = creatureKindCount * poseCount;
inline constexpr int firstIslandSprite = roleSpriteCount;

// The corner icon's fixed place on the sheet.
inline constexpr SDL_Rect cornerIconRect = {0, 224, 25, 16};

struct PlacedSprite {
    std::string remark;
    SpriteArt art;
    std::vector<SDL_Rect> frames; // one per frame, in the order they are shown
};

struct SpriteSheet {
    SDL_Surface* surface;
    std::vector<PlacedSprite> sprites;
};

SpriteSheet buildSpriteSheet();
void freeSpriteSheet(SpriteSheet& sheet);

// The sprite file's text for the sheet.
std::string spriteFileText(const SpriteSheet& sheet);
