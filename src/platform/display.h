// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A desktop's display: going away under the game (a logout, an X server that
// crashed or was stopped), and whether full screen can be had on it.
#pragma once

#if SHOALWARD_X11
// Once the video is up: when the X server goes away, the game says so in one
// line and leaves through `leave`, which never returns (start-up hands in the
// fatal exit path: status 1, audio closed first).
void catchLostDisplay(void (*leave)());
// False on an X display where no window manager runs: SDL asks the window
// manager for full screen and, with none to answer, takes its window for the
// screen's size while it stays as it was, the picture drawn too large and cut.
// True wherever it cannot tell (no X display: another video driver).
bool fullScreenPossible();
#else
inline void catchLostDisplay(void (*)()) {}
inline bool fullScreenPossible()
{
    return true;
}
#endif

// Whether the game may switch to full screen now; when not, says why in one
// line on standard error, once a run.
bool mayGoFullScreen();
