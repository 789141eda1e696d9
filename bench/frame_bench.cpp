// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// What one frame of play costs, and how that grows with the world. Each frame
// is also reported as a multiple of the floor: the four ocean blits that every
// scene frame must make whatever else it draws.
#include "bench_world.h"

#include "render/scene.h"
#include "render/surfaces.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Times world steps and drawn frames at several world sizes and relates each to the cost of
// scrolling the ocean alone. Every benchmark first rebuilds the shared world, then runs its loop;
// the floor run leaves its time in a global that later runs divide by. Frame results also collect
// in a map, which main prints once all benchmarks have finished.
constexpr unsigned seed = 20261214;
constexpr int framesPerRun = 1000; // the world is put back every so many frames

double floorNanos = 0.0;
std::map<std::string, double> perFrameNanos;

// The library may call a benchmark several times while it settles on an iteration count; the map
// keeps the last call's figure for each name and size. With a floor of 500 ns, 2,000,000 ns over
// 1000 iterations gives 2000 ns each and an x_floor of 4.
template <typename Frame>
void runFrames(benchmark::State& state, const std::string& name, Frame frame)
{
    int sinceRestore = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The restore happens inside the timed loop, so its cost is spread over about a thousand
        // frames. It precedes iterations 1000, 2000 and so on.
        if (++sinceRestore == framesPerRun) {
            restoreBenchWorld();
            sinceRestore = 0;
        }
        frame();
    }
    const double nanos = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const double each = nanos / static_cast<double>(state.iterations());
    perFrameNanos[name + " " + std::to_string(state.range(0)) + "x fish " + std::to_string(state.range(1)) +
                  "x orcas"] = each;
    // The floor time stays zero if a filter leaves that benchmark out; the counter is then
    // omitted.
    if (floorNanos > 0.0) {
        state.counters["x_floor"] = each / floorNanos;
    }
}

// Factors apply to the loaded creatures, not to the previous scaling, so 10 followed by 100 gives
// 100 times the school.
void setWorld(int fishFactor, int predatorFactor)
{
    scaleBenchWorld(fishFactor, predatorFactor);
}

void floorFrame(benchmark::State& state)
{
    setWorld(1, 1);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scrollOcean(screen, oceanPicture);
    }
    floorNanos = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                 static_cast<double>(state.iterations());
    state.counters["x_floor"] = 1.0;
}

void worldStep(benchmark::State& state)
{
    setWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    runFrames(state, "world step", benchWorldStep);
}

void sceneFrame(benchmark::State& state)
{
    setWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    runFrames(state, "scene frame", benchSceneFrame);
}

void mapFrame(benchmark::State& state)
{
    setWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    runFrames(state, "map frame", benchMapFrame);
}

// One orca frame drawn plainly and mirrored, at the same place.
void orcaDrawing(benchmark::State& state)
{
    setWorld(1, 1);
    SDL_Rect frame = game.sprites[0].frames[0];
    SDL_Rect at = {100, 100, 0, 0};
    const bool mirrored = state.range(0) != 0;
    for (auto _ : state) {
        if (mirrored) {
            benchmark::DoNotOptimize(blitMirrored(spriteSheet, frame, screen, at));
        } else {
            // SDL writes the clipped rectangle back into the destination, so each pass starts from
            // fresh copies.
            SDL_Rect src = frame;
            SDL_Rect dst = at;
            benchmark::DoNotOptimize(SDL_BlitSurface(spriteSheet, &src, screen, &dst));
        }
    }
}

} // namespace

// Registered first because benchmarks run in registration order and the later ones need the floor
// time.
BENCHMARK(floorFrame)->Name("floor");
BENCHMARK(worldStep)
    ->Name("world step")
    ->ArgNames({"fishx", "orcax"})
    ->Args({1, 1})
    ->Args({10, 1})
    ->Args({100, 1})
    ->Args({1, 10});
BENCHMARK(sceneFrame)
    ->Name("scene frame")
    ->ArgNames({"fishx", "orcax"})
    ->Args({1, 1})
    ->Args({10, 1})
    ->Args({100, 1})
    ->Args({1, 10});
BENCHMARK(mapFrame)
    ->Name("map frame")
    ->ArgNames({"fishx", "orcax"})
    ->Args({1, 1})
    ->Args({10, 1})
    ->Args({100, 1})
    ->Args({1, 10});
BENCHMARK(orcaDrawing)->Name("orca drawn")->ArgNames({"mirrored"})->Arg(0)->Arg(1);

int main(int argc, char** argv)
{
    loadBenchWorld(seed);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nper frame, as a multiple of the floor (%.0f ns):\n", floorNanos);
    // The map sorts names as text, so 100x fish comes before 10x, and 10x before 1x.
    for (const auto& [name, nanos] : perFrameNanos) {
        std::printf("  %-32s %10.0f ns  %6.1fx\n", name.c_str(), nanos, nanos / floorNanos);
    }
    closeBenchWorld();
    return 0;
}
