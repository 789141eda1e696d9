// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "exit/exit.h"

#include "platform/web.h"

#include "sound/sound.h"
#include "world/world.h"

#include <SDL.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

volatile std::sig_atomic_t pendingSignal = 0;
bool signalsHeld = false;

} // namespace

// Departure: close-audio-on-exit. See exit.h.
void exitProgram(ExitStatus status)
{
    closeAudioIfOpen();
    std::exit(static_cast<int>(status));
}

void onSignal(int number)
{
    pendingSignal = number;
}

void catchTerminationSignals()
{
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    // Departure: hangup-ends-cleanly. Closing the terminal or logging out
    // sends a hangup: it ends the game like a termination request (with a
    // waiting entry saved first) instead of killing it outright.
    std::signal(SIGHUP, onSignal);
}

bool signalPending()
{
    return pendingSignal != 0;
}

void holdSignals(bool held)
{
    signalsHeld = held;
}

void serviceSignal()
{
    if (pendingSignal == 0 || signalsHeld) {
        return;
    }
    std::fprintf(stderr, "caught signal %d\n", static_cast<int>(pendingSignal));
    std::fputs("yarr, going down with the ship\n", stderr);
    exitToMenu();
}

void exitToMenu()
{
    freeSounds();
    freeWorld();
    webEndGame(); // a web page has no menu to start: it ends on its last picture
    SDL_Quit();
    if (chdir("/usr/gp2x") == 0) {
        execl("/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu", static_cast<char*>(nullptr));
    }
    // No console menu here (a desktop): the game simply ends.
    std::exit(static_cast<int>(ExitStatus::Ended));
}
