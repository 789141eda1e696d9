// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "input/events.h"

#include "exit/exit.h"
#include "input/keyboard.h"
#if SHOALWARD_PADS
#include "input/pad.h"
#endif

bool nextEvent(SDL_Event* event)
{
    for (;;) {
        serviceSignal();
#if SHOALWARD_PADS
        if (takePendingPadEvent(event)) {
            return true;
        }
#endif
        if (SDL_PollEvent(event) == 0) {
            return false;
        }
        if (event->type == SDL_KEYDOWN || event->type == SDL_KEYUP) {
            if (translateKeyEvent(event)) {
                return true;
            }
            continue; // a key that stands for no button: take the next event
        }
#if SHOALWARD_PADS
        if (!translatePadEvent(event)) {
            continue; // a pad input that stands for no button
        }
#endif
        return true;
    }
}

// The desktop build reads a pad in the standard layout as the console's buttons;
// the console build (no pad layer) takes its joystick's numbers as they come.
void noticeJoystick(SDL_Joystick* joystick)
{
#if SHOALWARD_PADS
    usePadLayer(joystick != nullptr && hasPadLayout(joystick));
#else
    (void)joystick;
#endif
}

int heldStickButton()
{
    const int key = heldKeyStick();
#if SHOALWARD_PADS
    if (key < 0) {
        return heldPadStick();
    }
#endif
    return key;
}

// Not a bug: shoulder-held-after-drain (docs/departures.md). A release of L or R
// dropped here leaves its held flag set until that button's next release.
void drainEvents()
{
    SDL_Event event;
    while (nextEvent(&event) != 0) {
    }
}

// Departure: idle-polls-sleep. An idle screen sleeps instead of spinning a core.
void restAfterEmptyPoll()
{
    SDL_Delay(idlePollMs);
}
