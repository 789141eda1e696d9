// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Surfaces, colours and the few pixel operations every picture of the
// generator is built from. All surfaces are 24-bit with the screen's masks, so
// the saved BMPs blit into the game's screen without conversion.
#pragma once

#include "render/surfaces.h"

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

// Rgb and keyColour (the colour the sprite sheet and the font atlas show as
// nothing) come from render/surfaces.h, where the game keys its pictures.

// A new 24-bit surface (R 0xff0000, G 0x00ff00, B 0x0000ff) filled with `fill`.
SDL_Surface* newCanvas(int w, int h, Rgb fill);

Rgb pixelAt(const SDL_Surface* s, int x, int y);
// Sets one pixel; points outside the surface are ignored.
void setPixel(SDL_Surface* s, int x, int y, Rgb c);
void fillBox(SDL_Surface* s, int x, int y, int w, int h, Rgb c);

// SDL_gfx's colour word: opaque, so no primitive ever blends.
Uint32 gfxColour(Rgb c);

// Each colour channel scaled by `factor` (darker below 1), clamped.
Rgb shade(Rgb c, double factor);
// Halfway and other blends between two colours, t from 0 (a) to 1 (b).
Rgb mix(Rgb a, Rgb b, double t);

// Copies a rectangle of `src` into `dst` at (x, y), pixel for pixel, keeping
// key-coloured pixels (no colour key is applied).
void copyRect(const SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, int x, int y);

// Shrinks a drawing made `factor` times larger. Each small pixel takes the
// colour most of its covered big pixels have, or the key colour when fewer
// than `minCover` of them are drawn: edges stay hard, and no colour is ever
// blended into the key.
SDL_Surface* shrinkByMajority(const SDL_Surface* big, int factor, int minCover);

// Drawn pixels touching the key colour (left, right, above or below) take the
// colour `outline(original)` gives: a dark rim inside the drawing's own edge.
void outlineInside(SDL_Surface* s, const std::function<Rgb(Rgb)>& outline);

// The bounding box of the drawn (non-key) pixels; w and h are 0 when none.
SDL_Rect drawnBounds(const SDL_Surface* s);

// Writes a 24-bit BMP; prints the reason and returns false on failure.
bool saveBmp(SDL_Surface* s, const std::string& path);
