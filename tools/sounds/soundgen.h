// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The game's sound effects, synthesised (soundgen.cpp): the same samples on
// every run and in every build that compiles it.
#pragma once

#include <cstdint>
#include <vector>

// How many effects there are; they are numbered in the sound list's order.
int effectCount();
// The effect's name, as its file is named (wav/<name>.wav).
const char* effectName(int index);
// The effect's samples, one channel, 16-bit at 22050 Hz.
std::vector<int16_t> effectSamples(int index);

constexpr int effectSampleRate = 22050;
