// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "world/world.h"

#include "sound/sound.h"
#include "world/caches.h"

#include "world/random.h"

#include <cstdlib>

GameState game;

int randomUpTo(float n)
{
    // q is exact: r fits in 31 bits and the scale is a power of two.
    const double q = static_cast<double>(nextRandom()) * (1.0 / 2147483648.0);
    const double p = static_cast<double>(n) * q;
    return static_cast<int>(p) + 1;
}

void placeCreature(Creature& c, int16_t speed, int16_t worldWidth, int16_t worldHeight)
{
    c.speed = speed;
    c.x = static_cast<int16_t>(randomUpTo(worldWidth));
    c.y = static_cast<int16_t>(randomUpTo(worldHeight));
    c.frame = 0;
    c.frameTick = 0;
    c.heading = static_cast<int16_t>(randomUpTo(9));
    c.state = 0;
}

void placeFish(Creature& fish, int index, int16_t worldWidth, int16_t worldHeight)
{
    // The speed is drawn before the place, so the draws keep their order.
    const int16_t speed = static_cast<int16_t>(index == 0 ? 6 : randomUpTo(4) + 3);
    placeCreature(fish, speed, worldWidth, worldHeight);
}

void resetRound()
{
    game.rescuePoints = 0;
    game.pointsAreFinal = 0;
    game.activenum = 0;
    game.frameCount = 0;
    game.savedCount = 0;
    game.killedCount = 0;

    for (int i = 0; i < game.fishCount; ++i) {
        placeFish(game.fish[i], i, game.worldWidth, game.worldHeight);
    }
    // Not a bug: new-round-draws (docs/departures.md). A new round places the
    // orcas unlike the loaders: speeds 5..8, a steering timer of 0, heading 5
    // allowed, sprites as the last round left them.
    for (int i = 0; i < game.predatorCount; ++i) {
        const int16_t speed = static_cast<int16_t>(i == 0 ? 6 : randomUpTo(4) + 4);
        placeCreature(game.predators[i], speed, game.worldWidth, game.worldHeight);
    }
    if (game.fishCount > 0) {
        playerFish().state = 1;
    }
    playSoundLooped(SoundOcean);
}

void freeWorld()
{
    freeFrameCaches();
    std::free(game.currents);
    game.currents = nullptr;
    if (game.sprites != nullptr) {
        for (int i = 0; i < game.spriteCount; ++i) {
            std::free(game.sprites[i].frames);
        }
    }
    std::free(game.sprites);
    game.sprites = nullptr;
    std::free(game.fish);
    game.fish = nullptr;
    std::free(game.predators);
    game.predators = nullptr;
    std::free(game.islands);
    game.islands = nullptr;
}
