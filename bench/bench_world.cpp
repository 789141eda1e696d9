// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "bench_world.h"

#include "render/hud.h"
#include "render/scene.h"
#include "render/surfaces.h"
#include "shell/game.h"
#include "sound/sound.h"
#include "world/caches.h"
#include "world/step.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Holds one global world that benchmarks can step, rewind and enlarge. Two layers of copies
// support this: the creatures as loaded, from which each scaling builds new tables, and a snapshot
// of the current scaling, to which a restore returns. Scaling therefore restores first, swaps the
// creature tables, resizes the frame caches and takes a new snapshot.
GameState snapshot;
std::vector<Creature> loadedFish; // as loaded, before any scaling
std::vector<Creature> loadedPredators;
// The GameState copy holds only pointers to its tables, so their contents are kept separately.
std::vector<Creature> fishSnapshot;
std::vector<Creature> predatorSnapshot;
std::vector<Current> currentSnapshot;
std::vector<Island> islandSnapshot;

void takeSnapshot()
{
    snapshot = game;
    fishSnapshot.assign(game.fish, game.fish + game.fishCount);
    predatorSnapshot.assign(game.predators, game.predators + game.predatorCount);
    currentSnapshot.assign(game.currents, game.currents + game.currentCount);
    islandSnapshot.assign(game.islands, game.islands + game.islandCount);
}

// The first copies keep their loaded places; later ones wrap round the source and get random
// places. With 3 loaded and factor 2, entries 3 to 5 repeat 0 to 2. An empty source skips the
// loop, so the modulo never sees zero. The caller frees the table with std::free.
Creature* grown(const std::vector<Creature>& from, int factor)
{
    const int count = static_cast<int>(from.size());
    auto* table = static_cast<Creature*>(std::calloc(static_cast<size_t>(count * factor), sizeof(Creature)));
    for (int i = 0; i < count * factor; ++i) {
        table[i] = from[i % count];
        if (i >= count) {
            table[i].x = static_cast<int16_t>(randomUpTo(game.worldWidth));
            table[i].y = static_cast<int16_t>(randomUpTo(game.worldHeight));
        }
    }
    return table;
}

// Keeps every measured frame a frame of play: a lost round would draw the
// game-over overlay instead.
void keepPlaying()
{
    playerFish().state = 1;
    if (game.killedCount > game.savedCount) {
        game.killedCount = game.savedCount;
    }
}

} // namespace

void loadBenchWorld(unsigned seed)
{
    // The world files are opened by relative paths, so the folder must change before loading.
    if (chdir(SHOALWARD_GAME_DIR) != 0) {
        std::perror(SHOALWARD_GAME_DIR);
        std::exit(1);
    }
    // Effects play as in the game, on SDL's dummy audio driver.
    startHeadless(seed);
    loadedFish.assign(game.fish, game.fish + game.fishCount);
    loadedPredators.assign(game.predators, game.predators + game.predatorCount);
    // Scaling begins with a restore, so a snapshot must exist before the call below.
    takeSnapshot();
    scaleBenchWorld(1, 1);
}

void scaleBenchWorld(int fishFactor, int predatorFactor)
{
    restoreBenchWorld();
    std::free(game.fish);
    std::free(game.predators);
    game.fish = grown(loadedFish, fishFactor);
    game.fishCount = static_cast<int16_t>(static_cast<int>(loadedFish.size()) * fishFactor);
    game.predators = grown(loadedPredators, predatorFactor);
    game.predatorCount = static_cast<int16_t>(static_cast<int>(loadedPredators.size()) * predatorFactor);
    game.activenum = game.predatorCount;
    if (!sizeFrameCaches(game.fishCount, game.predatorCount, game.islandCount)) {
        std::fputs("cannot size the frame caches\n", stderr);
        std::exit(1);
    }
    takeSnapshot();
}

void restoreBenchWorld()
{
    Creature* fish = game.fish;
    Creature* predators = game.predators;
    Current* currents = game.currents;
    Island* islands = game.islands;
    game = snapshot;
    // The live table pointers survive the struct copy; only contents are put back. The sizes fit
    // because scaling takes a new snapshot after replacing the tables.
    game.fish = fish;
    game.predators = predators;
    game.currents = currents;
    game.islands = islands;
    std::memcpy(game.fish, fishSnapshot.data(), fishSnapshot.size() * sizeof(Creature));
    std::memcpy(game.predators, predatorSnapshot.data(), predatorSnapshot.size() * sizeof(Creature));
    std::memcpy(game.currents, currentSnapshot.data(), currentSnapshot.size() * sizeof(Current));
    std::memcpy(game.islands, islandSnapshot.data(), islandSnapshot.size() * sizeof(Island));
}

void benchWorldStep()
{
    keepPlaying();
    advanceWorld();
}

void benchSceneFrame()
{
    benchWorldStep();
    // Repeated because the step may have changed the player's state or the counts before drawing.
    keepPlaying();
    settleSceneFrame();
    drawScene();
}

void benchMapFrame()
{
    benchWorldStep();
    keepPlaying();
    settleMapFrame();
    drawMinimap(screen);
}

void closeBenchWorld()
{
    freeSounds();
    freeWorld();
    SDL_Quit();
}
