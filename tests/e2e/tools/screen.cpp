// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Reads a screenshot of the game window for the end-to-end tests. The shot is
// a 320x240 BMP (the 960x720 window sampled back to game pixels). Run from the
// runtime folder: text is read with the font atlas bmp/alpha.bmp and the player
// fish is recognised with bmp/fish.bmp and bmp/sprite.elf.
//
//   e2e_screen text SHOT X Y STYLE LENGTH [CURSOR]
//                                           the text drawn at (X, Y) in that font style, with
//                                           the name editor's cursor mark on character CURSOR
//   e2e_screen pixel SHOT X Y               the colour of one pixel, as r,g,b
//   e2e_screen count SHOT R,G,B [X Y W H]   how many pixels (of the rectangle) have that colour
//   e2e_screen find SHOT R,G,B              the mean position and the number of the pixels of
//                                           that colour as "x y n", or none
//   e2e_screen drawn SHOT PICTURE SX SY W H X Y
//                                           yes when the keyed region of PICTURE is drawn at (X, Y)
//   e2e_screen facing SHOT                  the way the player fish at the centre faces, or none
//
// Answers go to the standard output; a malformed call ends with status 2.

#include "data/loaders.h"
#include "render/font.h"
#include "render/surfaces.h"
#include "world/world.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t keyColour = (uint32_t{keyRed} << 16) | (uint32_t{keyGreen} << 8) | keyBlue;
constexpr uint32_t unknown = 0xffffffff; // a shot pixel that tells nothing about the text

// A picture as plain 0xRRGGBB values, row by row.
struct Image {
    int w = 0;
    int h = 0;
    std::vector<uint32_t> rgb;

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y * w + x)]; }
};

[[noreturn]] void usage(const char* why)
{
    std::fprintf(stderr, "e2e_screen: %s\n", why);
    std::exit(2);
}

Image loadImage(const char* path)
{
    SDL_Surface* loaded = loadBmp(path);
    if (loaded == nullptr) {
        std::fprintf(stderr, "e2e_screen: cannot load %s: %s\n", path, SDL_GetError());
        std::exit(2);
    }
    SDL_Surface* plain = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32, 0xff0000, 0xff00, 0xff, 0);
    if (plain == nullptr || SDL_BlitSurface(loaded, nullptr, plain, nullptr) != 0) {
        usage("cannot convert the picture");
    }
    Image image;
    image.w = plain->w;
    image.h = plain->h;
    image.rgb.resize(static_cast<size_t>(image.w * image.h));
    SDL_LockSurface(plain);
    for (int y = 0; y < image.h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(plain->pixels) + y * plain->pitch);
        for (int x = 0; x < image.w; ++x) {
            image.rgb[static_cast<size_t>(y * image.w + x)] = row[x] & 0xffffff;
        }
    }
    SDL_UnlockSurface(plain);
    SDL_FreeSurface(plain);
    SDL_FreeSurface(loaded);
    return image;
}

int number(const char* text)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0') {
        usage("a number was expected");
    }
    return static_cast<int>(value);
}

uint32_t colour(const char* text)
{
    int r = 0;
    int g = 0;
    int b = 0;
    if (std::sscanf(text, "%d,%d,%d", &r, &g, &b) != 3) {
        usage("a colour is written r,g,b");
    }
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

struct Region {
    int x;
    int y;
    int w;
    int h;
};

// Whether every pixel of `region` of `picture` that is not the key colour
// shows in `shot` with its top-left corner at (x, y), left-right mirrored if
// asked. The region's opaque pixel count goes to `opaque`.
bool regionDrawn(const Image& shot, const Image& picture, Region region, int x, int y, bool mirrored, int& opaque)
{
    opaque = 0;
    for (int row = 0; row < region.h; ++row) {
        for (int column = 0; column < region.w; ++column) {
            const uint32_t wanted = picture.at(region.x + column, region.y + row);
            if (wanted == keyColour) {
                continue;
            }
            ++opaque;
            const int sx = x + (mirrored ? region.w - 1 - column : column);
            const int sy = y + row;
            if (shot.inside(sx, sy) && shot.at(sx, sy) != wanted && shot.at(sx, sy) != unknown) {
                return false;
            }
        }
    }
    return true;
}

char characterOf(int glyph)
{
    if (glyph < 26) {
        return static_cast<char>('A' + glyph);
    }
    if (glyph < 36) {
        return static_cast<char>('0' + glyph - 26);
    }
    return glyph == glyphMinus ? '-' : ' ';
}

// The glyph whose opaque pixels all show in the cell; when several do (a thin
// glyph inside a fuller one), the fullest. '?' when none does.
char readCell(const Image& shot, const Image& atlas, int x, int y, int style)
{
    int best = -1;
    int bestOpaque = -1;
    for (int glyph = 0; glyph < glyphCount; ++glyph) {
        const SDL_Rect r = glyphRect(glyph, style);
        int opaque = 0;
        if (regionDrawn(shot, atlas, {r.x, r.y, r.w, r.h}, x, y, false, opaque) && opaque > bestOpaque) {
            best = glyph;
            bestOpaque = opaque;
        }
    }
    return best < 0 ? '?' : characterOf(best);
}

// The shot with the pixels of the cursor mark drawn under character `cursor`
// made unknown: the mark reaches into the cells beside its own, over the
// previous character.
Image withoutCursorMark(const Image& shot, const Image& atlas, int x, int y, int cursor, int style)
{
    Image masked = shot;
    const int markX = x + cursor * fontStyles[style].glyphWidth - 2;
    const int markY = y - 3;
    for (int row = 0; row < cursorMark.h && cursorMark.y + row < atlas.h; ++row) {
        for (int column = 0; column < cursorMark.w && cursorMark.x + column < atlas.w; ++column) {
            const int sx = markX + column;
            const int sy = markY + row;
            if (atlas.at(cursorMark.x + column, cursorMark.y + row) != keyColour && masked.inside(sx, sy)) {
                masked.rgb[static_cast<size_t>(sy * masked.w + sx)] = unknown;
            }
        }
    }
    return masked;
}

int readText(const Image& shot, int argc, char** args)
{
    const Image atlas = loadImage("bmp/alpha.bmp");
    const int x = number(args[0]);
    const int y = number(args[1]);
    const int style = number(args[2]);
    const int length = number(args[3]);
    const int cursor = argc > 4 ? number(args[4]) : -1;
    if (style < 0 || style >= fontStyleCount) {
        usage("no such font style");
    }
    const Image masked = cursor >= 0 ? withoutCursorMark(shot, atlas, x, y, cursor, style) : shot;
    std::string text;
    for (int i = 0; i < length; ++i) {
        // The marked character itself is drawn over the mark, whole.
        text += readCell(i == cursor ? shot : masked, atlas, x + i * fontStyles[style].glyphWidth, y, style);
    }
    std::printf("%s\n", text.c_str());
    return 0;
}

int printPixel(const Image& shot, int, char** args)
{
    const int x = number(args[0]);
    const int y = number(args[1]);
    if (!shot.inside(x, y)) {
        usage("the pixel lies outside the shot");
    }
    const uint32_t c = shot.at(x, y);
    std::printf("%u,%u,%u\n", (c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);
    return 0;
}

int countColour(const Image& shot, int argc, char** args)
{
    const uint32_t wanted = colour(args[0]);
    Region area{0, 0, shot.w, shot.h};
    if (argc >= 5) {
        area = {number(args[1]), number(args[2]), number(args[3]), number(args[4])};
    }
    int count = 0;
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            count += shot.inside(x, y) && shot.at(x, y) == wanted;
        }
    }
    std::printf("%d\n", count);
    return 0;
}

int findColour(const Image& shot, int, char** args)
{
    const uint32_t wanted = colour(args[0]);
    long sumX = 0;
    long sumY = 0;
    long count = 0;
    for (int y = 0; y < shot.h; ++y) {
        for (int x = 0; x < shot.w; ++x) {
            if (shot.at(x, y) == wanted) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    }
    if (count == 0) {
        std::printf("none\n");
    } else {
        std::printf("%ld %ld %ld\n", sumX / count, sumY / count, count);
    }
    return 0;
}

int regionShown(const Image& shot, int, char** args)
{
    const Image picture = loadImage(args[0]);
    const Region region{number(args[1]), number(args[2]), number(args[3]), number(args[4])};
    if (region.x < 0 || region.y < 0 || region.x + region.w > picture.w || region.y + region.h > picture.h) {
        usage("the region lies outside the picture");
    }
    int opaque = 0;
    const bool drawn = regionDrawn(shot, picture, region, number(args[5]), number(args[6]), false, opaque);
    std::printf("%s\n", drawn ? "yes" : "no");
    return 0;
}

// The player fish's sprite for each way it can face; left-facing pictures are
// the right-facing ones mirrored.
struct Facing {
    const char* name;
    int sprite;
    bool mirrored;
};
constexpr Facing facings[] = {
    {"up", 10, false},       {"down", 11, false},   {"right", 12, false},      {"left", 12, true},
    {"up-right", 13, false}, {"up-left", 13, true}, {"down-right", 14, false}, {"down-left", 14, true},
};
constexpr int playerX = 156; // where the player fish's frame is drawn, always
constexpr int playerY = 116;

int printFacing(const Image& shot, int, char**)
{
    const Image sheet = loadImage("bmp/fish.bmp");
    loadSprites();
    for (const Facing& facing : facings) {
        const Sprite& sprite = game.sprites[facing.sprite];
        for (int f = 0; f < sprite.frameTotal; ++f) {
            const SDL_Rect& r = sprite.frames[f];
            int opaque = 0;
            if (regionDrawn(shot, sheet, {r.x, r.y, r.w, r.h}, playerX, playerY, facing.mirrored, opaque)) {
                std::printf("%s\n", facing.name);
                return 0;
            }
        }
    }
    std::printf("none\n");
    return 0;
}

struct Command {
    const char* name;
    int arguments; // at least this many after the shot
    int (*run)(const Image& shot, int argc, char** args);
};
constexpr Command commands[] = {
    {"text", 4, readText},   {"pixel", 2, printPixel},  {"count", 1, countColour},
    {"find", 1, findColour}, {"drawn", 7, regionShown}, {"facing", 0, printFacing},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        usage("usage: e2e_screen text|pixel|count|find|drawn|facing SHOT ...");
    }
    for (const Command& c : commands) {
        if (std::strcmp(argv[1], c.name) == 0) {
            if (argc - 3 < c.arguments) {
                usage("too few arguments");
            }
            const Image shot = loadImage(argv[2]);
            return c.run(shot, argc - 3, argv + 3);
        }
    }
    usage("no such command");
}
