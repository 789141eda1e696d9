// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The one way out of the game: fatal errors, termination signals and the
// return to the console's menu all leave through here.
#pragma once

// The statuses the program ends with.
enum class ExitStatus : int {
    Ended = 0,       // a quit, a signal, or no console menu to go back to
    Failed = 1,      // SDL would not start, a data file or picture is wrong, or memory ran out
    Unreadable = -1, // a data file could not be opened (the shell sees 255)
};

// Ends the program at once with `status`, closing audio first when it is open:
// leaving with the device open lets the mixer's thread run on while the audio
// library is torn down, and the program can die of that instead of ending with
// its status. Every fatal start-up error leaves through here.
[[noreturn]] void exitProgram(ExitStatus status);

// Installed for SIGTERM, SIGINT and SIGHUP: only records the signal.
void onSignal(int number);
// Installs onSignal for SIGTERM, SIGINT and SIGHUP.
void catchTerminationSignals();
// Acts on a recorded signal: prints the two messages and leaves through exitToMenu.
// The event source calls it before every poll, so every loop and wait notices it.
// While signals are held it does nothing and the signal stays pending.
void serviceSignal();
// True when a termination signal has arrived and not yet been acted on.
bool signalPending();
// While an earned entry waits for its name, a signal must first save it: the
// game-over box and the name editor hold signals (serviceSignal leaves them
// pending), look for one themselves, save, then let go and serve it.
void holdSignals(bool held);

// Releases sounds and world, quits SDL and hands over to the console's menu
// program; when that cannot be started, ends with status 0.
[[noreturn]] void exitToMenu();
