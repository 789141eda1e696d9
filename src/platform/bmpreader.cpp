// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "platform/bmpreader.h"

#include <cstdint>

namespace {

// The largest side the reader takes; the game's pictures are far smaller.
constexpr int64_t largestSide = 16384;

uint32_t readLe(const unsigned char* p, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | p[i];
    }
    return value;
}

} // namespace

SDL_Surface* decodeBmp(const unsigned char* bytes, int size)
{
    if (bytes == nullptr || size < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
        SDL_SetError("not a BMP picture");
        return nullptr;
    }
    // Departure: bmp-reader-bounds. Every offset and size is worked out in
    // 64 bits: in the browser `unsigned long` is 32 bits, and a header could
    // make the check's sum wrap round and pass; the height is taken whole
    // before its sign is dropped (the most negative one has no positive).
    const uint64_t offset = readLe(bytes + 10, 4);
    const uint64_t header = readLe(bytes + 14, 4);
    const int64_t width = static_cast<int32_t>(readLe(bytes + 18, 4));
    const int64_t signedHeight = static_cast<int32_t>(readLe(bytes + 22, 4));
    const unsigned bits = readLe(bytes + 28, 2);
    const unsigned compression = readLe(bytes + 30, 4);
    const int64_t height = signedHeight < 0 ? -signedHeight : signedHeight;
    if (width <= 0 || height <= 0 || width > largestSide || height > largestSide || compression != 0 ||
        (bits != 8 && bits != 24 && bits != 32)) {
        SDL_SetError("unsupported BMP picture (%u bits, compression %u)", bits, compression);
        return nullptr;
    }
    const uint64_t stride = (static_cast<uint64_t>(width) * bits / 8 + 3) & ~uint64_t{3};
    uint64_t colours = bits == 8 ? readLe(bytes + 46, 4) : 0;
    if (bits == 8 && colours == 0) {
        colours = 256;
    }
    const uint64_t palette = 14 + header;
    const uint64_t available = static_cast<uint64_t>(size);
    if (colours > 256 || offset + stride * static_cast<uint64_t>(height) > available ||
        palette + colours * 4 > available) {
        SDL_SetError("BMP picture cut short");
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, static_cast<int>(width), static_cast<int>(height), 32,
                                                0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000);
    if (surface == nullptr) {
        return nullptr;
    }
    // The browser's surfaces are RGBA bytes; SDL_MapRGB says so once, not per pixel.
    const bool rgbaBytes = SDL_MapRGB(surface->format, 1, 2, 3) == 0xff030201u;
    SDL_LockSurface(surface);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    const int rows = static_cast<int>(height);
    const int columns = static_cast<int>(width);
    for (int y = 0; y < rows; ++y) {
        const uint64_t fromBottom = static_cast<uint64_t>(signedHeight > 0 ? rows - 1 - y : y);
        const unsigned char* row = bytes + offset + stride * fromBottom;
        Uint32* out = pixels + static_cast<int64_t>(y) * surface->pitch / 4;
        for (int x = 0; x < columns; ++x) {
            const unsigned char* bgr = bits == 8 ? bytes + palette + 4 * (row[x] < colours ? row[x] : 0)
                                                 : row + static_cast<int64_t>(x) * (bits / 8);
            out[x] = rgbaBytes ? 0xff000000u | Uint32{bgr[0]} << 16 | Uint32{bgr[1]} << 8 | bgr[2]
                               : SDL_MapRGB(surface->format, bgr[2], bgr[1], bgr[0]);
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}
