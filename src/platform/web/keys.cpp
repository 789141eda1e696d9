// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The browser's SDL takes a key's number from the page's keyboard event as it
// comes, so Chromium's numbers for the punctuation keys (187 for '=', 189 for
// '-') reach the game where the desktop's SDL gives their characters: the
// volume keys did nothing on the page. The game's events come through here
// (platform/clock.h), and those numbers are turned into the characters. So are
// the few other keys whose page numbers it passes on: Pause, Scroll Lock, Clear
// (the keypad's 5 without Num Lock) and Print Screen, which the settings page
// took for no key at all.
#ifdef __EMSCRIPTEN__

#include "platform/web.h"

#include <emscripten.h>

namespace {

// Departure: web-punctuation-keys. The page's keyCode of each punctuation key
// (Chromium's, and Firefox's own for '-') and the character the
// desktop's SDL names it by.
// Departure: web-key-names. Then the page's numbers of Pause, Scroll Lock and
// Clear, and the desktop's number of Print Screen that the browser's SDL
// gives, each with the browser SDL's own number for the key.
struct PageKey {
    int keyCode;
    int sym;
};
constexpr PageKey pageKeys[] = {
    {186, ';'},       {187, '='},
    {188, ','},       {189, '-'},
    {190, '.'},       {191, '/'},
    {192, '`'},       {219, '['},
    {220, '\\'},      {221, ']'},
    {222, '\''},      {173, '-'},
    {19, SDLK_PAUSE}, {145, SDLK_SCROLLLOCK},
    {12, SDLK_CLEAR}, {316, SDLK_PRINTSCREEN},
};

// The queue holds the page's own keyboard events (or the addresses of events
// pushed by the game); Escape is the key number 27.
// clang-format off
EM_JS(int, firstEventIsEscape, (), {
    var first = SDL.events[0];
    if (!first || typeof first === 'number' || first.keyCode !== 27) return 0;
    return first.type === 'keydown' ? 1 : first.type === 'keyup' ? 2 : 0;
});
// clang-format on

} // namespace

int webFirstEventIsEscape()
{
    return firstEventIsEscape();
}

int webPollEvent(SDL_Event* event)
{
    const int got = SDL_PollEvent(event);
    if (got != 0 && (event->type == SDL_KEYDOWN || event->type == SDL_KEYUP)) {
        for (const PageKey& key : pageKeys) {
            if (static_cast<int>(event->key.keysym.sym) == key.keyCode) {
                event->key.keysym.sym = static_cast<SDLKey>(key.sym);
                break;
            }
        }
    }
    return got;
}

#endif
