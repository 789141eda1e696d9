// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Folders are listed with 64-bit offsets and inode numbers on a 32-bit build
// too, or a big file system's folder reads as empty there.
#define _FILE_OFFSET_BITS 64

#include "scores/leftovers.h"

#include "scores/keptreplays.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// A save's file is never this long in the making: one older is a killed save's.
constexpr time_t staleSeconds = 60;

// The temporary files each folder's saves make: a prefix before mkstemp's six
// letters and digits, and how the file's bytes begin once a save wrote any
// (a table has no mark of its own).
struct Temporary {
    const char* prefix;
    const char* starts;
};
constexpr Temporary workingFolderTemporaries[] = {
    {"topten.", ""}, {"speeds.", "SHOALWARD "}, {"settings.", "SHOALWARD "}};
constexpr Temporary replaysFolderTemporaries[] = {{".replay-", "SHOALRPL"}};
constexpr size_t uniqueLetters = 6;

bool isUniqueLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The prefix, then six of mkstemp's letters and digits. Six small letters
// alone make a word ("topten.backup" is the player's), which mkstemp draws
// once in two hundred times: such a leftover stays, a player's file never goes.
bool hasPrefixThenUniqueLetters(const char* name, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) != 0 || std::strlen(name) != length + uniqueLetters) {
        return false;
    }
    bool word = true;
    for (size_t i = length; name[i] != '\0'; ++i) {
        if (!isUniqueLetter(name[i])) {
            return false;
        }
        word = word && name[i] >= 'a' && name[i] <= 'z';
    }
    return !word;
}

template <size_t N>
const Temporary* matching(const char* name, const Temporary (&temporaries)[N])
{
    for (const Temporary& t : temporaries) {
        if (hasPrefixThenUniqueLetters(name, t.prefix)) {
            return &t;
        }
    }
    return nullptr;
}

const Temporary* temporaryOf(const char* folder, const char* name)
{
    if (folder[0] == '\0') {
        return matching(name, workingFolderTemporaries);
    }
    return std::strcmp(folder, keptReplaysFolder) == 0 ? matching(name, replaysFolderTemporaries) : nullptr;
}

// True when the file holds what a save writes first, or as much of it as a
// killed save got to write (nothing, or its start).
bool startsAsASaveWrites(const char* path, const char* starts)
{
    const size_t want = std::strlen(starts);
    if (want == 0) {
        return true;
    }
    const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd == -1) {
        return false;
    }
    char head[16] = {};
    const ssize_t got = read(fd, head, want);
    close(fd);
    return got >= 0 && std::memcmp(head, starts, static_cast<size_t>(got)) == 0;
}

bool olderThanAMinute(const timespec& changed, const timespec& now)
{
    return now.tv_sec - changed.tv_sec >= staleSeconds;
}

void removeStaleIn(const char* folder, const timespec& now)
{
    DIR* listing = opendir(folder[0] == '\0' ? "." : folder);
    if (listing == nullptr) {
        return;
    }
    while (const dirent* item = readdir(listing)) {
        const Temporary* temporary = temporaryOf(folder, item->d_name);
        if (temporary == nullptr) {
            continue;
        }
        char path[300];
        std::snprintf(path, sizeof path, "%s%s%s", folder, folder[0] == '\0' ? "" : "/", item->d_name);
        struct stat about {};
        if (lstat(path, &about) == 0 && S_ISREG(about.st_mode) && about.st_uid == geteuid() &&
            olderThanAMinute(about.st_mtim, now) && startsAsASaveWrites(path, temporary->starts)) {
            unlink(path);
        }
    }
    closedir(listing);
}

} // namespace

void removeStaleSaveTemporaries(const timespec& now)
{
    // Departure: stale-save-temporaries. The files of a save killed half way
    // were kept for ever, a table's or a replay's worth each time.
    removeStaleIn("", now);
    removeStaleIn(keptReplaysFolder, now);
}
