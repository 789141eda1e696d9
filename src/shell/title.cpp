// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "shell/title.h"

#include "exit/exit.h"
#include "input/events.h"
#include "render/surfaces.h"
#include "scores/keptreplays.h"
#include "screens/browser.h"
#include "screens/settingspage.h"
#include "shell/pumps.h"
#include "shell/replays.h"
#include "sound/sound.h"

namespace {

// The title left alone this long plays a replay.
constexpr Uint32 attractAfterMs = 20000;
// The demo round the game ships with, recorded by the project's own automated
// player on the shipped world.
constexpr const char* shippedDemo = "bmp/demo.swr";

// The best kept replay, else the shipped demo; nothing when neither plays.
void playAttractRound()
{
    const uint8_t flags = openingFlags();
    bool played = false;
    for (const ScoreEntry& entry : highScores) {
        if (!played && entryHasReplay(entry)) {
            char path[300];
            entryReplayPath(entry, path, sizeof path);
            played = watchReplayFile(path, ReplayShow::Demo, "DEMO  %s");
        }
    }
    if (!played) {
        watchReplayFile(shippedDemo, ReplayShow::Demo, "DEMO");
    }
    restoreOpeningSession(flags);
}

} // namespace

void waitAtTitle()
{
    for (;;) {
        drawTitle();
        playSound(SoundSting, 1);
        switch (waitForTitleButton(attractAfterMs)) {
        case TitleChoice::Play:
            return;
        case TitleChoice::Quit:
            exitToMenu();
        case TitleChoice::Table: {
            const uint8_t flags = openingFlags();
            const bool quit = !browseHighScores();
            restoreOpeningSession(flags);
            if (quit) {
                exitToMenu();
            }
            break;
        }
        case TitleChoice::Settings:
            if (!runSettingsPage()) {
                exitToMenu();
            }
            break;
        case TitleChoice::Idle:
            playAttractRound();
            break;
        case TitleChoice::WatchGiven: {
            const uint8_t flags = openingFlags();
            watchGivenReplay();
            restoreOpeningSession(flags);
            drainEvents();
            break;
        }
        }
    }
}

bool browseHighScores(SaveResult save)
{
    int picked = firstEntryWithReplay();
    for (;;) {
        switch (browseTable(save, picked)) {
        case TableChoice::GoOn:
            return true;
        case TableChoice::Quit:
            return false;
        case TableChoice::Watch: {
            char path[300];
            entryReplayPath(highScores[picked], path, sizeof path);
            watchReplayFile(path, ReplayShow::Watched, "REPLAY %s");
            drainEvents();
            break;
        }
        case TableChoice::WatchGiven:
            watchGivenReplay();
            drainEvents();
            break;
        case TableChoice::Up:
        case TableChoice::Down:
            break; // the table's own: browseTable moves the pick itself
        }
    }
}
