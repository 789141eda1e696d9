// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "data/loaders.h"

#include "data/textfile.h"
#include "data/worldparse.h"
#include "exit/exit.h"
#include "world/caches.h"
#include "world/world.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct WorldFile {
    const char* path;
    const char* tableName; // as the allocation message names the table
    bool needed;           // the game cannot run without this file's table
};

constexpr WorldFile oceanFile{"bmp/ocean.elf", "ocean", true};
constexpr WorldFile spriteFile{"bmp/sprite.elf", "sprite", true};
constexpr WorldFile fishFile{"bmp/fish.elf", "fish", true};
constexpr WorldFile predatorFile{"bmp/predator.elf", "predator", false};
constexpr WorldFile islandsFile{"bmp/islands.elf", "islands", false};

// Departure: world-file-faults. One line naming the file and the fault, status 1.
[[noreturn]] void rejectFile(const WorldFile& file, int line, const char* what)
{
    if (line > 0) {
        std::fprintf(stderr, "fatal error in %s line %d: %s\n", file.path, line, what);
    } else {
        std::fprintf(stderr, "fatal error in %s: %s\n", file.path, what);
    }
    exitProgram(ExitStatus::Failed);
}

// The whole text of the file, or nullptr when the file was dropped because it
// could not be read whole.
char* readWorldFile(const WorldFile& file)
{
    const int fd = openDataFile(file.path);
    if (!dataFileOpened(fd)) {
        std::fprintf(stderr, "fatal error reading %s\n", file.path);
        exitProgram(ExitStatus::Unreadable);
    }
    char* text = readWholeFile(fd);
    close(fd);
    if (text == nullptr && file.needed) {
        // Departure: unreadable-world-file.
        // Without currents, sprites or fish the first frame would read tables
        // that do not exist, so a file of those that cannot be read whole ends
        // the game here rather than crash it later. Predators and islands may
        // be missing: the game plays without them.
        rejectFile(file, 0, "cannot be read whole");
    }
    return text;
}

void finishLoading(const WorldFile& file, char* text, const WorldFileResult& result)
{
    std::free(text);
    switch (result.error) {
    case WorldFileError::None:
        return;
    case WorldFileError::CannotAllocate:
        std::fprintf(stderr, "fatal error allocating %s\n", file.tableName);
        exitProgram(ExitStatus::Failed);
    case WorldFileError::SpriteWithoutFrames: {
        char what[64];
        std::snprintf(what, sizeof what, "sprite %d %s", result.sprite, worldFileErrorText(result.error));
        rejectFile(file, result.line, what);
    }
    default:
        rejectFile(file, result.line, worldFileErrorText(result.error));
    }
}

} // namespace

void loadOcean()
{
    if (char* text = readWorldFile(oceanFile)) {
        finishLoading(oceanFile, text, parseOcean(text, game));
    }
}

void loadSprites()
{
    if (char* text = readWorldFile(spriteFile)) {
        finishLoading(spriteFile, text, parseSprites(text, game));
    }
}

void loadFish()
{
    if (char* text = readWorldFile(fishFile)) {
        finishLoading(fishFile, text, parseFish(text, game));
    }
}

void loadPredators()
{
    if (char* text = readWorldFile(predatorFile)) {
        finishLoading(predatorFile, text, parsePredators(text, game));
    }
}

void loadIslands()
{
    if (char* text = readWorldFile(islandsFile)) {
        finishLoading(islandsFile, text, parseIslands(text, game));
    }
}

void loadWorldFiles()
{
    loadOcean();
    loadSprites();
    loadFish();
    loadPredators();
    loadIslands();
    if (!sizeFrameCaches(game.fishCount, game.predatorCount, game.islandCount)) {
        std::fprintf(stderr, "fatal error allocating %s\n", "frame caches");
        exitProgram(ExitStatus::Failed);
    }
}
