// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The desktop icons: the player fish on a tile of its ocean, at the sizes the
// hicolor icon theme asks for, and the web page's icons for its manifest. Only
// installs use them; the game never reads them.
#pragma once

#include <string>

// Writes hicolor/NxN/apps/shoalward.png under `folder` (the size folders must
// exist) for every size in iconSizes; false when any cannot be written.
inline constexpr int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
bool drawIcons(const std::string& folder);

// Writes the web page's icons under `folder`: icon-192.png and icon-512.png
// (the rounded tile, as on the desktop) and icon-maskable-512.png (water to
// every edge, the fish inside the middle circle that every mask keeps); false
// when any cannot be written.
bool drawWebIcons(const std::string& folder);
