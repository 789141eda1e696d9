// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The whole game from its first picture to its end.
#pragma once

// Start-up from the banner to the "SAVE THE FISH" view.
void startUp();
// The whole game; never returns.
[[noreturn]] void runGame();
