// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The one frame step. The game's main loop, the replays, the benchmarks and the
// tests all run a frame through these functions, so there is exactly one order
// of rules: membership, movement, frame counter, predator ramp, encounters, then
// the rule half of the pass that shows the frame (steering, sprite and frame
// choice, speed draws, the loss check). Drawing reads what that half records in
// `shownFrame` and changes nothing that a rule reads.
#pragma once

#include "world/caches.h"
#include "world/geometry.h"
#include "world/world.h"

#include <cstdint>

// Which sprite each kind of creature shows for a heading, and whether the
// right-facing picture is drawn mirrored. keepSprite leaves the sprite of an
// earlier frame in place. The drawing tests read the table from here.
inline constexpr int16_t keepSprite = -1;

struct HeadingSprites {
    int16_t freeFish;
    int16_t savedFish;
    int16_t playerFish;
    int16_t predator;
    bool mirrored;
};

inline constexpr HeadingSprites headingSprites[10] = {
    {keepSprite, keepSprite, keepSprite, 2, false}, // not a direction
    {9, 19, 14, 3, true},                           // 1 down-left
    {6, 16, 11, 4, false},                          // 2 down
    {9, 19, 14, 3, false},                          // 3 down-right
    {7, 17, 12, 0, true},                           // 4 left
    {keepSprite, keepSprite, keepSprite, 2, false}, // 5 none
    {7, 17, 12, 0, false},                          // 6 right
    {8, 18, 13, 1, true},                           // 7 up-left
    {5, 15, 10, 2, false},                          // 8 up
    {8, 18, 13, 1, false},                          // 9 up-right
};

// The row of a heading; anything outside 1..9 takes the row of "not a direction".
inline const HeadingSprites& headingSpritesOf(int heading)
{
    return heading >= 1 && heading <= 9 ? headingSprites[heading] : headingSprites[0];
}

// Every 25 running frames one more predator joins the hunt.
inline constexpr int predatorRampFrames = 25;

// Membership, movement, the frame counter, the predator ramp and the encounters
// of one running frame.
void advanceWorld();

// The rule half of a scene frame: every living school fish and every active
// predator steers, seen or not; those in view take the sprite of their heading
// and move their animation on, and a predator in view draws its speed for the
// next frame; then the loss check.
void settleSceneFrame();

// The rule half of a map frame: nothing steers; only the loss check.
void settleMapFrame();

// The still view before play begins: membership and movement only, and the
// map's rule half. Nothing counts as a frame yet.
void stepOpeningView();

// The rule half of the view the player looks at: the map's or the scene's.
void settleFrame();

// One running frame: advanceWorld, then settleFrame.
void stepFrame();

// The world box of a thing centred at (x, y): the size of frame 0 of its
// sprite, halved by a shift, in 16-bit arithmetic. Placed like the drawing.
WorldRect frameBoxAround(int16_t x, int16_t y, int16_t sprite);

// The frame of the sprite to draw: the stored number, or 0 when it lies past the sprite's list.
int16_t frameToDraw(int16_t frame, const Sprite& sprite);
// One drawn frame of an animation: the frame moves on every frameDelay ticks.
void advanceAnimation(int16_t& frame, uint16_t& frameTick, const Sprite& sprite);
