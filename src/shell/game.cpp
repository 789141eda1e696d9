// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "shell/game.h"

#include "data/loaders.h"
#include "data/soundlist.h"
#include "exit/display.h"
#include "exit/exit.h"
#include "input/events.h"
#include "platform/web.h"
#include "render/font.h"
#include "render/hud.h"
#include "render/picture.h"
#include "render/scene.h"
#include "render/surfaces.h"
#include "scores/scores.h"
#include "shell/pumps.h"
#include "sound/sound.h"
#include "world/random.h"
#include "world/rules.h"
#include "world/step.h"
#include "world/world.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

SDL_Joystick* joystick = nullptr;
Uint32 nextFrameDue = 0;

void printBanner()
{
    std::fputs("\nSHOALWARD\n", stderr);
    std::fputs("save the school, dodge the orcas, ride the currents\n"
               "made by the SHOALWARD team\n",
               stderr);
    std::fputs("https://shoalward.example/\n\n", stderr);
}

Uint32 paceFrameAt(Uint32 now, Uint32 period)
{
    if (now < nextFrameDue) {
        return nextFrameDue - now;
    }
    nextFrameDue = now + period;
    return 0;
}

Uint32 paceFrame(Uint32 period)
{
    return paceFrameAt(SDL_GetTicks(), period);
}

void finishRound()
{
    if (game.pointsAreFinal != 0) {
        return; // this round is already finished: nothing is taken off twice
    }
    roundEntry.score = game.rescuePoints;
    roundEntry.killed = game.killedCount;
    game.rescuePoints = finalScore();
    game.pointsAreFinal = 1;
    roundEntry.frames = game.frameCount;
}

void waitAtGameOverBox()
{
    // Departure: quit-offers-the-table. A quit at the game-over box (Escape,
    // closing the window, the quit chord) with a score that earns a place goes
    // on to the name editor: the natural "leave" key of a desktop must not
    // throw away an entry already earned. The editor itself can still leave.
    if (waitForButton() == PumpResult::Quit && !scoreQualifies()) {
        exitToMenu();
    }
}

void loadScenePictures()
{
    spriteSheet = loadPictureOrExit("bmp/fish.bmp");
    oceanPicture = loadPictureOrExit("bmp/agua2.bmp");
    setKeyColour(spriteSheet);
}

// Departure: no-display. On a desktop with no display to open (no X server,
// or one that was restarting at that moment) SDL quietly falls back to its
// offscreen video driver, and the game would run with no window: nothing to
// see, no key to press, no way out but a signal. That is a failed start.
static bool foundNoDisplay()
{
    char driver[32] = "";
    return SDL_VideoDriverName(driver, sizeof driver) != nullptr && std::strcmp(driver, "offscreen") == 0;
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

void startUp()
{
    printBanner();
    catchTerminationSignals();
    loadSounds();
    seedRandom(static_cast<unsigned>(std::time(nullptr)));
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) == -1) {
        std::fprintf(stderr, "Init err: %s.\n", SDL_GetError());
        exitProgram(ExitStatus::Failed);
    }
    if (foundNoDisplay()) {
        std::fputs("Init err: no display found.\n", stderr);
        exitProgram(ExitStatus::Failed);
    }
    catchLostDisplay();
    openGameScreen();
    joystick = SDL_JoystickOpen(0);
    if (joystick == nullptr) {
        std::fprintf(stderr, "Err joystick: %s\n", SDL_GetError());
    }
    noticeJoystick(joystick);
    applyFullClip();
    SDL_ShowCursor(0);
    loadFont();
    if (!webReadsTableAfterFirstPicture) {
        loadHighScores();
    }
    loadWorldFiles();
    game.savedCount = 0;
    game.killedCount = 0;
    game.rescuePoints = 0;

    showPicture(screen, "bmp/brand.bmp");
    playSound(SoundJingle, 0);
    if (webReadsTableAfterFirstPicture) {
        loadHighScores(); // the browser's storage answers while the picture shows
    }
    waitOrQuit();

    showPicture(screen, "bmp/shoalward.bmp");
    loadScenePictures();
    playSound(SoundSting, 1);
    waitOrQuit();
    playSound(SoundSting, 0);
    playSoundLooped(SoundCalm);

    showHelpScreens();

    stepOpeningView();
    drawMinimap(screen);
    drawMessageBox();
    drawCornerIcon();
    drawText(screen, 104, 95, "SAVE THE FISH", -1, StyleMessage);
    SDL_Flip(screen);
    waitOrQuit();

    stopSound(SoundCalm);
    playSoundLooped(SoundAmbient);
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

PumpResult runFrame()
{
    serviceSignal();
    if (game.paused != 0) {
        // The world stands still; the box goes over whatever the screen last showed.
        drawMessageBox();
        drawText(screen, 128, 95, "PAUSED", -1, StyleMessage);
        SDL_Flip(screen);
        return pollGameInput();
    }
    stepFrame();
    if (game.mapView != 0) {
        drawMinimap(screen);
    } else {
        drawScene();
    }
    SDL_Flip(screen);
    return pollGameInput();
}

namespace {

// After the last round: the name editor or the consolation picture, the table,
// the last picture, and back to the console.
[[noreturn]] void gameOver()
{
    stopSound(SoundAmbient);
    playSoundLooped(SoundCalm);
    if (enterHighScore(screen)) {
        drainEvents();
    } else {
        showPicture(screen, "bmp/fishfood.bmp");
        waitOrQuit();
    }
    applyFullClip();
    showHighScores(screen);
    freeFont();
    waitOrQuit();
    playSound(SoundSting, 0);
    showPicture(screen, "bmp/orca.bmp");
    waitOrQuit();
    clearScreen(screen, 0);
    SDL_Flip(screen);
    exitToMenu();
}

} // namespace

void endRound()
{
    // With the player fish dead this frame shows the game-over overlay.
    settleSceneFrame();
    drawScene();
    SDL_Flip(screen);
    finishRound();
    SDL_Delay(1000);
    serviceSignal();
    drainEvents();
    waitAtGameOverBox();
    if (playerFish().state != deadState) {
        return; // A started a new round
    }
    gameOver();
}

void runGame()
{
    startUp();
    for (;;) {
        if (runFrame() == PumpResult::Quit) {
            playerFish().state = deadState;
            endRound();
            continue;
        }
        SDL_Delay(paceFrame(framePeriod));
        if (playerFish().state == deadState) {
            endRound();
        }
    }
}
