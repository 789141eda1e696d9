// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Replays a scripted round headless: a fixed seed, button presses and releases
// at given frames, and the game's own frame loop. Prints the round's
// statistics so that any change to the rules shows up as a difference.
//
// Script lines (anything after '#' is a remark):
//   seed N                 the random seed, used before the world is loaded
//   frames N               play at most N frames
//   report F F ...         print the player fish's position at these frames; a
//                          frame the round never reaches fails the replay
//   press F B / release F B    button B goes down / up just before frame F's input
//   rounds N               play N rounds: after a round ends, A at the game-over box starts the next
//   record FILE            write the session's replay of the last round played to FILE
#include "input/buttons.h"
#include "input/settings.h"
#include "replay/file.h"
#include "replay/session.h"
#include "shell/game.h"
#include "shell/pacing.h"
#include "shell/pumps.h"
#include "shell/replays.h"
#include "sound/sound.h"
#include "world/rules.h"
#include "world/step.h"
#include "world/world.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ButtonEvent {
    int frame;
    bool down;
    int button;
};

struct Script {
    unsigned seed = 1;
    int frames = 0;
    std::set<int> reports;
    std::vector<ButtonEvent> events;
    int rounds = 1;
    std::string record;
};

bool readScript(const char* path, Script& script)
{
    std::ifstream in(path);
    if (!in) {
        std::cerr << "cannot read " << path << "\n";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb)) {
            continue;
        }
        if (verb == "seed") {
            words >> script.seed;
        } else if (verb == "frames") {
            words >> script.frames;
        } else if (verb == "rounds") {
            words >> script.rounds;
        } else if (verb == "record") {
            words >> script.record;
        } else if (verb == "report") {
            for (int f; words >> f;) {
                script.reports.insert(f);
            }
        } else if (verb == "press" || verb == "release") {
            ButtonEvent e{0, verb == "press", 0};
            words >> e.frame >> e.button;
            script.events.push_back(e);
        } else {
            std::cerr << "unknown line in " << path << ": " << line << "\n";
            return false;
        }
    }
    return true;
}

void pushButton(const ButtonEvent& e)
{
    SDL_Event event;
    makeButtonEvent(&event, e.button, e.down);
    SDL_PushEvent(&event);
}

const char* endCause(bool quit)
{
    if (quit) {
        return "quit";
    }
    return game.killedCount > game.savedCount ? "lost" : "bitten";
}

} // namespace

int main(int argc, char** argv)
{
    // --speed N plays the round at the game speed N (100, 85 or 70): the
    // frames are paced as the game paces them, on a clock of the driver's own
    // that moves by the pauses the pacing asks for, and the time the round
    // would have taken is printed on stderr; stdout is the same at every speed.
    int speed = 100;
    if (argc == 5 && std::strcmp(argv[1], "--speed") == 0) {
        speed = std::atoi(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if (argc != 3) {
        std::cerr << "usage: replay_driver [--speed N] SCRIPT GAME_DIR\n";
        return 2;
    }
    settings.speedPercent = speed;
    Uint32 pacedTicks = 0;
    Uint32 carry = 0;
    Script script;
    if (!readScript(argv[1], script)) {
        return 2;
    }
    if (chdir(argv[2]) != 0) {
        std::perror(argv[2]);
        return 2;
    }
    startHeadless(script.seed);
    // The world step of the opening view, before play begins.
    stepOpeningView();
    std::printf("seed %u fish %d predators %d currents %d islands %d\n", script.seed, game.fishCount,
                game.predatorCount, game.currentCount, game.islandCount);
    if (!script.record.empty()) {
        recordSessionSeed(script.seed);
        startRecordingFrames(openingFlags());
    }

    int frame = 0;
    int round = 1;
    const char* cause = "time";
    while (frame < script.frames) {
        ++frame;
        for (const ButtonEvent& e : script.events) {
            if (e.frame == frame) {
                pushButton(e);
            }
        }
        if (!script.record.empty() && frame == script.frames) {
            // A recorded session still going at its last frame is left as a
            // player leaves, with the quit event, which the log keeps.
            SDL_Event leave{};
            leave.type = SDL_QUIT;
            SDL_PushEvent(&leave);
        }
        const bool quit = runFrame() == PumpResult::Quit;
        pacedTicks += paceFrameAt(
            pacedTicks, pacedTicks < nextFrameDue ? framePeriod : framePeriodAtSpeed(settings.speedPercent, carry));
        if (script.reports.count(frame) != 0) {
            std::printf("frame %d player %d %d heading %d saved %d killed %d rescue %d active %d%s\n", frame,
                        playerFish().x, playerFish().y, playerFish().heading, game.savedCount, game.killedCount,
                        game.rescuePoints, game.activenum, game.paused != 0 ? " paused" : "");
        }
        if (quit || playerFish().state == -1) {
            cause = endCause(quit);
            if (round == script.rounds || frame == script.frames) {
                break;
            }
            // The game's own end of a round, and A at its box.
            if (quit) {
                playerFish().state = deadState;
            }
            closeRound();
            std::printf("round %d %s after %d frames: saved %d killed %d final %d\n", round, cause, frame,
                        game.savedCount, game.killedCount, game.rescuePoints);
            pushButton({frame, true, ButtonA});
            pushButton({frame, false, ButtonA});
            waitForButton();
            ++round;
        }
    }
    std::printf("end %s after %d frames: frameCount %d saved %d killed %d rescue %d final %d\n", cause, frame,
                game.frameCount, game.savedCount, game.killedCount, game.rescuePoints, finalScore());
    if (speed != 100) {
        std::fprintf(stderr, "paced at %d%%: %d frames in %u ms of the game's clock, %.2f ms a frame\n", speed, frame,
                     pacedTicks, static_cast<double>(pacedTicks) / frame);
    }
    // A report the round ended before is a script that no longer says what it
    // checks: the round's course changed under it, or the script was wrong.
    int status = 0;
    for (int report : script.reports) {
        if (report > frame) {
            std::fprintf(stderr, "report frame %d never reached: the round ended (%s) after frame %d\n", report, cause,
                         frame);
            status = 1;
        }
    }
    if (!script.record.empty()) {
        playerFish().state = deadState; // bitten, lost, or left with the quit event
        closeRound();
        Replay replay;
        char why[160];
        if (!lastRoundReplay(replay)) {
            std::fprintf(stderr, "no round to record\n");
            status = 1;
        } else {
            stampReplay(replay, "DRIVER");
            if (!writeReplayFile(script.record.c_str(), replay, why, sizeof why)) {
                std::fprintf(stderr, "cannot write %s: %s\n", script.record.c_str(), why);
                status = 1;
            }
        }
    }
    // Close audio before returning: the mixer's thread must not outlive the library.
    freeSounds();
    freeWorld();
    SDL_Quit();
    return status;
}
