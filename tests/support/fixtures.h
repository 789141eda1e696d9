// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Helpers shared by the test programs.
#pragma once

#include "world/world.h"

#include <string>

// A fresh, empty folder under the system's temporary folder, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // Writes `text` into the file `relative` (folders created as needed).
    void write(const std::string& relative, const std::string& text) const;
    // Puts a FIFO with no writer at `relative` (folders created as needed),
    // replacing whatever was there: an open or a read of it for reading would
    // wait for a writer for ever.
    void fifo(const std::string& relative) const;

private:
    std::string path_;
};

// Changes the working directory for the lifetime of the object.
class ScopedChdir {
public:
    explicit ScopedChdir(const std::string& dir);
    ~ScopedChdir();
    ScopedChdir(const ScopedChdir&) = delete;
    ScopedChdir& operator=(const ScopedChdir&) = delete;

private:
    std::string previous_;
};

// Releases the world tables and puts every GameState field back at its start value.
void resetGameState();

// Allocates zero-filled tables the way the loaders do, for tests that build a world by hand.
void makeWorld(int fishCount, int predatorCount, int currentCount, int islandCount, int spriteCount);
