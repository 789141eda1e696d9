// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "world/movement.h"

#include "world/geometry.h"
#include "world/world.h"

namespace {

// Index of the first current whose region holds the point strictly, or -1.
int findCurrent(int16_t x, int16_t y)
{
    for (int k = 0; k < game.currentCount; ++k) {
        if (pointInRect(x, y, currentRect(game.currents[k]))) {
            return k;
        }
    }
    return -1;
}

// Not a bug: recount-off-multiples (docs/departures.md).
// Populations are refreshed on every frame whose count is NOT a multiple of the
// period (frame 0 included among the multiples); the remainder takes the sign
// of frameCount, so after the counter wraps negative only a zero remainder
// stops the count.
bool countingFrame()
{
    // A period of 0 would divide by zero; it counts like a period of 1, never.
    if (game.recountPeriod == 0) {
        return false;
    }
    return game.frameCount % game.recountPeriod != 0;
}

void moveAlong(Creature& c, int heading, int amount)
{
    c.x = static_cast<int16_t>(c.x + amount * directionStepX(heading));
    c.y = static_cast<int16_t>(c.y + amount * directionStepY(heading));
}

// Not a bug: fish-top-edge (docs/departures.md).
// A creature past an edge is set back 24 pixels inside it and turned. Each
// test sees the result of the one before. The top edge differs by kind: a fish
// at y 8 is already out, a predator only above y 0.
void keepInWorld(Creature& c, int lastRowAbove)
{
    if (c.x < 0) {
        c.x = 24;
        c.heading = newRandomHeading(c.heading);
    }
    if (c.y <= lastRowAbove) {
        c.y = 24;
        c.heading = newRandomHeading(c.heading);
    }
    if (c.x > game.worldWidth) {
        c.x = static_cast<int16_t>(game.worldWidth - 24);
        c.heading = newRandomHeading(c.heading);
    }
    if (c.y > game.worldHeight) {
        c.y = static_cast<int16_t>(game.worldHeight - 24);
        c.heading = newRandomHeading(c.heading);
    }
}

void moveFish(int index)
{
    Creature& f = game.fish[index];
    const Current& current = game.currents[f.currentIndex];
    if (isStepDirection(current.direction)) {
        moveAlong(f, current.direction, current.strength);
    }
    const int amount = index == 0 ? f.speed + game.boost : f.speed;
    if (isStepDirection(f.heading)) {
        moveAlong(f, f.heading, amount);
    } else {
        // 5 and the shifted 10 of a random turn: face right and wait a frame.
        f.heading = Right;
    }
    keepInWorld(f, 8);
}

void movePredator(Creature& p)
{
    if (isStepDirection(p.heading)) {
        moveAlong(p, p.heading, p.speed);
    } else {
        p.heading = newRandomHeading(p.heading);
    }
    keepInWorld(p, -1);
}

} // namespace

void updateCurrentMembership()
{
    const bool counting = countingFrame();
    if (counting) {
        for (int k = 0; k < game.currentCount; ++k) {
            game.currents[k].population = 0;
        }
    }
    for (int i = 0; i < game.fishCount; ++i) {
        Creature& f = game.fish[i];
        if (f.state < 0) {
            continue;
        }
        const int k = findCurrent(f.x, f.y);
        if (k < 0) {
            continue; // on an edge or in open water: keeps the current it had
        }
        if (counting) {
            game.currents[k].population = static_cast<int16_t>(game.currents[k].population + 1);
        }
        f.currentIndex = static_cast<int16_t>(k);
    }
    for (int j = 0; j < game.activenum; ++j) {
        Creature& p = game.predators[j];
        const int k = findCurrent(p.x, p.y);
        // Predators only learn where they are on counting frames, together
        // with the populations they hunt by.
        if (k >= 0 && counting) {
            p.currentIndex = static_cast<int16_t>(k);
        }
    }
}

void moveCreatures()
{
    if (game.boost != 0) {
        game.boost = static_cast<int16_t>(game.boost - 2);
    }
    for (int i = 0; i < game.fishCount; ++i) {
        if (game.fish[i].state >= 0) {
            moveFish(i);
        }
    }
    for (int j = 0; j < game.activenum; ++j) {
        movePredator(game.predators[j]);
    }
}
