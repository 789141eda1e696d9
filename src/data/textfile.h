// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Opening the game's data files, and reading one whole in one go.
#pragma once

#include <SDL.h>
#include <fcntl.h>
#include <sys/types.h>

#include <string>
#include <vector>

// The one place the game opens a data file (world files, the sound list,
// effects, pictures, the high-score table): read-only unless `flags` say
// otherwise. Returns the descriptor, or -1 when it cannot be opened; test it
// with dataFileOpened. When the path names something that is not a regular
// file, it is refused too, and `notRegular` (when given) is set.
//
// Departure: regular-data-files. A FIFO with no writer, a terminal or a device
// would keep an open or a read waiting for ever, with the game deaf to the
// termination signals meanwhile. The open never waits (O_NONBLOCK) and only a
// regular file is kept, so a data file is either read at once or refused.
int openDataFile(const char* path, int flags = O_RDONLY, mode_t mode = 0, bool* notRegular = nullptr);

// The reason given when a picture or an effect names something other than a
// regular file.
inline constexpr const char* notRegularFileText = "not a regular file";

// Departure: descriptors-0-and-1. Only -1 is a failed open. A launcher may start
// the game with its standard streams closed, and then a data file is given
// descriptor 0 or 1; it is an open file like any other and is read as one.
// (The game itself opens /dev/null on closed standard streams first thing, so
// this matters to the library's other callers: the tests and tools.)
inline bool dataFileOpened(int fd)
{
    return fd != -1;
}

// Reads the whole open file into a new NUL-ended buffer (released with
// std::free). A NUL inside the file ends the text there. Returns nullptr when
// the buffer cannot be allocated or the file cannot be read whole.
char* readWholeFile(int fd);

// The most a text file the game keeps for the player may hold: the game
// writes a few kilobytes at most, and the web page keeps no more either.
inline constexpr long keptTextFileMostBytes = 1L << 16;

// Reads a text file the game keeps for the player in its working folder (the
// settings, the table's speed marks): never through a link, only a regular
// file, at most keptTextFileMostBytes. The text (released with std::free), or
// nullptr: silently when there is no file, else with one line on stderr,
// "<path>: <why>: <otherwise>".
char* readKeptTextFile(const char* path, const char* otherwise);

// The messages of one reading of such a file: the first few damaged lines
// each have their own, the rest one line that counts them, so a file damaged
// through and through never floods the log.
class DamageReport {
public:
    static constexpr size_t shownLines = 8;
    DamageReport(std::vector<std::string>& out, const char* path)
        : out_(out)
        , path_(path)
    {
    }
    // True while a line given now would be shown: a reader builds it only then.
    bool showing() const { return shown_ < shownLines; }
    void add(std::string line);
    // The count of the lines not shown, when there were any.
    void finish();

private:
    std::vector<std::string>& out_;
    const char* path_;
    size_t shown_ = 0;
    size_t more_ = 0;
};

// An SDL read stream over an open data file, which closes the file when it is
// closed; nullptr (the file closed) when none can be made, and for fd -1. SDL's
// loaders take it in place of a stream they would open themselves by name.
SDL_RWops* dataFileStream(int fd);
