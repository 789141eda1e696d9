// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The effect list wav/racket.elf and the start of audio.
#pragma once

#include <cstdint>

// Departure: sound-count-bound. The game plays a handful of effects, each on
// a mixer channel of its own, and the mixer makes one channel per slot of the
// count. A count of millions has it allocate (and walk on every mix) a channel
// table it cannot use, and one it cannot allocate crashes it. A few hundred
// slots leave room for any list a person writes, at a mixing cost nothing
// measures.
inline constexpr int32_t maxSoundCount = 256;

enum class SoundListError {
    None,
    CountTooLarge, // a count entry above maxSoundCount
};

struct SoundListResult {
    SoundListError error;
    int line; // line of the entry at fault (from 1); 0 when there is no fault
};

// Checks a sound list's text before anything of it is loaded: every count entry
// must be one the game can give channels to.
SoundListResult checkSoundList(const char* text);

// What is wrong, in a few words, for the one-line message of a bad list.
const char* soundListErrorText(SoundListError error);

// Opens audio (before SDL_Init), reads wav/racket.elf and loads its effects.
void loadSounds();

// Fills the sound table from the text of a sound list that checkSoundList
// accepted; a name that does not load is reported and its slot goes to the
// next name.
void readSoundList(const char* text);
