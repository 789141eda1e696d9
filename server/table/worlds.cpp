// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "table/worlds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>

// Identifies world folders by a digest of their files and finds them again by digest or name.
// keepWorlds runs each folder through worldFolderDigest and worldName and uses findWorld to refuse
// one already in the list. A digest of 0 stands for failure throughout. Both findWorld overloads
// return pointers into the caller's vector, which hold only while it is not changed.
uint64_t worldFolderDigest(const std::string& folder)
{
    // The game's own list and order (src/replay/digest.cpp): a table that
    // named its worlds otherwise would match no replay.
    static constexpr const char* files[] = {"bmp/ocean.elf",    "bmp/sprite.elf",  "bmp/fish.elf",
                                            "bmp/predator.elf", "bmp/islands.elf", "wav/racket.elf"};
    uint64_t h = 1469598103934665603ull;
    const auto byte = [&h](uint8_t b) {
        h ^= b;
        h *= 1099511628211ull;
    };
    for (const char* path : files) {
        // Only the path inside the folder is hashed, so copies of a world in two places get the
        // same digest.
        for (const char* c = path; *c != '\0'; ++c) {
            byte(static_cast<uint8_t>(*c));
        }
        // O_NONBLOCK keeps the open from waiting on a named pipe, which the fstat check then turns
        // away.
        const int fd = open((folder + "/" + path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            return 0;
        }
        struct stat about {};
        if (fstat(fd, &about) != 0 || !S_ISREG(about.st_mode)) {
            close(fd);
            return 0;
        }
        uint8_t buffer[4096];
        ssize_t got;
        while ((got = read(fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t i = 0; i < got; ++i) {
                byte(buffer[i]);
            }
        }
        close(fd);
        // A read error also ends the loop; without this, the digest of a partly read file would
        // pass for a real one.
        if (got < 0) {
            return 0;
        }
    }
    return h;
}

std::string worldName(uint64_t digest)
{
    // Sixteen digits and the terminator. Zeros pad the front, so 0x1f becomes "000000000000001f".
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, digest);
    return text;
}

bool keepWorlds(const std::vector<std::string>& folders, std::vector<KeptWorld>& out, std::string& error)
{
    out.clear();
    if (folders.empty()) {
        error = "no world: name at least one folder with --world DIR (the first is the shipped world)";
        return false;
    }
    for (const std::string& folder : folders) {
        KeptWorld world{folder, worldFolderDigest(folder), ""};
        if (world.digest == 0) {
            error = "not a world folder (bmp/*.elf and wav/racket.elf): " + folder;
            return false;
        }
        world.name = worldName(world.digest);
        // Runs before the push, so a world is compared only with those before it. On failure `out`
        // keeps the worlds accepted so far.
        if (findWorld(out, world.digest) != nullptr) {
            error = "the same world twice: " + folder;
            return false;
        }
        out.push_back(world);
    }
    return true;
}

const KeptWorld* findWorld(const std::vector<KeptWorld>& worlds, const std::string& name)
{
    // Cannot clash with a digest's name, which has only hex digits.
    if (name == "shipped") {
        return worlds.empty() ? nullptr : &worlds.front();
    }
    for (const KeptWorld& world : worlds) {
        if (world.name == name) {
            return &world;
        }
    }
    return nullptr;
}

const KeptWorld* findWorld(const std::vector<KeptWorld>& worlds, uint64_t digest)
{
    for (const KeptWorld& world : worlds) {
        if (world.digest == digest) {
            return &world;
        }
    }
    return nullptr;
}
