// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The game's one reading of a BMP's headers, and the browser build's own reader
// of the game's plain BMPs (8, 24 and 32 bits, uncompressed), which stands in
// for SDL's picture loader there. Every picture the game loads has its headers
// read here first, on every platform: the desktop's and the console's before
// SDL's loader sees the file, the browser's before its pixels are taken. It is
// built everywhere, so that the unit tests and the fuzzer can reach it.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

// Departure: picture-size-bound. SDL's loader allocates what a BMP's header
// claims before it reads a pixel, so a few bytes claiming 65535x65535 have it
// ask for gigabytes. Nothing the game shows is wider or taller than this, by a
// wide margin (the screen is 320x240, the sprite sheet and font atlas smaller
// than 1024 on a side); at 32 bits a picture this size is 64 MB at most.
inline constexpr long maxPictureSide = 4096;

// The file header and the 40-byte info header: all that readBmpHeader looks at.
inline constexpr size_t bmpHeaderBytes = 54;

// What a BMP's headers claim, as stored; nothing here is checked against the
// bytes that follow.
struct BmpHeader {
    uint64_t pixelOffset; // where the first stored row starts
    uint64_t infoSize;    // 12 for the old header, 40 or more for the later ones
    int64_t width;
    int64_t height; // negative for a picture stored top row first
    unsigned bits;  // per pixel
    unsigned compression;
    uint64_t colours; // palette entries the header states (0: as many as the bits allow)
};

enum class BmpHeaderRead {
    NotBmp,   // no "BM", or too few bytes to hold the two sides
    TooLarge, // a side beyond maxPictureSide; SDL's error says which
    Short,    // the sides fit, but the bytes end inside the 40-byte info header
    Whole,    // every field of BmpHeader read
};

// Reads the headers at the start of `bytes` (`size` of them, bmpHeaderBytes
// are enough) into `header`. The sides come from the old 12-byte header (16
// bits each, and then the header is whole) or from any later one (32 bits,
// signed); a side is measured whole before its sign is dropped, so the most
// negative one is too large rather than negative.
BmpHeaderRead readBmpHeader(const unsigned char* bytes, size_t size, BmpHeader& header);

// A 32-bit surface with the picture, or nullptr (SDL's error set) for bytes
// that are not such a BMP, that claim a side beyond maxPictureSide, or that
// are cut short. Every offset and size the header claims is checked against
// `size` before anything is read.
SDL_Surface* decodeBmp(const unsigned char* bytes, int size);
