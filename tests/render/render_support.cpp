// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "render_support.h"

#include "render/surfaces.h"
#include "shell/game.h"
#include "support/fixtures.h"

#include <cstdlib>
#include <filesystem>

// Gives the render tests a shared headless screen, synthetic pictures and the means to read pixels
// back. The atlas, sheet and ocean are painted in colours computed from style, glyph, sprite,
// frame or position, so an expected pixel can be worked out by the same formula. Painter and
// checker therefore belong together: makeFontAtlas with textMismatches, makeSpriteSheet with
// giveSheetFrames and sheetColour. RenderTest builds the pictures before a test and frees them
// after it, while the screen stays open for the next one.
std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << '(' << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ')';
}

// Opens the screen on the first call and hands out the same one afterwards. A null result means
// that opening failed, which SetUp asserts against.
SDL_Surface* openScreen()
{
    if (screen == nullptr) {
        openHeadlessScreen();
    }
    return screen;
}

// The caller owns the surface. makeOceanPicture relies on the 24-bit format when it writes three
// bytes per pixel.
SDL_Surface* makeSurface(int w, int h, Rgb fill)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
    paintRect(s, 0, 0, w, h, fill);
    return s;
}

void paintRect(SDL_Surface* surface, int x, int y, int w, int h, Rgb colour)
{
    // SDL_FillRect clips to the surface's clip rectangle and may write the clipped result back, so
    // it gets a local rectangle.
    SDL_Rect r = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_FillRect(surface, &r, SDL_MapRGB(surface->format, colour.r, colour.g, colour.b));
}

void paintPixel(SDL_Surface* surface, int x, int y, Rgb colour)
{
    paintRect(surface, x, y, 1, 1, colour);
}

// The position must lie inside the surface, as nothing is checked here. Going through SDL_GetRGB
// makes palette and true-colour surfaces comparable as plain RGB.
Rgb pixelAt(SDL_Surface* surface, int x, int y)
{
    SDL_LockSurface(surface);
    const int bpp = surface->format->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bpp;
    Uint32 value = 0;
    if (bpp == 1) {
        value = *p;
    } else if (bpp == 3) {
        // A three-byte pixel has no matching integer type, so it is assembled by byte order: bytes
        // 10, 20, 30 (hex) become 302010 on a little-endian machine.
        value = SDL_BYTEORDER == SDL_LIL_ENDIAN ? Uint32(p[0] | p[1] << 8 | p[2] << 16)
                                                : Uint32(p[2] | p[1] << 8 | p[0] << 16);
    } else {
        value = *reinterpret_cast<const Uint32*>(p);
    }
    SDL_UnlockSurface(surface);
    Rgb c{};
    SDL_GetRGB(value, surface->format, &c.r, &c.g, &c.b);
    return c;
}

// Red tells glyphs apart and green tells styles apart, so a wrong letter and a wrong font both
// show. The values stay within a byte: glyph 37 gives 40 + 185 = 225, style 4 gives 20 + 160 =
// 180.
Rgb glyphColour(int style, int glyph)
{
    return {static_cast<Uint8>(40 + glyph * 5), static_cast<Uint8>(20 + style * 40), 90};
}

// Must give the atlas order: 'C' is 2 and '7' is 26 + 7 = 33. Other characters give -1, for which
// textMismatches expects a cell without ink.
int glyphOf(char c)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= '0' && c <= '9') {
        return 26 + c - '0';
    }
    if (c == '-') {
        return minusGlyph;
    }
    return c == ' ' ? spaceGlyph : -1;
}

// Returns how many pixels differ from the text as makeFontAtlas would have it, with `under`
// expected wherever a cell is transparent. Pixels beyond the screen are skipped, so text cut by an
// edge is judged by its visible part.
int textMismatches(int x, int y, const char* text, int style, Rgb under)
{
    const AtlasStyle& s = atlasStyles[style];
    int bad = 0;
    for (int i = 0; text[i] != '\0'; ++i) {
        const int glyph = glyphOf(text[i]);
        for (int row = 0; row < s.h; ++row) {
            for (int col = 0; col < s.w; ++col) {
                const int sx = x + i * s.w + col;
                const int sy = y + row;
                if (sx < 0 || sy < 0 || sx >= screenWidth || sy >= screenHeight) {
                    continue;
                }
                bool inked = false;
                if (glyph == spaceGlyph) {
                    inked = col == 1 && row == 1;
                } else if (glyph >= 0) {
                    inked = !(col == s.w - 1 && row == s.h - 1);
                }
                const Rgb expected = inked ? glyphColour(style, glyph) : under;
                bad += pixelAt(screen, sx, sy) == expected ? 0 : 1;
            }
        }
    }
    return bad;
}

SDL_Surface* makeFontAtlas()
{
    SDL_Surface* atlas = makeSurface(339, 138, keyColour);
    for (int style = 0; style < 5; ++style) {
        const AtlasStyle& s = atlasStyles[style];
        for (int glyph = 0; glyph <= minusGlyph; ++glyph) {
            const int cellX = s.x + glyph * s.w;
            if (glyph == spaceGlyph) {
                // The space gets a single inked pixel, so a test can tell a drawn space from one
                // that was skipped.
                paintPixel(atlas, cellX + 1, s.y + 1, glyphColour(style, glyph));
                continue;
            }
            paintRect(atlas, cellX, s.y, s.w, s.h, glyphColour(style, glyph));
            // One transparent corner per glyph shows whether the key colour is honoured; a plain
            // copy would leave the key colour on the screen there.
            paintPixel(atlas, cellX + s.w - 1, s.y + s.h - 1, keyColour);
        }
    }
    paintRect(atlas, 316, 0, 339 - 316, 14, markColour);
    paintRect(atlas, 321, 32, 8, 8, killedIconColour);
    paintRect(atlas, 331, 32, 8, 8, savedIconColour);
    setKeyColour(atlas);
    return atlas;
}

// Red separates sprites and frames as long as there are at most eight frames; green and blue give
// the column and row, so shifted or mirrored drawing is noticed.
Rgb sheetColour(int sprite, int frame, int column, int row)
{
    return {static_cast<Uint8>(30 + 8 * sprite + frame), static_cast<Uint8>(10 + 30 * column),
            static_cast<Uint8>(10 + 30 * row)};
}

SDL_Surface* makeSpriteSheet()
{
    // Frames are 8x8 at a pitch of 10, so a rectangle that is off by a pixel picks up the
    // key-coloured gap.
    SDL_Surface* sheet = makeSurface(256, 256, keyColour);
    for (int s = 0; s < sheetSprites; ++s) {
        for (int k = 0; k < sheetFrames; ++k) {
            for (int c = 0; c < 8; ++c) {
                for (int row = 0; row < 8; ++row) {
                    paintPixel(sheet, 10 * k + c, 10 * s + row, sheetColour(s, k, c, row));
                }
            }
            paintPixel(sheet, 10 * k, 10 * s, keyColour);
        }
    }
    // Sprite rows must end above 224: row 21 ends at 217, while row 22 would reach 227 and be
    // partly painted over.
    paintRect(sheet, 0, 224, 25, 16, cornerIconColour);
    setKeyColour(sheet);
    return sheet;
}

void giveSheetFrames(int count)
{
    for (int s = 0; s < count; ++s) {
        Sprite& sprite = game.sprites[s];
        sprite.frameTotal = sheetFrames;
        sprite.frameDelay = 1;
        sprite.frames = static_cast<SDL_Rect*>(std::calloc(sheetFrames, sizeof(SDL_Rect)));
        for (int k = 0; k < sheetFrames; ++k) {
            sprite.frames[k] = {static_cast<Sint16>(10 * k), static_cast<Sint16>(10 * s), 8, 8};
        }
    }
}

// No two pixels of the 320x240 picture share a colour: x = 44 and x = 300 both give red 44, but
// blue is 100 and 150.
Rgb oceanColour(int x, int y)
{
    return {static_cast<Uint8>(x & 0xff), static_cast<Uint8>(y), static_cast<Uint8>(100 + (x >> 8) * 50)};
}

SDL_Surface* makeOceanPicture()
{
    SDL_Surface* picture = makeSurface(320, 240, background);
    SDL_LockSurface(picture);
    for (int y = 0; y < 240; ++y) {
        Uint8* row = static_cast<Uint8*>(picture->pixels) + y * picture->pitch;
        for (int x = 0; x < 320; ++x) {
            const Rgb c = oceanColour(x, y);
            const Uint32 v = SDL_MapRGB(picture->format, c.r, c.g, c.b);
            for (int b = 0; b < 3; ++b) {
                // Stores the bytes in the order pixelAt reads them, lowest first on little-endian
                // machines and highest first otherwise.
                row[3 * x + b] = static_cast<Uint8>(SDL_BYTEORDER == SDL_LIL_ENDIAN ? v >> (8 * b) : v >> (16 - 8 * b));
            }
        }
    }
    SDL_UnlockSurface(picture);
    return picture;
}

void saveArtefact(const std::string& name)
{
    namespace fs = std::filesystem;
    const fs::path dir = SHOALWARD_ARTIFACT_DIR;
    std::error_code ignored;
    // An error here is ignored because the save below then fails and reports it.
    fs::create_directories(dir, ignored);
    const std::string bmp = (dir / ("render-" + name + ".bmp")).string();
    const std::string png = (dir / ("render-" + name + ".png")).string();
    ASSERT_EQ(SDL_SaveBMP(screen, bmp.c_str()), 0) << SDL_GetError();
    const std::string command =
        "command -v convert >/dev/null 2>&1 && convert '" + bmp + "' '" + png + "' && rm -f '" + bmp + "'";
    // A missing ImageMagick leaves the BMP, which is just as good to look at.
    if (std::system(command.c_str()) != 0) {
        return;
    }
}

void RenderTest::SetUp()
{
    ASSERT_NE(openScreen(), nullptr) << SDL_GetError();
    // The screen outlives a test, so a clip rectangle left by an earlier one would confine the
    // repaint below.
    applyFullClip();
    paintRect(screen, 0, 0, screenWidth, screenHeight, background);
    fontAtlas = makeFontAtlas();
    spriteSheet = makeSpriteSheet();
    oceanPicture = makeOceanPicture();
}

void RenderTest::TearDown()
{
    // Frees whatever the globals hold now, including a picture a test swapped in, and clears them
    // so no stale pointer remains.
    for (SDL_Surface** picture : {&fontAtlas, &spriteSheet, &oceanPicture}) {
        SDL_FreeSurface(*picture);
        *picture = nullptr;
    }
    resetGameState();
}
