// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Small builders for hand-made oceans in the rules tests.
#pragma once

#include "support/fixtures.h"
#include "world/geometry.h"
#include "world/random.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

// Gives sprite `index` frames of the listed widths (all `height` tall) and a hit box.
inline void setSprite(int index, std::initializer_list<int> widths, int height, HitBox hitBox)
{
    Sprite& s = game.sprites[index];
    std::free(s.frames);
    s.frameTotal = static_cast<int16_t>(widths.size());
    s.frames = static_cast<SDL_Rect*>(std::calloc(widths.size(), sizeof(SDL_Rect)));
    int f = 0;
    for (int w : widths) {
        s.frames[f].w = static_cast<Uint16>(w);
        s.frames[f].h = static_cast<Uint16>(height);
        ++f;
    }
    s.frameDelay = 1;
    s.hitBox = hitBox;
}

inline void setCurrent(int index, int left, int top, int right, int bottom, int direction = None, int strength = 0)
{
    Current& c = game.currents[index];
    c.left = static_cast<int16_t>(left);
    c.top = static_cast<int16_t>(top);
    c.right = static_cast<uint16_t>(right);
    c.bottom = static_cast<uint16_t>(bottom);
    c.direction = static_cast<int16_t>(direction);
    c.strength = static_cast<int16_t>(strength);
}

inline void place(Creature& c, int x, int y, int heading = Right, int state = 0)
{
    c.x = static_cast<int16_t>(x);
    c.y = static_cast<int16_t>(y);
    c.heading = static_cast<int16_t>(heading);
    c.state = static_cast<int16_t>(state);
}

// The first seed from 1 up whose first randomUpTo(n) is `want`; lets a test
// steer a random choice onto the branch it means to check.
inline unsigned seedForFirstDraw(float n, int want)
{
    for (unsigned seed = 1; seed < 1000000; ++seed) {
        seedRandom(seed);
        if (randomUpTo(n) == want) {
            return seed;
        }
    }
    ADD_FAILURE() << "no seed draws " << want << " from " << n;
    return 1;
}

// The values newRandomHeading may return for `old`, from the turning rule's table.
inline std::set<int> possibleHeadings(int old)
{
    switch (old) {
    case 0:
        return {2, 3, 4, 5, 7, 8, 9, 10};
    case 2:
        return {2, 4, 5, 7, 8, 9, 10};
    case 4:
        return {2, 3, 4, 7, 8, 9, 10};
    case 6:
        return {2, 3, 4, 5, 8, 9, 10};
    case 8:
        return {2, 3, 4, 5, 7, 8, 10};
    default:
        break;
    }
    std::set<int> all{1, 2, 3, 4, 6, 7, 8, 9};
    all.erase(old);
    return all;
}

// Fixture that drops the hand-made world after each test.
class OceanTest : public ::testing::Test {
protected:
    void TearDown() override { resetGameState(); }
};
