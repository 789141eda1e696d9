// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "screens/browser.h"

#include "input/buttons.h"
#include "render/picture.h"
#include "render/surfaces.h"
#include "scores/keptreplays.h"
#include "scores/scores.h"
#include "screens/prompt.h"
#include "screens/scoretable.h"

#include <SDL_gfxPrimitives.h>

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
    SDL_Flip(screen);
}

int firstEntryWithReplay()
{
    const int picked = entryHasReplay(highScores[0]) ? 0 : nextEntryWithReplay(0, 1);
    return entryHasReplay(highScores[picked]) ? picked : -1;
}

int nextEntryWithReplay(int from, int step)
{
    for (int i = from + step; i >= 0 && i < highScoreCount; i += step) {
        if (entryHasReplay(highScores[i])) {
            return i;
        }
    }
    return from;
}
