// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The browser's mixer: opened without asking for the sound device before
// the first picture, and the two calls it leaves out (they throw "TODO" there).
#ifdef __EMSCRIPTEN__

#include <SDL_mixer.h>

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

// Asked only on the way out, to close the device: a page that ends has nothing
// to close, so the answer is "not open".
extern "C" int Mix_QuerySpec(int*, Uint16*, int*)
{
    return 0;
}

#endif
