// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "render/font.h"

#include "render/picture.h"
#include "render/surfaces.h"

#include <cstring>

const FontStyle fontStyles[fontStyleCount] = {
    {8, 8, 0, 0}, {8, 8, 0, 10}, {5, 6, 0, 132}, {8, 10, 0, 20}, {7, 11, 0, 31},
};

namespace {
constexpr const char* atlasPath = "bmp/alpha.bmp";
}

int glyphFor(char c)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= '0' && c <= '9') {
        return 26 + (c - '0');
    }
    if (c == ' ') {
        return glyphSpace;
    }
    // Departure: minus-glyph. Without it a final score of -5 read as 5 on the
    // game-over box and in the table; the atlas carries a minus as glyph 37 of
    // every style, so negative counters and scores keep their sign.
    if (c == '-') {
        return glyphMinus;
    }
    return -1;
}

SDL_Rect glyphRect(int glyph, int style)
{
    const FontStyle& s = fontStyles[style];
    SDL_Rect r;
    r.x = static_cast<Sint16>(s.atlasX + glyph * s.glyphWidth);
    r.y = s.atlasY;
    r.w = static_cast<Uint16>(s.glyphWidth);
    r.h = static_cast<Uint16>(s.glyphHeight);
    return r;
}

void loadFont()
{
    // Without its atlas the game could not show a single counter; stop the way
    // a missing picture does rather than draw from nothing.
    fontAtlas = loadPictureOrExit(atlasPath);
    setKeyColour(fontAtlas);
}

void freeFont()
{
    if (fontAtlas != nullptr) {
        SDL_FreeSurface(fontAtlas);
        fontAtlas = nullptr;
    }
}

void reloadFont()
{
    // Departure: font-reload. Release the atlas being replaced and key the new one, so a reload neither
    // leaks nor shows the key colour.
    SDL_Surface* fresh = loadBmp(atlasPath);
    if (fresh != nullptr) {
        setKeyColour(fresh);
    }
    freeFont();
    fontAtlas = fresh;
}

bool noteDrawnTexts = false;
std::vector<DrawnText> drawnTexts;

void forgetTextsUnder(int x1, int y1, int x2, int y2)
{
    std::erase_if(drawnTexts, [=](const DrawnText& t) {
        const FontStyle& s = fontStyles[t.style];
        const int right = t.x + static_cast<int>(t.text.size()) * s.glyphWidth - 1;
        return t.x >= x1 && t.y >= y1 && right <= x2 && t.y + s.glyphHeight - 1 <= y2;
    });
}

void drawText(SDL_Surface* dst, int x, int y, const char* text, int cursor, int style)
{
    const FontStyle& s = fontStyles[style];
    const size_t n = std::strlen(text);
    if (noteDrawnTexts && dst == screen) {
        drawnTexts.push_back({x, y, text, style});
    }
    for (size_t i = 0; i < n; ++i) {
        const int glyph = glyphFor(text[i]);
        if (glyph < 0) {
            continue; // its cell stays empty: positions follow the index
        }
        const int penX = x + static_cast<int>(i) * s.glyphWidth;
        if (static_cast<int>(i) == cursor) {
            SDL_Rect src = cursorMark;
            SDL_Rect at = {static_cast<Sint16>(penX - 2), static_cast<Sint16>(y - 3), 0, 0};
            if (SDL_BlitSurface(fontAtlas, &src, dst, &at) != 0) {
                reloadFont();
            }
        }
        SDL_Rect src = glyphRect(glyph, style);
        SDL_Rect at = {static_cast<Sint16>(penX), static_cast<Sint16>(y), 0, 0};
        if (SDL_BlitSurface(fontAtlas, &src, dst, &at) != 0) {
            reloadFont();
        }
    }
}
