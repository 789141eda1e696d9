// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "input/pad.h"

#include "input/buttons.h"
#include "input/settings.h"

namespace {

constexpr int noButton = -1;

// Departure: kept-settings (see settings.h). The console button the bindings
// in force give pad button `padButton`. By
// default the face buttons keep their places rather than their letters: the
// console has Y on top, X at the bottom, A on the left and B on the right.
int consoleForPadButton(int padButton)
{
    for (int button = 0; button < consoleButtonCount; ++button) {
        if (settings.bindings[button].padButton == padButton) {
            return button;
        }
    }
    return noButton;
}

// The stick buttons by vertical then horizontal push (-1, 0, 1 each; y down).
constexpr int stickForPush[3][3] = {
    {ButtonUpLeft, ButtonUp, ButtonUpRight},
    {ButtonLeft, noButton, ButtonRight},
    {ButtonDownLeft, ButtonDown, ButtonDownRight},
};

struct Push {
    int x = 0;
    int y = 0;
};

bool layerOn = false;
Push dpad;                              // the d-pad's held directions
Push stick;                             // the left stick's, past the dead zone
int pressedStick = noButton;            // the stick button last pressed, until released
bool triggerPulled[2] = {false, false}; // left, right
bool pending = false;                   // pendingEvent waits for the next call
SDL_Event pendingEvent;

int pushOf(Sint16 value)
{
    if (value <= -padDeadZone) {
        return -1;
    }
    return value >= padDeadZone ? 1 : 0;
}

// The d-pad decides while any of it is held; otherwise the left stick does.
int wantedStick()
{
    const Push& p = (dpad.x != 0 || dpad.y != 0) ? dpad : stick;
    return stickForPush[p.y + 1][p.x + 1];
}

// The held directions changed: press the new stick button, release the old.
bool updateStick(SDL_Event* out)
{
    const int wanted = wantedStick();
    if (wanted == pressedStick) {
        return false;
    }
    const int old = pressedStick;
    pressedStick = wanted;
    if (old == noButton) {
        makeButtonEvent(out, wanted, true);
        return true;
    }
    makeButtonEvent(out, old, false);
    if (wanted != noButton) {
        makeButtonEvent(&pendingEvent, wanted, true);
        pending = true;
    }
    return true;
}

// A pad button bound to one of the four directions went down or up: one
// direction of the d-pad's push, so that two held at right angles give the
// diagonal between them.
bool translateDpad(int direction, bool down, SDL_Event* out)
{
    const bool vertical = direction == ButtonUp || direction == ButtonDown;
    int& axis = vertical ? dpad.y : dpad.x;
    const int way = (direction == ButtonUp || direction == ButtonLeft) ? -1 : 1;
    if (down) {
        axis = way;
    } else if (axis == way) {
        axis = 0;
    }
    return updateStick(out);
}

bool translateButton(const SDL_JoyButtonEvent& e, SDL_Event* out)
{
    const bool down = e.type == SDL_JOYBUTTONDOWN;
    const int button = consoleForPadButton(e.button);
    if (button == ButtonUp || button == ButtonDown || button == ButtonLeft || button == ButtonRight) {
        return translateDpad(button, down, out);
    }
    if (button == noButton) {
        return false;
    }
    makeButtonEvent(out, button, down);
    return true;
}

// Volume: the right trigger louder, the left one softer, one step per pull.
bool translateTrigger(int which, Sint16 value, SDL_Event* out)
{
    const bool pulled = value >= padTriggerPull;
    if (pulled == triggerPulled[which]) {
        return false;
    }
    triggerPulled[which] = pulled;
    makeButtonEvent(out, which == 0 ? ButtonVolumeDown : ButtonVolumeUp, pulled);
    return true;
}

bool translateAxis(const SDL_JoyAxisEvent& e, SDL_Event* out)
{
    switch (e.axis) {
    case PadLeftX:
        stick.x = pushOf(e.value);
        return updateStick(out);
    case PadLeftY:
        stick.y = pushOf(e.value);
        return updateStick(out);
    case PadLeftTrigger:
        return translateTrigger(0, e.value, out);
    case PadRightTrigger:
        return translateTrigger(1, e.value, out);
    default:
        return false; // the right stick is left free
    }
}

// sdl12-compat's game-controller mode gives the d-pad as buttons; a pad that
// reports it as hat 0 all the same steers alike.
bool translateHat(const SDL_JoyHatEvent& e, SDL_Event* out)
{
    if (e.hat != 0) {
        return false;
    }
    dpad.x = (e.value & SDL_HAT_LEFT) != 0 ? -1 : ((e.value & SDL_HAT_RIGHT) != 0 ? 1 : 0);
    dpad.y = (e.value & SDL_HAT_UP) != 0 ? -1 : ((e.value & SDL_HAT_DOWN) != 0 ? 1 : 0);
    return updateStick(out);
}

} // namespace

bool hasPadLayout(SDL_Joystick* joystick)
{
    return SDL_JoystickNumHats(joystick) == 0 && SDL_JoystickNumBalls(joystick) == 0 &&
           SDL_JoystickNumAxes(joystick) > PadRightTrigger && SDL_JoystickNumButtons(joystick) > PadDpadRight;
}

void usePadLayer(bool on)
{
    layerOn = on;
    dpad = Push{};
    stick = Push{};
    pressedStick = noButton;
    triggerPulled[0] = triggerPulled[1] = false;
    pending = false;
}

bool padLayerInUse()
{
    return layerOn;
}

bool translatePadEvent(SDL_Event* event)
{
    if (!layerOn) {
        return true;
    }
    const SDL_Event in = *event;
    switch (in.type) {
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        return translateButton(in.jbutton, event);
    case SDL_JOYAXISMOTION:
        return translateAxis(in.jaxis, event);
    case SDL_JOYHATMOTION:
        return translateHat(in.jhat, event);
    default:
        return true;
    }
}

bool takePendingPadEvent(SDL_Event* event)
{
    if (!pending) {
        return false;
    }
    pending = false;
    *event = pendingEvent;
    return true;
}

int heldPadStick()
{
    return layerOn ? pressedStick : noButton;
}
