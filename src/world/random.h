// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The game's own random numbers. Every platform must draw the same sequence
// from one seed, or a replay made on the desktop plays another ocean in the
// browser (whose C library has another rand()). This is the sequence the
// desktop's C library gives for srand(seed) then rand(): the additive feedback
// generator r[i] = r[i-3] + r[i-31] over 34 words seeded by the Park-Miller
// minimal standard generator, with its first 310 outputs thrown away, each
// output the word shifted right by one (31 bits).
#pragma once

// As srand(seed): a seed of 0 counts as 1, and draws before any seeding
// come as after a seed of 1.
void seedRandom(unsigned seed);
// As rand(): 0 .. 2^31 - 1.
int nextRandom();
