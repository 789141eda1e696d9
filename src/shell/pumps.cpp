// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "shell/pumps.h"

#include "exit/exit.h"
#include "input/buttons.h"
#include "input/events.h"
#include "input/settings.h"
#include "platform/clock.h"
#include "platform/web.h"
#include "render/picture.h"
#include "render/surfaces.h"
#include "replay/session.h"
#include "scores/scores.h"
#include "screens/prompt.h"
#include "screens/scoretable.h"
#include "screens/settingspage.h"
#include "sound/sound.h"
#include "world/world.h"

bool pausedViewSpoiled = false;

namespace {

// The heading each stick button gives the player fish.
constexpr int16_t stickDirection[8] = {Up, UpLeft, Left, DownLeft, Down, DownRight, Right, UpRight};

constexpr int lastPlayButton = ButtonVolumeDown;
constexpr int lastWaitButton = ButtonClick;
// B gives the player fish this much extra speed, which wears off frame by
// frame; only once the last boost has nearly worn off.
constexpr int16_t boostStart = 16;
constexpr int16_t boostAgainBelow = 4;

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
        playSoundLooped(SoundOcean);
    } else {
        stopSound(SoundOcean);
    }
    game.paused = toggled(game.paused);
}

// Departure: web-pause-when-hidden. The page's request pauses a round in
// play and leaves a paused one as it is.
void pauseRound()
{
    if (game.paused == 0) {
        stopSound(SoundOcean);
        game.paused = 1;
    }
}

// A during play: resumes a paused round and respawns a dead player fish.
void resumeOrRespawn()
{
    if (game.paused != 0) {
        playSoundLooped(SoundOcean);
        game.paused = 0;
    }
    if (playerFishDead()) {
        resetRound();
    }
}

// One press during play; Quit when it completes the quit chord.
PumpResult playButton(Uint8 button)
{
    if (button > lastPlayButton) {
        return PumpResult::GoOn;
    }
    if (button <= ButtonUpRight) {
        playerFish().heading = stickDirection[button];
        return PumpResult::GoOn;
    }
    switch (button) {
    case ButtonL:
        if (pressShoulder(button)) {
            return PumpResult::Quit;
        }
        togglePause();
        return PumpResult::GoOn;
    case ButtonR:
        if (pressShoulder(button)) {
            return PumpResult::Quit;
        }
        playSound(SoundCalm, 0);
        // Departure: help-quit-ends-round. A quit on a help page opened from
        // play ends the round as a quit in play does (the game-over box, the
        // name editor for an earned score) instead of leaving the program.
        return showHelpScreens();
    case ButtonA:
        resumeOrRespawn();
        return PumpResult::GoOn;
    case ButtonB:
        if (game.boost < boostAgainBelow) {
            game.boost = boostStart;
        }
        return PumpResult::GoOn;
    case ButtonX:
        game.mapView = toggled(game.mapView);
        return PumpResult::GoOn;
    case ButtonSelect:
        // Departure: settings-page. Select in a paused round opens the
        // settings; the round's log holds nothing of the page, and a replay
        // passes over the press.
        if (game.paused != 0 && !feeding()) {
            holdRecording(true);
            const bool stayed = runSettingsPage();
            holdRecording(false);
            pausedViewSpoiled = true;
            return stayed ? PumpResult::GoOn : PumpResult::Quit;
        }
        return PumpResult::GoOn;
    default:
        pressVolume(button);
        return PumpResult::GoOn;
    }
}

enum class WaitOutcome { GoOn, Continue, Quit, NameFirst };

// One press between screens. With `nameFirst`, A at the game-over box leaves
// the dead fish for the caller, who has the entry named before the new round.
WaitOutcome waitButton(Uint8 button, bool nameFirst)
{
    switch (button) {
    case ButtonStart:
    case ButtonSelect:
    case ButtonB:
    case ButtonY:
    case ButtonClick:
        return WaitOutcome::Continue;
    case ButtonA:
        if (playerFishDead()) {
            if (nameFirst) {
                return WaitOutcome::NameFirst;
            }
            resetRound();
        }
        return WaitOutcome::Continue;
    case ButtonX:
        game.mapView = toggled(game.mapView);
        return WaitOutcome::GoOn;
    case ButtonL:
    case ButtonR:
        return pressShoulder(button) ? WaitOutcome::Quit : WaitOutcome::GoOn;
    default:
        pressVolume(button);
        return WaitOutcome::GoOn; // the stick and anything above the click
    }
}

// Departure: held-direction-holds. On a desktop's keys or a pad a held
// direction means "go this way": when an island, an edge or a current turned
// the fish while the player holds a direction, the held direction is pressed
// again, as the player would by hand, and the next frame goes that way. The
// console's own buttons come as presses only and stay as they were.
void pressHeldDirectionAgain()
{
    if (feeding()) {
        // A replay presses again what the log says the player's hand did.
        const int fed = takeFedHeldPress();
        if (fed >= 0) {
            playButton(static_cast<Uint8>(fed));
        }
        return;
    }
    const int held = heldStickButton();
    if (held >= ButtonUp && held <= ButtonUpRight && playerFish().heading != stickDirection[held]) {
        recordInput(static_cast<uint8_t>(inputHeldPress + held));
        playButton(static_cast<Uint8>(held));
    }
}

} // namespace

PumpResult pollGameInput()
{
    bool quit = false;
    pollEvents(
        nextEvent,
        [&](const SDL_Event& event) {
            if (event.type == SDL_QUIT) {
                quit = true;
                return false;
            }
            if (isPauseRequest(event)) {
                pauseRound();
            } else if (event.type == SDL_JOYBUTTONUP) {
                releaseShoulder(event.jbutton.button);
            } else if (event.type == SDL_JOYBUTTONDOWN && playButton(event.jbutton.button) == PumpResult::Quit) {
                quit = true;
                return false;
            }
            return true;
        },
        [] { return false; }); // every event waiting, then the frame goes on
    if (quit) {
        return PumpResult::Quit;
    }
    pressHeldDirectionAgain();
    return PumpResult::GoOn;
}

PumpResult waitForButton(bool nameFirst)
{
    int count = 0;
    bool nameAsked = false;
    bool signalled = false;
    bool quit = false;
    pollEvents(
        nextEvent,
        [&](const SDL_Event& event) {
            if (event.type == SDL_QUIT) {
                quit = true;
                return false;
            }
            if (event.type == SDL_JOYBUTTONUP) {
                releaseShoulder(event.jbutton.button);
            } else if (event.type == SDL_JOYBUTTONDOWN && event.jbutton.button <= lastWaitButton) {
                const WaitOutcome outcome = waitButton(event.jbutton.button, nameFirst);
                if (outcome == WaitOutcome::Quit) {
                    quit = true;
                    return false;
                }
                nameAsked = nameAsked || outcome == WaitOutcome::NameFirst;
                count += outcome != WaitOutcome::GoOn;
            }
            return true;
        },
        [&] {
            if (count > 0) {
                return false;
            }
            restAfterEmptyPoll();
            return true;
        },
        [&] {
            signalled = signalPending();
            return !signalled;
        });
    if (signalled) {
        serviceSignal();         // leaves the program unless signals are held...
        return PumpResult::Quit; // ...by the game-over box of an earned score: the editor saves it
    }
    if (quit) {
        return PumpResult::Quit;
    }
    // Let a button that is still bouncing or held settle, then forget whatever
    // came meanwhile. A replay's log holds only the presses taken, so it has
    // nothing to settle.
    if (!feeding()) {
        gameDelay(continueSettleMs);
    }
    drainEvents();
    return nameAsked ? PumpResult::NameFirst : PumpResult::GoOn;
}

TitleChoice waitForTitleButton(Uint32 idleMs)
{
    const Uint32 since = gameTicks();
    int count = 0;
    TitleChoice choice = TitleChoice::Play;
    pollEvents(
        nextEvent,
        [&](const SDL_Event& event) {
            if (event.type == SDL_QUIT) {
                choice = TitleChoice::Quit;
                return false;
            }
            if (event.type == SDL_JOYBUTTONUP) {
                releaseShoulder(event.jbutton.button);
            } else if (event.type == SDL_JOYBUTTONDOWN && event.jbutton.button == ButtonY) {
                gameDelay(continueSettleMs);
                drainEvents();
                choice = TitleChoice::Table;
                return false;
            } else if (event.type == SDL_JOYBUTTONDOWN && event.jbutton.button == ButtonSelect) {
                choice = TitleChoice::Settings; // Departure: settings-page (Select went on before)
                return false;
            } else if (event.type == SDL_JOYBUTTONDOWN && event.jbutton.button <= lastWaitButton) {
                const WaitOutcome outcome = waitButton(event.jbutton.button, false);
                if (outcome == WaitOutcome::Quit) {
                    choice = TitleChoice::Quit;
                    return false;
                }
                count += outcome == WaitOutcome::Continue;
            }
            return true;
        },
        [&] {
            if (count > 0) {
                return false; // a continue: the round begins
            }
            if (gameTicks() - since >= idleMs) {
                choice = TitleChoice::Idle;
                return false;
            }
            if (webTakeWatchRequest()) {
                choice = TitleChoice::WatchGiven;
                return false;
            }
            restAfterEmptyPoll();
            return true;
        });
    if (choice != TitleChoice::Play) {
        return choice;
    }
    gameDelay(continueSettleMs);
    drainEvents();
    return TitleChoice::Play;
}

void waitOrQuit()
{
    // A replay never ends the game: a quit its log gives where the game would
    // have ended means the log is spent or damaged, and the replay stops at
    // its next frame.
    if (waitForButton() == PumpResult::Quit && !feeding()) {
        exitToMenu();
    }
}

PumpResult showHelpScreens()
{
    applyFullClip();
    showPicture(screen, "bmp/help.bmp");
    // Departure: key-prompts (see screens/prompt.h).
    drawHelpBoostLine();
    drawPicturePrompt(PicturePrompt::Help);
    if (waitForButton() == PumpResult::Quit) {
        return PumpResult::Quit;
    }
    showPicture(screen, "bmp/controls.bmp");
    drawControlsColumn(); // Departure: key-prompts
    drawPicturePrompt(PicturePrompt::Controls);
    if (waitForButton() == PumpResult::Quit) {
        return PumpResult::Quit;
    }
    showHighScores(screen);
    return waitForButton() == PumpResult::Quit ? PumpResult::Quit : PumpResult::GoOn;
}
