// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A desktop's display: going away under the game (a logout, an X server that
// crashed or was stopped), whether full screen can be had on it, the switch
// between window and full screen, and the last picture shown again.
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

// Whether the window fills the screen now (full screen at start, Alt+Return).
extern bool screenIsFull;

// Switches the window to full screen or back, where mayGoFullScreen allows
// it; true when it switched (and screenIsFull says which it is now).
bool toggleFullScreen();

// Shows the screen's last picture again, scaled to the window as it is now:
// after the window went full screen or back, or when the window system lost
// what the window showed. The screen always holds the last picture flipped, so
// nothing is drawn anew.
void presentScreenAgain();
