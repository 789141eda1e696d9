// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The islands, seen from above: a sand island with a palm, a cluster of rocks
// and a coral reef with breaking surf.
#pragma once

#include "creatures.h"

enum IslandKind { IslandSand, IslandRocks, IslandReef, islandKindCount };
inline constexpr const char* islandNames[islandKindCount] = {"sand island with a palm", "rock cluster",
                                                             "reef with surf"};

SpriteArt drawIslandSprite(IslandKind kind);
