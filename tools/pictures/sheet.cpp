// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "sheet.h"

#include "islands.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Gathers the creature and island sprites and the corner icon on one picture, and describes that
// picture as text. The art is drawn first and given places by the packer, and only then is the
// surface created, since its height depends on the packing. The resulting frame rectangles are
// what the text lists and what the screens use to copy sprites, so both need a finished sheet.
constexpr int sheetWidth = 320;
constexpr int gap = 1;

// Strict comparisons let rectangles share an edge: one ending at x 10 does not overlap one
// starting there.
bool overlaps(SDL_Rect a, SDL_Rect b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Shelf packing: pictures go left to right along a shelf, a new shelf starts
// below the tallest picture of the last one, and nothing lands on the corner icon.
struct Packer {
    int x = 0;
    int y = 0;
    int shelfHeight = 0;
    // The lowest bottom edge of any picture placed so far, which sets the sheet's height.
    int usedHeight = 0;

    // Retries until the picture fits: past the right edge it opens a new shelf, on the corner icon
    // it jumps just beyond it and checks the edge again. After a picture 200 wide and 20 high at
    // (0, 0), x is 201; one 120 wide would end at 321, so it goes to (0, 21). A picture must be no
    // wider than the sheet, or no shelf could ever take it.
    SDL_Rect place(int w, int h)
    {
        for (;;) {
            if (x + w > sheetWidth) {
                y += shelfHeight + gap;
                x = 0;
                shelfHeight = 0;
            }
            const SDL_Rect r = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                                static_cast<Uint16>(h)};
            if (overlaps(r, cornerIconRect)) {
                x = cornerIconRect.x + cornerIconRect.w + gap;
                continue;
            }
            x += w + gap;
            shelfHeight = std::max(shelfHeight, h);
            usedHeight = std::max(usedHeight, y + h);
            return r;
        }
    }
};

// The corner icon shown while the game waits for a button: a key cap with a
// "go on" arrow.
void drawCornerIcon(SDL_Surface* sheet)
{
    // The icon is drawn four times larger and then shrunk, so half units fall on whole pixels: 0.5
    // becomes 2.
    constexpr int fine = 4;
    SDL_Surface* big = newCanvas(cornerIconRect.w * fine, cornerIconRect.h * fine, keyColour);
    const Placement at = {0.0, 0.0, static_cast<double>(fine), 0.0};
    // A rounded box, corners walked clockwise on the screen: top right,
    // bottom right, bottom left, top left.
    auto roundBox = [](double x, double y, double w, double h, double r) {
        const double cx[4] = {x + w - r, x + w - r, x + r, x + r};
        const double cy[4] = {y + r, y + h - r, y + h - r, y + r};
        const double from[4] = {-90.0, 0.0, 90.0, 180.0};
        Outline shape;
        for (int corner = 0; corner < 4; ++corner) {
            // Seven points at 15 degree steps cover a quarter circle; the top right corner runs
            // from -90 to 0 degrees. The straight sides come from joining one corner's last point
            // to the next one's first.
            for (int i = 0; i <= 6; ++i) {
                const double a = (from[corner] + 15.0 * i) * std::numbers::pi / 180.0;
                shape.push_back(Pt{cx[corner] + r * std::cos(a), cy[corner] + r * std::sin(a)});
            }
        }
        return shape;
    };
    // Painted from the outside in, each box covering the middle of the one before. The dark box
    // ends at y 15.5 and the pale one at 13.5, which leaves a rim two units thick below but one
    // unit above.
    fillShape(big, roundBox(0.5, 0.5, 24.0, 15.0, 4.0), at, Rgb{8, 16, 40});
    fillShape(big, roundBox(1.5, 1.5, 22.0, 12.0, 3.2), at, Rgb{236, 244, 255});
    fillShape(big, roundBox(2.5, 2.5, 20.0, 10.0, 2.6), at, Rgb{40, 110, 220});
    fillShape(big, Outline{{8.0, 4.0}, {17.5, 8.0}, {8.0, 12.0}}, at, Rgb{255, 236, 120});
    SDL_Surface* small = shrinkByMajority(big, fine, 6);
    copyRect(small, SDL_Rect{0, 0, cornerIconRect.w, cornerIconRect.h}, sheet, cornerIconRect.x, cornerIconRect.y);
    SDL_FreeSurface(small);
    SDL_FreeSurface(big);
}

// Indexed by the kind's number, so the order must follow CreatureKind.
const char* kindNames[creatureKindCount] = {"orca", "free fish", "player fish", "saved fish"};

} // namespace

SpriteSheet buildSpriteSheet()
{
    SpriteSheet sheet;
    // The order of insertion is the sprite's number, which the screens and the sprite file both
    // rely on: kind times poseCount plus slot, with the islands after all creatures. With five
    // poses, kind 2 in slot 3 is sprite 13.
    for (int kind = 0; kind < creatureKindCount; ++kind) {
        for (int slot = 0; slot < poseCount; ++slot) {
            const int pose = spriteOrder[kind][slot];
            PlacedSprite s;
            s.remark = std::string(kindNames[kind]) + " " + poseNames[pose];
            s.art = drawCreatureSprite(static_cast<CreatureKind>(kind), pose);
            sheet.sprites.push_back(s);
        }
    }
    for (int kind = 0; kind < islandKindCount; ++kind) {
        PlacedSprite s;
        s.remark = islandNames[kind];
        s.art = drawIslandSprite(static_cast<IslandKind>(kind));
        sheet.sprites.push_back(s);
    }

    Packer packer;
    // Runs parallel to the sprites: places[i][k] is the spot for picture k of sprite i, kept until
    // there is a surface to copy onto.
    std::vector<std::vector<SDL_Rect>> places;
    for (const PlacedSprite& s : sheet.sprites) {
        std::vector<SDL_Rect> spots;
        for (const SDL_Surface* p : s.art.pictures) {
            spots.push_back(packer.place(p->w, p->h));
        }
        places.push_back(spots);
    }
    // The icon's bottom edge counts too, so the icon fits even when the sprites need less height.
    const int height = std::max(packer.usedHeight, cornerIconRect.y + cornerIconRect.h);
    sheet.surface = newCanvas(sheetWidth, height, keyColour);
    for (size_t i = 0; i < sheet.sprites.size(); ++i) {
        PlacedSprite& s = sheet.sprites[i];
        for (size_t k = 0; k < s.art.pictures.size(); ++k) {
            const SDL_Surface* p = s.art.pictures[k];
            copyRect(p, SDL_Rect{0, 0, static_cast<Uint16>(p->w), static_cast<Uint16>(p->h)}, sheet.surface,
                     places[i][k].x, places[i][k].y);
        }
        // The order holds picture indices and may name one more than once: 0, 1, 0, 2 gives four
        // frames from three pictures, with the repeated frame sharing one rectangle.
        for (int shown : s.art.order) {
            s.frames.push_back(places[i][static_cast<size_t>(shown)]);
        }
    }
    drawCornerIcon(sheet.surface);
    return sheet;
}

// Call this only when nothing draws from the sheet any more; ScreenParts merely points to it.
void freeSpriteSheet(SpriteSheet& sheet)
{
    for (PlacedSprite& s : sheet.sprites) {
        freeSpriteArt(s.art);
    }
    SDL_FreeSurface(sheet.surface);
    sheet.surface = nullptr;
}

std::string spriteFileText(const SpriteSheet& sheet)
{
    // Remark lines carry no colon at all, so the scanner can never take one
    // of them for an entry.
    std::string text = "sprites of fish.bmp, written by the picture generator with the sheet\n"
                       "each sprite gives its hit box x y w h inside the frame, a spare value,\n"
                       "its frame count and frame delay, then one sheet rectangle x y w h per frame\n"
                       "0 to 4 orcas, 5 to 9 free fish, 10 to 14 the player fish, 15 to 19 saved fish,\n"
                       "orcas as side, diagonal up, up, diagonal down, down; fish as up, down, side,\n"
                       "diagonal up, diagonal down; all facing right; islands from 20\n";
    char line[128];
    // Four creature kinds of five poses and three islands make this line "#:23".
    std::snprintf(line, sizeof line, "#:%zu\n", sheet.sprites.size());
    text += line;
    for (size_t i = 0; i < sheet.sprites.size(); ++i) {
        const PlacedSprite& s = sheet.sprites[i];
        const SDL_Rect& hb = s.art.hitBox;
        // The frame count comes from the same list as the q lines below, so the two agree. The
        // buffer holds 127 characters and a longer line would lose its newline, so remarks must
        // stay short.
        std::snprintf(line, sizeof line, "s:%d,%d,%d,%d,0,%zu,%d sprite %zu, %s\n", hb.x, hb.y, hb.w, hb.h,
                      s.frames.size(), s.art.frameDelay, i, s.remark.c_str());
        text += line;
        for (const SDL_Rect& f : s.frames) {
            std::snprintf(line, sizeof line, "q:%d,%d,%d,%d\n", f.x, f.y, f.w, f.h);
            text += line;
        }
    }
    return text;
}
