// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Parsing the five world files into a GameState.
//
// A parser only reads a text and fills tables; it never prints and never ends
// the program. The loaders give the fatal reaction to what a parser returns,
// which keeps every text testable and fuzzable in one process.
#pragma once

#include "world/world.h"

// Drawing picks creature sprites from the fixed indices 0..19, so a sprite
// table needs at least this many.
inline constexpr int roleSpriteCount = 20;

// What is wrong with a world file. Every one of these would have the game read
// or write outside its tables, or run without a table it cannot do without.
enum class WorldFileError {
    None,
    CannotAllocate, // a table or a sprite's frame list
    TokenTooLong,   // an entry the file's loader reads is longer than a token may be
    EntryBeforeCount,
    SecondCount,
    NegativeCount,
    TooManyEntries,        // more entries than the count entry announced
    FrameBeforeSprite,     // a "q" entry with no "s" entry before it
    TooManyFrames,         // more "q" entries than the sprite's frame total
    SpriteWithoutFrames,   // a sprite whose frame total is below 1
    RecountPeriodBelowOne, // it divides the frame counter
    NoCurrent,
    NoPlayerFish,
    TooFewSprites,
    MissingIslandSprite, // an island names a sprite the table does not hold
};

struct WorldFileResult {
    WorldFileError error;
    int line;   // line of the entry at fault (from 1); 0 when the file as a whole is at fault
    int sprite; // the sprite at fault, for SpriteWithoutFrames
};

// Each parser reads a whole NUL-ended text into `world`, whose table for that
// file must still be absent. On an error the tables filled so far are left in
// `world` for the caller to release.
WorldFileResult parseOcean(const char* text, GameState& world);
WorldFileResult parseSprites(const char* text, GameState& world);
// Places the fish with `world`'s size, so the ocean comes first.
WorldFileResult parseFish(const char* text, GameState& world);
WorldFileResult parsePredators(const char* text, GameState& world);
// Checks island sprites against `world.spriteCount`, so the sprites come first.
WorldFileResult parseIslands(const char* text, GameState& world);

// What is wrong, in a few words, for the one-line message of a bad file. The
// text of SpriteWithoutFrames follows the words "sprite N".
const char* worldFileErrorText(WorldFileError error);
