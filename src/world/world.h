// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The records the whole game works on: creatures, currents, islands, sprites,
// and the one GameState that holds their tables and the round's counters.
//
// Every field is a 16-bit value, exactly as the game has always stored them.
// Arithmetic is done in int and stored back into the field; since C++20 that
// narrowing wraps modulo 2^16, which is the 16-bit behaviour the rules rely on.
#pragma once

#include <SDL.h>

#include <cstdint>

// Headings and pushes, laid out like a numeric keypad; y grows downward.
enum Direction : int16_t {
    DownLeft = 1,
    Down = 2,
    DownRight = 3,
    Left = 4,
    None = 5,
    Right = 6,
    UpLeft = 7,
    Up = 8,
    UpRight = 9,
};

// One fish or predator. The player fish is fish[0].
struct Creature {
    int16_t x; // world x of the centre
    int16_t y; // world y of the centre
    int16_t spare1;
    int16_t sprite; // animation shown, chosen by heading when drawn
    int16_t spare2;
    int16_t heading;    // Direction
    int16_t frame;      // animation frame shown
    uint16_t frameTick; // drawn frames the shown frame has stayed
    int16_t spare3;
    int16_t speed;        // pixels per frame
    int16_t currentIndex; // current the creature was last found in
    int16_t state;        // player: 1 alive, -1 dead; school fish: -1 dead, 0 free, 1..16 saved;
                          // predator: steering timer
};
static_assert(sizeof(Creature) == 24, "Creature is twelve 16-bit fields");

// The state of a dead fish, the player's included.
inline constexpr int16_t deadState = -1;

// Not a bug: unsigned-far-edges (docs/departures.md).
// A region of ocean that pushes every fish inside it. The first four fields are
// two corners; right and bottom are unsigned, so a negative value acts as a huge one.
struct Current {
    int16_t left;
    int16_t top;
    uint16_t right;
    uint16_t bottom;
    int16_t direction; // Direction of the push
    int16_t spare1;
    int16_t strength;   // pixels per frame
    int16_t population; // living fish found inside at the last count
};
static_assert(sizeof(Current) == 16, "Current is eight 16-bit fields");

struct Island {
    int16_t x;
    int16_t y;
    int16_t spare1;
    int16_t sprite;
    int16_t spare2;
    int16_t frame;
    uint16_t frameTick;
    int16_t spare3;
};
static_assert(sizeof(Island) == 16, "Island is eight 16-bit fields");

// Collision box: offsets from the drawn frame's top-left corner, and a size.
struct HitBox {
    uint16_t x;
    uint16_t y;
    uint16_t w;
    uint16_t h;
};

// One animation of the sprite sheet.
struct Sprite {
    uint16_t frameDelay; // drawn frames per animation frame
    int16_t spare1;
    int16_t frameTotal;
    int16_t spare2;
    HitBox hitBox;
    SDL_Rect* frames; // frameTotal source rectangles in the sprite sheet, owned
};

struct GameState {
    Creature* fish = nullptr; // fish[0] is the player fish
    int16_t fishCount = 0;
    Creature* predators = nullptr;
    int16_t predatorCount = 0;
    int16_t activenum = 0; // predators 0 .. activenum-1 take part
    Current* currents = nullptr;
    int16_t currentCount = 0;
    Island* islands = nullptr;
    int16_t islandCount = 0;
    Sprite* sprites = nullptr;
    int16_t spriteCount = 0;
    int16_t worldWidth = 0;
    int16_t worldHeight = 0;
    int16_t recountPeriod = 0;
    int16_t scrollStep = 0;
    int16_t frameCount = 0;
    int16_t savedCount = 0;
    int16_t killedCount = 0;
    // The round's points, in two meanings. While the round runs: one per
    // rescue. From finishRound on: the round's final score, the kills' share
    // taken off (finalScore), which the score screens read. pointsAreFinal
    // tells the two apart, so that the share is never taken off twice.
    int16_t rescuePoints = 0;
    int16_t pointsAreFinal = 0; // 1 from finishRound until resetRound
    int16_t scrollX = 160;
    int16_t scrollY = 120;
    int16_t paused = 0;
    int16_t mapView = 0;
    int16_t boost = 0;
    int16_t leftHeld = 0;
    int16_t rightHeld = 0;
};

extern GameState game;

// The player fish, fish[0].
inline Creature& playerFish()
{
    return game.fish[0];
}

// 1 + floor(n * r / 2^31) with r the next draw of the game's generator (31
// bits, world/random.h): 1..n for a whole n >= 1, and 1 for n = 0. Exactly one
// draw per call, in double arithmetic.
int randomUpTo(float n);

// Puts a creature at a random place with a random heading, as new rounds and
// the loaders do: x, then y, then the heading (1..9, 5 included) are drawn in
// that order; the animation restarts and the state is 0.
void placeCreature(Creature& c, int16_t speed, int16_t worldWidth, int16_t worldHeight);

// Places fish `index` of the table: the player fish (index 0) swims at 6, a
// school fish at 4..7, drawn before its place.
void placeFish(Creature& fish, int index, int16_t worldWidth, int16_t worldHeight);

// Starts a new round on the loaded world: counters to 0, every creature placed
// and headed anew, the player fish alive, the ambient loop playing.
void resetRound();

// Releases the five tables, every sprite's frame list and the frame caches.
void freeWorld();
