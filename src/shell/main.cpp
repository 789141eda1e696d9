// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "exit/streams.h"
#include "shell/run.h"

int main()
{
    // Departure: closed-standard-streams (see exit/streams.h).
    // Before anything opens a file or a connection.
    openClosedStandardStreams();
    runGame();
}
