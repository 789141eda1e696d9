// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The name editor: the round's entry named letter by letter over
// bmp/topten2.bmp, then saved into the table (scores/scores.h).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

inline constexpr int nameLastCursor = 8; // names hold at most nine characters

extern int16_t nameCursor;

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
// The name editor's backdrop for one pass: the picture (whole on the first
// pass, only under the name box later; loaded again from its file when the blit
// fails) and the box.
void drawNameBackdrop(SDL_Surface* dst, SDL_Surface*& picture, bool firstPass);
