// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The balance harness: automated players play rounds of a world headless with
// the game's own frame step and input pump, and the figures per player show
// whether the world rewards skill.
//
//   balance GAME_DIR [--seeds N] [--check] WORLD...
//   balance GAME_DIR --demo OUT
//
// A WORLD is a folder holding any of ocean.elf, fish.elf, predator.elf and
// islands.elf; the files it lacks come from GAME_DIR/bmp, like the sprites.
// "shipped" stands for GAME_DIR/bmp itself. --check applies the thresholds
// that the test command keeps on the shipped world (see checkSkill).
// --demo records the skilled player's rounds on the shipped world, through the
// game's own frames and its input log, and keeps the best as the replay the
// title shows when it is left alone.
#include "players.h"

#include "data/loaders.h"
#include "input/buttons.h"
#include "replay/file.h"
#include "replay/session.h"
#include "scores/scores.h"
#include "shell/game.h"
#include "shell/pumps.h"
#include "sound/sound.h"
#include "world/geometry.h"
#include "world/random.h"
#include "world/rules.h"
#include "world/step.h"
#include "world/world.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Two frames per 55 ms period: a frame is 27.5 ms of play.
constexpr double secondsPerFrame = 0.0275;
// A round still going after this many frames (about 2 min 45 s) ends as "time".
constexpr int frameLimit = 6000;

constexpr PlayerKind everyPlayer[] = {PlayerKind::Idle, PlayerKind::Random, PlayerKind::Seeker, PlayerKind::Fleer,
                                      PlayerKind::Skilled};

enum class Ending { Bitten, Lost, Time };

struct Round {
    int frames;
    int score;
    Ending ending;
};

// Frames before the first orca joins in which the scene showed a fish with an
// orca's picture; always 0 unless a fish's first showing goes wrong.
int orcaPicturesBeforeOrcas = 0;

void countOrcaPicturesBeforeOrcas()
{
    if (game.activenum != 0 || game.mapView != 0) {
        return;
    }
    for (int k = 0; k < shownFrame.shownCount; ++k) {
        orcaPicturesBeforeOrcas += shownFrame.shown[k].sprite < 5 ? 1 : 0;
    }
}

struct Figures {
    double medianFrames, p90Frames, medianScore;
    int bestScore;
    double hundredShare;
    int bitten, lost, time;
    int seeds;
};

const char* worldFiles[] = {"ocean.elf", "fish.elf", "predator.elf", "islands.elf"};

// A runtime folder of the world: the sprites from the game, the world files
// from the world's folder where it has them.
void layOutWorld(const fs::path& gameDir, const std::string& world, const fs::path& into)
{
    fs::remove_all(into);
    fs::create_directories(into / "bmp");
    fs::copy_file(gameDir / "bmp" / "sprite.elf", into / "bmp" / "sprite.elf");
    for (const char* name : worldFiles) {
        const fs::path own = fs::path(world) / name;
        const bool fromWorld = world != "shipped" && fs::exists(own);
        fs::copy_file(fromWorld ? own : gameDir / "bmp" / name, into / "bmp" / name);
    }
}

void pushButton(int button, bool down)
{
    SDL_Event event;
    makeButtonEvent(&event, button, down);
    SDL_PushEvent(&event);
}

// Stick buttons 0..7 stand for the Directions 8, 7, 4, 1, 2, 3, 6, 9.
int stickButtonFor(int heading)
{
    constexpr int directions[8] = {8, 7, 4, 1, 2, 3, 6, 9};
    for (int b = 0; b < 8; ++b) {
        if (directions[b] == heading) {
            return b;
        }
    }
    return -1;
}

// What the screen shows: every creature whose box the scene finds in view.
View lookAtScreen()
{
    View view;
    const Creature& player = playerFish();
    const WorldRect screenRect = shownFrame.view;
    for (int i = 1; i < game.fishCount; ++i) {
        const Creature& fish = game.fish[i];
        if (fish.state >= 0 && rectOverlap(frameBoxAround(fish.x, fish.y, fish.sprite), screenRect)) {
            view.creatures.push_back(
                {fish.x - player.x, fish.y - player.y, fish.state > 0 ? Seen::SavedFish : Seen::FreeFish});
        }
    }
    for (int j = 0; j < game.activenum; ++j) {
        const Creature& orca = game.predators[j];
        if (rectOverlap(frameBoxAround(orca.x, orca.y, orca.sprite), screenRect)) {
            view.creatures.push_back({orca.x - player.x, orca.y - player.y, Seen::Orca});
        }
    }
    view.facing = player.heading;
    view.boost = game.boost;
    view.frame = game.frameCount;
    view.saved = game.savedCount;
    view.killed = game.killedCount;
    return view;
}

// The player's answer as the console's buttons, pressed and released for the
// next poll: the stick when the heading changes, B when the boost has worn off.
void pressAnswer(const Answer& answer)
{
    const int stick = stickButtonFor(answer.heading);
    if (stick >= 0 && answer.heading != playerFish().heading) {
        pushButton(stick, true);
        pushButton(stick, false);
    }
    if (answer.boost && game.boost < 4) {
        pushButton(ButtonB, true);
        pushButton(ButtonB, false);
    }
}

// One round from a fresh load with the given seed, as the game's first round.
Round playRound(PlayerKind kind, unsigned seed)
{
    freeWorld();
    game = GameState{};
    seedRandom(seed);
    loadWorldFiles();
    stepOpeningView();
    PlayerMind mind = makePlayer(kind, seed);
    Round round{0, 0, Ending::Time};
    while (round.frames < frameLimit) {
        ++round.frames;
        advanceWorld();
        const bool bitten = playerFish().state < 0;
        settleFrame();
        countOrcaPicturesBeforeOrcas();
        if (playerFish().state < 0) {
            round.ending = bitten ? Ending::Bitten : Ending::Lost;
            break;
        }
        pressAnswer(decide(mind, lookAtScreen()));
        pollGameInput();
    }
    round.score = finalScore();
    return round;
}

// The demo is the best of these seeds' rounds: what good play looks like.
constexpr unsigned demoSeedsTried = 40;

// The skilled player's round through the game's own frames, logged.
void recordDemoRound(unsigned seed, Replay& replay)
{
    freeWorld();
    game = GameState{};
    seedRandom(seed);
    recordSessionSeed(seed);
    loadWorldFiles();
    stepOpeningView();
    startRecordingFrames(0);
    frameShow.draw = false;
    PlayerMind mind = makePlayer(PlayerKind::Skilled, seed);
    for (int frame = 1;; ++frame) {
        // The player answers what the last frame showed.
        pressAnswer(decide(mind, lookAtScreen()));
        if (frame == frameLimit) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit); // a round still going is left as a player would
        }
        if (runFrame() == PumpResult::Quit) {
            playerFish().state = deadState;
        }
        if (playerFish().state == deadState) {
            break;
        }
    }
    closeRound();
    lastRoundReplay(replay);
    stampReplay(replay, "DEMO");
    // The same file from every build of the same sources.
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    replay.header.date = epoch != nullptr ? std::atoll(epoch) : 0;
}

int writeDemo(const fs::path& gameDir, const char* out)
{
    soundOutput = SoundOutput::Silent;
    openHeadlessScreen();
    if (chdir(gameDir.c_str()) != 0) {
        std::perror(gameDir.c_str());
        return 2;
    }
    Replay best;
    for (unsigned seed = 1; seed <= demoSeedsTried; ++seed) {
        Replay replay;
        recordDemoRound(seed, replay);
        if (seed == 1 || replay.header.score > best.header.score) {
            best = replay;
        }
    }
    char why[160];
    if (!writeReplayFile(out, best, why, sizeof why)) {
        std::fprintf(stderr, "cannot write %s: %s\n", out, why);
        return 1;
    }
    std::printf("demo: seed %u, score %d, %d frames\n", best.header.seed, best.header.score, best.header.frames);
    freeWorld();
    SDL_Quit();
    return 0;
}

double percentile(std::vector<int> values, double share)
{
    std::sort(values.begin(), values.end());
    const double at = share * (static_cast<double>(values.size()) - 1);
    const auto below = static_cast<size_t>(at);
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - static_cast<double>(below)) * (values[above] - values[below]);
}

Figures play(PlayerKind kind, int seeds)
{
    std::vector<int> frames;
    std::vector<int> scores;
    Figures f{};
    f.seeds = seeds;
    int hundred = 0;
    for (int s = 1; s <= seeds; ++s) {
        const Round r = playRound(kind, static_cast<unsigned>(s));
        frames.push_back(r.frames);
        scores.push_back(r.score);
        hundred += r.score >= 100;
        f.bitten += r.ending == Ending::Bitten;
        f.lost += r.ending == Ending::Lost;
        f.time += r.ending == Ending::Time;
    }
    f.medianFrames = percentile(frames, 0.5);
    f.p90Frames = percentile(frames, 0.9);
    f.medianScore = percentile(scores, 0.5);
    f.bestScore = *std::max_element(scores.begin(), scores.end());
    f.hundredShare = static_cast<double>(hundred) / seeds;
    return f;
}

void printRow(const std::string& world, PlayerKind kind, const Figures& f)
{
    std::printf("| %s | %s | %.0f (%.1f s) | %.0f (%.1f s) | %.1f | %d | %.0f%% | %d / %d / %d |\n", world.c_str(),
                playerName(kind), f.medianFrames, f.medianFrames * secondsPerFrame, f.p90Frames,
                f.p90Frames * secondsPerFrame, f.medianScore, f.bestScore, 100 * f.hundredShare, f.bitten, f.lost,
                f.time);
    std::fflush(stdout);
}

// The shipped world must keep skill worth more than idleness. It was tuned to
// three times the idle player's points, a hundred points in more than one
// round in ten for the skilled player and never for the idle one, and skilled
// rounds that meet the chasing orcas; the checks leave room below those
// figures so that a change of the rules' fine print does not trip them, while
// a world where skill stops paying does.
bool checkSkill(const Figures& idle, const Figures& skilled, int lastChaserFrame)
{
    struct Check {
        const char* what;
        bool holds;
    };
    const Check checks[] = {
        {"skilled rounds score at least twice the idle ones", skilled.medianScore >= 2 * idle.medianScore},
        {"skilled rounds last at least as long as the idle ones", skilled.medianFrames >= idle.medianFrames},
        {"the idle player never reaches 100 points", idle.hundredShare == 0},
        {"the skilled player reaches 100 points in some rounds", skilled.hundredShare > 0},
        {"the skilled player's longer rounds meet the chasing orcas", skilled.p90Frames >= lastChaserFrame},
        {"no fish shows an orca's picture before the first orca joins", orcaPicturesBeforeOrcas == 0},
    };
    bool all = true;
    for (const Check& c : checks) {
        std::printf("%s: %s\n", c.holds ? "ok" : "FAILED", c.what);
        all = all && c.holds;
    }
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: balance GAME_DIR [--seeds N] [--check] WORLD...\n");
        return 2;
    }
    const fs::path gameDir = fs::absolute(argv[1]);
    if (argc == 4 && std::string(argv[2]) == "--demo") {
        return writeDemo(gameDir, fs::absolute(argv[3]).c_str());
    }
    int seeds = 30;
    bool check = false;
    std::vector<std::string> worlds;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seeds" && i + 1 < argc) {
            seeds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--check") {
            check = true;
        } else {
            worlds.push_back(arg == "shipped" ? arg : fs::absolute(arg).string());
        }
    }
    // Sound is the one thing a headless round has no use for: the rules'
    // effects go nowhere, and no effect is loaded.
    soundOutput = SoundOutput::Silent;
    // The joystick events of the bots need a video mode for the event queue.
    openHeadlessScreen();
    const fs::path scratch = fs::temp_directory_path() / ("shoalward-balance-" + std::to_string(getpid()));
    std::printf("%d seeds per player; a frame is 27.5 ms (two per 55 ms period); rounds stop at %d frames\n\n", seeds,
                frameLimit);
    std::printf("| world | player | median length | 90th percentile | median score | best | 100+ | ended: bitten / "
                "more kills than saves / time |\n|---|---|---|---|---|---|---|---|\n");
    bool passed = true;
    for (const std::string& world : worlds) {
        layOutWorld(gameDir, world, scratch);
        if (chdir(scratch.c_str()) != 0) {
            std::perror(scratch.c_str());
            return 2;
        }
        const std::string name = world == "shipped" ? world : fs::path(world).filename().string();
        Figures idle{};
        Figures skilled{};
        for (PlayerKind kind : everyPlayer) {
            const Figures f = play(kind, seeds);
            printRow(name, kind, f);
            if (kind == PlayerKind::Idle) {
                idle = f;
            } else if (kind == PlayerKind::Skilled) {
                skilled = f;
            }
        }
        if (check) {
            // The last three orcas of the table always chase; the last joins on this frame.
            const int lastChaserFrame = game.predatorCount * predatorRampFrames;
            passed = checkSkill(idle, skilled, lastChaserFrame) && passed;
        }
    }
    freeWorld();
    SDL_Quit();
    fs::remove_all(scratch);
    return passed ? 0 : 1;
}
