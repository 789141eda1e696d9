// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "screens/scoretable.h"

#include "render/font.h"
#include "render/picture.h"
#include "render/surfaces.h"
#include "scores/speedmarks.h"
#include "screens/prompt.h"

#include <SDL_gfxPrimitives.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr SDL_Rect fullScreen = {0, 0, screenWidth, screenHeight};

} // namespace

void applyFullScreenClip(SDL_Surface* dst)
{
    SDL_Rect clip = fullScreen;
    SDL_SetClipRect(dst, &clip);
}

void drawSpeedMark(SDL_Surface* dst, const ScoreEntry& entry, int y)
{
    const int percent = entrySpeed(entry);
    if (percent >= 100) {
        return;
    }
    // Departure: speed-marks. A badge right of the table's frame, in the band
    // a picked entry's frame spans: "AT 70" for a round played at 70% of full
    // speed.
    char mark[16];
    std::snprintf(mark, sizeof mark, "AT %d", percent);
    const FontStyle& tiny = fontStyles[StyleTiny];
    const int width = static_cast<int>(std::strlen(mark)) * tiny.glyphWidth;
    boxColor(dst, static_cast<Sint16>(speedMarkX), static_cast<Sint16>(y - 1),
             static_cast<Sint16>(speedMarkX + width + 4), static_cast<Sint16>(y + tiny.glyphHeight + 1), nameBoxBorder);
    boxColor(dst, static_cast<Sint16>(speedMarkX + 1), static_cast<Sint16>(y),
             static_cast<Sint16>(speedMarkX + width + 3), static_cast<Sint16>(y + tiny.glyphHeight), nameBoxInside);
    drawText(dst, speedMarkX + 3, y + 1, mark, -1, StyleTiny);
}

void showHighScores(SDL_Surface* dst)
{
    applyFullScreenClip(dst);
    showPicture(dst, "bmp/frame.bmp");
    for (int i = 0; i < highScoreCount; ++i) {
        if (highScores[i].score == 0) {
            continue; // an empty place leaves its row blank
        }
        char row[48];
        formatScoreRow(highScores[i], row, sizeof row);
        drawText(dst, 54, 47 + 15 * i, row, -1, StyleTable);
        drawSpeedMark(dst, highScores[i], 47 + 15 * i);
    }
    if (dst == screen) {
        drawPicturePrompt(PicturePrompt::Table); // Departure: key-prompts
    }
    SDL_Flip(dst);
}

void showSaveFailure(SDL_Surface* dst, SaveResult result)
{
    const char* line = saveResultLine(result);
    if (line == nullptr) {
        return;
    }
    // Departure: failed-save-shown. The table shown holds the entry, but the
    // file does not: the screen says so, not only the log.
    const int width = static_cast<int>(std::strlen(line)) * fontStyles[StyleTable].glyphWidth;
    const int x = (screenWidth - width) / 2;
    // Between the table's frame and the picture's "PRESS START" below it.
    boxColor(dst, static_cast<Sint16>(x - 4), 201, static_cast<Sint16>(x + width + 3), 211, nameBoxBorder);
    boxColor(dst, static_cast<Sint16>(x - 3), 202, static_cast<Sint16>(x + width + 2), 210, nameBoxInside);
    drawText(dst, x, 202, line, -1, StyleTable);
    SDL_Flip(dst);
}
