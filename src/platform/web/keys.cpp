// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The browser's SDL takes a key's number from the page's keyboard event as it
// comes, so Chromium's numbers for the punctuation keys (187 for '=', 189 for
// '-') reach the game where the desktop's SDL gives their characters: the
// volume keys did nothing on the page. The game's events come through here
// (platform/clock.h), and those numbers are turned into the characters.
#ifdef __EMSCRIPTEN__

#include "platform/web.h"

namespace {

// Departure: web-punctuation-keys. The page's keyCode of each punctuation key
// (Chromium's, and Firefox's own for '-') and the character the
// desktop's SDL names it by.
struct PageKey {
    int keyCode;
    int sym;
};
constexpr PageKey pageKeys[] = {
    {186, ';'}, {187, '='}, {188, ','},  {189, '-'}, {190, '.'},  {191, '/'},
    {192, '`'}, {219, '['}, {220, '\\'}, {221, ']'}, {222, '\''}, {173, '-'},
};

} // namespace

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
