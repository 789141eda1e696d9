// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Folders are listed with 64-bit offsets and inode numbers on a 32-bit build
// too, or a big file system's folder reads as empty there.
#define _FILE_OFFSET_BITS 64

#include "scores/leftovers.h"

#include "scores/keptreplays.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// A save's file is never this long in the making: one older is a killed save's.
constexpr time_t staleSeconds = 60;

// The prefixes of the temporary files each folder's saves make, before
// mkstemp's six letters and digits.
constexpr const char* workingFolderPrefixes[] = {"topten.", "speeds.", "settings."};
constexpr const char* replaysFolderPrefixes[] = {".replay-"};
constexpr size_t uniqueLetters = 6;

bool isUniqueLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool hasPrefixThenUniqueLetters(const char* name, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) != 0 || std::strlen(name) != length + uniqueLetters) {
        return false;
    }
    for (size_t i = length; name[i] != '\0'; ++i) {
        if (!isUniqueLetter(name[i])) {
            return false;
        }
    }
    return true;
}

template <size_t N>
bool matchesAny(const char* name, const char* const (&prefixes)[N])
{
    for (const char* prefix : prefixes) {
        if (hasPrefixThenUniqueLetters(name, prefix)) {
            return true;
        }
    }
    return false;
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
        if (!isSaveTemporaryName(folder, item->d_name)) {
            continue;
        }
        char path[300];
        std::snprintf(path, sizeof path, "%s%s%s", folder, folder[0] == '\0' ? "" : "/", item->d_name);
        struct stat about {};
        if (lstat(path, &about) == 0 && S_ISREG(about.st_mode) && about.st_uid == geteuid() &&
            olderThanAMinute(about.st_mtim, now)) {
            unlink(path);
        }
    }
    closedir(listing);
}

} // namespace

bool isSaveTemporaryName(const char* folder, const char* name)
{
    if (folder[0] == '\0') {
        return matchesAny(name, workingFolderPrefixes);
    }
    return std::strcmp(folder, keptReplaysFolder) == 0 && matchesAny(name, replaysFolderPrefixes);
}

void removeStaleSaveTemporaries(const timespec& now)
{
    // Departure: stale-save-temporaries. The files of a save killed half way
    // were kept for ever, a table's or a replay's worth each time.
    removeStaleIn("", now);
    removeStaleIn(keptReplaysFolder, now);
}
