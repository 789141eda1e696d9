// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Where the title and the table of best rounds lead: a round, the table, the
// settings page, a replay watched, the demo when the title is left alone. The
// screens themselves are drawn by screens/browser.h.
#pragma once

#include "scores/scores.h"

// The title picture's wait: any continue button goes on; Y shows the table of
// best rounds, whose replays can be watched; left alone for 20 s, the title
// plays the best kept replay or the demo the game ships with.
void waitAtTitle();
// The high-score table, where the stick picks an entry with a replay and A
// watches it, with the line of a save that failed; true on a continue
// button, false on a quit.
bool browseHighScores(SaveResult save = SaveResult::Saved);
