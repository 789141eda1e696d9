// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "platform/display.h"

#include <SDL.h>

#include <cstdio>

bool screenIsFull = false;

bool mayGoFullScreen()
{
    static bool told = false;
    // Departure: full-screen-needs-a-window-manager. Without one, the toggle
    // left the picture four times as large and cropped, and no number of
    // presses brought the window back: the game stays in its window instead.
    if (fullScreenPossible()) {
        return true;
    }
    if (!told) {
        std::fputs("Full screen needs a window manager: the game stays in its window.\n", stderr);
        told = true;
    }
    return false;
}

bool toggleFullScreen()
{
    if ((screenIsFull || mayGoFullScreen()) && SDL_WM_ToggleFullScreen(SDL_GetVideoSurface()) != 0) {
        screenIsFull = !screenIsFull;
        return true;
    }
    return false;
}

void presentScreenAgain()
{
    // The video surface is the game's screen, the one SDL_SetVideoMode made.
    if (SDL_Surface* shown = SDL_GetVideoSurface(); shown != nullptr) {
        SDL_Flip(shown);
    }
}

#if SHOALWARD_X11

#include <X11/Xlib.h>

#include <cstdlib>

namespace {

bool redirectRefused = false;
void (*leaveOnLostDisplay)() = nullptr;

int noteRefusedRedirect(Display*, XErrorEvent* error)
{
    redirectRefused = redirectRefused || error->error_code == BadAccess;
    return 0;
}

// Departure: lost-display. Xlib's own handler prints its fatal IO error and
// calls exit while SDL's audio thread is still mixing, and the game died of a
// segmentation fault in that thread nearly every time. Here the game leaves as
// a fatal start-up error does: one line, audio closed, status 1. The handler
// never returns to Xlib.
int onLostDisplay(Display*)
{
    std::fputs("Display lost: the X server went away.\n", stderr);
    leaveOnLostDisplay();
    std::_Exit(1); // the way out given never comes back; this is only its backstop
}

} // namespace

void catchLostDisplay(void (*leave)())
{
    leaveOnLostDisplay = leave;
    // SDL's X11 driver and the game share the one libX11 of the process, so the
    // handler set here is the one Xlib calls for SDL's connection.
    XSetIOErrorHandler(onLostDisplay);
}

bool fullScreenPossible()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return true; // not an X display: the video driver knows best
    }
    // A window manager is the one client that redirects the root window's
    // children; asking for that too is refused while one runs. The request
    // goes on a connection of its own, closed at once, so nothing is held.
    redirectRefused = false;
    XErrorHandler previous = XSetErrorHandler(noteRefusedRedirect);
    XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return redirectRefused;
}

#endif
