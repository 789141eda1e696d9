// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Shared by the drawing tests: the real 320x240 24-bit screen under the dummy
// video driver, small synthetic pictures made in the test, pixel read-back and
// saved frames for a person to look at.
#pragma once

#include "render/surfaces.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

std::ostream& operator<<(std::ostream& out, const Rgb& c);

inline constexpr Rgb background = {10, 10, 10};

// Opens the video mode once per test program and makes it the game's screen.
SDL_Surface* openScreen();

// A software surface with the screen's 24-bit layout, filled with `fill`.
SDL_Surface* makeSurface(int w, int h, Rgb fill);
void paintRect(SDL_Surface* surface, int x, int y, int w, int h, Rgb colour);
void paintPixel(SDL_Surface* surface, int x, int y, Rgb colour);
Rgb pixelAt(SDL_Surface* surface, int x, int y);

// The five styles' cells as the atlas lays them out (width, height, x, y), and
// the glyph of a character (-1 for none), written out here on their own so a
// slip in the game's tables cannot hide behind an atlas built from them.
struct AtlasStyle {
    int w, h, x, y;
};
inline constexpr AtlasStyle atlasStyles[5] = {
    {8, 8, 0, 0}, {8, 8, 0, 10}, {5, 6, 0, 132}, {8, 10, 0, 20}, {7, 11, 0, 31}};
int glyphOf(char c);
inline constexpr int spaceGlyph = 36;
inline constexpr int minusGlyph = 37;

// Pixels of `text` drawn at (x, y) in `style` that differ from the synthetic
// atlas: glyph cells whole but for their keyed corner, the space cell's one
// pixel, an empty cell for a byte without a glyph; `under` shows elsewhere.
int textMismatches(int x, int y, const char* text, int style, Rgb under = background);

// Synthetic font atlas: every glyph cell of every style is one colour with its
// bottom-right pixel keyed; the space cell is keyed except its pixel (1, 1);
// the cursor mark and the two HUD icons have colours of their own.
Rgb glyphColour(int style, int glyph);
inline constexpr Rgb markColour = {250, 250, 0};
inline constexpr Rgb killedIconColour = {0, 255, 255};
inline constexpr Rgb savedIconColour = {255, 255, 255};
SDL_Surface* makeFontAtlas();

// Synthetic sprite sheet: frame k of sprite s is 8x8 at (10k, 10s), column c
// and row y coloured sheetColour(s, k, c, y), its top-left pixel keyed; the
// corner icon region is cornerIconColour.
inline constexpr int sheetSprites = 22;
inline constexpr int sheetFrames = 3;
Rgb sheetColour(int sprite, int frame, int column, int row);
inline constexpr Rgb cornerIconColour = {200, 100, 0};
SDL_Surface* makeSpriteSheet();
// Gives each sprite 0..count-1 three 8x8 frames on that sheet, frameDelay 1.
void giveSheetFrames(int count);

// Ocean picture whose pixel (x, y) is oceanColour(x, y), unique per pixel.
Rgb oceanColour(int x, int y);
SDL_Surface* makeOceanPicture();

// Saves the screen as artefact `name` (a PNG when ImageMagick is at hand).
void saveArtefact(const std::string& name);

// The screen, a background fill, and synthetic atlas, sheet and ocean
// installed as the game's pictures; everything is released afterwards.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
