// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// What lies over the play area: counters, the game-over overlay, the minimap
// and the centre message box.
#pragma once

#include <SDL.h>

// The two 8x8 counter icons, regions of the font atlas.
inline constexpr SDL_Rect killedIcon = {321, 32, 8, 8}; // drawn at (2, 2)
inline constexpr SDL_Rect savedIcon = {331, 32, 8, 8};  // drawn at (288, 2)

// Box colours as SDL_gfx takes them, 0xRRGGBBAA, all opaque.
inline constexpr Uint32 boxBorderColour = 0x000000FF;
inline constexpr Uint32 boxFillColour = 0x80B5ECFF;
inline constexpr Uint32 minimapOceanColour = 0x2C4486FF;
inline constexpr Uint32 minimapPredatorColour = 0x000000FF;
inline constexpr Uint32 minimapSavedColour = 0x48FF00FF;
inline constexpr Uint32 minimapFreeColour = 0x62B0FFFF;
inline constexpr Uint32 minimapIslandColour = 0xC0C0C0FF;
inline constexpr Uint32 minimapPlayerColour = 0xFFC0C0FF;
// The ring round the player's dot on the map: white, radius 6, between two black circles.
inline constexpr Uint32 playerRingColour = 0xFFFFFFFF;
inline constexpr Sint16 playerRingRadius = 6;

// The HUD's middle figure: the frame counter (false, the classic HUD) or the
// round's score so far, as the table would count it (true).
extern bool hudShowsScore;

// Draws the HUD, and the game-over overlay when the frame step found the round
// over before its loss check.
void drawHud(SDL_Surface* dst);

// Over the game-over overlay of a round whose score earns a place: the box
// that says A leads to the name editor first, in place of "A TO RESPAWN".
void drawNameFirstBox(SDL_Surface* dst);

// The whole world at a quarter of its size, then the HUD.
void drawMinimap(SDL_Surface* dst);

// The bordered box behind the centre messages, on the screen.
void drawMessageBox();
