// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The full-screen pictures, 320x240 each: opening logo, title, the two help
// pages, the score table's and the name editor's backgrounds, the picture of
// a round that missed the table and the last picture.
#pragma once

#include "canvas.h"
#include "sheet.h"

struct ScreenParts {
    SDL_Surface* atlas; // keyed font atlas, also lent to drawText
    const SpriteSheet* sheet;
    const SDL_Surface* ocean;
};

struct ScreenPicture {
    const char* file;
    SDL_Surface* (*draw)(const ScreenParts& parts);
};

extern const ScreenPicture screenPictures[8];
