// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "world/random.h"

#include <cstdint>

namespace {

// The generator's whole state: the last 34 words and where the next one goes.
struct RandomState {
    uint32_t words[34];
    int next;
};

constexpr int lag = 34;     // words kept: the 31 of the recurrence and three more
constexpr int warmUp = 310; // outputs the seeding throws away

constexpr uint32_t step(RandomState& state)
{
    // r[i] = r[i-31] + r[i-3], modulo 2^32; the ring holds the last 34 words,
    // so r[i-31] is three slots ahead of the slot r[i] replaces (r[i-34]).
    const int i = state.next;
    const uint32_t word = state.words[(i + lag - 31) % lag] + state.words[(i + lag - 3) % lag];
    state.words[i] = word;
    state.next = (i + 1) % lag;
    return word;
}

constexpr RandomState seeded(unsigned seed)
{
    RandomState state{};
    // The seed is taken as a signed 32-bit word, as the C library stores it.
    int32_t word = static_cast<int32_t>(seed == 0 ? 1 : seed);
    state.words[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < 31; ++i) {
        // 16807 * word mod (2^31 - 1) without overflow (Schrage's method), with
        // the C library's rounding toward zero for a negative word.
        const int32_t hi = word / 127773;
        const int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) {
            word += 2147483647;
        }
        state.words[i] = static_cast<uint32_t>(word);
    }
    for (int i = 31; i < lag; ++i) {
        state.words[i] = state.words[i - 31];
    }
    state.next = 0;
    for (int i = 0; i < warmUp; ++i) {
        step(state);
    }
    return state;
}

// Draws before any seeding come as after a seed of 1, as rand() does.
RandomState state = seeded(1);

} // namespace

void seedRandom(unsigned seed)
{
    state = seeded(seed);
}

int nextRandom()
{
    return static_cast<int>(step(state) >> 1);
}
