// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "icons.h"

#include "canvas.h"
#include "creatures.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The ocean's deep blue at the top of the tile to teal at its foot, darker than
// the fish so that it stands out as it does in play.
const Rgb tileTop = {8, 34, 84};
const Rgb tileFoot = {14, 104, 120};
const Rgb tileRim = {4, 16, 40};

struct Rgba {
    Uint8 r, g, b, a;
};

// A rounded square filling the icon, one pixel of dark rim inside its edge.
// Outside the corners stays transparent; no pixel is blended, so the edges
// stay as hard as the game's own art.
std::vector<Rgba> oceanTile(int size)
{
    std::vector<Rgba> px(static_cast<size_t>(size * size), Rgba{0, 0, 0, 0});
    const double radius = size * 0.18;
    auto inside = [&](int x, int y) {
        const double cx = std::clamp(x + 0.5, radius, size - radius);
        const double cy = std::clamp(y + 0.5, radius, size - radius);
        return std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius;
    };
    for (int y = 0; y < size; ++y) {
        const Rgb water = mix(tileTop, tileFoot, size > 1 ? y / double(size - 1) : 0.0);
        for (int x = 0; x < size; ++x) {
            if (!inside(x, y)) {
                continue;
            }
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            const Rgb c = edge ? tileRim : water;
            px[static_cast<size_t>(y * size + x)] = Rgba{c.r, c.g, c.b, 255};
        }
    }
    return px;
}

// A square of water to every edge, no rim: a maskable icon, which the system
// cuts to its own shape (circle, squircle, rounded square).
std::vector<Rgba> oceanSquare(int size)
{
    std::vector<Rgba> px(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y) {
        const Rgb water = mix(tileTop, tileFoot, size > 1 ? y / double(size - 1) : 0.0);
        for (int x = 0; x < size; ++x) {
            px[static_cast<size_t>(y * size + x)] = Rgba{water.r, water.g, water.b, 255};
        }
    }
    return px;
}

// The player fish swimming up and to the right, as large as `room` pixels on
// its longer side, pasted at the centre; key-coloured pixels let the water show.
void pasteFish(std::vector<Rgba>& px, int size, int room)
{
    room = std::max(1, room);
    SDL_Surface* probe = drawCreaturePoster(KindPlayerFish, 1.0, -30.0, 0.0);
    const double scale = room / double(std::max(probe->w, probe->h));
    SDL_FreeSurface(probe);
    SDL_Surface* fish = drawCreaturePoster(KindPlayerFish, scale, -30.0, 0.0);
    const int left = (size - fish->w) / 2;
    const int top = (size - fish->h) / 2;
    for (int y = 0; y < fish->h; ++y) {
        for (int x = 0; x < fish->w; ++x) {
            const Rgb c = pixelAt(fish, x, y);
            const int tx = left + x;
            const int ty = top + y;
            if (c == keyColour || tx < 0 || ty < 0 || tx >= size || ty >= size) {
                continue;
            }
            px[static_cast<size_t>(ty * size + tx)] = Rgba{c.r, c.g, c.b, 255};
        }
    }
    SDL_FreeSurface(fish);
}

bool savePng(const std::vector<Rgba>& px, int size, const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "%s: cannot write the PNG\n", path.c_str());
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) {
        png_write_row(png, reinterpret_cast<png_const_bytep>(&px[static_cast<size_t>(y * size)]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

} // namespace

bool drawIcons(const std::string& folder)
{
    bool ok = true;
    for (const int size : iconSizes) {
        std::vector<Rgba> px = oceanTile(size);
        pasteFish(px, size, size * 13 / 16);
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        ok = savePng(px, size, folder + "/hicolor/" + name + "/apps/shoalward.png") && ok;
    }
    return ok;
}

bool drawWebIcons(const std::string& folder)
{
    bool ok = true;
    for (const int size : {192, 512}) {
        std::vector<Rgba> px = oceanTile(size);
        pasteFish(px, size, size * 13 / 16);
        ok = savePng(px, size, folder + "/icon-" + std::to_string(size) + ".png") && ok;
    }
    // A mask keeps at least the circle of 80% of the side around the centre:
    // the fish's box, its diagonal inside that circle, is 9/16 of the side.
    constexpr int maskable = 512;
    std::vector<Rgba> px = oceanSquare(maskable);
    pasteFish(px, maskable, maskable * 9 / 16);
    return savePng(px, maskable, folder + "/icon-maskable-512.png") && ok;
}
