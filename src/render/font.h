// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The bitmap font: capitals, digits, space and minus in five monospaced styles, all
// cut from one atlas picture, plus the cursor mark of the name editor.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

struct FontStyle {
    int16_t glyphWidth;
    int16_t glyphHeight;
    int16_t atlasX;
    int16_t atlasY;
};

inline constexpr int fontStyleCount = 5;
extern const FontStyle fontStyles[fontStyleCount];

// Style numbers by use.
enum FontStyleIndex {
    StyleSmall = 0,
    StyleTable = 1, // high-score table and name editor
    StyleTiny = 2,
    StyleMessage = 3, // centre messages
    StyleHud = 4,     // HUD counters and the game-over boxes
};

inline constexpr int glyphSpace = 36;
inline constexpr int glyphMinus = 37;
inline constexpr int glyphCount = 38; // A-Z, 0-9, space, minus

// The atlas region drawn under the marked character: from x 316, 14 rows high,
// reaching to the atlas's right edge (the blit clips the width).
inline constexpr SDL_Rect cursorMark = {316, 0, 328, 14};

// The glyph of a character: A-Z 0..25, 0-9 26..35, space 36, '-' 37; -1 for a
// byte without one.
int glyphFor(char c);

// The atlas cell of `glyph` in `style`.
SDL_Rect glyphRect(int glyph, int style);

// Loads bmp/alpha.bmp as fontAtlas with the key colour. Ends the program like
// a missing picture when the atlas cannot be loaded.
void loadFont();
void freeFont();
// Loads the atlas again after a failed blit; the replaced one is released.
void reloadFont();

// Draws `text` with its first cell's top-left corner at (x, y). A byte without
// a glyph leaves its cell empty. `cursor` marks that character, -1 marks none.
void drawText(SDL_Surface* dst, int x, int y, const char* text, int cursor, int style);

// A text as drawText put it on a surface: its first cell, the text and style.
struct DrawnText {
    int x;
    int y;
    std::string text;
    int style;
};
// While on, drawText notes every text it draws on the screen in drawnTexts:
// the checks of the screens' layout read what a screen drew from there.
extern bool noteDrawnTexts;
extern std::vector<DrawnText> drawnTexts;
// A box drawn over the rectangle (x1, y1) to (x2, y2), inclusive, hid the
// noted texts that lie wholly inside it.
void forgetTextsUnder(int x1, int y1, int x2, int y2);
