#include "shell/pumps.h"

#include "exit/exit.h"
#include "input/buttons.h"
#include "input/events.h"
#include "render/picture.h"
#include "render/surfaces.h"
#include "scores/scores.h"
#include "sound/sound.h"
#include "world/world.h"

namespace {

// The heading each stick button gives the player fish.
constexpr int16_t stickDirection[8] = {Up, UpLeft, Left, DownLeft, Down, DownRight, Right, UpRight};

constexpr int lastPlayButton = ButtonVolumeDown;
constexpr int lastWaitButton = ButtonClick;
constexpr Uint32 continueSettleMs = 500;

int16_t toggled(int16_t flag)
{
    return static_cast<int16_t>(flag == 0);
}

bool playerFishDead()
{
    return playerFish().state < 0;
}

// Pausing silences the ambient loop; resuming starts it again from its beginning.
void togglePause()
{
    if (game.paused != 0) {
        playSoundLooped(SoundAmbient);
    } else {
        stopSound(SoundAmbient);
    }
    game.paused = toggled(game.paused);
}

// A during play: resumes a paused round and respawns a dead player fish.
void resumeOrRespawn()
{
    if (game.paused != 0) {
        playSoundLooped(SoundAmbient);
        game.paused = 0;
    }
    if (playerFishDead()) {
        resetRound();
    }
}

// One press during play; 1 when it completes the quit chord.
int16_t playButton(Uint8 button)
{
    if (button > lastPlayButton) {
        return 0;
    }
    if (button <= ButtonUpRight) {
        playerFish().heading = stickDirection[button];
        return 0;
    }
    switch (button) {
    case ButtonL:
        if (pressShoulder(button) != 0) {
            return 1;
        }
        togglePause();
        return 0;
    case ButtonR:
        if (pressShoulder(button) != 0) {
            return 1;
        }
        playSound(SoundCalm, 0);
        showHelpScreens();
        return 0;
    case ButtonA:
        resumeOrRespawn();
        return 0;
    case ButtonB:
        if (game.boost < 4) {
            game.boost = 16;
        }
        return 0;
    case ButtonX:
        game.mapView = toggled(game.mapView);
        return 0;
    default:
        pressVolume(button);
        return 0;
    }
}

enum WaitOutcome { WaitGoesOn, WaitContinue, WaitQuit };

// One press between screens.
WaitOutcome waitButton(Uint8 button)
{
    switch (button) {
    case ButtonStart:
    case ButtonSelect:
    case ButtonB:
    case ButtonY:
    case ButtonClick:
        return WaitContinue;
    case ButtonA:
        if (playerFishDead()) {
            resetRound();
        }
        return WaitContinue;
    case ButtonX:
        game.mapView = toggled(game.mapView);
        return WaitGoesOn;
    case ButtonL:
    case ButtonR:
        return pressShoulder(button) != 0 ? WaitQuit : WaitGoesOn;
    default:
        pressVolume(button);
        return WaitGoesOn; // the stick and anything above the click
    }
}

} // namespace

int16_t pollGameInput()
{
    SDL_Event event;
    while (nextEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            return 1;
        }
        if (event.type == SDL_JOYBUTTONUP) {
            releaseShoulder(event.jbutton.button);
        } else if (event.type == SDL_JOYBUTTONDOWN && playButton(event.jbutton.button) != 0) {
            return 1;
        }
    }
    return 0;
}

int16_t waitForButton()
{
    int count = 0;
    for (;;) {
        SDL_Event event;
        if (nextEvent(&event) == 0) {
            if (count > 0) {
                break;
            }
            restAfterEmptyPoll();
            continue;
        }
        if (event.type == SDL_QUIT) {
            return 1;
        }
        if (event.type == SDL_JOYBUTTONUP) {
            releaseShoulder(event.jbutton.button);
        } else if (event.type == SDL_JOYBUTTONDOWN && event.jbutton.button <= lastWaitButton) {
            const WaitOutcome outcome = waitButton(event.jbutton.button);
            if (outcome == WaitQuit) {
                return 1;
            }
            count += outcome == WaitContinue;
        }
    }
    // Let a button that is still bouncing or held settle, then forget whatever came meanwhile.
    SDL_Delay(continueSettleMs);
    drainEvents();
    return 0;
}

void waitOrQuit()
{
    if (waitForButton() == 1) {
        exitToMenu();
    }
}

void showHelpScreens()
{
    applyFullClip();
    showPicture(screen, "bmp/help.bmp");
    waitOrQuit();
    showPicture(screen, "bmp/controls.bmp");
    waitOrQuit();
    showHighScores(screen);
    waitOrQuit();
}
