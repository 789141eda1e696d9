// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The buttons of a game controller's standard layout, which the pad layer
// (input/pad.h) reads and the settings bind.
#pragma once

#include <SDL.h>

// The standard layout's buttons as sdl12-compat 1.2.60 numbers them in
// game-controller mode (measured; the d-pad comes as buttons, never as a hat).
enum PadButton : Uint8 {
    PadA = 0, // bottom face button
    PadB = 1, // right
    PadX = 2, // left
    PadY = 3, // top
    PadBack = 4,
    PadGuide = 5,
    PadStart = 6,
    PadLeftStick = 7,
    PadRightStick = 8,
    PadLeftShoulder = 9,
    PadRightShoulder = 10,
    PadDpadUp = 11,
    PadDpadDown = 12,
    PadDpadLeft = 13,
    PadDpadRight = 14,
};
