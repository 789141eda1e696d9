// What lies over the play area: counters, the game-over overlay, the minimap
// and the centre message box.
#pragma once

#include <SDL.h>

// Draws the HUD (and the game-over overlay when the player fish is dead), then
// applies the loss rule.
void drawHud(SDL_Surface* dst);

// The whole world at a quarter of its size, then the HUD.
void drawMinimap(SDL_Surface* dst);

// The bordered box behind the centre messages, on the screen.
void drawMessageBox();
