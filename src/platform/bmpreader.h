// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The browser build's own reader of the game's plain BMPs (8, 24 and 32 bits,
// uncompressed), which stands in for SDL's picture loader there. It is built
// everywhere, so that the unit tests and the fuzzer can reach it.
#pragma once

#include <SDL.h>

// A 32-bit surface with the picture, or nullptr (SDL's error set) for bytes
// that are not such a BMP or that are cut short. Every offset and size the
// header claims is checked against `size` before anything is read.
SDL_Surface* decodeBmp(const unsigned char* bytes, int size);
