// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The desktop keyboard layer: keys stand in for the console's buttons.
#pragma once

#include <SDL.h>

// Turns a key press or release, in place, into the joystick 0 button event of
// the console's number, or the quit event (Escape); Alt+Return toggles
// fullscreen. False when the key stands for nothing and the event is to be
// skipped. Two arrows held together give the diagonal between them.
bool translateKeyEvent(SDL_Event* event);

// The stick button the keys hold down at the moment (arrows first, then a
// keypad direction), or -1 when no direction key is held.
int heldKeyStick();
