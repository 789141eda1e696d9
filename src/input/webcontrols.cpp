// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The way in for the web page's own controls (web/controls.js): the touch
// controls, the gamepads the page reads and the pause when the page is hidden
// press the console's buttons here. It sits with the input layer, above the
// platform hooks, because it makes button events and reads the round's state.
#ifdef __EMSCRIPTEN__

#include "input/buttons.h"
#include "input/promptsource.h"
#include "world/world.h"

#include <SDL.h>
#include <emscripten.h>

// The page's controls press and release the console's buttons here, as joystick
// 0 would: the event queue takes them like the keyboard layer's own, so every
// pump and the name editor read them unchanged.
extern "C" EMSCRIPTEN_KEEPALIVE void webPressButton(int button, int down)
{
    SDL_Event event;
    makeButtonEvent(&event, button, down != 0);
    SDL_PushEvent(&event);
}

// The page shows its touch controls (1) or hides them (0): the waits' prompts
// then name the on-screen buttons ("PRESS START") instead of the keys.
extern "C" EMSCRIPTEN_KEEPALIVE void webTouchControlsShown(int on)
{
    useTouchPrompts(on != 0);
}

// Departure: web-pause-when-hidden. The page went out of sight or lost the
// focus (a hidden tab keeps running on slowed timers, and the player came back
// to a dead fish): the page asks for the round to be paused. In play that
// pauses the round (the "PAUSED" box, the ambient loop stopped); between
// screens it does nothing. It is a request for a state, not a press of the
// pause button: a blur, focus and blur within a few milliseconds sends two
// before the game has taken the first, and two presses would resume the round.
extern "C" EMSCRIPTEN_KEEPALIVE int webPauseWhenHidden()
{
    SDL_Event event;
    makePauseRequestEvent(&event);
    SDL_PushEvent(&event);
    return 1;
}

#endif
