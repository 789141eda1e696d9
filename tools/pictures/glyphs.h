// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The game's typeface, designed here as pixel tables, and the font atlas
// (bmp/alpha.bmp) built from it: five styles, the cursor mark and the HUD icons.
#pragma once

#include "canvas.h"

// Whether the glyph's ink covers (x, y) once the game's 5x7 face (drawn as
// '#' and '.' tables, A-Z, 0-9, space, minus) is stretched to `height` rows (7, 8 or
// 9): the rows that are doubled are straight strokes.
bool inkAt(int glyph, int height, int x, int y);

// The atlas: 340x138, key colour wherever nothing is to show.
SDL_Surface* buildFontAtlas();

// Draws `text` like the game's drawText, and also the full stops, colons and
// commas that the pictures' sentences need (the game itself prints none), in
// the same look as the letters around them.
void drawLabel(SDL_Surface* dst, int x, int y, const char* text, int style);

// Draws `text` scaled up `scale` times from the atlas cells of `style`, each
// atlas pixel a scale x scale block: the game's own letters at poster size.
void drawBigText(SDL_Surface* dst, const SDL_Surface* atlas, int x, int y, const char* text, int style, int scale);
