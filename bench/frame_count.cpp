// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Runs a fixed number of seeded scene frames of the shipped world, so that an
// instruction counter can divide the difference between two runs by the frames.
#include "bench_world.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1000;
    loadBenchWorld(20261214);
    for (int i = 0; i < frames; ++i) {
        benchSceneFrame();
    }
    closeBenchWorld();
    return 0;
}
