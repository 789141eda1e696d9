// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Full-screen pictures between the phases of the game.
#pragma once

#include <SDL.h>

#include <cstdint>

// Loads the BMP at `path`, shows it at (0, 0) on `dst` and releases it. A
// picture that cannot be loaded ends the program with status 1.
void showPicture(SDL_Surface* dst, const char* path);

// Fills `dst` with the pixel value `colour` and shows it.
void clearScreen(SDL_Surface* dst, Uint32 colour);

// Loads a picture the game cannot do without; reports a failure exactly like
// showPicture and ends the program with status 1.
SDL_Surface* loadPictureOrExit(const char* path);

// The sprite-sheet region of the small icon in the bottom-right corner of the
// waiting screens, and the icon's drawing at (293, 223) on the screen.
inline constexpr SDL_Rect cornerIcon = {0, 224, 25, 16};
void drawCornerIcon();
