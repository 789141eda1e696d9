// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "platform/clock.h"

#include "platform/web.h"

namespace {
#ifdef __EMSCRIPTEN__
constexpr auto pollEvents = webPollEvent; // the page's key numbers mended first
#else
constexpr auto pollEvents = SDL_PollEvent;
#endif
} // namespace

// Both are constant-initialized: a test's replacement, made while its program
// starts, finds them in place whatever the order of the start-up.
const PlatformClock sdlClock{SDL_GetTicks, SDL_Delay, pollEvents};
PlatformClock platformClock{SDL_GetTicks, SDL_Delay, pollEvents};
