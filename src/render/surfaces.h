// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The screen and the pictures that stay loaded for the whole run.
#pragma once

#include <SDL.h>

inline constexpr int screenWidth = 320;
inline constexpr int screenHeight = 240;
inline constexpr int screenDepth = 24; // bits per pixel: three bytes a pixel

// Pictures draw nothing where they hold this colour.
inline constexpr Uint8 keyRed = 255;
inline constexpr Uint8 keyGreen = 85;
inline constexpr Uint8 keyBlue = 213;

// A colour of the game's 24-bit pictures: what the picture generator draws
// with and what the tests read back.
struct Rgb {
    Uint8 r;
    Uint8 g;
    Uint8 b;
    bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb keyColour = {keyRed, keyGreen, keyBlue};

extern SDL_Surface* screen;       // 320x240, 24 bits per pixel, flipped with SDL_Flip
extern SDL_Rect clipRect;         // the full-screen clip rectangle
extern SDL_Surface* spriteSheet;  // bmp/fish.bmp, keyed
extern SDL_Surface* oceanPicture; // bmp/agua2.bmp, 320x240, not keyed
extern SDL_Surface* fontAtlas;    // bmp/alpha.bmp, keyed

// Sets clipRect to the whole screen again and applies it to `screen`.
void applyFullClip();

// Loads a BMP the way every picture of the game is loaded; nullptr on failure,
// with SDL's error text saying why. Only a regular file is read, and a header
// claiming more than maxPictureSide pixels on a side (platform/bmpreader.h) is
// refused before SDL's loader sees it.
SDL_Surface* loadBmp(const char* path);

// Makes the key colour of `surface` transparent.
void setKeyColour(SDL_Surface* surface);
