// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The game's clock, its sleeps and the event source its pumps read, in one
// place: SDL's own, unless a test puts its own in their place (the pumps' and
// the name editor's tests hand in input "while the game sleeps" and move the
// clock by hand: tests/support/recorder/harness.cpp).
#pragma once

#include <SDL.h>

struct PlatformClock {
    Uint32 (*ticks)();
    void (*delay)(Uint32 ms);
    int (*pollEvent)(SDL_Event* event);
};

// The ones in force.
extern PlatformClock platformClock;
// SDL's: what platformClock holds until a test replaces it.
extern const PlatformClock sdlClock;

inline Uint32 gameTicks()
{
    return platformClock.ticks();
}
inline void gameDelay(Uint32 ms)
{
    platformClock.delay(ms);
}
inline int gamePollEvent(SDL_Event* event)
{
    return platformClock.pollEvent(event);
}
