// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The web page's own maker of the effects: the generator (soundgen.cpp)
// compiled into a small WebAssembly module of its own, which the page runs
// after the first picture (web/later.js). The page then downloads a few
// kilobytes of program instead of the effects' files, and its mixer gets the
// very samples the desktop's WAV files hold.
#include "soundgen.h"

#include <cstdint>
#include <vector>

namespace {

// The last effect made, kept until the next is asked for: the page copies it
// out at once.
std::vector<int16_t> made;

} // namespace

extern "C" {

int pageEffectCount()
{
    return effectCount();
}

const char* pageEffectName(int index)
{
    return index >= 0 && index < effectCount() ? effectName(index) : nullptr;
}

// Makes effect `index`; its samples (one channel) are at the address returned,
// pageEffectLength() of them. Null for an index with no effect.
const int16_t* pageMakeEffect(int index)
{
    made.clear();
    if (index < 0 || index >= effectCount()) {
        return nullptr;
    }
    made = effectSamples(index);
    return made.data();
}

int pageEffectLength()
{
    return static_cast<int>(made.size());
}

// Samples a second, of every effect.
int pageEffectRate()
{
    return effectSampleRate;
}

} // extern "C"
