// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "platform/bmpreader.h"

#include <cstdint>
#include <cstdio>

namespace {

uint32_t readLe(const unsigned char* p, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | p[i];
    }
    return value;
}

// The file header (14 bytes), the info header's size and the two sides.
constexpr size_t sidesEnd = 26;

} // namespace

BmpHeaderRead readBmpHeader(const unsigned char* bytes, size_t size, BmpHeader& header)
{
    header = BmpHeader{};
    if (bytes == nullptr || size < sidesEnd || bytes[0] != 'B' || bytes[1] != 'M') {
        return BmpHeaderRead::NotBmp;
    }
    header.pixelOffset = readLe(bytes + 10, 4);
    header.infoSize = readLe(bytes + 14, 4);
    bool whole = true;
    if (header.infoSize == 12) {
        // The old header: unsigned 16-bit sides, the bits right after the planes.
        header.width = readLe(bytes + 18, 2);
        header.height = readLe(bytes + 20, 2);
        header.bits = readLe(bytes + 24, 2);
    } else {
        // Departure: bmp-reader-bounds. The sides are taken whole, in 64 bits,
        // before a sign is dropped: the most negative 32-bit side has no
        // positive of its own.
        header.width = static_cast<int32_t>(readLe(bytes + 18, 4));
        header.height = static_cast<int32_t>(readLe(bytes + 22, 4));
        whole = size >= bmpHeaderBytes;
        if (whole) {
            header.bits = readLe(bytes + 28, 2);
            header.compression = readLe(bytes + 30, 4);
            header.colours = readLe(bytes + 46, 4);
        }
    }
    // Departure: picture-size-bound (see bmpreader.h).
    const int64_t width = header.width < 0 ? -header.width : header.width;
    const int64_t height = header.height < 0 ? -header.height : header.height;
    if (width > maxPictureSide || height > maxPictureSide) {
        // The handheld's SDL keeps only simple conversions in its error text, so
        // the reason is written here and handed over whole.
        char reason[96];
        std::snprintf(reason, sizeof reason, "the picture claims %lldx%lld pixels, more than %ldx%ld",
                      static_cast<long long>(width), static_cast<long long>(height), maxPictureSide, maxPictureSide);
        SDL_SetError("%s", reason);
        return BmpHeaderRead::TooLarge;
    }
    return whole ? BmpHeaderRead::Whole : BmpHeaderRead::Short;
}

SDL_Surface* decodeBmp(const unsigned char* bytes, int size)
{
    BmpHeader h;
    switch (readBmpHeader(bytes, size > 0 ? static_cast<size_t>(size) : 0, h)) {
    case BmpHeaderRead::NotBmp:
        SDL_SetError("not a BMP picture");
        return nullptr;
    case BmpHeaderRead::TooLarge:
        return nullptr; // the reader said why
    case BmpHeaderRead::Short:
        SDL_SetError("BMP picture cut short");
        return nullptr;
    case BmpHeaderRead::Whole:
        break;
    }
    // Departure: bmp-reader-bounds. Every offset and size is worked out in
    // 64 bits: in the browser `unsigned long` is 32 bits, and a header could
    // make the check's sum wrap round and pass.
    const uint64_t offset = h.pixelOffset;
    const int64_t width = h.width;
    const int64_t signedHeight = h.height;
    const unsigned bits = h.bits;
    const unsigned compression = h.compression;
    const int64_t height = signedHeight < 0 ? -signedHeight : signedHeight;
    // The old 12-byte header's palette has three bytes an entry; the game's
    // pictures never use it.
    if (h.infoSize < 40 || width <= 0 || height <= 0 || compression != 0 || (bits != 8 && bits != 24 && bits != 32)) {
        SDL_SetError("unsupported BMP picture (%u bits, compression %u)", bits, compression);
        return nullptr;
    }
    const uint64_t stride = (static_cast<uint64_t>(width) * bits / 8 + 3) & ~uint64_t{3};
    uint64_t colours = bits == 8 ? h.colours : 0;
    if (bits == 8 && colours == 0) {
        colours = 256;
    }
    const uint64_t palette = 14 + h.infoSize;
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
