// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A 32-bit build (the handheld's) must still list and look at files whose
// inode numbers or sizes need 64 bits, or the folder reads as empty.
#define _FILE_OFFSET_BITS 64

#include "scores/keptreplays.h"

#include "platform/web.h"
#include "replay/file.h"
#include "replay/session.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The folder, made when missing; false (with the reason) when it cannot be had
// or is not a folder of its own (a link is not followed).
bool haveFolder(char* why, size_t size)
{
    if (mkdir(keptReplaysFolder, 0770) != 0 && errno != EEXIST) {
        std::snprintf(why, size, "%s", std::strerror(errno));
        return false;
    }
    struct stat about {};
    if (lstat(keptReplaysFolder, &about) != 0 || !S_ISDIR(about.st_mode)) {
        std::snprintf(why, size, "%s is not a folder", keptReplaysFolder);
        return false;
    }
    return true;
}

// One line in the log a desktop keeps of stderr, as for a table not saved.
void reportUnkept(const char* path, const char* reason)
{
    std::fprintf(stderr, "Replay not saved to %s: %s\n", path, reason);
}

bool keepRound(const char* path, const char* name)
{
    Replay replay;
    if (!lastRoundReplay(replay)) {
        return false;
    }
    stampReplay(replay, name);
    char why[128];
    if (!haveFolder(why, sizeof why) || !writeReplayFile(path, replay, why, sizeof why)) {
        reportUnkept(path, why);
        return false;
    }
    return true;
}

// One number of an entry's key as entryKey writes a 16-bit field: an optional
// minus and one to five digits; `at` moves past it.
bool skipKeyNumber(const char*& at)
{
    at += *at == '-' ? 1 : 0;
    const char* digits = at;
    while (*at >= '0' && *at <= '9' && at - digits < 6) {
        ++at;
    }
    return at > digits && at - digits <= 5;
}

// A name the game gives an entry's replay: "<score>-<kills>-<frames>-<name>.swr",
// the name nine characters at most of A-Z, 0-9 and '_'.
bool isEntryReplayName(const char* name)
{
    const char* at = name;
    for (int number = 0; number < 3; ++number) {
        if (!skipKeyNumber(at) || *at++ != '-') {
            return false;
        }
    }
    const char* nameStart = at;
    while ((*at >= 'A' && *at <= 'Z') || (*at >= '0' && *at <= '9') || *at == '_') {
        ++at;
    }
    return at - nameStart <= 9 && std::strcmp(at, ".swr") == 0;
}

// Removes the kept replays that belong to no entry of the table.
// Departure: prune-own-replays. Only the names the game gives its entries'
// replays: the player's own files in the folder ("friend.swr") are not the
// game's to remove.
void pruneKeptReplays()
{
    DIR* folder = opendir(keptReplaysFolder);
    if (folder == nullptr) {
        return;
    }
    while (const dirent* item = readdir(folder)) {
        if (!isEntryReplayName(item->d_name)) {
            continue;
        }
        char path[300];
        std::snprintf(path, sizeof path, "%s/%s", keptReplaysFolder, item->d_name);
        bool owned = false;
        for (const ScoreEntry& entry : highScores) {
            char own[300];
            entryReplayPath(entry, own, sizeof own);
            owned = owned || (entry.score != 0 && std::strcmp(own, path) == 0);
        }
        if (!owned) {
            unlink(path);
        }
    }
    closedir(folder);
}

} // namespace

void entryKey(const ScoreEntry& entry, char* out, size_t size)
{
    char name[sizeof entry.name + 1] = {};
    const size_t length = strnlen(entry.name, sizeof entry.name - 1);
    for (size_t i = 0; i < length; ++i) {
        const char c = entry.name[i];
        name[i] = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
    }
    std::snprintf(out, size, "%d-%d-%d-%s", entry.score, entry.killed, entry.frames, name);
}

void entryReplayPath(const ScoreEntry& entry, char* out, size_t size)
{
    char key[64];
    entryKey(entry, key, sizeof key);
    std::snprintf(out, size, "%s/%s.swr", keptReplaysFolder, key);
}

bool entryHasReplay(const ScoreEntry& entry)
{
    char path[300];
    entryReplayPath(entry, path, sizeof path);
    struct stat about {};
    return entry.score != 0 && lstat(path, &about) == 0 && S_ISREG(about.st_mode);
}

void keepLastRoundReplay()
{
    keepRound(lastRoundReplayPath, "");
    webStoreReplays(); // the browser's copy of the folder
}

void keepEntryReplay(const ScoreEntry& entry)
{
    char path[300];
    entryReplayPath(entry, path, sizeof path);
    char name[sizeof entry.name] = {};
    std::memcpy(name, entry.name, strnlen(entry.name, sizeof entry.name - 1));
    keepRound(path, name);
    pruneKeptReplays();
    webStoreReplays();
}
