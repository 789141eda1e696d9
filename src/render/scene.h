// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// One frame of play: the scrolling ocean, then islands, school, player fish
// and predators in view, then the HUD. The drawing only shows what the frame
// step's scene half recorded (settleSceneFrame runs first); the ocean's scroll
// and the islands' animation are its own.
#pragma once

#include <SDL.h>

// Where the player fish is always drawn (its frame's top-left corner).
inline constexpr int playerScreenX = 156;
inline constexpr int playerScreenY = 116;

void drawScene();
// A scene frame nobody sees (a replay run ahead to the round it shows): the
// ocean's scroll and the islands' animation move on as if it were drawn, so
// that the frames shown afterwards look as they did when the round was played.
void passSceneUnseen();
void scrollOcean(SDL_Surface* dst, SDL_Surface* picture);
void drawWorld(SDL_Surface* dst, SDL_Surface* sheet);

// Draws the sheet region `frame` flipped left-right with its top-left corner at
// `point`, one blit per pixel column. Returns 0 or the first failing blit's result.
int blitMirrored(SDL_Surface* sheet, const SDL_Rect& frame, SDL_Surface* dst, SDL_Rect point);
