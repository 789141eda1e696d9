// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The two input pumps of the game (play and between screens) and the help sequence.
#pragma once

#include <SDL.h>

#include <cstdint>

#include <cstdint>

// What a pump found: the player asked to quit (the L+R chord, or the window
// closed), or the game goes on; NameFirst: A at the game-over box of an earned
// score, which is named before the new round starts.
enum class PumpResult : uint8_t { GoOn, Quit, NameFirst };

// The settings page opened from the pause drew over the screen: the paused
// frame draws the view again under its box.
extern bool pausedViewSpoiled;

// Once per frame during play: handles every pending event.
PumpResult pollGameInput();

// Between screens: waits for a continue button. A with the player fish dead
// starts a new round, unless `nameFirst`: then the fish stays dead and the wait
// returns NameFirst. A termination signal left pending (held, see exit.h)
// ends the wait as a quit.
PumpResult waitForButton(bool nameFirst = false);

// Waits for a continue button; leaves the program when the player quits.
void waitOrQuit();

// The title picture's wait: as waitForButton, but Y opens the table of best
// rounds, Select the settings page, and a title left without a press for `idleMs` gives Idle. In the
// browser, a replay file the player gave the page gives WatchGiven.
enum class TitleChoice : uint8_t { Play, Quit, Table, Idle, WatchGiven, Settings };
TitleChoice waitForTitleButton(Uint32 idleMs);

// The two help pages and the high-score table, each followed by a wait; Quit
// as soon as the player quits on one of them.
PumpResult showHelpScreens();
