// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "showcase.h"

#include "creatures.h"
#include "islands.h"

#include "render/font.h"

#include <SDL_gfxPrimitives.h>

#include <cstdio>

namespace {

// Gives null when the picture can't be loaded, so the caller has to check before drawing on it.
// The caller also frees the surface.
SDL_Surface* loadFrom(const std::string& folder, const char* name)
{
    return SDL_LoadBMP((folder + "/" + name).c_str());
}

// Both corners are inside the box, so 73 to 235 covers 163 pixels. The colour is read as
// 0xRRGGBBAA, so a final FF means opaque.
void box(SDL_Surface* s, int x1, int y1, int x2, int y2, Uint32 colour)
{
    boxColor(s, static_cast<Sint16>(x1), static_cast<Sint16>(y1), static_cast<Sint16>(x2), static_cast<Sint16>(y2),
             colour);
}

// Copies one frame pixel by pixel, because a plain SDL blit can't mirror. Pixels of the key colour
// are skipped here by comparison, so this doesn't depend on the sheet's SDL colour key.
void blitSprite(SDL_Surface* dst, const ScreenParts& parts, int index, int frame, int cx, int cy, bool mirrored)
{
    const PlacedSprite& s = parts.sheet->sprites[static_cast<size_t>(index)];
    const SDL_Rect f = s.frames[static_cast<size_t>(frame)];
    // Frame 0 sets the top-left corner for every frame, so a frame of another size doesn't shift
    // the sprite. If frame 0 is 24 by 16, a centre of 168, 124 gives the corner 156, 116.
    const SDL_Rect f0 = s.frames[0];
    const int x = cx - f0.w / 2;
    const int y = cy - f0.h / 2;
    for (int j = 0; j < f.h; ++j) {
        for (int i = 0; i < f.w; ++i) {
            const Rgb c = pixelAt(parts.sheet->surface, mirrored ? f.x + f.w - 1 - i : f.x + i, f.y + j);
            if (!(c == keyColour)) {
                setPixel(dst, x + i, y + j, c);
            }
        }
    }
}

void hud(SDL_Surface* s, const ScreenParts& parts, const char* killed, const char* saved, const char* frames)
{
    SDL_Rect killedIcon = {321, 32, 8, 8};
    SDL_Rect savedIcon = {331, 32, 8, 8};
    SDL_Rect at = {2, 2, 0, 0};
    SDL_BlitSurface(parts.atlas, &killedIcon, s, &at);
    // The whole rectangle is set again because SDL_BlitSurface writes the clipped result back into
    // it.
    at = {288, 2, 0, 0};
    SDL_BlitSurface(parts.atlas, &savedIcon, s, &at);
    drawText(s, 12, 1, killed, -1, 4);
    drawText(s, 296, 1, saved, -1, 4);
    drawText(s, 127, 1, frames, -1, 4);
}

// Paints back to front: ocean, islands, fish, orcas, HUD, then the boxes if over is set. The
// caller frees the returned surface.
SDL_Surface* playMoment(const ScreenParts& parts, bool over)
{
    SDL_Surface* s = newCanvas(320, 240, Rgb{0, 0, 0});
    // The ocean scrolled a little, as the scene shows it.
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            // The offsets wrap round the ocean picture: column 120 reads its column 0, and row 150
            // its row 0.
            setPixel(s, x, y, pixelAt(parts.ocean, (x + 200) % 320, (y + 90) % 240));
        }
    }
    blitSprite(s, parts, 20, 0, 60, 60, false);
    blitSprite(s, parts, 22, 1, 250, 190, false);
    blitSprite(s, parts, 21, 0, 270, 50, false);
    // Each entry is centre x, centre y and sprite index. With five poses to a kind, 7 is pose 2 of
    // the free fish. Those right of x 150 are mirrored.
    const int freeFish[][3] = {{40, 150, 7}, {90, 200, 8}, {230, 110, 9}, {200, 60, 5}};
    for (const auto& f : freeFish) {
        blitSprite(s, parts, f[2], 1, f[0], f[1], f[0] > 150);
    }
    const int savedFish[][3] = {{130, 130, 17}, {140, 100, 18}, {118, 112, 17}};
    for (const auto& f : savedFish) {
        blitSprite(s, parts, f[2], 0, f[0], f[1], false);
    }
    if (!over) {
        blitSprite(s, parts, 12, 1, 156 + 12, 116 + 8, false);
    }
    blitSprite(s, parts, 0, 2, 60, 190, false);
    blitSprite(s, parts, 3, 1, 210, 150, true);
    hud(s, parts, "2", "17", "00000734");
    if (over) {
        // A black box with a blue one inset by a pixel on each side leaves a one-pixel border.
        box(s, 73, 89, 235, 111, 0x000000FF);
        box(s, 74, 90, 234, 110, 0x80B5ECFF);
        drawText(s, 87, 95, "YOUR FISH IS DEAD", -1, 3);
        box(s, 189, 178, 291, 200, 0x000000FF);
        box(s, 190, 179, 290, 199, 0x80B5ECFF);
        drawText(s, 200, 184, "A TO RESPAWN", -1, 4);
        box(s, 29, 178, 131, 200, 0x000000FF);
        box(s, 30, 179, 130, 199, 0x80B5ECFF);
        drawText(s, 50, 184, "SCORE 17", -1, 4);
        // This blit relies on the colour key writeShowcase sets on the sheet; without it the
        // icon's background would be copied too.
        SDL_Rect corner = {0, 224, 25, 16};
        SDL_Rect at = {293, 223, 0, 0};
        SDL_BlitSurface(parts.sheet->surface, &corner, s, &at);
    }
    return s;
}

} // namespace

// Draws sample texts over two pictures read back from disk, so those must be written first, then
// renders three made-up scenes.
bool writeShowcase(const std::string& folder, const std::string& pictures, const ScreenParts& parts)
{
    bool ok = true;
    SDL_SetColorKey(parts.sheet->surface, SDL_SRCCOLORKEY,
                    SDL_MapRGB(parts.sheet->surface->format, keyColour.r, keyColour.g, keyColour.b));

    SDL_Surface* table = loadFrom(pictures, "frame.bmp");
    SDL_Surface* editor = loadFrom(pictures, "topten2.bmp");
    if (table == nullptr || editor == nullptr) {
        std::fprintf(stderr, "cannot read the pictures back: %s\n", SDL_GetError());
        return false;
    }
    struct Row {
        const char* name;
        int killed, score, frames;
    };
    const Row rows[] = {{"KORAL", 13, 74, 1134}, {"SHOALER", 9, 61, 987}, {"ANNA", 4, 33, 512}};
    for (int i = 0; i < 3; ++i) {
        char line[64];
        // The widths keep the columns aligned: a name padded to 9, then numbers right-aligned in
        // 3, 3 and 4, 22 characters in all.
        std::snprintf(line, sizeof line, "%-9s %3d %3d %4d", rows[i].name, rows[i].killed, rows[i].score,
                      rows[i].frames);
        drawText(table, 54, 47 + 15 * i, line, -1, 1);
    }
    // The save stands left of && so that it still runs after an earlier one has failed.
    ok = saveBmp(table, folder + "/showcase-scores.bmp") && ok;
    SDL_FreeSurface(table);

    box(editor, 8, 146, 192, 166, 0x007EFFFF);
    box(editor, 10, 148, 190, 164, 0x000000FF);
    drawText(editor, 12, 152, "KORAL    ", 4, 1);
    drawText(editor, 91, 152, " 13  75 1134", -1, 1);
    drawText(editor, 44, 190, "JOYSTICK EDITS", -1, 3);
    drawText(editor, 34, 206, "A TO SAVE AND EXIT", -1, 3);
    ok = saveBmp(editor, folder + "/showcase-editor.bmp") && ok;
    SDL_FreeSurface(editor);

    SDL_Surface* play = playMoment(parts, false);
    ok = saveBmp(play, folder + "/showcase-play.bmp") && ok;
    SDL_FreeSurface(play);
    SDL_Surface* over = playMoment(parts, true);
    ok = saveBmp(over, folder + "/showcase-over.bmp") && ok;
    SDL_FreeSurface(over);

    // Starts from a fresh scene without the death message, since the prompt uses the same box.
    SDL_Surface* start = playMoment(parts, false);
    box(start, 73, 89, 235, 111, 0x000000FF);
    box(start, 74, 90, 234, 110, 0x80B5ECFF);
    drawText(start, 104, 95, "SAVE THE FISH", -1, 3);
    ok = saveBmp(start, folder + "/showcase-start.bmp") && ok;
    SDL_FreeSurface(start);

    SDL_SetColorKey(parts.sheet->surface, 0, 0);
    return ok;
}
