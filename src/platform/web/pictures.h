// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A picture of the data package read as the game reads its pictures, for the
// page's own use (the last picture, kept on the page when the game ends).
#pragma once

#include <SDL.h>

SDL_Surface* webLoadPicture(const char* path);
