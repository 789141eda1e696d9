// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "replay/digest.h"

#include "data/textfile.h"
#include "world/world.h"

#include <unistd.h>

#include <cstring>
#include <type_traits>

namespace {

// FNV-1a, byte by byte.
template <typename Word>
struct Fnv {
    Word value;
    Word prime;

    void byte(uint8_t b)
    {
        value ^= b;
        value *= prime;
    }
    // 16-bit fields as the little-endian bytes they are on every platform the game runs on.
    void field(uint16_t v)
    {
        byte(static_cast<uint8_t>(v));
        byte(static_cast<uint8_t>(v >> 8));
    }
    // A record of 16-bit fields, field by field.
    template <typename Record>
    void records(const Record* table, int count)
    {
        static_assert(sizeof(Record) % 2 == 0 && std::is_trivially_copyable_v<Record>);
        for (int i = 0; i < count; ++i) {
            uint16_t fields[sizeof(Record) / 2];
            std::memcpy(fields, &table[i], sizeof fields);
            for (uint16_t f : fields) {
                field(f);
            }
        }
    }
};

} // namespace

uint32_t gameDigest()
{
    Fnv<uint32_t> h{2166136261u, 16777619u};
    if (game.fish != nullptr) {
        h.records(game.fish, game.fishCount);
    }
    if (game.predators != nullptr) {
        h.records(game.predators, game.predatorCount);
    }
    if (game.currents != nullptr) {
        h.records(game.currents, game.currentCount);
    }
    const int16_t counters[] = {game.activenum,    game.frameCount,     game.savedCount, game.killedCount,
                                game.rescuePoints, game.pointsAreFinal, game.paused,     game.mapView,
                                game.boost,        game.leftHeld,       game.rightHeld};
    for (int16_t c : counters) {
        h.field(static_cast<uint16_t>(c));
    }
    return h.value;
}

uint64_t worldFilesDigest()
{
    static constexpr const char* files[] = {"bmp/ocean.elf",    "bmp/sprite.elf",  "bmp/fish.elf",
                                            "bmp/predator.elf", "bmp/islands.elf", "wav/racket.elf"};
    Fnv<uint64_t> h{1469598103934665603ull, 1099511628211ull};
    for (const char* path : files) {
        // The name goes in too, so that bytes moved from one file to the next still count.
        for (const char* c = path; *c != '\0'; ++c) {
            h.byte(static_cast<uint8_t>(*c));
        }
        const int fd = openDataFile(path);
        if (!dataFileOpened(fd)) {
            return 0;
        }
        uint8_t buffer[4096];
        ssize_t got;
        while ((got = read(fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t i = 0; i < got; ++i) {
                h.byte(buffer[i]);
            }
        }
        close(fd);
        if (got < 0) {
            return 0;
        }
    }
    return h.value;
}
