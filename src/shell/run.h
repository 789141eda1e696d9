// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The whole game from its first picture to its end.
#pragma once

// Start-up from the banner to the "SAVE THE FISH" view.
void startUp();
// True when SDL, started, found no display to open and fell back to drawing
// off screen (its reason line: "Init err: no display found.").
bool foundNoDisplay();
// The whole game; never returns.
[[noreturn]] void runGame();
