// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Runs a fixed number of seeded frames of the shipped world, so that an
// instruction counter can divide the difference between two runs by the frames.
//
//   frame_count [FRAMES [scene|map]]     scene frames by default
#include "bench_world.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1000;
    const char* view = argc > 2 ? argv[2] : "scene";
    void (*frame)() = nullptr;
    if (std::strcmp(view, "scene") == 0) {
        frame = benchSceneFrame;
    } else if (std::strcmp(view, "map") == 0) {
        frame = benchMapFrame;
    } else {
        std::fprintf(stderr, "usage: frame_count [FRAMES [scene|map]]\n");
        return 2;
    }
    loadBenchWorld(20261214);
    for (int i = 0; i < frames; ++i) {
        frame();
    }
    closeBenchWorld();
    return 0;
}
