// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The page around the game: the end of the game (the last picture stays, with
// a link to play again), the joystick the page's own controls stand for
// (web/controls.js, whose buttons src/input/webcontrols.cpp presses), its
// "Full window" for Alt+Return, the replay file a player gives it to watch
// (web/replays.js), its one line for the player, and the touch controls'
// hand and size from the settings.
#ifdef __EMSCRIPTEN__

#include "platform/web.h"

#include "platform/web/pictures.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// clang-format off
EM_JS(void, toggleFullWindow, (), {
    if (typeof Module.shoalwardToggleFullWindow === 'function') Module.shoalwardToggleFullWindow();
});
// clang-format on

// Joystick 0 as the game sees it on a page: the page's own controls (the touch
// controls, the gamepads it reads, the pause when hidden), which press the
// console's buttons through webPressButton. Any address will do: the game only
// checks that the joystick opened and never reads it.
char pageJoystick;

// clang-format off
EM_JS(void, showPlayAgain, (), {
    if (typeof Module.onGameEnd === 'function') Module.onGameEnd();
});

EM_JS(int, takeWatchRequest, (), {
    var asked = Module.shoalwardWatchRequest === true;
    Module.shoalwardWatchRequest = false;
    return asked ? 1 : 0;
});

EM_JS(void, sayOnPage, (const char* line), { shoalwardSay(UTF8ToString(line)); });

EM_JS(void, showTouchLayout, (int leftHanded, int buttonSize), {
    if (typeof Module.shoalwardTouchLayout === 'function') Module.shoalwardTouchLayout(leftHanded, buttonSize);
});
// clang-format on

} // namespace

void webEndGame()
{
    SDL_Surface* last = webLoadPicture("bmp/orca.bmp");
    if (last != nullptr) {
        SDL_Surface* shown = SDL_GetVideoSurface();
        SDL_BlitSurface(last, nullptr, shown, nullptr);
        // The picture's own "PRESS START" goes: the game has ended, and the
        // page's line says what starts it again (web/controls.js).
        SDL_Rect prompt = {108, 211, 105, 16};
        SDL_FillRect(shown, &prompt, SDL_MapRGB(shown->format, 5, 19, 44));
        SDL_Flip(SDL_GetVideoSurface());
        SDL_FreeSurface(last);
    }
    showPlayAgain();
    emscripten_force_exit(0);
    std::abort(); // not reached
}

// The browser's joystick is never opened: its raw button numbers are not the
// console's (a standard pad's d-pad up would be A), it opens only a pad that
// was already seen at start-up, and without one it fails with a message. The
// page reads the pads itself instead (web/controls.js).
extern "C" SDL_Joystick* SDL_JoystickOpen(int)
{
    return reinterpret_cast<SDL_Joystick*>(&pageJoystick);
}

// Alt+Return: the page's "Full window", which keeps the picture fitted and the
// touch controls beside it, rather than the browser's SDL putting the bare
// canvas in full screen.
extern "C" int SDL_WM_ToggleFullScreen(SDL_Surface*)
{
    toggleFullWindow();
    return 1;
}

bool webTakeWatchRequest()
{
    return takeWatchRequest() != 0;
}

void webSay(const char* line)
{
    sayOnPage(line);
}

void webShowTouchLayout(bool leftHanded, int buttonSize)
{
    showTouchLayout(leftHanded ? 1 : 0, buttonSize);
}

#endif
