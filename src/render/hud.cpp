// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "render/hud.h"

#include "render/font.h"
#include "render/picture.h"
#include "render/surfaces.h"
#include "world/rules.h"
#include "world/step.h"
#include "world/world.h"

#include <SDL_gfxPrimitives.h>

#include <cstdio>
#include <cstring>

namespace {

struct BorderedBox {
    Sint16 x1, y1, x2, y2; // the border; the fill lies one pixel inside it
};

// The middle of the frame counter's eight cells, where the score HUD centres.
constexpr int hudMiddleCentre = 127 + 8 * 7 / 2;

constexpr BorderedBox messageBox = {73, 89, 235, 111};
constexpr BorderedBox respawnBox = {189, 178, 291, 200};
constexpr BorderedBox scoreBox = {29, 178, 131, 200};
// Wider, for the longer text of a round whose score earns a place.
constexpr BorderedBox nameFirstBox = {147, 178, 291, 200};

// Two opaque boxColor fills, the border first and the fill one pixel inside.
void drawBorderedBox(SDL_Surface* dst, const BorderedBox& box)
{
    boxColor(dst, box.x1, box.y1, box.x2, box.y2, boxBorderColour);
    boxColor(dst, static_cast<Sint16>(box.x1 + 1), static_cast<Sint16>(box.y1 + 1), static_cast<Sint16>(box.x2 - 1),
             static_cast<Sint16>(box.y2 - 1), boxFillColour);
}

void drawAtlasIcon(SDL_Surface* dst, const SDL_Rect& region, Sint16 x, Sint16 y)
{
    SDL_Rect src = region;
    SDL_Rect at = {x, y, 0, 0};
    SDL_BlitSurface(fontAtlas, &src, dst, &at);
}

void drawGameOverOverlay(SDL_Surface* dst, char (&text)[32])
{
    drawBorderedBox(dst, messageBox);
    drawText(dst, 87, 95, game.killedCount > game.savedCount ? "KILL EXCEEDS SAVE" : "YOUR FISH IS DEAD", -1,
             StyleMessage);
    drawBorderedBox(dst, respawnBox);
    drawText(dst, 200, 184, "A TO RESPAWN", -1, StyleHud);
    drawBorderedBox(dst, scoreBox);
    std::snprintf(text, sizeof text, "SCORE %d", finalScore());
    drawText(dst, 50, 184, text, -1, StyleHud);
    drawCornerIcon();
}

} // namespace

bool hudShowsScore = false;

void drawNameFirstBox(SDL_Surface* dst)
{
    // Departure: respawn-names-first. The box's one choice says where it leads.
    drawBorderedBox(dst, nameFirstBox);
    drawText(dst, nameFirstBox.x1 + 11, 184, "A - NAME THEN PLAY", -1, StyleHud);
}

namespace {

// A world position at a quarter of its size, truncated toward zero.
Sint16 quarter(int16_t v)
{
    return static_cast<Sint16>(v / 4);
}

void drawMinimapBox(SDL_Surface* dst, int16_t x, int16_t y, int w, int h, Uint32 colour)
{
    const Sint16 left = quarter(x);
    const Sint16 top = quarter(y);
    boxColor(dst, left, top, static_cast<Sint16>(left + w), static_cast<Sint16>(top + h), colour);
}

// Departure: player-map-ring. The player's 4x4 dot was one pale speck among
// some two hundred school dots, lost at a glance (a few CSS pixels on a phone).
// A white ring with a black rim inside and out now circles it: it reads on the
// ocean, on islands and over the school, in any colour vision and in grey. The
// drawing alone: nothing in the rules sees it.
void drawPlayerRing(SDL_Surface* dst, const Creature& player)
{
    const Sint16 cx = static_cast<Sint16>(quarter(player.x) + 2);
    const Sint16 cy = static_cast<Sint16>(quarter(player.y) + 2);
    circleColor(dst, cx, cy, playerRingRadius - 1, boxBorderColour);
    circleColor(dst, cx, cy, playerRingRadius, playerRingColour);
    circleColor(dst, cx, cy, playerRingRadius + 1, boxBorderColour);
}

} // namespace

void drawHud(SDL_Surface* dst)
{
    char text[32] = {};
    drawAtlasIcon(dst, killedIcon, 2, 2);
    drawAtlasIcon(dst, savedIcon, 288, 2);
    std::snprintf(text, sizeof text, "%d", game.killedCount);
    drawText(dst, 12, 1, text, -1, StyleHud);
    std::snprintf(text, sizeof text, "%d", game.savedCount);
    drawText(dst, 296, 1, text, -1, StyleHud);
    // Departure: score-hud. A player may choose the round's score here
    // instead of the frame counter, written as a score is: a label, no padding
    // zeros, a sign only below zero. It stays centred where the counter is.
    if (hudShowsScore) {
        std::snprintf(text, sizeof text, "SCORE %d", finalScore());
        const int width = static_cast<int>(std::strlen(text)) * fontStyles[StyleHud].glyphWidth;
        drawText(dst, hudMiddleCentre - width / 2, 1, text, -1, StyleHud);
    } else {
        std::snprintf(text, sizeof text, "%08d", game.frameCount);
        drawText(dst, 127, 1, text, -1, StyleHud);
    }
    if (shownFrame.roundOver) {
        drawGameOverOverlay(dst, text);
    }
}

// Later boxes cover earlier ones: predators, school, islands, then the player fish on top.
void drawMinimap(SDL_Surface* dst)
{
    boxColor(dst, 0, 0, 320, 240, minimapOceanColour);
    for (int i = 0; i < game.activenum; ++i) {
        const Creature& predator = game.predators[i];
        drawMinimapBox(dst, predator.x, predator.y, 8, 4, minimapPredatorColour);
    }
    for (int i = 1; i < game.fishCount; ++i) {
        const Creature& fish = game.fish[i];
        if (fish.state < 0) {
            continue;
        }
        drawMinimapBox(dst, fish.x, fish.y, 2, 2, fish.state > 0 ? minimapSavedColour : minimapFreeColour);
    }
    for (int i = 0; i < game.islandCount; ++i) {
        const Island& island = game.islands[i];
        const SDL_Rect& first = game.sprites[island.sprite].frames[0];
        drawMinimapBox(dst, island.x, island.y, first.w / 4, first.h / 4, minimapIslandColour);
    }
    const Creature& player = playerFish();
    drawMinimapBox(dst, player.x, player.y, 3, 3, minimapPlayerColour);
    drawPlayerRing(dst, player);
    drawHud(dst);
}

void drawMessageBox()
{
    drawBorderedBox(screen, messageBox);
}
