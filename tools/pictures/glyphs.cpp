// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "glyphs.h"

#include "render/font.h"

#include <cstring>

namespace {

// Marks of the pictures' texts beyond the atlas: full stop, colon, comma.
constexpr int punctuationCount = 3;

// The 5x7 face. Strokes are one pixel; rows 1 and 5 of every letter are plain
// verticals or repeats, so the taller styles can double them without steps.
const char* const face[glyphCount + punctuationCount][7] = {
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}, // A
    // B's upper bowl is the smaller one and its left side straight, so that it
    // never reads as the 8's two round bowls.
    {"###..", "#..#.", "#..#.", "####.", "#...#", "#...#", "####."}, // B
    {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}, // C
    {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}, // D
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}, // E
    {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}, // F
    // G is open on the right above its spur: closed there it read as 8 or B.
    {".####", "#....", "#....", "#..##", "#...#", "#...#", ".###."}, // G
    {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}, // H
    {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}, // I
    {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}, // J
    {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}, // K
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}, // L
    {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}, // M
    {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}, // N
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}, // O
    {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}, // P
    {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}, // Q
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}, // R
    {".####", "#....", "#....", ".###.", "....#", "....#", "####."}, // S
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}, // T
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}, // U
    {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}, // V
    {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}, // W
    {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}, // X
    {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}, // Y
    {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}, // Z
    {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}, // 0
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}, // 1
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}, // 2
    {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}, // 3
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}, // 4
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}, // 5
    {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}, // 6
    {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}, // 7
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}, // 8
    {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}, // 9
    {".....", ".....", ".....", ".....", ".....", ".....", "....."}, // space
    {".....", ".....", ".....", "####.", ".....", ".....", "....."}, // minus
    // Not in the atlas: the game never prints these, only the pictures' texts do.
    {".....", ".....", ".....", ".....", ".....", ".....", ".#..."}, // .
    {".....", ".....", ".#...", ".....", ".....", ".....", ".#..."}, // :
    {".....", ".....", ".....", ".....", ".....", ".#...", "#...."}, // ,
};

// The 4x5 face; M and W need the cell's fifth column.
const char* const tiny[glyphCount + punctuationCount][5] = {
    {".##.", "#..#", "####", "#..#", "#..#"},      // A
    {"###.", "#..#", "###.", "#..#", "###."},      // B
    {".###", "#...", "#...", "#...", ".###"},      // C
    {"###.", "#..#", "#..#", "#..#", "###."},      // D
    {"####", "#...", "###.", "#...", "####"},      // E
    {"####", "#...", "###.", "#...", "#..."},      // F
    {".###", "#...", "#.##", "#..#", ".###"},      // G
    {"#..#", "#..#", "####", "#..#", "#..#"},      // H
    {"###.", ".#..", ".#..", ".#..", "###."},      // I
    {"..##", "...#", "...#", "#..#", ".##."},      // J
    {"#..#", "#.#.", "##..", "#.#.", "#..#"},      // K
    {"#...", "#...", "#...", "#...", "####"},      // L
    {"#...#", "##.##", "#.#.#", "#...#", "#...#"}, // M
    {"#..#", "##.#", "#.##", "#..#", "#..#"},      // N
    {".##.", "#..#", "#..#", "#..#", ".##."},      // O
    {"###.", "#..#", "###.", "#...", "#..."},      // P
    {".##.", "#..#", "#..#", "#.#.", ".#.#"},      // Q
    {"###.", "#..#", "###.", "#.#.", "#..#"},      // R
    {".###", "#...", ".##.", "...#", "###."},      // S
    {"###.", ".#..", ".#..", ".#..", ".#.."},      // T
    {"#..#", "#..#", "#..#", "#..#", ".##."},      // U
    {"#.#.", "#.#.", "#.#.", "#.#.", ".#.."},      // V
    {"#...#", "#...#", "#.#.#", "##.##", "#...#"}, // W
    {"#..#", "#..#", ".##.", "#..#", "#..#"},      // X
    {"#.#.", "#.#.", ".#..", ".#..", ".#.."},      // Y
    {"####", "...#", ".##.", "#...", "####"},      // Z
    {"###.", "#.#.", "#.#.", "#.#.", "###."},      // 0
    {".#..", "##..", ".#..", ".#..", "###."},      // 1
    {"###.", "..#.", "###.", "#...", "###."},      // 2
    {"###.", "..#.", ".##.", "..#.", "###."},      // 3
    {"#.#.", "#.#.", "###.", "..#.", "..#."},      // 4
    {"###.", "#...", "###.", "..#.", "###."},      // 5
    {"###.", "#...", "###.", "#.#.", "###."},      // 6
    {"###.", "..#.", "..#.", ".#..", ".#.."},      // 7
    {"###.", "#.#.", "###.", "#.#.", "###."},      // 8
    {"###.", "#.#.", "###.", "..#.", "###."},      // 9
    {"....", "....", "....", "....", "...."},      // space
    {"....", "....", "###.", "....", "...."},      // minus
    {"....", "....", "....", "....", ".#.."},      // .
    {"....", ".#..", "....", "....", ".#.."},      // :
    {"....", "....", "....", ".#..", "#..."},      // ,
};

constexpr int atlasWidth = 340;
constexpr int atlasHeight = 138;

// Ink and edge colours of each style. Light letters with a dark edge read over
// the ocean, the light message boxes and the dark score panels alike.
struct StyleLook {
    int inkHeight; // rows of the 5x7 face after stretching
    int inkX;      // where the ink starts inside the cell
    int inkY;
    bool ring; // a dark edge all round (else a shadow down and right)
    Rgb ink;
    Rgb edge;
};

const StyleLook looks[fontStyleCount] = {
    // 0: light ink with a dark shadow. Its prompts stand on dark pages and
    // fills as well as on the light message boxes; dark ink on a dark page
    // left only the shadow to read, which lost a letter's left stroke (B, G
    // and 8 looked alike).
    {7, 1, 0, false, {236, 244, 255}, {16, 40, 96}},
    {7, 1, 0, false, {255, 244, 196}, {0, 0, 0}},   // 1: the score table and the name editor
    {5, 0, 0, false, {255, 255, 255}, {0, 0, 0}},   // 2: the small print
    {8, 1, 1, true, {255, 255, 255}, {12, 24, 72}}, // 3: centre messages
    {9, 1, 1, true, {255, 236, 120}, {8, 16, 40}},  // 4: the HUD
};

bool tinyInk(int glyph, int x, int y)
{
    const char* row = tiny[glyph][y];
    return x < static_cast<int>(std::strlen(row)) && row[x] == '#';
}

bool styleInk(int style, int glyph, int x, int y)
{
    const StyleLook& look = looks[style];
    if (style == StyleTiny) {
        return x >= 0 && y >= 0 && x < 5 && y < 5 && tinyInk(glyph, x, y);
    }
    return x >= 0 && y >= 0 && x < 5 && y < look.inkHeight && inkAt(glyph, look.inkHeight, x, y);
}

// One glyph of the face in the look of `style`, its cell's top-left corner at
// (cellX, cellY) of `dst`.
void drawGlyphAt(SDL_Surface* dst, int cellX, int cellY, int style, int glyph)
{
    const FontStyle& fs = fontStyles[style];
    const StyleLook& look = looks[style];
    for (int y = 0; y < fs.glyphHeight; ++y) {
        for (int x = 0; x < fs.glyphWidth; ++x) {
            const int ix = x - look.inkX;
            const int iy = y - look.inkY;
            if (styleInk(style, glyph, ix, iy)) {
                setPixel(dst, cellX + x, cellY + y, look.ink);
                continue;
            }
            bool edge = false;
            if (look.ring) {
                for (int dy = -1; dy <= 1 && !edge; ++dy) {
                    for (int dx = -1; dx <= 1 && !edge; ++dx) {
                        edge = styleInk(style, glyph, ix + dx, iy + dy);
                    }
                }
            } else {
                edge = styleInk(style, glyph, ix - 1, iy) || styleInk(style, glyph, ix, iy - 1) ||
                       styleInk(style, glyph, ix - 1, iy - 1);
            }
            if (edge) {
                setPixel(dst, cellX + x, cellY + y, look.edge);
            }
        }
    }
}

void drawGlyphCell(SDL_Surface* atlas, int style, int glyph)
{
    const FontStyle& fs = fontStyles[style];
    drawGlyphAt(atlas, fs.atlasX + glyph * fs.glyphWidth, fs.atlasY, style, glyph);
}

int punctuationGlyph(char c)
{
    const char* const marks = ".:,";
    const char* at = std::strchr(marks, c);
    return c != '\0' && at != nullptr ? glyphCount + static_cast<int>(at - marks) : -1;
}

// Small pictures as rows of palette letters; '.' is nothing.
struct Swatch {
    char letter;
    Rgb colour;
};

void drawPattern(SDL_Surface* dst, int x, int y, const char* const* rows, int height, const Swatch* swatches, int count)
{
    for (int j = 0; j < height; ++j) {
        for (int i = 0; rows[j][i] != '\0'; ++i) {
            for (int k = 0; k < count; ++k) {
                if (rows[j][i] == swatches[k].letter) {
                    setPixel(dst, x + i, y + j, swatches[k].colour);
                }
            }
        }
    }
}

// Under the edited letter: a blue plate with a bright frame, 12x14, the
// style-1 cell sitting 2 columns and 3 rows inside it.
void drawCursorMark(SDL_Surface* atlas)
{
    const Rgb frame = {255, 214, 64};
    const Rgb plate = {24, 84, 200};
    fillBox(atlas, cursorMark.x, cursorMark.y, 12, 14, frame);
    fillBox(atlas, cursorMark.x + 1, cursorMark.y + 1, 10, 12, plate);
}

// The HUD's killed icon: a fish skeleton; its saved icon: a green fish.
void drawHudIcons(SDL_Surface* atlas)
{
    static const char* const bones[8] = {
        "........", "w..w.ww.", "ww.w.www", "wwwwwwxw", "ww.w.www", "w..w.ww.", "........", "........",
    };
    static const char* const fish[8] = {
        "........", "....ddd.", "d..dgggd", "dddggkgg", "dddlllld", "d..dlld.", "....dd..", "........",
    };
    static const Swatch bonePalette[] = {{'w', {240, 236, 220}}, {'x', {40, 36, 44}}};
    static const Swatch fishPalette[] = {
        {'g', {72, 255, 0}}, {'d', {24, 120, 0}}, {'l', {200, 255, 160}}, {'k', {0, 40, 0}}};
    drawPattern(atlas, 321, 32, bones, 8, bonePalette, 2);
    drawPattern(atlas, 331, 32, fish, 8, fishPalette, 4);
}

} // namespace

bool inkAt(int glyph, int height, int x, int y)
{
    // Which face row each stretched row shows: doubling rows 1 and 5 for nine
    // rows, row 5 alone for eight.
    static const int rows8[8] = {0, 1, 2, 3, 4, 5, 5, 6};
    static const int rows9[9] = {0, 1, 1, 2, 3, 4, 5, 5, 6};
    int faceRow = y;
    if (height == 8) {
        faceRow = rows8[y];
    } else if (height == 9) {
        faceRow = rows9[y];
    }
    return face[glyph][faceRow][x] == '#';
}

SDL_Surface* buildFontAtlas()
{
    SDL_Surface* atlas = newCanvas(atlasWidth, atlasHeight, keyColour);
    for (int style = 0; style < fontStyleCount; ++style) {
        for (int glyph = 0; glyph < glyphCount; ++glyph) {
            drawGlyphCell(atlas, style, glyph);
        }
    }
    drawCursorMark(atlas);
    drawHudIcons(atlas);
    return atlas;
}

void drawLabel(SDL_Surface* dst, int x, int y, const char* text, int style)
{
    drawText(dst, x, y, text, -1, style);
    const int width = fontStyles[style].glyphWidth;
    for (size_t i = 0; text[i] != '\0'; ++i) {
        const int glyph = punctuationGlyph(text[i]);
        if (glyph >= 0) {
            drawGlyphAt(dst, x + static_cast<int>(i) * width, y, style, glyph);
        }
    }
}

void drawBigText(SDL_Surface* dst, const SDL_Surface* atlas, int x, int y, const char* text, int style, int scale)
{
    const FontStyle& fs = fontStyles[style];
    for (size_t i = 0; text[i] != '\0'; ++i) {
        const int glyph = glyphFor(text[i]);
        if (glyph < 0) {
            continue;
        }
        const SDL_Rect cell = glyphRect(glyph, style);
        const int penX = x + static_cast<int>(i) * fs.glyphWidth * scale;
        for (int j = 0; j < cell.h; ++j) {
            for (int k = 0; k < cell.w; ++k) {
                const Rgb c = pixelAt(atlas, cell.x + k, cell.y + j);
                if (!(c == keyColour)) {
                    fillBox(dst, penX + k * scale, y + j * scale, scale, scale, c);
                }
            }
        }
    }
}
