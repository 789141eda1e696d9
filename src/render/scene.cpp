// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "render/scene.h"

#include "render/hud.h"
#include "render/surfaces.h"
#include "world/step.h"
#include "world/world.h"

namespace {

// The ocean picture is always a full screen; the scroll works in these constants.
constexpr int oceanWidth = 320;
constexpr int oceanHeight = 240;

// How a current's direction moves the ocean offsets. The axes differ in sense:
// a push to the right raises scrollX (the picture moves right), while a push
// upward raises scrollY (the picture moves down).
struct ScrollSense {
    int x;
    int y;
};
constexpr ScrollSense scrollSenses[10] = {
    {0, 0},                     // not a direction
    {-1, -1}, {0, -1}, {1, -1}, // 1 2 3
    {-1, 0},  {0, 0},  {1, 0},  // 4 5 6
    {-1, 1},  {0, 1},  {1, 1},  // 7 8 9
};

ScrollSense scrollSenseOf(int direction)
{
    return direction >= 1 && direction <= 9 ? scrollSenses[direction] : scrollSenses[0];
}

// An offset that runs off either end restarts at exactly the other end, not
// modulo: past the far end it is 0, below 0 it is the far end.
int16_t snapOffset(int offset, int far)
{
    if (offset > far) {
        offset = 0;
    }
    if (offset < 0) {
        offset = far;
    }
    return static_cast<int16_t>(offset);
}

void blitPiece(SDL_Surface* picture, int sx, int sy, int w, int h, SDL_Surface* dst, int dx, int dy)
{
    SDL_Rect src = {static_cast<Sint16>(sx), static_cast<Sint16>(sy), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_Rect at = {static_cast<Sint16>(dx), static_cast<Sint16>(dy), 0, 0};
    SDL_BlitSurface(picture, &src, dst, &at);
}

SDL_Rect screenPointOf(const WorldRect& box)
{
    const WorldRect& view = shownFrame.view;
    return {static_cast<Sint16>(box.left - view.left), static_cast<Sint16>(box.top - view.top), 0, 0};
}

void drawSpriteFrame(SDL_Surface* sheet, const SDL_Rect& frame, SDL_Surface* dst, SDL_Rect at, bool mirrored)
{
    if (mirrored) {
        blitMirrored(sheet, frame, dst, at);
        return;
    }
    SDL_Rect src = frame;
    SDL_BlitSurface(sheet, &src, dst, &at);
}

// Islands never steer and no rule reads their frames: their animation is the
// drawing's own. Without a surface the frames move on and nothing is drawn.
void drawIslands(SDL_Surface* dst, SDL_Surface* sheet)
{
    for (int i = 0; i < game.islandCount; ++i) {
        Island& island = game.islands[i];
        const WorldRect box = frameBoxAround(island.x, island.y, island.sprite);
        if (!rectOverlap(box, shownFrame.view)) {
            continue;
        }
        const Sprite& sprite = game.sprites[island.sprite];
        if (dst != nullptr) {
            SDL_Rect src = sprite.frames[frameToDraw(island.frame, sprite)];
            SDL_Rect at = screenPointOf(box);
            SDL_BlitSurface(sheet, &src, dst, &at);
        }
        advanceAnimation(island.frame, island.frameTick, sprite);
    }
}

void advanceOceanScroll()
{
    const int direction = game.currents[playerFish().currentIndex].direction;
    const ScrollSense sense = scrollSenseOf(direction);
    game.scrollX = snapOffset(static_cast<int16_t>(game.scrollX + sense.x * game.scrollStep), oceanWidth);
    game.scrollY = snapOffset(static_cast<int16_t>(game.scrollY + sense.y * game.scrollStep), oceanHeight);
}

// The school, the player fish and the predators in view, as the frame step
// chose their sprites and frames.
void drawShownCreatures(SDL_Surface* dst, SDL_Surface* sheet)
{
    for (int k = 0; k < shownFrame.shownCount; ++k) {
        const ShownCreature& c = shownFrame.shown[k];
        const SDL_Rect at = c.isPlayerFish
                                ? SDL_Rect{static_cast<Sint16>(playerScreenX), static_cast<Sint16>(playerScreenY), 0, 0}
                                : screenPointOf({c.left, c.top, 0, 0});
        drawSpriteFrame(sheet, game.sprites[c.sprite].frames[c.frame], dst, at, c.mirrored);
    }
}

} // namespace

void drawScene()
{
    applyFullClip();
    scrollOcean(screen, oceanPicture);
    drawWorld(screen, spriteSheet);
}

void passSceneUnseen()
{
    advanceOceanScroll();
    drawIslands(nullptr, nullptr);
}

void scrollOcean(SDL_Surface* dst, SDL_Surface* picture)
{
    advanceOceanScroll();

    // Four pieces so that screen pixel (X, Y) shows picture pixel
    // ((X - sx) mod 320, (Y - sy) mod 240); at an offset of 0 or the far end two are empty.
    const int sx = game.scrollX;
    const int sy = game.scrollY;
    blitPiece(picture, oceanWidth - sx, oceanHeight - sy, sx, sy, dst, 0, 0);
    blitPiece(picture, oceanWidth - sx, 0, sx, oceanHeight - sy, dst, 0, sy);
    blitPiece(picture, 0, oceanHeight - sy, oceanWidth - sx, sy, dst, sx, 0);
    blitPiece(picture, 0, 0, oceanWidth - sx, oceanHeight - sy, dst, sx, sy);
}

void drawWorld(SDL_Surface* dst, SDL_Surface* sheet)
{
    drawIslands(dst, sheet);
    drawShownCreatures(dst, sheet);
    drawHud(dst);
}

// One blit per pixel column, right to left: no surface is locked and no pixel
// is touched, so the key colour and any pixel format work as in a plain blit,
// and each column is clipped with its own top at point.y.
int blitMirrored(SDL_Surface* sheet, const SDL_Rect& frame, SDL_Surface* dst, SDL_Rect point)
{
    for (int column = frame.w - 1; column >= 0; --column) {
        SDL_Rect src = {static_cast<Sint16>(frame.x + column), frame.y, 1, frame.h};
        SDL_Rect at = {static_cast<Sint16>(point.x + frame.w - 1 - column), point.y, 0, 0};
        const int result = SDL_BlitSurface(sheet, &src, dst, &at);
        if (result != 0) {
            return result;
        }
    }
    return 0;
}
