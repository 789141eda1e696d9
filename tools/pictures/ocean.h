// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The open water behind everything: bmp/agua2.bmp, 320x240, repeating
// without a seam on both axes because the scroll wraps it.
#pragma once

#include "canvas.h"

inline constexpr int oceanWidth = 320;
inline constexpr int oceanHeight = 240;

SDL_Surface* buildOcean();
