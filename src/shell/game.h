// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The rounds themselves: the paced main loop, one frame of it (runFrame), the
// end of a round (its overlay, the game-over box, the name editor's turn), and
// the screen and pictures they need, also for the tools and tests that run the
// game headless. Start-up and the game from its first picture to its end are
// shell/run.h; where the title and the table lead, shell/title.h.
#pragma once

#include "shell/pacing.h"
#include "shell/pumps.h"

#include <SDL.h>

#include <cstdint>

extern SDL_Joystick* joystick;

void printBanner();

// Fills roundEntry and turns rescuePoints into the round's final score, once:
// a second call before the next round changes nothing.
void finishRound();

// The wait after the game-over box: returns on a continue button, and on a quit
// when the round's score earns a place in the table (the name editor follows);
// any other quit leaves the program. A on an earned score runs the name editor
// (nameFinishedRound), then starts the new round.
void waitAtGameOverBox();
// The name editor for the round just finished, on the way to a new round; a
// save that failed is shown over the table before play goes on.
void nameFinishedRound();

// The sprite sheet (keyed) and the ocean picture, kept for the whole run.
void loadScenePictures();

// Sets the 320x240 screen and the window's title; a mode that cannot be set
// ends the program with its reason and status 1.
void openGameScreen();

// Tools and tests start the game headless, without the banner, the signal
// handlers, the joystick or any screen that waits for a player. The caller's
// environment picks SDL's dummy drivers; the working directory is a runtime
// folder. Both end the program with a message when SDL cannot start.
//
// SDL's video and audio and the 320x240 24-bit screen, clipped whole.
void openHeadlessScreen();
// The effects, openHeadlessScreen, the font, the world files with the
// creatures placed from `seed`, and the scene's pictures, in the game's own
// order. The opening view's step is left to the caller.
void startHeadless(unsigned seed);
// One pass of the main loop without its pacing: Quit when the player asked to quit.
PumpResult runFrame();
// The first half of a round's end: the frame that shows its overlay, the
// final score, and the round's mark in the session's log.
void closeRound();
// The end of a round: true when A started a new one. While a replay plays,
// only as far as its log goes.
bool endRound();
// Running frames, paced, and the end of every round, until a round ends and
// no new one follows (the game over comes next), or a replay has played its
// round or has to stop.
void playRounds();
