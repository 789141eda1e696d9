// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The console's buttons, and what every pump and the name editor do alike with
// some of them.
#pragma once

#include <SDL.h>

#include <cstdint>

// Button numbers as the console reports them in SDL joystick button events.
enum Button : uint8_t {
    ButtonUp = 0,
    ButtonUpLeft = 1,
    ButtonLeft = 2,
    ButtonDownLeft = 3,
    ButtonDown = 4,
    ButtonDownRight = 5,
    ButtonRight = 6,
    ButtonUpRight = 7,
    ButtonStart = 8,
    ButtonSelect = 9,
    ButtonL = 10,
    ButtonR = 11,
    ButtonA = 12,
    ButtonB = 13,
    ButtonX = 14,
    ButtonY = 15,
    ButtonVolumeUp = 16,
    ButtonVolumeDown = 17,
    ButtonClick = 18,
};

// Writes the press or release of console button `button` into `out`, as the
// console's joystick 0 would report it: what the desktop's layers hand on.
void makeButtonEvent(SDL_Event* out, int button, bool down);
// The web page's request that a round in play be paused (the page lost the
// player's eye): an event of its own, which only the play pump acts on, and
// which leaves a paused round paused however often it comes.
void makePauseRequestEvent(SDL_Event* out);
bool isPauseRequest(const SDL_Event& event);
// L or R went down: sets its held flag; true when the other one is held too (the quit chord).
bool pressShoulder(Uint8 button);
// L or R went up: clears its held flag. Other buttons change nothing.
void releaseShoulder(Uint8 button);
