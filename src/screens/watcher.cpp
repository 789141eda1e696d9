// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "screens/watcher.h"

#include "input/buttons.h"
#include "input/events.h"
#include "input/settings.h"
#include "platform/clock.h"
#include "render/font.h"
#include "render/surfaces.h"
#include "screens/prompt.h"

#include <cstdio>
#include <cstring>
#include <string>

// Turns the live presses of whoever watches a replay into flags in `watch` and `frameShow`, and
// draws the label from those flags. takeWatcherControls is the one place here that reads events;
// the pause and the closing box are loops that sleep briefly, call it again and test the flags it
// left.
FrameShow frameShow;
Watch watch;

void takeWatcherControls()
{
    if (watch.show == ReplayShow::Demo) {
        // Any key, button or click ends the demo; a window closed meanwhile
        // still closes the game, from the title.
        pollEvents([](SDL_Event* event) { return gamePollEvent(event) != 0; },
                   [](const SDL_Event& event) {
                       switch (event.type) {
                       // This poll has already taken the quit off SDL's queue, so it is pushed
                       // back for a later reader. Polling on from here would only meet the same
                       // event again, hence false.
                       case SDL_QUIT: {
                           SDL_Event again = event;
                           SDL_PushEvent(&again);
                           watch.left = true;
                           return false;
                       }
                       case SDL_KEYDOWN:
                       case SDL_JOYBUTTONDOWN:
                       case SDL_MOUSEBUTTONDOWN:
                           watch.left = true;
                           return true;
                       default:
                           return true;
                       }
                   },
                   [] { return false; });
        return;
    }
    pollEvents(
        nextLiveEvent,
        [](const SDL_Event& event) {
            if (event.type == SDL_QUIT) {
                watch.left = true;
                return false;
            }
            const bool down = event.type == SDL_JOYBUTTONDOWN;
            if (!down && event.type != SDL_JOYBUTTONUP) {
                return true;
            }
            switch (event.jbutton.button) {
            case ButtonL:
                watch.leftHeld = down;
                // Whichever shoulder goes down second finds the other held, so the pair leaves in
                // either order. `left` is only ever set here, so a later release can't undo it.
                watch.left = watch.left || (down && watch.rightHeld);
                // A press flips the pause and a release keeps it: with `paused` true, down gives
                // true != true, so false, while up gives false != true, so still true.
                watch.paused = down != watch.paused;
                break;
            case ButtonR:
                watch.rightHeld = down;
                watch.left = watch.left || (down && watch.leftHeld);
                break;
            case ButtonB:
                // Fast lasts only while B is held, unlike the pause.
                watch.fast = down;
                break;
            case ButtonX:
                if (down) {
                    frameShow.swapView = !frameShow.swapView;
                }
                break;
            default:
                if (down) {
                    pressVolume(event.jbutton.button);
                }
                break;
            }
            return true;
        },
        [] { return false; });
}

void drawReplayLabel()
{
    if (frameShow.label == nullptr || frameShow.label[0] == '\0') {
        return;
    }
    char text[48];
    // Cut to 47 characters if longer; a full 23-character `watch.label` with both suffixes takes
    // 23 + 4 + 8 = 35.
    std::snprintf(text, sizeof text, "%s%s%s", frameShow.label, watch.fast ? "  X4" : "",
                  watch.paused ? "  PAUSED" : "");
    const int width = static_cast<int>(std::strlen(text)) * fontStyles[StyleSmall].glyphWidth;
    drawText(screen, (screenWidth - width) / 2, 14, text, -1, StyleSmall);
    if (watch.show == ReplayShow::Watched) {
        // What the watcher's buttons do, as the page's line says it there.
        const std::string controls = replayControlsLine();
        const int controlsWidth = static_cast<int>(controls.size()) * fontStyles[StyleSmall].glyphWidth;
        drawText(screen, (screenWidth - controlsWidth) / 2, replayControlsY, controls.c_str(), -1, StyleSmall);
    }
}

void waitWhileWatcherPaused()
{
    takeWatcherControls();
    bool shownPaused = false;
    while (watch.paused && !watch.left) {
        // Drawn once per pause, since the picture stands still until play resumes.
        if (!shownPaused) {
            drawReplayLabel();
            SDL_Flip(screen);
            shownPaused = true;
        }
        gameDelay(idlePollMs);
        takeWatcherControls();
    }
}

void holdClosingBox()
{
    const Uint32 until = gameTicks() + closingBoxMs;
    while (!watch.left && gameTicks() < until) {
        gameDelay(idlePollMs);
        takeWatcherControls();
    }
    // Cleared so that a leave which merely cut this wait short isn't taken afterwards for leaving
    // the replay.
    watch.left = false;
}
