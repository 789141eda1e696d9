// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The standard streams the game makes safe first thing in main.
#include "platform/streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

std::string target(int fd)
{
    char link[64];
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
    return length < 0 ? "" : std::string(link, static_cast<size_t>(length));
}

// Closes the streams in `closedMask` (bit n for descriptor n), makes them safe
// and ends with 0 when exactly those now lead to /dev/null, the others are
// untouched, and a file opened afterwards takes none of the three.
[[noreturn]] void closeThenGuard(int closedMask)
{
    struct stat before[3]{};
    for (int fd = 0; fd <= 2; ++fd) {
        fstat(fd, &before[fd]);
    }
    for (int fd = 0; fd <= 2; ++fd) {
        if ((closedMask & (1 << fd)) != 0) {
            close(fd);
        }
    }
    openClosedStandardStreams();
    int status = 0;
    for (int fd = 0; fd <= 2; ++fd) {
        struct stat now {};
        if (fstat(fd, &now) != 0) {
            status |= 1;
        } else if ((closedMask & (1 << fd)) != 0) {
            status |= target(fd) == "/dev/null" ? 0 : 2;
        } else if (now.st_ino != before[fd].st_ino || now.st_dev != before[fd].st_dev) {
            status |= 4;
        }
    }
    const int later = open("/proc/self/status", O_RDONLY);
    status |= later > 2 ? 0 : 8;
    std::_Exit(status);
}

TEST(StreamsDeathTest, ClosedStandardStreamsLeadToDevNull)
{
    // The error stream alone (the display connection would take it), input and
    // error, all three, and none.
    for (const int mask : {0b100, 0b101, 0b111, 0b000}) {
        EXPECT_EXIT(closeThenGuard(mask), ::testing::ExitedWithCode(0), "^$") << "closed mask " << mask;
    }
}

} // namespace
