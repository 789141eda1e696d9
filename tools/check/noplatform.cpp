// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A check's clock, exit path and signals. A replay's log never waits, sleeps
// or polls the window (the event source takes its events from the log), so
// the clock is never read. The check catches no signal: a worker that stops
// it (SIGTERM, SIGKILL for a round past its budget) ends it at once, and
// nothing is ever pending. Every fatal end the loaders take (a world file
// that does not load) is the host's world, not the round: an internal error.
#include "exit/exit.h"
#include "platform/clock.h"
#include "standin.h"
#include "verdict.h"

#include <cstdio>
#include <cstdlib>
#include <string>

void stopCheck(const char* reason)
{
    std::fputs((errorLine(reason) + "\n").c_str(), stdout);
    std::exit(checkError);
}

void notInCheck(const char* what)
{
    const std::string reason = std::string("the check reached ") + what + ", which only a player at the screen can";
    stopCheck(reason.c_str());
}

namespace {

Uint32 noTicks()
{
    notInCheck("the clock");
}
// A zero delay is the headless run handing the page its turn every few
// thousand frames (src/shell/pacing.cpp): the check has no page and goes on.
// Any real sleep would be a wait for a player.
void noDelay(Uint32 ms)
{
    if (ms != 0) {
        notInCheck("a sleep");
    }
}
int noEvents(SDL_Event*)
{
    notInCheck("the window's events");
}

} // namespace

PlatformClock platformClock{noTicks, noDelay, noEvents};

void exitProgram(ExitStatus)
{
    stopCheck("the world files do not load");
}
void serviceSignal() {}
bool signalPending()
{
    return false;
}
void holdSignals(bool) {}
void exitToMenu()
{
    notInCheck("the end of the game");
}
