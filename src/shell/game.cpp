// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "shell/game.h"

#include "data/loaders.h"
#include "data/soundlist.h"
#include "exit/exit.h"
#include "input/buttons.h"
#include "input/events.h"
#include "input/settings.h"
#include "platform/clock.h"
#include "render/font.h"
#include "render/hud.h"
#include "render/picture.h"
#include "render/scene.h"
#include "render/surfaces.h"
#include "replay/session.h"
#include "scores/keptreplays.h"
#include "scores/scores.h"
#include "screens/nameeditor.h"
#include "screens/prompt.h"
#include "screens/scoretable.h"
#include "shell/pacing.h"
#include "shell/pumps.h"
#include "sound/sound.h"
#include "world/random.h"
#include "world/rules.h"
#include "world/step.h"
#include "world/world.h"

#include <algorithm>
#include <cstdio>

SDL_Joystick* joystick = nullptr;

void printBanner()
{
    std::fputs("\nSHOALWARD\n", stderr);
    std::fputs("save the school, dodge the orcas, ride the currents\n"
               "made by the SHOALWARD team\n",
               stderr);
    std::fputs("https://shoalward.example/\n\n", stderr);
}

namespace {

// The slowest game speed the round's running frames have had so far; a frame
// after a finished round starts the next round's count.
struct RoundSpeed {
    int slowest = 100;
    bool fresh = true;
};
RoundSpeed roundSpeed;

// A frame of play (not a paused one, nor a replay's) at the speed in force.
void noteFrameSpeed()
{
    const int now = settings.speedPercent;
    roundSpeed.slowest = roundSpeed.fresh ? now : std::min(roundSpeed.slowest, now);
    roundSpeed.fresh = false;
}

} // namespace

void finishRound()
{
    if (game.pointsAreFinal != 0) {
        return; // this round is already finished: nothing is taken off twice
    }
    roundEntry.pointsBeforeKills = game.rescuePoints;
    roundEntry.killed = game.killedCount;
    game.rescuePoints = finalScore();
    game.pointsAreFinal = 1;
    roundEntry.frames = game.frameCount;
    roundEntry.speedPercent = static_cast<int16_t>(roundSpeed.fresh ? settings.speedPercent : roundSpeed.slowest);
    roundSpeed.fresh = true;
    markRoundEnd(game.rescuePoints, game.killedCount, game.savedCount, roundEntry.frames, roundEntry.speedPercent);
}

void nameFinishedRound()
{
    // The editor's presses change nothing a replay plays again: its log only
    // says that the editor ran, and how it left the shoulders.
    holdRecording(true);
    stopSound(SoundOcean);
    playSoundLooped(SoundCalm);
    enterHighScore(screen, EditorNext::NewRound);
    drainEvents();
    if (lastSaveResult != SaveResult::Saved) {
        // The player must learn that the entry is not kept before playing on.
        applyFullClip();
        showHighScores(screen);
        showSaveFailure(screen, lastSaveResult);
        waitOrQuit();
    }
    stopSound(SoundCalm);
    holdRecording(false);
    recordEditorRan(game.leftHeld != 0, game.rightHeld != 0);
}

void waitAtGameOverBox()
{
    // Departure: quit-offers-the-table. A quit at the game-over box (Escape,
    // closing the window, the quit chord) with a score that earns a place goes
    // on to the name editor: the natural "leave" key of a desktop must not
    // throw away an entry already earned. The editor itself can still leave.
    const bool qualifies = scoreQualifies();
    const PumpResult result = waitForButton(qualifies);
    if (result == PumpResult::Quit && !qualifies) {
        exitToMenu();
    }
    if (result == PumpResult::NameFirst) {
        // Departure: respawn-names-first. A at the box of an earned score used
        // to start the next round at once, and the entry was never offered
        // again: the name editor comes first, then the new round.
        nameFinishedRound();
        resetRound();
    }
}

void loadScenePictures()
{
    spriteSheet = loadPictureOrExit("bmp/fish.bmp");
    oceanPicture = loadPictureOrExit("bmp/agua2.bmp");
    setKeyColour(spriteSheet);
}

void openGameScreen()
{
    screen = SDL_SetVideoMode(screenWidth, screenHeight, screenDepth, 0);
    if (screen == nullptr) {
        // Departure: video-mode-failure. A screen that cannot be set is a failed
        // start like a failed SDL_Init: say why and end with status 1, where the
        // game used to leave through the menu's exit path silently with status 0.
        std::fprintf(stderr, "Init err: cannot set the 320x240 video mode: %s.\n", SDL_GetError());
        exitProgram(ExitStatus::Failed);
    }
    SDL_WM_SetCaption("SHOALWARD", "SHOALWARD"); // a desktop window's title; the console has none
}

void openHeadlessScreen()
{
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) == -1) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        exitProgram(ExitStatus::Failed);
    }
    screen = SDL_SetVideoMode(screenWidth, screenHeight, screenDepth, 0);
    if (screen == nullptr) {
        std::fprintf(stderr, "SDL_SetVideoMode: %s\n", SDL_GetError());
        exitProgram(ExitStatus::Failed);
    }
    // The window of a replay watched (shoalward-replay --watch) says what it is.
    SDL_WM_SetCaption("SHOALWARD replay", "SHOALWARD");
    applyFullClip();
}

void startHeadless(unsigned seed)
{
    // The game's own order: audio opens before SDL starts.
    loadSounds();
    openHeadlessScreen();
    loadFont();
    seedRandom(seed);
    loadWorldFiles();
    loadScenePictures();
}

namespace {

// What the frame shows: the scene or the map (a replay's watcher may swap the
// two without touching the rules' view), and a replay's label over it.
void drawFrameView()
{
    const bool map = (game.mapView != 0) != frameShow.swapView;
    if (!frameSeen()) {
        if (!map) {
            passSceneUnseen();
        }
        return;
    }
    if (map) {
        drawMinimap(screen);
    } else {
        drawScene();
    }
    drawReplayLabel();
}

void flipScreen()
{
    if (frameShow.flip) {
        SDL_Flip(screen);
    }
}

} // namespace

PumpResult runFrame()
{
    serviceSignal();
    beginRunningFrame();
    if (game.paused != 0) {
        // The world stands still; the box goes over whatever the screen last showed.
        if (frameShow.draw) {
            if (pausedViewSpoiled) {
                drawFrameView();
                pausedViewSpoiled = false;
            }
        }
        if (frameSeen()) {
            drawMessageBox();
            drawText(screen, 128, 95, "PAUSED", -1, StyleMessage);
            if (!feeding()) {
                // Departure: key-prompts. The key that resumes and the one
                // of the settings page, under the box; a replay's pause waits
                // on no key.
                drawLineUnderMessage(pausePrompt());
            }
            drawReplayLabel();
            flipScreen();
        }
    } else {
        if (!feeding()) {
            noteFrameSpeed();
        }
        stepFrame();
        if (frameShow.draw) {
            drawFrameView();
            if (frameSeen()) {
                flipScreen();
            }
        }
    }
    if (frameShow.shown != nullptr) {
        frameShow.shown();
    }
    const PumpResult result = pollGameInput();
    endRunningFrame();
    return result;
}

void closeRound()
{
    // With the player fish dead this frame shows the game-over overlay.
    settleSceneFrame();
    if (frameSeen()) {
        drawScene();
        drawReplayLabel();
        flipScreen();
    } else if (frameShow.draw) {
        passSceneUnseen();
    }
    if (frameShow.shown != nullptr) {
        frameShow.shown();
    }
    finishRound();
}

bool endRound()
{
    closeRound();
    if (feeding()) {
        endFedRound();
        return !replayStops();
    }
    if (scoreQualifies()) {
        // Departure: signal-saves-entry. From here until the entry is named, a
        // termination signal first leads through the editor, which saves it.
        holdSignals(true);
        drawNameFirstBox(screen);
        SDL_Flip(screen);
    }
    if (!scoreQualifies()) {
        keepLastRoundReplay(); // while the box shows, before the presses count
    }
    // Departure: table-before-replays (see scores.cpp). A round that earns a
    // place goes on to the name editor, which keeps its replay after the table.
    gameDelay(1000);
    serviceSignal();
    drainEvents();
    waitAtGameOverBox();
    return playerFish().state != deadState; // A started a new round
}

void playRounds()
{
    for (;;) {
        if (runFrame() == PumpResult::Quit) {
            playerFish().state = deadState;
        } else {
            paceNextFrame();
        }
        if (replayStops()) {
            return;
        }
        if (playerFish().state == deadState && !endRound()) {
            return;
        }
    }
}
