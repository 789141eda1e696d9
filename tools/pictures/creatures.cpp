// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "creatures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int fine = 4; // creatures are drawn four times larger, then shrunk

// A streamlined fish body: deepest a little behind the head, a rounded
// snout at +8 and a narrow tail stalk at -5.5.
Outline fishBody()
{
    Outline top;
    Outline bottom;
    constexpr int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const double u = static_cast<double>(i) / steps;
        const double depth = 0.18 + 0.82 * std::pow(std::sin(std::numbers::pi * std::pow(u, 0.85)), 0.7);
        const double x = -5.5 + 13.5 * u;
        top.push_back(Pt{x, -4.1 * depth});
        bottom.push_back(Pt{x, 3.5 * depth});
    }
    Outline body = top;
    for (auto it = bottom.rbegin(); it != bottom.rend(); ++it) {
        body.push_back(*it);
    }
    return body;
}

// The dark marks that set the three kinds of fish apart by pattern, not by
// colour alone (a player who cannot tell the colours apart, a greyscale screen
// still tells them): the free fish is plain, the player's fish has a stripe
// from behind the eye through the tail, the saved fish two bands across the
// body. The marks lie inside the fish, so sizes and hit boxes stay as they are.
enum class Marking { Plain, Stripe, Bands };

// A quadrilateral by its corners.
Outline quad(Pt a, Pt b, Pt c, Pt d)
{
    return {a, b, c, d};
}

CreatureModel fishModel(Marking marking)
{
    CreatureModel m;
    m.tailJoint = {-5.0, 0.0};
    m.beat = 24.0;
    const Outline tail = {{-4.5, -1.4}, {-9.6, -5.8}, {-10.4, -5.0}, {-8.2, 0.0},
                          {-10.4, 5.0}, {-9.6, 5.8},  {-4.5, 1.4}};
    const Outline dorsal = {{3.0, -3.4}, {-3.0, -3.0}, {-4.6, -6.0}, {-0.5, -5.6}};
    const Outline lower = {{0.5, 3.0}, {-3.5, 2.4}, {-4.6, 4.9}};
    const Outline body = fishBody();
    m.parts = {
        {tail, ToneFin, true, false},
        {dorsal, ToneFin, false, false},
        {lower, ToneFin, false, false},
        {body, ToneBody, false, false},
        {ellipse(1.5, 2.6, 6.0, 2.0), ToneBelly, false, true},
    };
    switch (marking) {
    case Marking::Plain:
        break;
    case Marking::Stripe:
        // Along the flank and on through the middle of the tail fork.
        m.parts.push_back({quad({4.2, -1.0}, {4.2, 0.8}, {-5.0, 0.9}, {-5.0, -0.9}), ToneMark, false, true});
        m.parts.push_back({quad({-4.0, -0.9}, {-4.0, 0.9}, {-11.0, 0.9}, {-11.0, -0.9}), ToneMark, true, true});
        break;
    case Marking::Bands:
        // Slanted back a little, as a reef fish's bands are.
        m.parts.push_back({quad({0.0, -6.0}, {-3.0, -6.0}, {-3.6, 6.0}, {-0.6, 6.0}), ToneMark, false, true});
        m.parts.push_back({quad({4.2, -6.0}, {1.4, -6.0}, {0.8, 6.0}, {3.6, 6.0}), ToneMark, false, true});
        break;
    }
    m.eyes = {{5.4, -1.0}};
    m.hitBody = body;
    return m;
}

// A torpedo from x = `tail` to x = `nose`: deepest ahead of the middle, blunt
// at the nose, `stalk` deep at the tail end.
Outline streamlined(double tail, double nose, double up, double down, double stalk, double shape)
{
    Outline top;
    Outline bottom;
    constexpr int steps = 32;
    for (int i = 0; i <= steps; ++i) {
        const double u = static_cast<double>(i) / steps;
        const double depth = std::pow(std::sin(std::numbers::pi * std::pow(u, shape)), 0.6);
        const double x = tail + (nose - tail) * u;
        top.push_back(Pt{x, -(stalk + (up - stalk) * depth)});
        bottom.push_back(Pt{x, stalk + (down - stalk) * depth});
    }
    Outline body = top;
    for (auto it = bottom.rbegin(); it != bottom.rend(); ++it) {
        body.push_back(*it);
    }
    return body;
}

CreatureModel orcaModel()
{
    CreatureModel m;
    m.tailJoint = {-15.5, 0.0};
    m.beat = 16.0;
    const Outline flukes = {{-14.0, -1.3}, {-20.5, -6.0}, {-23.5, -6.6}, {-21.0, -2.5}, {-19.8, 0.2},
                            {-21.0, 3.0},  {-23.5, 6.8},  {-20.5, 6.4},  {-14.0, 1.7}};
    const Outline dorsal = {{-7.0, -5.0},  {3.0, -5.6},   {0.0, -8.8},  {-2.2, -13.0},
                            {-3.6, -16.0}, {-4.8, -15.6}, {-5.4, -10.0}};
    const Outline flipper = {{5.0, 3.6}, {10.0, 4.2}, {8.0, 8.4}, {5.4, 10.2}, {3.4, 9.0}};
    const Outline body = streamlined(-16.5, 19.5, 6.6, 6.2, 1.5, 0.72);
    // The white underside from the chin back, sweeping up into the flank patch.
    const Outline underside = {{21.0, 1.2},   {15.0, 2.2},  {7.0, 2.6},  {0.0, 2.8},  {-5.0, 1.6}, {-9.0, -0.6},
                               {-12.0, -0.6}, {-11.0, 1.8}, {-8.0, 4.2}, {-6.0, 9.0}, {21.0, 9.0}};
    m.parts = {
        {flukes, ToneBody, true, false},
        {dorsal, ToneBody, false, false},
        {body, ToneBody, false, false},
        {underside, ToneWhite, false, true},
        {turned(ellipse(10.5, -2.6, 3.6, 1.3), {10.5, -2.6}, -10.0), ToneWhite, false, true}, // eye patch
        {turned(ellipse(-6.5, -5.0, 4.6, 1.5), {-6.5, -5.0}, 6.0), ToneGrey, false, true},    // saddle
        {flipper, ToneBody, false, false},
    };
    m.hitBody = body;
    return m;
}

struct KindDrawing {
    CreatureModel model;
    CreatureLook look;
    double scale;
    int frameDelay;
};

KindDrawing kindDrawing(CreatureKind kind)
{
    const Rgb eye = {16, 16, 40};
    switch (kind) {
    case KindOrca:
        return {
            orcaModel(),
            {{{20, 22, 30}, {20, 22, 30}, {52, 58, 74}, {238, 242, 248}, {132, 138, 152}, {0, 0, 0}}, {0, 0, 0}, eye},
            1.0,
            3};
    case KindFreeFish:
        return {fishModel(Marking::Plain),
                {{{98, 176, 255}, {190, 226, 255}, {60, 130, 230}, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}},
                 {22, 62, 150},
                 eye},
                0.92,
                2};
    case KindPlayerFish:
        return {fishModel(Marking::Stripe),
                {{{255, 192, 192}, {255, 232, 222}, {240, 120, 128}, {255, 255, 255}, {0, 0, 0}, {120, 24, 48}},
                 {170, 40, 64},
                 eye},
                1.05,
                2};
    case KindSavedFish:
    case creatureKindCount:
        break;
    }
    return {fishModel(Marking::Bands),
            {{{72, 255, 0}, {200, 255, 150}, {40, 190, 0}, {255, 255, 255}, {0, 0, 0}, {10, 80, 0}}, {14, 110, 0}, eye},
            0.92,
            2};
}

double reach(const CreatureModel& m)
{
    double r = 0.0;
    for (const Part& p : m.parts) {
        for (const Pt& q : p.shape) {
            r = std::max(r, std::hypot(q.x, q.y));
        }
    }
    return r + 2.0;
}

// Paints `shape` only where something is drawn already.
void paintInside(SDL_Surface* big, SDL_Surface* scratch, const Outline& shape, const Placement& at, Rgb colour)
{
    fillBox(scratch, 0, 0, scratch->w, scratch->h, keyColour);
    fillShape(scratch, shape, at, colour);
    for (int y = 0; y < big->h; ++y) {
        for (int x = 0; x < big->w; ++x) {
            if (!(pixelAt(scratch, x, y) == keyColour) && !(pixelAt(big, x, y) == keyColour)) {
                setPixel(big, x, y, colour);
            }
        }
    }
}

// One picture at 1x on a square canvas centred on the model's origin.
SDL_Surface* drawPose(const KindDrawing& d, double scale, double degrees, double swing, int& side)
{
    side = static_cast<int>(std::ceil(2.0 * reach(d.model) * scale)) + 4;
    SDL_Surface* big = newCanvas(side * fine, side * fine, keyColour);
    SDL_Surface* scratch = newCanvas(side * fine, side * fine, keyColour);
    const Placement at = {side * fine / 2.0, side * fine / 2.0, scale * fine, degrees};
    for (const Part& part : d.model.parts) {
        const Outline shape = part.swings ? turned(part.shape, d.model.tailJoint, swing) : part.shape;
        const Rgb colour = d.look.tones[part.tone];
        if (part.inside) {
            paintInside(big, scratch, shape, at, colour);
        } else {
            fillShape(big, shape, at, colour);
        }
    }
    SDL_Surface* small = shrinkByMajority(big, fine, 6);
    SDL_FreeSurface(big);
    SDL_FreeSurface(scratch);
    const Rgb rim = d.look.rim;
    outlineInside(small, [rim](Rgb) { return rim; });
    const Placement atSmall = {side / 2.0, side / 2.0, scale, degrees};
    for (const Pt& eye : d.model.eyes) {
        const Pt p = place(eye, atSmall);
        setPixel(small, static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), d.look.eye);
    }
    return small;
}

SDL_Rect unite(SDL_Rect a, SDL_Rect b)
{
    if (a.w == 0) {
        return b;
    }
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w);
    const int y1 = std::max(a.y + a.h, b.y + b.h);
    return SDL_Rect{static_cast<Sint16>(x0), static_cast<Sint16>(y0), static_cast<Uint16>(x1 - x0),
                    static_cast<Uint16>(y1 - y0)};
}

} // namespace

SpriteArt drawCreatureSprite(CreatureKind kind, int pose)
{
    const KindDrawing d = kindDrawing(kind);
    const double degrees = poseDegrees[pose];
    const double swings[3] = {0.0, d.model.beat, -d.model.beat};
    SDL_Surface* full[3];
    int side = 0;
    SDL_Rect crop = {0, 0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        full[i] = drawPose(d, d.scale, degrees, swings[i], side);
        crop = unite(crop, drawnBounds(full[i]));
    }
    SpriteArt art;
    for (SDL_Surface* f : full) {
        SDL_Surface* picture = newCanvas(crop.w, crop.h, keyColour);
        copyRect(f, crop, picture, 0, 0);
        art.pictures.push_back(picture);
        SDL_FreeSurface(f);
    }
    // The tail swings one way, back through the middle, then the other way.
    art.order = {0, 1, 0, 2};
    art.frameDelay = d.frameDelay;

    const Placement at = {side / 2.0, side / 2.0, d.scale, degrees};
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const Pt& q : d.model.hitBody) {
        const Pt p = place(q, at);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // A turned body fills only half of its upright box; keep the middle of
    // that box, which the body does fill, so bites land on the body itself.
    if (pose == 3 || pose == 4) {
        const double insetX = (x1 - x0) / 8.0;
        const double insetY = (y1 - y0) / 8.0;
        x0 += insetX;
        x1 -= insetX;
        y0 += insetY;
        y1 -= insetY;
    }
    const int hx0 = std::max(0, static_cast<int>(std::floor(x0)) - crop.x);
    const int hy0 = std::max(0, static_cast<int>(std::floor(y0)) - crop.y);
    const int hx1 = std::min(static_cast<int>(crop.w), static_cast<int>(std::ceil(x1)) - crop.x);
    const int hy1 = std::min(static_cast<int>(crop.h), static_cast<int>(std::ceil(y1)) - crop.y);
    art.hitBox = SDL_Rect{static_cast<Sint16>(hx0), static_cast<Sint16>(hy0), static_cast<Uint16>(hx1 - hx0),
                          static_cast<Uint16>(hy1 - hy0)};
    return art;
}

SDL_Surface* drawCreaturePoster(CreatureKind kind, double scale, double degrees, double swing)
{
    const KindDrawing d = kindDrawing(kind);
    int side = 0;
    SDL_Surface* full = drawPose(d, scale, degrees, swing, side);
    const SDL_Rect crop = drawnBounds(full);
    SDL_Surface* picture = newCanvas(crop.w, crop.h, keyColour);
    copyRect(full, crop, picture, 0, 0);
    SDL_FreeSurface(full);
    return picture;
}

void freeSpriteArt(SpriteArt& art)
{
    for (SDL_Surface* p : art.pictures) {
        SDL_FreeSurface(p);
    }
    art.pictures.clear();
}
