// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The two input pumps of the game (play and between screens) and the help sequence.
#pragma once

#include <cstdint>

// What a pump found: the player asked to quit (the L+R chord, or the window
// closed), or the game goes on.
enum class PumpResult : uint8_t { GoOn, Quit };

// Once per frame during play: handles every pending event.
PumpResult pollGameInput();

// Between screens: waits for a continue button.
PumpResult waitForButton();

// Waits for a continue button; leaves the program when the player quits.
void waitOrQuit();

// The two help pages and the high-score table, each followed by a wait.
void showHelpScreens();
