// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// What the browser build does differently, kept in one place. Each hook is
// called from one line where the desktop and the console do their own thing;
// off the browser every hook does nothing, so those builds are unchanged.
#pragma once

#include <SDL.h>

struct Mix_Chunk;

#ifdef __EMSCRIPTEN__

// Departure: web-table-after-first-picture. The browser's storage takes a
// fifth of a second or more to open on a new visit: the page reads the table
// while the brand picture shows, not before it.
constexpr bool webReadsTableAfterFirstPicture = true;

// The browser's canvas has no colour key: the key pixels of `surface` become
// fully transparent instead. Returns true: the key is then taken care of.
bool webKeyColour(SDL_Surface* surface);
// The table file lives in the browser's storage: brings the stored copy into
// the working folder before the table is read...
void webLoadStoredScores();
// Just before a save: the stored table read again (another tab may have saved
// since) and put into the working folder...
void webRereadStoredScores();
// ...and stores the round's entry (`size` bytes of a table entry), merged
// into the stored table in one step, before play goes on. True when the
// stored table, which may hold another tab's entries too, has replaced the
// working folder's: the game then reads it again.
bool webStoreScores(const void* entry, int size);
// No menu program to hand over to: the last picture stays on the page with a
// link to play again, and the program ends there.
[[noreturn]] void webEndGame();

// The kept replays live in the browser's storage too: the page brings the
// stored ones into the working folder's "replays" with the table, and after a
// round's replay was kept there the folder is stored again.
void webBringStoredReplays();
void webStoreReplays();
// So do the table's speed marks (scores/speedmarks.h): brought in with the
// table, stored after the game wrote them.
void webStoreSpeedMarks();
// The settings file lives in the browser's storage too: brings the stored copy
// into the working folder (true when there was one, which the game then reads
// again), and stores the file after the game saved it.
bool webBringStoredSettings();
void webStoreSettings();
// True when the player gave the page a replay file to watch ("Watch a
// replay"): it waits in the working folder as `webWatchedReplay`. Taking it
// clears the request.
bool webTakeWatchRequest();
// One line beside the canvas, for the player.
void webSay(const char* line);
// The page lays out its touch controls as the settings say: the stick on the
// right and the buttons on the left when `leftHanded`, at `buttonSize` 0
// (small), 1 (medium) or 2 (large); the picture is fitted again around them.
void webShowTouchLayout(bool leftHanded, int buttonSize);
// SDL_PollEvent, with the page's numbers of the punctuation keys turned into
// the characters the desktop names them by (the game's event source in the
// browser: platform/clock.h).
int webPollEvent(SDL_Event* event);
// The page makes the effects itself after the first picture, with the
// generator that writes the desktop's files: for `path` (wav/<name>.wav) of an
// effect it makes, a chunk whose samples come then (what plays it meanwhile
// starts when they do); null for any other.
Mix_Chunk* webMadeEffect(const char* path);
// The first picture is on the screen: the page now fetches what only later
// screens need (the other pictures) and makes the effects.
void webFirstPictureShown();
// A data file that comes after the first picture is waited for until it has
// arrived (at once when it is in or is no such file).
void webAwaitDataFile(const char* path);
// Whether the first event in SDL's queue is Escape: 0 no, 1 pressed, 2
// released. The browser's SDL takes events but cannot peek at them, and the
// settings page takes Escape before the keyboard layer makes it the quit.
int webFirstEventIsEscape();

#else

constexpr bool webReadsTableAfterFirstPicture = false;

inline bool webKeyColour(SDL_Surface*)
{
    return false;
}
inline void webLoadStoredScores() {}
inline void webRereadStoredScores() {}
inline bool webStoreScores(const void*, int)
{
    return false;
}
inline void webEndGame() {}
inline void webBringStoredReplays() {}
inline void webStoreReplays() {}
inline void webStoreSpeedMarks() {}
inline bool webBringStoredSettings()
{
    return false;
}
inline void webStoreSettings() {}
inline bool webTakeWatchRequest()
{
    return false;
}
inline void webSay(const char*) {}
inline void webShowTouchLayout(bool, int) {}
inline Mix_Chunk* webMadeEffect(const char*)
{
    return nullptr;
}
inline void webFirstPictureShown() {}
inline void webAwaitDataFile(const char*) {}

#endif

// Where the page puts a replay file that the player gave it to watch.
inline constexpr const char* webWatchedReplay = "watched.swr";
