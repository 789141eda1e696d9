// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "screens.h"

#include "creatures.h"
#include "glyphs.h"
#include "islands.h"
#include "ocean.h"
#include "shapes.h"

#include "render/font.h"
#include "screens/prompt.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int W = 320;
constexpr int H = 240;

const Rgb night = {6, 14, 36};
const Rgb headingYellow = {255, 236, 120}; // the HUD's yellow
const Rgb pale = {236, 244, 255};

SDL_Surface* oceanBackdrop(const ScreenParts& parts)
{
    SDL_Surface* s = newCanvas(W, H, night);
    copyRect(parts.ocean, SDL_Rect{0, 0, W, H}, s, 0, 0);
    return s;
}

// Darkens a region, leaving the water's pattern faintly visible behind text.
void dim(SDL_Surface* s, int x, int y, int w, int h, double factor)
{
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            setPixel(s, i, j, shade(pixelAt(s, i, j), factor));
        }
    }
}

void frameBox(SDL_Surface* s, int x, int y, int w, int h, Rgb colour)
{
    fillBox(s, x, y, w, 1, colour);
    fillBox(s, x, y + h - 1, w, 1, colour);
    fillBox(s, x, y, 1, h, colour);
    fillBox(s, x + w - 1, y, 1, h, colour);
}

// Copies the drawn pixels of `picture` (scaled up by `scale`, mirrored when
// asked) onto `dst` with its top-left corner at (x, y).
void paste(SDL_Surface* dst, const SDL_Surface* picture, SDL_Rect from, int x, int y, int scale, bool mirrored)
{
    for (int j = 0; j < from.h; ++j) {
        for (int i = 0; i < from.w; ++i) {
            const int sx = mirrored ? from.x + from.w - 1 - i : from.x + i;
            const Rgb c = pixelAt(picture, sx, from.y + j);
            if (!(c == keyColour)) {
                fillBox(dst, x + i * scale, y + j * scale, scale, scale, c);
            }
        }
    }
}

// A sprite of the sheet, as the game would draw it.
void sprite(SDL_Surface* dst, const ScreenParts& parts, int index, int frame, int x, int y, bool mirrored = false,
            int scale = 1)
{
    const PlacedSprite& s = parts.sheet->sprites[static_cast<size_t>(index)];
    paste(dst, parts.sheet->surface, s.frames[static_cast<size_t>(frame)], x, y, scale, mirrored);
}

// A creature drawn large, anchored at its centre.
void poster(SDL_Surface* dst, CreatureKind kind, double scale, double degrees, double swing, int cx, int cy,
            bool mirrored = false)
{
    SDL_Surface* p = drawCreaturePoster(kind, scale, degrees, swing);
    paste(dst, p, SDL_Rect{0, 0, static_cast<Uint16>(p->w), static_cast<Uint16>(p->h)}, cx - p->w / 2, cy - p->h / 2, 1,
          mirrored);
    SDL_FreeSurface(p);
}

// A creature as the sprite sheet draws it, one-to-one, then every pixel made
// `scale` pixels wide: the same shading and outline as the sprites, only larger.
void spritePoster(SDL_Surface* dst, CreatureKind kind, int scale, double degrees, double swing, int cx, int cy,
                  bool mirrored = false)
{
    SDL_Surface* p = drawCreaturePoster(kind, 1.0, degrees, swing);
    paste(dst, p, SDL_Rect{0, 0, static_cast<Uint16>(p->w), static_cast<Uint16>(p->h)}, cx - p->w * scale / 2,
          cy - p->h * scale / 2, scale, mirrored);
    SDL_FreeSurface(p);
}

int textWidth(const char* text, int style)
{
    return static_cast<int>(std::strlen(text)) * fontStyles[style].glyphWidth;
}

void text(SDL_Surface* dst, int x, int y, const char* line, int style)
{
    drawLabel(dst, x, y, line, style);
}

void centred(SDL_Surface* dst, int y, const char* line, int style)
{
    text(dst, (W - textWidth(line, style)) / 2, y, line, style);
}

void bigCentred(const ScreenParts& parts, SDL_Surface* dst, int y, const char* line, int style, int scale)
{
    drawBigText(dst, parts.atlas, (W - textWidth(line, style) * scale) / 2, y, line, style, scale);
}

// A current's arrow: a light chevron pointing right.
void currentArrow(SDL_Surface* dst, int x, int y)
{
    const Placement at = {static_cast<double>(x), static_cast<double>(y), 1.0, 0.0};
    fillShape(dst, Outline{{0, 0}, {5, 0}, {10, 5}, {5, 10}, {0, 10}, {5, 5}}, at, Rgb{120, 220, 230});
}

// Titles start this far down: a display may cut a few rows at the top.
constexpr int titleTop = 8;

SDL_Surface* drawBrand(const ScreenParts& parts)
{
    SDL_Surface* s = newCanvas(W, H, night);
    // One smooth fall of light from the bottom: no bands, whose edges would
    // read as a line across the picture.
    for (int y = 0; y < H; ++y) {
        fillBox(s, 0, y, W, 1, mix(Rgb{4, 10, 30}, Rgb{10, 40, 80}, y / (H - 1.0)));
    }
    // The emblem: a porthole onto the water with our fish inside it.
    const int cx = 160;
    const int cy = 92;
    for (int y = cy - 62; y <= cy + 62; ++y) {
        for (int x = cx - 62; x <= cx + 62; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d <= 52.0) {
                setPixel(s, x, y, pixelAt(parts.ocean, (x + 200) % W, (y + 40) % H));
            } else if (d <= 55.0) {
                setPixel(s, x, y, pale);
            } else if (d <= 59.0) {
                setPixel(s, x, y, Rgb{40, 110, 220});
            } else if (d <= 60.5) {
                setPixel(s, x, y, pale);
            }
        }
    }
    poster(s, KindFreeFish, 2.0, -10.0, 10.0, 136, 70);
    poster(s, KindSavedFish, 2.0, 15.0, -12.0, 138, 116);
    poster(s, KindPlayerFish, 3.0, 0.0, 15.0, 174, 94);
    bigCentred(parts, s, 158, "SHOALWARD", 4, 2);
    centred(s, 184, "TEAM", 3);
    centred(s, 200, "PRESENTS", 1);
    dim(s, 96, 218, 128, 16, 0.5);
    centred(s, 221, "PRESS START", 3);
    return s;
}

SDL_Surface* drawTitle(const ScreenParts& parts)
{
    SDL_Surface* s = oceanBackdrop(parts);
    // An island at the left, the school swimming right, the player fish leading
    // and an orca coming up from below.
    sprite(s, parts, firstIslandSprite + IslandSand, 0, -8, 150, false, 2);
    sprite(s, parts, firstIslandSprite + IslandRocks, 0, 262, 84);
    poster(s, KindOrca, 3.0, -12.0, 10.0, 224, 176, true);
    struct SchoolFish {
        CreatureKind kind;
        int x, y;
        double degrees, swing;
    };
    const SchoolFish school[] = {
        {KindFreeFish, 34, 96, -6.0, 14.0},    {KindSavedFish, 66, 80, 4.0, -10.0},
        {KindFreeFish, 60, 118, 10.0, 0.0},    {KindSavedFish, 96, 100, -4.0, 18.0},
        {KindSavedFish, 122, 78, -12.0, -8.0}, {KindFreeFish, 124, 126, 6.0, 10.0},
    };
    for (const SchoolFish& f : school) {
        poster(s, f.kind, 1.5, f.degrees, f.swing, f.x, f.y);
    }
    poster(s, KindPlayerFish, 2.4, -8.0, 12.0, 170, 100);
    dim(s, 0, 12, W, 50, 0.55);
    bigCentred(parts, s, 16, "SHOALWARD", 4, 4);
    // What the title waits for, and the button of the table of best rounds.
    dim(s, 92, 204, 136, 32, 0.5);
    centred(s, 207, "PRESS START", 3);
    centred(s, 222, "Y  BEST ROUNDS", 3);
    return s;
}

SDL_Surface* drawHelp(const ScreenParts& parts)
{
    SDL_Surface* s = oceanBackdrop(parts);
    dim(s, 0, 0, W, H, 0.45);
    bigCentred(parts, s, titleTop, "HOW TO PLAY", 4, 2);
    struct Line {
        const char* words;
        int gapBefore;
    };
    const Line lines[] = {
        {"YOU ARE THE PINK FISH.", 0},        {"SWIM CLOSE TO A BLUE FISH", 6},
        {"TO SAVE IT. IT TURNS GREEN", 0},    {"AND FOLLOWS YOU.", 0},
        {"ORCAS EAT YOU AND SAVED FISH.", 6}, {"FREE BLUE FISH ARE SAFE.", 0},
        {"CURRENTS PUSH EVERY FISH.", 6},     {"ISLANDS TURN FISH AWAY.", 12},
        {"SCORE: SAVES LESS A QUARTER", 12},  {"OF THE KILLS.", 0},
        {"MORE KILLS THAN SAVES OR", 6},      {"AN ORCA BITE ENDS THE ROUND.", 0},
    };
    constexpr int lineCount = sizeof lines / sizeof lines[0];
    int y = 32;
    int lineTops[lineCount];
    for (int i = 0; i < lineCount; ++i) {
        y += lines[i].gapBefore;
        lineTops[i] = y;
        text(s, 56, y, lines[i].words, 1);
        y += 11;
    }
    // Pictures beside the lines they explain.
    sprite(s, parts, spriteOf(KindPlayerFish, PoseSide), 0, 18, lineTops[0] - 4);
    sprite(s, parts, spriteOf(KindFreeFish, PoseSide), 0, 8, lineTops[1] - 1);
    sprite(s, parts, spriteOf(KindSavedFish, PoseSide), 1, 30, lineTops[2] + 6);
    sprite(s, parts, spriteOf(KindOrca, PoseSide), 1, 6, lineTops[4] - 6);
    currentArrow(s, 14, lineTops[6] - 1);
    currentArrow(s, 28, lineTops[6] - 1);
    sprite(s, parts, firstIslandSprite + IslandRocks, 0, 4, lineTops[7] - 16);
    // The HUD's icons beside the score lines, as the counters show them.
    paste(s, parts.atlas, SDL_Rect{331, 32, 8, 8}, 16, lineTops[8] - 2, 2, false);
    paste(s, parts.atlas, SDL_Rect{321, 32, 8, 8}, 16, lineTops[10] + 2, 2, false);
    // Boost comes last: it is what takes a round onto the table. Its line
    // names the key bound to B, so the game draws it (screens/prompt.h); here
    // only the player fish with the streaks of a boost behind it.
    sprite(s, parts, spriteOf(KindPlayerFish, PoseSide), 0, 26, helpBoostTop - 3);
    for (int streak = 0; streak < 3; ++streak) {
        fillBox(s, 8 + 3 * (streak % 2), helpBoostTop + 2 * streak, 12, 1, Rgb{150, 210, 235});
    }
    text(s, W - 8 - textWidth("PRESS START", 2), 228, "PRESS START", 2);
    return s;
}

// Everything stays 8 pixels inside the screen's edges, where a scaled or
// overscanned display may cut the picture.
SDL_Surface* drawControls(const ScreenParts& parts)
{
    constexpr int margin = 8;
    SDL_Surface* s = oceanBackdrop(parts);
    dim(s, 0, 0, W, H, 0.45);
    bigCentred(parts, s, margin, "CONTROLS", 4, 2);
    const int buttonX = margin;
    // The keys' column (x controlsKeyX, a cell clear of the longest button,
    // "VOL DOWN") and its heading are the game's to draw, from the bindings in
    // force (screens/prompt.h): only the rows' bands are here.
    // Actions end at the right margin, leaving the keys room for their "OR"s.
    const int actionEnd = W - margin;
    text(s, buttonX, 33, "BUTTON", 4);
    text(s, actionEnd - textWidth("ACTION", 4), 33, "ACTION", 4);
    fillBox(s, margin, 45, W - 2 * margin, 1, headingYellow);
    struct Row {
        const char* button;
        const char* action;
    };
    const Row rows[] = {
        {"STICK", "SWIM"},   {"CLICK", "GO ON"},   {"START", "GO ON"},     {"SELECT", "GO ON"}, {"A", "RESPAWN"},
        {"B", "BOOST"},      {"X", "MINIMAP"},     {"Y", "GO ON"},         {"L", "PAUSE"},      {"R", "HELP"},
        {"L AND R", "QUIT"}, {"VOL UP", "LOUDER"}, {"VOL DOWN", "SOFTER"}, {"", "FULLSCREEN"},
    };
    static_assert(sizeof rows / sizeof rows[0] == controlsRowCount);
    int y = controlsFirstRowY - 1;
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        if (i % 2 == 0) {
            dim(s, margin, y - 1, W - 2 * margin, 11, 0.7);
        }
        text(s, buttonX, y + 1, rows[i].button, 1);
        text(s, actionEnd - textWidth(rows[i].action, 1), y + 1, rows[i].action, 1);
        y += controlsRowStep;
    }
    text(s, margin, 205, "TWO DIRECTION KEYS TOGETHER SWIM DIAGONALLY. A ENDS A PAUSE.", 2);
    text(s, margin, 213, "IN PLAY, THE FIRST QUIT ENDS THE ROUND, THE SECOND LEAVES.", 2);
    text(s, margin, 221, "X ALSO WORKS BETWEEN SCREENS. A PAD WORKS TOO.", 2);
    text(s, W - margin - textWidth("PRESS START", 2), 221, "PRESS START", 2);
    return s;
}

// The score table's lines are drawn at x 54, rows 15 apart from y 47, as
// name (9), killed (3), score (3) and frames (4) with one space between.
constexpr int tableX = 54;
constexpr int tableTop = 47;
constexpr int tableStep = 15;
constexpr int cell = 8;
constexpr int killedEnd = tableX + 13 * cell;
constexpr int scoreEnd = tableX + 17 * cell;
constexpr int framesEnd = tableX + 22 * cell;

SDL_Surface* drawScoreFrame(const ScreenParts& parts)
{
    SDL_Surface* s = oceanBackdrop(parts);
    dim(s, 0, 0, W, H, 0.6);
    bigCentred(parts, s, titleTop - 2, "HIGH SCORES", 4, 2);
    // Wide enough for what the game draws on a row: the mark of a kept
    // replay on the left, a speed badge on the right, and the frame round a
    // picked entry.
    const int left = tableX - 14;
    const int right = framesEnd + 50;
    // The box starts under the title, which keeps clear of the top edge.
    dim(s, left, 28, right - left, 172, 0.35);
    frameBox(s, left - 1, 27, right - left + 2, 174, pale);
    for (int i = 0; i < 10; ++i) {
        const Rgb band = i % 2 == 0 ? Rgb{16, 40, 84} : Rgb{10, 28, 64};
        fillBox(s, left + 1, tableTop + tableStep * i - 2, right - left - 2, 12, band);
    }
    // Headings on one line over their columns, right-aligned with the numbers
    // below them, in the small print of the name editor's labels: the number
    // columns are four cells apart, too narrow for the HUD's letters.
    text(s, tableX + 1, 37, "NAME", 2);
    text(s, killedEnd - textWidth("KILLED", 2), 37, "KILLED", 2);
    text(s, scoreEnd - textWidth("SCORE", 2), 37, "SCORE", 2);
    text(s, framesEnd - textWidth("FRAMES", 2), 37, "FRAMES", 2);
    // School fish in the margins.
    sprite(s, parts, spriteOf(KindFreeFish, PoseUp), 0, 14, 60);
    sprite(s, parts, spriteOf(KindSavedFish, PoseDiagonalUp), 1, 10, 120);
    sprite(s, parts, spriteOf(KindFreeFish, PoseDown), 2, 20, 170);
    sprite(s, parts, spriteOf(KindSavedFish, PoseUp), 0, 292, 70);
    sprite(s, parts, spriteOf(KindPlayerFish, PoseDiagonalDown), 0, 286, 130);
    sprite(s, parts, spriteOf(KindFreeFish, PoseDiagonalUp), 1, 294, 180);
    centred(s, 212, "PRESS START", 3);
    return s;
}

SDL_Surface* drawNameEditor(const ScreenParts& parts)
{
    SDL_Surface* s = oceanBackdrop(parts);
    dim(s, 0, 0, W, H, 0.6);
    bigCentred(parts, s, 8, "NEW HIGH SCORE", 4, 2);
    text(s, 20, 50, "YOUR SCORE MADE THE TABLE", 1);
    text(s, 20, 64, "ENTER YOUR NAME", 1);
    // Labels over the fields the editor draws inside its box.
    text(s, 12, 138, "NAME", 2);
    text(s, 103 - textWidth("KILLED", 2) / 2, 138, "KILLED", 2);
    text(s, 135 - textWidth("SCORE", 2) / 2, 138, "SCORE", 2);
    text(s, 171 - textWidth("FRAMES", 2) / 2, 138, "FRAMES", 2);
    // The player fish and its saved school on the right.
    poster(s, KindPlayerFish, 3.0, -20.0, 10.0, 258, 120);
    sprite(s, parts, spriteOf(KindSavedFish, PoseDiagonalUp), 0, 216, 150);
    sprite(s, parts, spriteOf(KindSavedFish, PoseSide), 1, 222, 176);
    sprite(s, parts, spriteOf(KindSavedFish, PoseDiagonalUp), 2, 250, 166);
    sprite(s, parts, spriteOf(KindSavedFish, PoseSide), 0, 270, 192);
    return s;
}

SDL_Surface* drawFishFood(const ScreenParts& parts)
{
    SDL_Surface* s = oceanBackdrop(parts);
    dim(s, 0, 0, W, H, 0.55);
    spritePoster(s, KindOrca, 4, 0.0, 12.0, 140, 130);
    poster(s, KindPlayerFish, 2.0, -20.0, -18.0, 270, 112);
    bigCentred(parts, s, 16, "FISH FOOD", 4, 3);
    centred(s, 196, "NO HIGH SCORE THIS TIME", 1);
    centred(s, 214, "PRESS START", 3);
    return s;
}

SDL_Surface* drawLastPicture(const ScreenParts& parts)
{
    SDL_Surface* s = oceanBackdrop(parts);
    dim(s, 0, 0, W, H, 0.7);
    spritePoster(s, KindOrca, 5, 8.0, -10.0, 160, 124, true);
    bigCentred(parts, s, 8, "THANKS FOR", 4, 2);
    bigCentred(parts, s, 34, "PLAYING", 4, 2);
    centred(s, 196, "THE SCHOOL WILL WAIT FOR YOU", 1);
    centred(s, 214, "PRESS START", 3);
    return s;
}

} // namespace

const ScreenPicture screenPictures[8] = {
    {"brand.bmp", drawBrand},       {"shoalward.bmp", drawTitle},  {"help.bmp", drawHelp},
    {"controls.bmp", drawControls}, {"frame.bmp", drawScoreFrame}, {"topten2.bmp", drawNameEditor},
    {"fishfood.bmp", drawFishFood}, {"orca.bmp", drawLastPicture},
};
