// The game's typeface, designed here as pixel tables, and the font atlas
// (bmp/alpha.bmp) built from it: five styles, the cursor mark and the HUD icons.
#pragma once

#include "canvas.h"

// A glyph as rows of '#' (ink) and '.' (nothing), top row first.
struct GlyphRows {
    int width;
    int height;
    const char* const* rows;
};

// The 5x7 face (A-Z, 0-9, space in the game's glyph order) the larger styles
// are built from, and the 4x5 face of the smallest style.
GlyphRows faceGlyph(int glyph);
GlyphRows tinyGlyph(int glyph);

// Whether the glyph's ink covers (x, y) once the 5x7 face is stretched to
// `height` rows (7, 8 or 9): the rows that are doubled are straight strokes.
bool inkAt(int glyph, int height, int x, int y);

// The atlas: 340x138, key colour wherever nothing is to show.
SDL_Surface* buildFontAtlas();

// Draws `text` scaled up `scale` times from the atlas cells of `style`, each
// atlas pixel a scale x scale block: the game's own letters at poster size.
void drawBigText(SDL_Surface* dst, const SDL_Surface* atlas, int x, int y, const char* text, int style, int scale);
