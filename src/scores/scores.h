// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The ten-place high-score table, its file "topten" and the name editor.
#pragma once

#include "scores/entry.h"

#include <SDL.h>
#include <sys/types.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int nameLastCursor = 8; // names hold at most nine characters

// The finished round as the name editor shows it. Its points are those before
// the kills' share is taken off; the table gets the final score instead.
struct RoundEntry {
    char name[10]; // zero-ended, edited in place
    int16_t pointsBeforeKills;
    int16_t killed;
    int16_t frames;
    // The slowest game speed the round was played at, in percent: an entry
    // below full speed carries a mark on the table, since it is not the same
    // challenge.
    int16_t speedPercent = 100;
};
extern RoundEntry roundEntry; // filled by finishRound
extern int16_t nameCursor;

void loadHighScores();
// Takes what a read of the table file gave: `got` bytes of `image` (-1 for a
// failed read, which leaves the table as it was); fewer than the whole table
// give the default table over what arrived.
void takeHighScoreImage(const unsigned char* image, ssize_t got);
int compareScores(const ScoreEntry& a, const ScoreEntry& b);
// How a save of the table ended: saved; another game held the table's lock
// past the wait; the disk (or the player's quota) was full; the file may not
// be written (no permission, a symbolic link, another user's, not a regular
// file); or another write error.
enum class SaveResult : uint8_t { Saved, Busy, NoSpace, Refused, Failed };
// What the last save of the name editor came to.
extern SaveResult lastSaveResult;
// Reads the table file again under a lock, puts the round's entry into the
// table as it now stands and writes it; a failed save prints one line on
// stderr and says how it failed. The table in memory holds the entry either way.
SaveResult saveHighScore();
// The screen's line for a failed save; nullptr for a save that worked.
const char* saveResultLine(SaveResult result);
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
// What one step of the name editor came to: it goes on, the quit chord, A
// saved the name, or the quit event saved it and the game is to end.
enum class NameStep : uint8_t { GoOn, Quit, Saved, SavedThenQuit };
// One redraw of the name editor and at most one event; a pending termination
// signal saves the name as it stands (SavedThenQuit) instead.
NameStep editNameStep(SDL_Surface* dst);
// True when the round's final score entered the table (the save's own result
// is in lastSaveResult). Signals are held while the name is edited: one that
// arrives saves the entry, then ends the game with its messages.
// `next` is what follows a save, for the editor's words: the table and the
// game's end, or a new round (A at the game-over box).
enum class EditorNext : uint8_t { Table, NewRound };
bool enterHighScore(SDL_Surface* dst, EditorNext next = EditorNext::Table);
// The editor's lines under its box, in the words of the buttons bound now and
// of the flow it is in: how to edit, how to save, how to leave unsaved.
struct EditorLines {
    std::string edit, save, leave;
};
EditorLines editorLines(EditorNext next);

// The table's line for one entry: name, killed, score, frames.
void formatScoreRow(const ScoreEntry& entry, char* out, size_t size);
// True when the round's final score earns a place in the table.
bool scoreQualifies();
// The name editor's backdrop for one pass: the picture (whole on the first
// pass, only under the name box later; loaded again from its file when the blit
// fails) and the box.
void drawNameBackdrop(SDL_Surface* dst, SDL_Surface*& picture, bool firstPass);
