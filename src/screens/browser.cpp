// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "screens/browser.h"

#include "input/buttons.h"
#include "input/events.h"
#include "input/settings.h"
#include "platform/clock.h"
#include "platform/web.h"
#include "render/picture.h"
#include "render/surfaces.h"
#include "scores/keptreplays.h"
#include "scores/scores.h"
#include "screens/prompt.h"
#include "screens/scoretable.h"

#include <SDL_gfxPrimitives.h>

// Draws the title, and runs the table of best rounds until the player makes a choice that leaves
// it. browseTable repaints the table, its marks and the picked frame, waits for one choice in
// waitForTableButton, and handles Up and Down itself by moving to another entry with a replay. The
// pick belongs to the caller and is either -1 or an index into highScores; firstEntryWithReplay
// gives a fitting start value.
void drawTitle()
{
    showPicture(screen, "bmp/shoalward.bmp"); // it names Y for the table
    drawPicturePrompt(PicturePrompt::Title);  // Departure: key-prompts
    drawPictureLine(PicturePrompt::TitleTable, tablePrompt());
    drawSettingsPrompt(); // Departure: settings-page
}

// The entries with a replay get a mark; the one picked a frame, and the help
// line says what A does. (Boxes and rectangles only: the browser's drawing
// library has no more.)
void drawTableMarks(int picked)
{
    constexpr Uint32 white = 0xFFFFFFFF;
    for (int i = 0; i < highScoreCount; ++i) {
        if (entryHasReplay(highScores[i])) {
            // Rows are 15 pixels apart: for i = 2 this is 77, and the mark fills 78 to 83. The
            // frame of the same row starts two pixels higher and runs from 75 to 87, clear of the
            // next one at 90.
            const Sint16 y = static_cast<Sint16>(47 + 15 * i);
            boxColor(screen, 42, static_cast<Sint16>(y + 1), 47, static_cast<Sint16>(y + 6), white);
        }
    }
    if (picked >= 0) {
        const Sint16 y = static_cast<Sint16>(45 + 15 * picked);
        rectangleColor(screen, tableFrameLeft, y, tableFrameRight, static_cast<Sint16>(y + 12), white);
        const PromptSource source = promptSource();
        drawPictureLine(PicturePrompt::Table,
                        promptName(ButtonA, source) + " WATCH  " + promptName(ButtonStart, source) + " GO ON");
    }
    // The flip comes last, so the marks, the frame and the help line appear together.
    SDL_Flip(screen);
}

int firstEntryWithReplay()
{
    // The search starts one past its origin, so entry 0 has to be tested by itself. With nothing
    // found it hands back 0, which is why the next line tests the entry again before trusting the
    // index.
    const int picked = entryHasReplay(highScores[0]) ? 0 : nextEntryWithReplay(0, 1);
    return entryHasReplay(highScores[picked]) ? picked : -1;
}

int nextEntryWithReplay(int from, int step)
{
    // There is no wrap at either end. With replays at 1 and 4, going up from 4 passes 3 and 2 and
    // gives 1; going up from 1 stays at 1. A step of 0 could loop forever.
    for (int i = from + step; i >= 0 && i < highScoreCount; i += step) {
        if (entryHasReplay(highScores[i])) {
            return i;
        }
    }
    return from;
}

namespace {

// One press at the high-score table: the stick up or down picks an entry, A
// watches it, a continue button goes on, a quit quits; WatchGiven as at the
// title.
TableChoice waitForTableButton()
{
    TableChoice choice = TableChoice::GoOn;
    // In both handlers, returning false ends the wait with the choice made so far, and true keeps
    // waiting.
    pollEvents(
        nextEvent,
        [&](const SDL_Event& event) {
            if (event.type == SDL_QUIT) {
                choice = TableChoice::Quit;
                return false;
            }
            if (event.type == SDL_JOYBUTTONUP) {
                // Releases are passed on too, since pressShoulder decides on quitting from more
                // than the one press.
                releaseShoulder(event.jbutton.button);
                return true;
            }
            if (event.type != SDL_JOYBUTTONDOWN) {
                return true;
            }
            switch (event.jbutton.button) {
            case ButtonUp:
                choice = TableChoice::Up;
                return false;
            case ButtonDown:
                choice = TableChoice::Down;
                return false;
            case ButtonA:
                choice = TableChoice::Watch;
                return false;
            case ButtonStart:
            case ButtonSelect:
            case ButtonB:
            case ButtonY:
            case ButtonClick:
                // The pause and the drain keep presses made around this one from reaching the next
                // screen.
                gameDelay(continueSettleMs);
                drainEvents();
                choice = TableChoice::GoOn;
                return false;
            case ButtonL:
            case ButtonR:
                if (pressShoulder(event.jbutton.button)) {
                    choice = TableChoice::Quit;
                    return false;
                }
                return true;
            default:
                pressVolume(event.jbutton.button);
                return true;
            }
        },
        [&] {
            // Looked at only when no event is waiting; the rest below keeps the empty loop from
            // spinning.
            if (webTakeWatchRequest()) {
                choice = TableChoice::WatchGiven;
                return false;
            }
            restAfterEmptyPoll();
            return true;
        });
    return choice;
}

} // namespace

TableChoice browseTable(SaveResult save, int& picked)
{
    for (;;) {
        // Everything is painted anew on each pass, which also clears the frame from the entry
        // picked before.
        showHighScores(screen);
        showSaveFailure(screen, save);
        drawTableMarks(picked);
        const TableChoice choice = waitForTableButton();
        switch (choice) {
        case TableChoice::Up:
            // With -1 there is nothing to move among, and the search must not start from an index
            // outside the table.
            picked = picked < 0 ? picked : nextEntryWithReplay(picked, -1);
            break;
        case TableChoice::Down:
            picked = picked < 0 ? picked : nextEntryWithReplay(picked, 1);
            break;
        case TableChoice::Watch:
            // waitForTableButton reports Watch for A without knowing the pick, so the case of no
            // replay is settled here.
            return picked < 0 ? TableChoice::GoOn : TableChoice::Watch;
        default:
            return choice;
        }
    }
}
