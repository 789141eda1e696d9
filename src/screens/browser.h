// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The title and the table of best rounds as a player browses them: the title
// drawn with the prompts of the bindings in force, the table's marks of the
// entries with a replay, and the entry the stick picks. What a choice leads to
// (a round, a replay watched, the settings page) is the game's flow, in
// shell/title.h.
#pragma once

#include "scores/scores.h"

#include <cstdint>

// The title: its picture with the prompts of the bindings in force over it.
void drawTitle();
// Over the table just shown: the marks of the entries with a replay, and for
// entry `picked` (-1 for none) its frame and the line of what A does.
void drawTableMarks(int picked);
// The entry picked when the table opens: the best with a replay, -1 for none.
int firstEntryWithReplay();
// The next entry with a replay from `from` in direction `step` (1 down the
// table, -1 up), or `from` itself when there is none that way.
int nextEntryWithReplay(int from, int step);

// What the player chose at the table of best rounds: go on, quit, watch the
// entry picked (A), or the replay given to the browser page (as at the title).
enum class TableChoice : uint8_t { GoOn, Quit, Up, Down, Watch, WatchGiven };
// The table with the line of a save that failed and its marks, the stick
// moving `picked` among the entries with a replay, until a choice other than
// Up or Down. A with nothing to watch goes on, as it always did here.
TableChoice browseTable(SaveResult save, int& picked);
