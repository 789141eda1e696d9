// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "world/caches.h"

#include <cstdlib>

FrameCaches frameCaches;
ShownFrame shownFrame = {{0, 0, 0, 0}, nullptr, 0, false};

namespace {

template <typename T>
T* table(int count)
{
    // One entry more than asked, so that an empty world still gets a table.
    return static_cast<T*>(std::calloc(static_cast<size_t>(count) + 1, sizeof(T)));
}

} // namespace

bool sizeFrameCaches(int fishCount, int predatorCount, int islandCount)
{
    freeFrameCaches();
    const int islands = islandCount > 0 ? islandCount : 0;
    const int predators = predatorCount > 0 ? predatorCount : 0;
    const int creatures = (fishCount > 0 ? fishCount : 0) + predators;
    frameCaches.islandBoxes = table<WorldRect>(islands);
    frameCaches.schoolReach = table<Reach>(predators);
    frameCaches.shown = table<ShownCreature>(creatures);
    if (frameCaches.islandBoxes == nullptr || frameCaches.schoolReach == nullptr || frameCaches.shown == nullptr) {
        freeFrameCaches();
        return false;
    }
    frameCaches.islands = islands;
    frameCaches.predators = predators;
    frameCaches.creatures = creatures;
    return true;
}

void freeFrameCaches()
{
    std::free(frameCaches.islandBoxes);
    std::free(frameCaches.schoolReach);
    std::free(frameCaches.shown);
    frameCaches = FrameCaches{};
    // Nothing is left to draw from the released list.
    shownFrame.shown = nullptr;
    shownFrame.shownCount = 0;
}
