// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "shell/run.h"

#include "data/loaders.h"
#include "data/soundlist.h"
#include "exit/exit.h"
#include "input/buttons.h"
#include "input/events.h"
#include "input/settings.h"
#include "platform/display.h"
#include "platform/web.h"
#include "render/font.h"
#include "render/hud.h"
#include "render/picture.h"
#include "render/surfaces.h"
#include "replay/session.h"
#include "scores/scores.h"
#include "screens/nameeditor.h"
#include "screens/prompt.h"
#include "screens/settingspage.h"
#include "shell/game.h"
#include "shell/pumps.h"
#include "shell/replays.h"
#include "shell/title.h"
#include "sound/sound.h"
#include "world/random.h"
#include "world/step.h"
#include "world/world.h"

#include <cstdio>
#include <cstring>
#include <ctime>

// Departure: no-display. On a desktop with no display to open (no X server,
// or one that was restarting at that moment) SDL quietly falls back to its
// offscreen video driver, and the game would run with no window: nothing to
// see, no key to press, no way out but a signal. That is a failed start.
bool foundNoDisplay()
{
    char driver[32] = "";
    return SDL_VideoDriverName(driver, sizeof driver) != nullptr && std::strcmp(driver, "offscreen") == 0;
}

void startUp()
{
    printBanner();
    catchTerminationSignals();
    // Departure: kept-settings (see settings.h): the player's volume and full
    // screen, read before the effects load and the window opens.
    loadSettings();
    loadSounds();
    applySettings(); // the volume, the HUD and the page's touch controls (settings.h)
    const auto seed = static_cast<unsigned>(std::time(nullptr));
    seedRandom(seed);
    recordSessionSeed(seed);
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) == -1) {
        std::fprintf(stderr, "Init err: %s.\n", SDL_GetError());
        exitProgram(ExitStatus::Failed);
    }
    if (foundNoDisplay()) {
        std::fputs("Init err: no display found.\n", stderr);
        exitProgram(ExitStatus::Failed);
    }
    catchLostDisplay([] { exitProgram(ExitStatus::Failed); });
    openGameScreen();
    if (settings.fullScreen && mayGoFullScreen()) {
        screenIsFull = SDL_WM_ToggleFullScreen(screen) != 0;
        if (!screenIsFull) {
            std::fputs("settings: full screen is not available here: playing in a window\n", stderr);
        }
    }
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
    // Departure: key-prompts (see screens/prompt.h).
    drawPicturePrompt(PicturePrompt::Brand);
    playSound(SoundJingle, 0);
    webFirstPictureShown();
    if (webReadsTableAfterFirstPicture) {
        loadHighScores(); // the browser's storage answers while the picture shows
        if (webBringStoredSettings()) {
            // The player's settings kept by the browser: read again, and the
            // brand's prompt drawn again for the keys they bind.
            loadSettings();
            applySettings();
            showPicture(screen, "bmp/brand.bmp");
            drawPicturePrompt(PicturePrompt::Brand);
        }
    }
    waitOrQuit();

    loadScenePictures();
    waitAtTitle();
    playSound(SoundSting, 0);
    playSoundLooped(SoundCalm);

    if (showHelpScreens() == PumpResult::Quit) {
        exitToMenu(); // no round yet: nothing to lose
    }

    stepOpeningView();
    drawMinimap(screen);
    drawMessageBox();
    drawCornerIcon();
    drawText(screen, 104, 95, "SAVE THE FISH", -1, StyleMessage);
    drawPromptUnderMessage(ButtonStart);
    SDL_Flip(screen);
    waitOrQuit();

    stopSound(SoundCalm);
    playSoundLooped(SoundOcean);
    // The session's log starts with the first running frame, from the view
    // and shoulders the opening screens left.
    startRecordingFrames(openingFlags());
}

namespace {

// After the last round: the name editor or the consolation picture, the table,
// the last picture, and back to the console.
[[noreturn]] void gameOver()
{
    stopSound(SoundOcean);
    playSoundLooped(SoundCalm);
    const bool named = enterHighScore(screen);
    if (named) {
        drainEvents();
    } else {
        showPicture(screen, "bmp/fishfood.bmp");
        drawPicturePrompt(PicturePrompt::FishFood); // Departure: key-prompts
        waitOrQuit();
    }
    applyFullClip();
    if (!browseHighScores(named ? lastSaveResult : SaveResult::Saved)) {
        exitToMenu();
    }
    playSoundLooped(SoundCalm); // a replay watched meanwhile had the sea's
    playSound(SoundSting, 0);
    showPicture(screen, "bmp/orca.bmp");
    drawPicturePrompt(PicturePrompt::LastPicture); // Departure: key-prompts
    freeFont();
    waitOrQuit();
    clearScreen(screen, 0);
    SDL_Flip(screen);
    exitToMenu();
}

} // namespace

void runGame()
{
    startUp();
    playRounds(); // returns when a round ends and no new one follows
    gameOver();
}
