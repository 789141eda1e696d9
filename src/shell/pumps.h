// The two input pumps of the game (play and between screens) and the help sequence.
#pragma once

#include <cstdint>

// Once per frame during play: handles every pending event. 1 = quit, 0 = otherwise.
int16_t pollGameInput();

// Between screens: waits for a continue button. 1 = quit, 0 = continue.
int16_t waitForButton();

// Waits for a continue button; leaves the program when the player quits.
void waitOrQuit();

// The two help pages and the high-score table, each followed by a wait.
void showHelpScreens();
