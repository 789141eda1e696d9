// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A 32-bit build (the handheld's) must still list and look at files whose
// inode numbers or sizes need 64 bits, or the folder reads as empty.
#define _FILE_OFFSET_BITS 64

#include "replay/file.h"

#include "data/wholefile.h"
#include "replay/digest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#ifndef SHOALWARD_VERSION
// Stands in when the build defines no version. The word is printable, so plainText in readReplay
// accepts a header that carries it.
#define SHOALWARD_VERSION "unknown"
#endif

const char* gameVersion()
{
    return SHOALWARD_VERSION;
}

// Sets just the header fields that lastRoundReplay leaves at their defaults. That function resets
// the whole Replay, so stamping has to come after it. The precisions 16 and 10 are the field
// widths in the file, one less than each array, so longer text is cut and still zero-ended.
void stampReplay(Replay& replay, const char* name)
{
    std::snprintf(replay.header.gameVersion, sizeof replay.header.gameVersion, "%.16s", gameVersion());
    replay.header.worldDigest = worldFilesDigest();
    replay.header.date = static_cast<int64_t>(std::time(nullptr));
    std::snprintf(replay.header.name, sizeof replay.header.name, "%.10s", name);
}

bool readReplayFile(const char* path, Replay& out, char* why, size_t whySize)
{
    // O_NONBLOCK keeps the open from waiting on a named pipe without a writer, so that the file
    // type check below gets to refuse it. With O_NOFOLLOW a link as the path's last part fails
    // with ELOOP.
    const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        std::snprintf(why, whySize, "%s", errno == ELOOP ? "a link, not a replay" : std::strerror(errno));
        return false;
    }
    struct stat about {};
    // Asked of the open descriptor, not the path, so the file checked is the file read even if the
    // path is replaced meanwhile.
    if (fstat(fd, &about) != 0 || !S_ISREG(about.st_mode)) {
        close(fd);
        std::snprintf(why, whySize, "not a regular file");
        return false;
    }
    // Must come before the buffer is made, since the buffer's size is taken from this number.
    if (static_cast<uint64_t>(about.st_size) > replayMaxFileBytes) {
        close(fd);
        std::snprintf(why, whySize, "too large for a replay (%lld bytes)", static_cast<long long>(about.st_size));
        return false;
    }
    // One byte more than the size said, to see a file that grew meanwhile.
    std::vector<uint8_t> bytes(static_cast<size_t>(about.st_size) + 1);
    size_t got = 0;
    for (;;) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            close(fd);
            std::snprintf(why, whySize, "%s", std::strerror(error));
            return false;
        }
        // A 100-byte file gets a 101-byte buffer: normally one read gives 100 and the next 0. A
        // full buffer means the file grew, and got is then one past the expected size, which the
        // exact length check in readReplay judges.
        if (n == 0 || got + static_cast<size_t>(n) == bytes.size()) {
            got += static_cast<size_t>(n);
            break;
        }
        got += static_cast<size_t>(n);
    }
    close(fd);
    const ReplayReadResult result = readReplay(bytes.data(), got, out);
    if (result.error != ReplayError::None) {
        // The text for a newer format quotes the format number from out, which readReplay fills in
        // before it returns that error.
        replayErrorText(result, out, why, whySize);
        return false;
    }
    return true;
}

bool replayFitsWorld(const Replay& replay, char* why, size_t whySize)
{
    const uint64_t ours = worldFilesDigest();
    if (replay.header.worldDigest == ours) {
        return true;
    }
    std::snprintf(why, whySize, "made on another world (world digest %016" PRIx64 ", this game's %016" PRIx64 ")",
                  replay.header.worldDigest, ours);
    return false;
}

bool writeReplayFile(const char* path, const Replay& replay, char* why, size_t whySize)
{
    const std::vector<uint8_t> bytes = writeReplay(replay);
    std::string temporary = path;
    // For "a/b.swr" this keeps "a/"; a path without a slash leaves an empty string, so the
    // temporary lands in the current folder. A rename cannot cross file systems, hence the same
    // folder.
    const size_t slash = temporary.rfind('/');
    temporary.erase(slash == std::string::npos ? 0 : slash + 1);
    temporary += ".replay-XXXXXX";
    return writeWholeFile(path, temporary.c_str(), bytes.data(), bytes.size(), why, whySize);
}
