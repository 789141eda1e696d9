// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "input/buttons.h"

#include "world/world.h"

// Keeps in the shared game state which of L and R is held, and builds SDL events from a cleared
// struct so nothing stale survives.
bool pressShoulder(Uint8 button)
{
    if (button == ButtonL) {
        game.leftHeld = 1;
        return game.rightHeld != 0;
    }
    // Any button but L counts as R here, so callers must pass only those two.
    game.rightHeld = 1;
    return game.leftHeld != 0;
}

void releaseShoulder(Uint8 button)
{
    if (button == ButtonL) {
        game.leftHeld = 0;
    } else if (button == ButtonR) {
        game.rightHeld = 0;
    }
}

namespace {
constexpr int pauseRequestCode = 0x5041; // "PA"
} // namespace

void makePauseRequestEvent(SDL_Event* out)
{
    *out = SDL_Event{};
    out->user.type = SDL_USEREVENT;
    out->user.code = pauseRequestCode;
}

bool isPauseRequest(const SDL_Event& event)
{
    // SDL_Event is a union: user.code means something only once the type matches.
    return event.type == SDL_USEREVENT && event.user.code == pauseRequestCode;
}

void makeButtonEvent(SDL_Event* out, int button, bool down)
{
    *out = SDL_Event{};
    out->jbutton.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    out->jbutton.which = 0;
    // A -1 would wrap to 255, so callers must rule out "no button" first.
    out->jbutton.button = static_cast<Uint8>(button);
    out->jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
}
