// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "render/picture.h"

#include "exit/exit.h"
#include "render/surfaces.h"

#include <cstdio>
#include <cstdlib>

// Departure: unloadable-picture. The font atlas, the sprite sheet and the ocean
// picture come through here too, and end the game like a missing picture screen.
SDL_Surface* loadPictureOrExit(const char* path)
{
    SDL_Surface* picture = loadBmp(path);
    if (picture == nullptr) {
        std::fprintf(stderr, "Error loading %s: %s\n", path, SDL_GetError());
        // Departure: missing-picture-fails. A damaged install is a failure:
        // status 1, so whatever started the game (the launcher's dialog) sees it.
        exitProgram(ExitStatus::Failed);
    }
    return picture;
}

void showPicture(SDL_Surface* dst, const char* path)
{
    SDL_Surface* picture = loadPictureOrExit(path);
    if (picture->format->palette != nullptr && dst->format->palette != nullptr) {
        SDL_SetColors(dst, picture->format->palette->colors, 0, picture->format->palette->ncolors);
    }
    if (SDL_BlitSurface(picture, nullptr, dst, nullptr) < 0) {
        std::fprintf(stderr, "BlitSurface error: %s\n", SDL_GetError());
    }
    SDL_UpdateRect(dst, 0, 0, 0, 0);
    SDL_FreeSurface(picture);
}

void clearScreen(SDL_Surface* dst, Uint32 colour)
{
    SDL_FillRect(dst, nullptr, colour);
    SDL_UpdateRect(dst, 0, 0, 0, 0);
}

void drawCornerIcon()
{
    SDL_Rect src = cornerIcon;
    SDL_Rect at = {293, 223, 0, 0};
    SDL_BlitSurface(spriteSheet, &src, screen, &at);
}
