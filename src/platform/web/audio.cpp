// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The browser's mixer: opened without asking for the sound device before
// the first picture, the two calls it leaves out (they throw "TODO" there),
// and the effects the page makes itself instead of reading their files.
#ifdef __EMSCRIPTEN__

#include "platform/web.h"

#include <SDL_mixer.h>

#include <cstring>

// The browser's mixer has no volume per chunk. The game gives every effect the
// same volume and plays each on its own channel, so the channels' volume is the
// same thing.
extern "C" int Mix_VolumeChunk(Mix_Chunk*, int volume)
{
    static int current = MIX_MAX_VOLUME;
    const int previous = current;
    if (volume >= 0) {
        current = volume > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : volume;
        Mix_Volume(-1, current);
    }
    return previous;
}

// Departure: web-sound-on-first-key. The browser's mixer makes its Web Audio
// context when the mixer opens, before the first picture; making one asks the
// system for its output device, which takes a third of a second, and the
// browser keeps it silent until the player does something anyway. Until then
// a stand-in context that renders nothing decodes the effects and takes what
// the game plays; the first key, click or touch makes the real context, and
// whatever is playing then (the jingle, on the brand picture) starts there from
// its beginning. The effects decode at 48 kHz, the usual output rate (the
// browser resamples them on the fly for an output at another rate). The
// stand-in context and the unlock on the first gesture are JavaScript over the
// browser's SDL: web/audio.js, linked as a library of the program.
extern "C" void shoalwardOpenDeferredAudio();

extern "C" int Mix_OpenAudio(int, Uint16, int, int)
{
    shoalwardOpenDeferredAudio();
    return 0;
}

// The effects the page makes (the build's list of the generator's, by name,
// one space between them).
#ifndef SHOALWARD_PAGE_EFFECTS
#error "the web build names the effects its page makes (cmake/web.cmake)"
#endif

namespace {

// Whether the page makes the effect whose file is `path` (wav/<name>.wav).
bool pageMakes(const char* path)
{
    const char* name = std::strncmp(path, "wav/", 4) == 0 ? path + 4 : nullptr;
    const char* end = name != nullptr ? std::strstr(name, ".wav") : nullptr;
    if (end == nullptr || end[4] != '\0' || end == name) {
        return false;
    }
    const size_t length = static_cast<size_t>(end - name);
    for (const char* made = SHOALWARD_PAGE_EFFECTS; *made != '\0';) {
        const size_t word = std::strcspn(made, " ");
        if (word == length && std::strncmp(made, name, length) == 0) {
            return true;
        }
        made += word;
        made += std::strspn(made, " ");
    }
    return false;
}

} // namespace

// A chunk of the browser's mixer whose samples the page gives it once it has
// made them (web/later.js); the mixer holds back what plays it until then.
extern "C" Mix_Chunk* shoalwardWaitingEffect(const char* name);

Mix_Chunk* webMadeEffect(const char* path)
{
    return pageMakes(path) ? shoalwardWaitingEffect(path + 4) : nullptr;
}

// Asked only on the way out, to close the device: a page that ends has nothing
// to close, so the answer is "not open".
extern "C" int Mix_QuerySpec(int*, Uint16*, int*)
{
    return 0;
}

#endif
