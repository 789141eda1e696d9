// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "canvas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Rows are stepped by pitch rather than w * 3, because SDL may pad each row. Nothing is checked
// here: x and y must already lie inside the surface.
Uint8* pixelAddress(const SDL_Surface* s, int x, int y)
{
    return static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 3;
}

Uint8 clampChannel(double v)
{
    return static_cast<Uint8>(std::min(255.0, std::clamp(v, 0.0, 255.0) + 0.5));
}

} // namespace

// The caller owns the surface and releases it with SDL_FreeSurface. A failed allocation ends the
// program, so the result is never null.
SDL_Surface* newCanvas(int w, int h, Rgb fill)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
    if (s == nullptr) {
        std::fprintf(stderr, "cannot make a %dx%d surface: %s\n", w, h, SDL_GetError());
        std::exit(1);
    }
    fillBox(s, 0, 0, w, h, fill);
    return s;
}

// Unlike setPixel, this has no bounds check, so callers must keep x and y inside the surface.
Rgb pixelAt(const SDL_Surface* s, int x, int y)
{
    const Uint8* p = pixelAddress(s, x, y);
    // Little-endian 24-bit with R in the high byte: blue, green, red in memory.
    return Rgb{p[2], p[1], p[0]};
}

void setPixel(SDL_Surface* s, int x, int y, Rgb c)
{
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) {
        return;
    }
    Uint8* p = pixelAddress(s, x, y);
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
}

// The box may hang over the edges, since setPixel drops the points outside. A zero or negative w
// or h paints nothing.
void fillBox(SDL_Surface* s, int x, int y, int w, int h, Rgb c)
{
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            setPixel(s, i, j, c);
        }
    }
}

Uint32 gfxColour(Rgb c)
{
    // Widening to Uint32 comes before the shift, as a red of 128 or more shifted by 24 would
    // overflow an int. Rgb{1, 2, 3} gives 0x010203ff.
    return (static_cast<Uint32>(c.r) << 24) | (static_cast<Uint32>(c.g) << 16) | (static_cast<Uint32>(c.b) << 8) |
           0xffu;
}

Rgb shade(Rgb c, double factor)
{
    return Rgb{clampChannel(c.r * factor), clampChannel(c.g * factor), clampChannel(c.b * factor)};
}

Rgb mix(Rgb a, Rgb b, double t)
{
    return Rgb{clampChannel(a.r + (b.r - a.r) * t), clampChannel(a.g + (b.g - a.g) * t),
               clampChannel(a.b + (b.b - a.b) * t)};
}

// Only the destination is clipped. The rectangle `from` must lie wholly inside `src`, because
// pixelAt reads without checking.
void copyRect(const SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, int x, int y)
{
    for (int j = 0; j < from.h; ++j) {
        for (int i = 0; i < from.w; ++i) {
            setPixel(dst, x + i, y + j, pixelAt(src, from.x + i, from.y + j));
        }
    }
}

SDL_Surface* shrinkByMajority(const SDL_Surface* big, int factor, int minCover)
{
    // Integer division drops leftover columns and rows: a width of 10 with factor 4 gives 2, and
    // the last two columns are never read.
    const int w = big->w / factor;
    const int h = big->h / factor;
    SDL_Surface* small = newCanvas(w, h, keyColour);
    std::vector<std::pair<Rgb, int>> counts;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            counts.clear();
            int drawn = 0;
            for (int j = 0; j < factor; ++j) {
                for (int i = 0; i < factor; ++i) {
                    const Rgb c = pixelAt(big, x * factor + i, y * factor + j);
                    if (c == keyColour) {
                        continue;
                    }
                    ++drawn;
                    auto it = std::find_if(counts.begin(), counts.end(), [c](const auto& e) { return e.first == c; });
                    if (it == counts.end()) {
                        counts.emplace_back(c, 1);
                    } else {
                        ++it->second;
                    }
                }
            }
            // Skipped pixels keep the key colour newCanvas filled in. minCover must be at least 1,
            // so that `counts` holds a colour by the time one is chosen. With factor 4 and
            // minCover 6, a block of 9 key, 4 red and 3 blue pixels has 7 drawn and turns red,
            // although key pixels outnumber red.
            if (drawn < minCover) {
                continue;
            }
            // Ties go to the colour met first, which keeps the result independent
            // of anything but the drawing itself.
            auto best = counts.begin();
            for (auto it = counts.begin(); it != counts.end(); ++it) {
                if (it->second > best->second) {
                    best = it;
                }
            }
            setPixel(small, x, y, best->first);
        }
    }
    return small;
}

void outlineInside(SDL_Surface* s, const std::function<Rgb(Rgb)>& outline)
{
    struct Spot {
        int x;
        int y;
    };
    // The rim is collected in full before anything is recoloured, so the test sees the original
    // drawing even if `outline` returns the key colour.
    std::vector<Spot> rim;
    // Points beyond the surface count as key, so a drawing that reaches the border gets a rim
    // there too. The bounds tests come first to keep pixelAt in range.
    auto keyAt = [s](int x, int y) {
        return x < 0 || y < 0 || x >= s->w || y >= s->h || pixelAt(s, x, y) == keyColour;
    };
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            if (keyAt(x, y)) {
                continue;
            }
            if (keyAt(x - 1, y) || keyAt(x + 1, y) || keyAt(x, y - 1) || keyAt(x, y + 1)) {
                rim.push_back(Spot{x, y});
            }
        }
    }
    for (const Spot& p : rim) {
        setPixel(s, p.x, p.y, outline(pixelAt(s, p.x, p.y)));
    }
}

SDL_Rect drawnBounds(const SDL_Surface* s)
{
    // The box starts inside out, so the first drawn pixel sets all four sides, and x1 stays -1
    // when nothing is drawn.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            if (!(pixelAt(s, x, y) == keyColour)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) {
        return SDL_Rect{0, 0, 0, 0};
    }
    // Both ends are inclusive, hence the + 1: columns 3 to 7 make a width of 5.
    return SDL_Rect{static_cast<Sint16>(x0), static_cast<Sint16>(y0), static_cast<Uint16>(x1 - x0 + 1),
                    static_cast<Uint16>(y1 - y0 + 1)};
}

bool saveBmp(SDL_Surface* s, const std::string& path)
{
    // SDL_SaveBMP returns 0 on success. The surface is not freed here, whatever the outcome.
    if (SDL_SaveBMP(s, path.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}
