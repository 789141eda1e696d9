// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#if SHOALWARD_X11

#include "exit/display.h"

#include "exit/exit.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace {

// Departure: lost-display. Xlib's own handler prints its fatal IO error and
// calls exit while SDL's audio thread is still mixing, and the game died of a
// segmentation fault in that thread nearly every time. Here the game leaves as
// a fatal start-up error does: one line, audio closed, status 1. The handler
// never returns to Xlib.
int onLostDisplay(Display*)
{
    std::fputs("Display lost: the X server went away.\n", stderr);
    exitProgram(ExitStatus::Failed);
}

} // namespace

void catchLostDisplay()
{
    // SDL's X11 driver and the game share the one libX11 of the process, so the
    // handler set here is the one Xlib calls for SDL's connection.
    XSetIOErrorHandler(onLostDisplay);
}

#endif
