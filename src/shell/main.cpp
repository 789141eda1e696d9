// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "platform/streams.h"
#include "shell/run.h"

int main()
{
    // Departure: closed-standard-streams (see platform/streams.h).
    // Before anything opens a file or a connection.
    openClosedStandardStreams();
    runGame();
}
