// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "data/wholefile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

bool writeWholeFile(const char* path, const char* temporaryTemplate, const void* bytes, size_t size, char* why,
                    size_t whySize)
{
    std::string temporary = temporaryTemplate;
    // mkstemp writes the chosen name over the pattern, so it needs this writable copy, which later
    // names the file for rename and unlink.
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        std::snprintf(why, whySize, "%s", std::strerror(errno));
        return false;
    }
    // Meant to be read by others too (a replay is shared), as a table is.
    fchmod(fd, 0644);
    const auto* from = static_cast<const char*>(bytes);
    size_t done = 0;
    // A write may take only part: of 10 bytes, 4 and then 6, with `done` moving the start.
    while (done < size) {
        const ssize_t n = write(fd, from + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    // ENOSPC stands in when errno is 0, so a short file never counts as success.
    int error = done == size ? 0 : (errno != 0 ? errno : ENOSPC);
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    // The rename waits for the sync and the close to succeed, so a failed write leaves the old
    // file in place.
    if (error == 0 && rename(temporary.c_str(), path) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
        std::snprintf(why, whySize, "%s", std::strerror(error));
        return false;
    }
    return true;
}
