// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "platform/streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

// Departure: closed-standard-streams (see streams.h).
void openClosedStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lower ones are open by now, so the lowest free descriptor is fd.
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != -1 && opened != fd) {
            // Cannot happen while the lower ones are open; never leave a stray.
            close(opened);
        }
    }
}
