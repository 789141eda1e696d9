// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "support/fixtures.h"

#include "world/caches.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

// mkdtemp overwrites the six X's with the name it made, so the pattern must be a writable string,
// and path_ is taken from it only afterwards. If it fails, the constructor throws and the
// destructor never runs, so nothing is removed.
TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "shoalward-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of a destructor, which
    // would end the test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void TempDir::write(const std::string& relative, const std::string& text) const
{
    // `relative` must really be relative: joining an absolute path would drop path_ and write
    // outside the folder.
    const fs::path file = fs::path(path_) / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
}

void TempDir::fifo(const std::string& relative) const
{
    const fs::path file = fs::path(path_) / relative;
    fs::create_directories(file.parent_path());
    // mkfifo refuses a name that exists. remove_all also clears a folder and does not mind finding
    // nothing.
    fs::remove_all(file);
    if (mkfifo(file.c_str(), 0600) != 0) {
        throw std::runtime_error("mkfifo failed");
    }
}

// The old directory is read before the body changes it, so nested objects unwind in reverse order,
// each to where it began.
ScopedChdir::ScopedChdir(const std::string& dir)
    : previous_(fs::current_path().string())
{
    fs::current_path(dir);
}

ScopedChdir::~ScopedChdir()
{
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}

void resetGameState()
{
    // The tables go first: assigning a fresh GameState would lose the only pointers this function
    // has to them.
    freeWorld();
    game = GameState{};
}

void makeWorld(int fishCount, int predatorCount, int currentCount, int islandCount, int spriteCount)
{
    resetGameState();
    game.fishCount = static_cast<int16_t>(fishCount);
    // One element more than the count, here and below, keeps the request above zero bytes, since
    // calloc of nothing may return null.
    game.fish = static_cast<Creature*>(std::calloc(static_cast<size_t>(fishCount) + 1, sizeof(Creature)));
    game.predatorCount = static_cast<int16_t>(predatorCount);
    game.predators = static_cast<Creature*>(std::calloc(static_cast<size_t>(predatorCount) + 1, sizeof(Creature)));
    game.currentCount = static_cast<int16_t>(currentCount);
    game.currents = static_cast<Current*>(std::calloc(static_cast<size_t>(currentCount) + 1, sizeof(Current)));
    game.islandCount = static_cast<int16_t>(islandCount);
    game.islands = static_cast<Island*>(std::calloc(static_cast<size_t>(islandCount) + 1, sizeof(Island)));
    game.spriteCount = static_cast<int16_t>(spriteCount);
    game.sprites = static_cast<Sprite*>(std::calloc(static_cast<size_t>(spriteCount) + 1, sizeof(Sprite)));
    sizeFrameCaches(game.fishCount, game.predatorCount, game.islandCount);
}
