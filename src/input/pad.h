// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The desktop pad layer: a game controller stands in for the console's buttons.
//
// The launcher asks sdl12-compat to present controllers through SDL2's
// game-controller layer, so that every pad SDL2 knows arrives as joystick 0 in
// one standard layout, whatever its own numbering. This layer turns that
// layout into the console's buttons. Only the desktop build has it; the
// console's own joystick keeps its numbers untouched.
#pragma once

#include "input/padbuttons.h"

#include <SDL.h>

// The standard layout's axes: sticks -32768..32767 (y grows downward),
// triggers 0..32767.
enum PadAxis : Uint8 {
    PadLeftX = 0,
    PadLeftY = 1,
    PadRightX = 2,
    PadRightY = 3,
    PadLeftTrigger = 4,
    PadRightTrigger = 5,
};

// A stick counts as pushed from a third of its travel on: a resting stick
// that drifts a little presses nothing.
inline constexpr Sint16 padDeadZone = 10923;
// A trigger counts as pulled from half its travel on.
inline constexpr Sint16 padTriggerPull = 16384;

// True when the joystick shows the standard layout: no hats or balls, at least
// the six axes and fifteen buttons above.
bool hasPadLayout(SDL_Joystick* joystick);

// Switches the layer on or off, forgetting every held direction and trigger.
void usePadLayer(bool on);
bool padLayerInUse();

// With the layer on: turns a joystick button, axis or hat event, in place, into
// the console's button press or release; false when it stands for no button
// and is to be skipped. With it off, joystick events are left as they are.
bool translatePadEvent(SDL_Event* event);

// A stick that moves straight from one direction to another gives two events,
// the old direction's release and the new one's press: the second waits here.
bool takePendingPadEvent(SDL_Event* event);

// The stick button the d-pad or the left stick holds down at the moment, or -1
// (and always -1 with the layer off).
int heldPadStick();
