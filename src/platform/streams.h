// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The standard streams, made safe before the game opens anything.
#pragma once

// Departure: closed-standard-streams. Opens /dev/null on each of descriptors
// 0, 1 and 2 that is closed. A file or a connection opened later takes the
// lowest free descriptor, so with the error stream closed the display
// connection would become descriptor 2, and the first message written to the
// error stream would go into it and wedge the game. Called first thing in main,
// before anything is opened.
void openClosedStandardStreams();
