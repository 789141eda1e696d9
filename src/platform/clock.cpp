// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "platform/clock.h"

// Both are constant-initialized: a test's replacement, made while its program
// starts, finds them in place whatever the order of the start-up.
const PlatformClock sdlClock{SDL_GetTicks, SDL_Delay, SDL_PollEvent};
PlatformClock platformClock{SDL_GetTicks, SDL_Delay, SDL_PollEvent};
