// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "world/rules.h"

#include "sound/sound.h"
#include "world/caches.h"

#include <cstdint>

namespace {

// Keypad headings by the sign of the move on each axis: [dy + 1][dx + 1].
constexpr int16_t keypadHeadings[3][3] = {
    {UpLeft, Up, UpRight},
    {Left, None, Right},
    {DownLeft, Down, DownRight},
};

int signOf(int v)
{
    return (v > 0) - (v < 0);
}

int16_t headingTo(int dx, int dy)
{
    return keypadHeadings[signOf(dy) + 1][signOf(dx) + 1];
}

// Not a bug: diagonal-turns-only (docs/departures.md).
// Turns only diagonally: level with the target on either axis, the heading stays.
void turnDiagonallyTo(Creature& c, int dx, int dy)
{
    if (dx != 0 && dy != 0) {
        c.heading = headingTo(dx, dy);
    }
}

// Currents form a grid four cells wide, numbered row by row.
int cellRow(int currentIndex)
{
    return currentIndex / 4;
}
int cellColumn(int currentIndex)
{
    return currentIndex % 4;
}

// A hit box placed like the drawn frame, whose corner is the centre less half
// of frame 0; offsetX is where the box starts within the frame.
WorldRect boxFrom(int16_t x, int16_t y, const Sprite& s, int offsetX)
{
    const SDL_Rect& f0 = s.frames[0];
    WorldRect box{};
    box.left = static_cast<int16_t>(x - f0.w / 2 + offsetX);
    box.top = static_cast<int16_t>(y - f0.h / 2 + s.hitBox.y);
    box.right = static_cast<uint16_t>(box.left + s.hitBox.w);
    box.bottom = static_cast<uint16_t>(box.top + s.hitBox.h);
    return box;
}

// Departure: frame-past-sprite-list.
// Width of the frame a creature shows now. A change of sprite keeps the frame
// number, so with animations of unequal length the number can lie past the end
// of the new sprite's list until the drawing wraps it; frame 0 stands in then
// rather than reading beyond the list.
uint16_t shownFrameWidth(const Sprite& s, int frame)
{
    return frame >= 0 && frame < s.frameTotal ? s.frames[frame].w : s.frames[0].w;
}

bool facesLeft(int heading)
{
    return heading == DownLeft || heading == Left || heading == UpLeft;
}

WorldRect grown(const WorldRect& r, int by)
{
    return {static_cast<int16_t>(r.left - by), static_cast<int16_t>(r.top - by), static_cast<uint16_t>(r.right + by),
            static_cast<uint16_t>(r.bottom + by)};
}

// A predator whose box reaches past the world on any side bites nothing.
bool insideWorld(const WorldRect& r)
{
    return r.left >= 0 && r.top >= 0 && r.right <= game.worldWidth && r.bottom <= game.worldHeight;
}

void rescueIfNear(int index, Creature& f, const WorldRect& rescue)
{
    if (index >= 1 && f.state == 0 && pointInRect(f.x, f.y, rescue)) {
        f.state = 1;
        game.savedCount = static_cast<int16_t>(game.savedCount + 1);
        game.rescuePoints = static_cast<int16_t>(game.rescuePoints + 1);
        playSound(SoundRescue, 0);
    }
}

// The islands' boxes for this frame's pass; islands never move, but their
// sprites come from the world files, so the boxes are worked out per pass,
// into a cache sized when the world was loaded.
void measureIslands()
{
    WorldRect* islandBoxes = frameCaches.islandBoxes;
    for (int k = 0; k < game.islandCount; ++k) {
        islandBoxes[k] = islandBox(game.islands[k]);
    }
}

// Not a bug: two-islands-turn-twice (docs/departures.md).
// Every island is tried, also after a turn, so two islands turn a fish twice.
void turnAtIslands(Creature& f)
{
    const WorldRect* islandBoxes = frameCaches.islandBoxes;
    for (int k = 0; k < game.islandCount; ++k) {
        if (pointInRect(f.x, f.y, islandBoxes[k])) {
            f.heading = newRandomHeading(f.heading);
        }
    }
}

// Not a bug: bitten-by-every-orca (docs/departures.md).
// Free fish are safe; saved fish and the player fish are eaten. The player
// fish is counted again by every further predator that holds it, but the
// saved count falls only at the first bite, while its state is still 1.
void biteIfInside(int index, Creature& f, const WorldRect& box)
{
    if (!pointInRect(f.x, f.y, box)) {
        return;
    }
    if (game.savedCount != 0 && f.state > 0) {
        game.savedCount = static_cast<int16_t>(game.savedCount - 1);
    }
    if (index == 0 || f.state > 0) {
        game.killedCount = static_cast<int16_t>(game.killedCount + 1);
        f.state = deadState;
        playSound(SoundBite, 0);
    }
}

// Where each active predator can bite a school fish this frame. Nothing in the
// pass over the fish moves or turns a predator (islands turn them only after
// it), so the boxes are worked out once per pass rather than once per fish.
// Kept in a cache sized when the world was loaded: a frame allocates nothing.
void measureReach()
{
    Reach* schoolReach = frameCaches.schoolReach;
    for (int j = 0; j < game.activenum; ++j) {
        const WorldRect box = biteBox(game.predators[j], false);
        schoolReach[j] = {box, insideWorld(box)};
    }
}

void bitePlayerFish(Creature& player)
{
    for (int j = 0; j < game.activenum; ++j) {
        const WorldRect box = biteBox(game.predators[j], true);
        if (insideWorld(box)) {
            biteIfInside(0, player, box);
        }
    }
}

void biteSchoolFish(int index, Creature& f)
{
    const Reach* schoolReach = frameCaches.schoolReach;
    for (int j = 0; j < game.activenum; ++j) {
        if (schoolReach[j].bites) {
            biteIfInside(index, f, schoolReach[j].box);
        }
    }
}

void turnPredatorsAtIslands()
{
    const WorldRect* islandBoxes = frameCaches.islandBoxes;
    for (int j = 0; j < game.activenum; ++j) {
        Creature& p = game.predators[j];
        for (int k = 0; k < game.islandCount; ++k) {
            if (rectOverlap(islandBoxes[k], plainBox(p))) {
                p.heading = newRandomHeading(p.heading);
            }
        }
    }
}

// The busiest current, ties to the lowest index; 0 when nothing is above 0.
int busiestCurrent()
{
    int best = 0;
    int bestPopulation = 0;
    for (int k = 0; k < game.currentCount; ++k) {
        if (game.currents[k].population > bestPopulation) {
            bestPopulation = game.currents[k].population;
            best = k;
        }
    }
    return best;
}

} // namespace

WorldRect rescueBox(int16_t x, int16_t y)
{
    return {static_cast<int16_t>(x - 48), static_cast<int16_t>(y - 48), static_cast<uint16_t>(x + 48),
            static_cast<uint16_t>(y + 48)};
}

WorldRect islandBox(const Island& island)
{
    const Sprite& s = game.sprites[island.sprite];
    return boxFrom(island.x, island.y, s, s.hitBox.x);
}

WorldRect plainBox(const Creature& predator)
{
    const Sprite& s = game.sprites[predator.sprite];
    return boxFrom(predator.x, predator.y, s, s.hitBox.x);
}

WorldRect biteBox(const Creature& predator, bool aimsAtPlayerFish)
{
    const Sprite& s = game.sprites[predator.sprite];
    // A left-facing picture is mirrored within the frame shown, so its hit box
    // is too; the position still comes from frame 0, as for the drawing.
    const int offsetX =
        facesLeft(predator.heading) ? shownFrameWidth(s, predator.frame) - s.hitBox.x - s.hitBox.w : s.hitBox.x;
    const WorldRect box = boxFrom(predator.x, predator.y, s, offsetX);
    return aimsAtPlayerFish ? grown(box, 3) : box;
}

void resolveEncounters()
{
    const WorldRect rescue = rescueBox(playerFish().x, playerFish().y);
    measureIslands();
    measureReach();
    for (int i = 0; i < game.fishCount; ++i) {
        Creature& f = game.fish[i];
        if (f.state < 0) {
            continue;
        }
        rescueIfNear(i, f, rescue);
        turnAtIslands(f);
        if (i == 0) {
            bitePlayerFish(f);
        } else {
            biteSchoolFish(i, f);
        }
    }
    turnPredatorsAtIslands();
}

void steerSchoolFish(int index)
{
    Creature& f = game.fish[index];
    if (f.state == 0) {
        f.heading = newRandomHeading(f.heading);
        return;
    }
    if (f.state > 0) {
        f.state = static_cast<int16_t>(f.state + 1);
        if (f.state > 16) {
            turnDiagonallyTo(f, playerFish().x - f.x, playerFish().y - f.y);
            f.state = 1;
        }
    }
}

void chasePlayerFish(Creature& predator)
{
    const Creature& player = playerFish();
    if (player.currentIndex == predator.currentIndex) {
        turnDiagonallyTo(predator, player.x - predator.x, player.y - predator.y);
        return;
    }
    turnDiagonallyTo(predator, cellColumn(player.currentIndex) - cellColumn(predator.currentIndex),
                     cellRow(player.currentIndex) - cellRow(predator.currentIndex));
}

bool headForBusiestCurrent(Creature& predator)
{
    const int busiest = busiestCurrent();
    if (busiest == predator.currentIndex) {
        return true;
    }
    predator.heading = headingTo(cellColumn(busiest) - cellColumn(predator.currentIndex),
                                 cellRow(busiest) - cellRow(predator.currentIndex));
    return false;
}

void steerPredator(int index)
{
    Creature& p = game.predators[index];
    // The last three predators of the table hunt the player fish without pause.
    if (index > game.predatorCount - 4) {
        chasePlayerFish(p);
        return;
    }
    p.state = static_cast<int16_t>(p.state + 1);
    if (p.state <= 24) {
        return;
    }
    const int r = randomUpTo(96);
    if (r <= 31) {
        if (headForBusiestCurrent(p)) {
            p.heading = newRandomHeading(p.heading);
        }
    } else if (r <= 59) {
        chasePlayerFish(p);
    } else {
        p.heading = newRandomHeading(p.heading);
    }
    p.state = 0;
}
