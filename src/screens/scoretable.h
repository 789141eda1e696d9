// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The high-score table on the screen: its rows over bmp/frame.bmp, the speed
// marks, the line of a save that failed.
#pragma once

#include "scores/scores.h"

#include <SDL.h>

// The boxes of the table's badges and of the name editor's name.
inline constexpr Uint32 nameBoxBorder = 0x007EFFFF; // opaque blue
inline constexpr Uint32 nameBoxInside = 0x000000FF; // opaque black

// Clips `dst` to the whole screen.
void applyFullScreenClip(SDL_Surface* dst);

void showHighScores(SDL_Surface* dst);
// Where the table shows an entry's speed mark, and the mark itself (nothing for
// an entry played at full speed).
inline constexpr int speedMarkX = 246;
// The frame round a picked entry, inside the table's box (x 39 to 280 in
// bmp/frame.bmp) with the entry's mark, row and badge.
inline constexpr int tableFrameLeft = 41;
inline constexpr int tableFrameRight = 278;
void drawSpeedMark(SDL_Surface* dst, const ScoreEntry& entry, int y);
// Over the table just shown: the line of a failed save, nothing for a saved one.
void showSaveFailure(SDL_Surface* dst, SaveResult result);
