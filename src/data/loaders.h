// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The five world loaders. Each reads its file under bmp/ and fills its part of
// the GameState, or ends the program with its message.
#pragma once

void loadOcean();
void loadSprites();
void loadFish();
void loadPredators();
void loadIslands();

// The five world files, in the order the world needs them (the ocean's size
// places the creatures), then the frame caches sized to what they hold.
void loadWorldFiles();
