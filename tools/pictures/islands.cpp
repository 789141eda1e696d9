// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "islands.h"

#include <cmath>
#include <numbers>

namespace {

// Draws the island sprites as stacks of filled outlines, painted from the back to the front on a
// canvas `fine` times the final size each way. Outlines are given in final pixels; the canvas
// carries the scale. Each picture goes through the same steps: start a canvas, paint the layers,
// then finish it, which shrinks it. Hit boxes come from a land or body outline, not from the
// painted pixels, so foam and palm leaves don't widen them.
constexpr int fine = 4;
constexpr double tau = 2.0 * std::numbers::pi;

const Rgb foam = {236, 248, 255};
const Rgb shallow = {64, 186, 196};
const Rgb wetSand = {200, 164, 96};
const Rgb drySand = {238, 212, 148};
const Rgb sandLight = {252, 238, 190};
const Rgb rockDark = {104, 106, 116};
const Rgb rock = {192, 192, 192};
const Rgb rockLight = {232, 232, 236};

// A rounded outline with a little irregularity, so no two shores are perfect ellipses.
Outline blob(double cx, double cy, double rx, double ry, double wobble, double phase)
{
    // The two sine weights add up to 1, so the radius stays within 1 ± wobble: rx 25 with wobble
    // 0.06 runs from 23.5 to 26.5. Whole multiples of the angle make the ends meet without a step,
    // and wobble 0 gives a plain ellipse.
    Outline shape;
    constexpr int points = 64;
    for (int i = 0; i < points; ++i) {
        const double a = tau * i / points;
        const double r = 1.0 + wobble * (0.6 * std::sin(3.0 * a + phase) + 0.4 * std::sin(5.0 * a + 2.0 * phase));
        shape.push_back(Pt{cx + rx * r * std::cos(a), cy + ry * r * std::sin(a)});
    }
    return shape;
}

// Owns the large surface from startCanvas until finish frees it; nothing may be painted
// afterwards.
struct Canvas {
    SDL_Surface* big;
    Placement at;
};

Canvas startCanvas(int w, int h)
{
    return Canvas{newCanvas(w * fine, h * fine, keyColour), Placement{0.0, 0.0, static_cast<double>(fine), 0.0}};
}

void paint(Canvas& c, const Outline& shape, Rgb colour)
{
    fillShape(c.big, shape, c.at, colour);
}

// The large surface is freed here, while the small one passes to the caller.
SDL_Surface* finish(Canvas& c)
{
    SDL_Surface* small = shrinkByMajority(c.big, fine, 6);
    SDL_FreeSurface(c.big);
    return small;
}

// Rounds outward to whole pixels, then clips to the picture. The outline must have points and
// overlap the picture, or the unsigned width and height make no sense.
SDL_Rect boundsOf(const Outline& shape, int w, int h)
{
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const Pt& p : shape) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    const int l = std::max(0, static_cast<int>(std::floor(x0)));
    const int t = std::max(0, static_cast<int>(std::floor(y0)));
    const int r = std::min(w, static_cast<int>(std::ceil(x1)));
    const int b = std::min(h, static_cast<int>(std::ceil(y1)));
    return SDL_Rect{static_cast<Sint16>(l), static_cast<Sint16>(t), static_cast<Uint16>(r - l),
                    static_cast<Uint16>(b - t)};
}

// A palm leaf: a long pointed leaf from the crown outward, drooping a little.
Outline leaf(Pt crown, double degrees, double length, double width)
{
    Outline shape;
    const double a = degrees * std::numbers::pi / 180.0;
    const Pt dir = {std::cos(a), std::sin(a)};
    const Pt side = {-dir.y, dir.x};
    constexpr int steps = 10;
    Outline back;
    for (int i = 0; i <= steps; ++i) {
        const double u = static_cast<double>(i) / steps;
        // The width is zero at both ends and greatest where u^0.7 is 0.5, about 37% of the way
        // out, so the leaf is fuller near the crown.
        const double w = width * std::sin(std::numbers::pi * std::pow(u, 0.7)) / 2.0;
        // y grows downward, so the tip hangs 1.6 pixels lower whatever the leaf's length.
        const double droop = 1.6 * u * u;
        const Pt mid = {crown.x + dir.x * length * u, crown.y + dir.y * length * u + droop};
        shape.push_back(Pt{mid.x + side.x * w, mid.y + side.y * w});
        back.push_back(Pt{mid.x - side.x * w, mid.y - side.y * w});
    }
    // The second edge is added from tip to crown, so the outline goes round the leaf instead of
    // crossing itself.
    for (auto it = back.rbegin(); it != back.rend(); ++it) {
        shape.push_back(*it);
    }
    return shape;
}

SpriteArt sandIsland()
{
    constexpr int w = 64;
    constexpr int h = 48;
    Canvas c = startCanvas(w, h);
    // Kept in a variable because the hit box below is measured from this same shore.
    const Outline land = blob(31.0, 31.0, 25.0, 13.0, 0.06, 0.8);
    paint(c, blob(31.5, 31.5, 31.0, 16.0, 0.05, 0.3), foam);
    paint(c, blob(31.5, 31.0, 28.5, 14.8, 0.06, 0.5), shallow);
    paint(c, land, wetSand);
    paint(c, blob(30.5, 30.0, 22.5, 11.0, 0.07, 1.1), drySand);
    paint(c, blob(24.0, 27.5, 10.0, 4.5, 0.1, 2.0), sandLight);
    // The palm's shadow falls to the right on the sand.
    paint(c, ellipse(42.0, 33.0, 9.0, 3.2), wetSand);
    // Trunk: a curved stem from the sand up to the crown, darker rings on it.
    const Pt base = {27.0, 35.0};
    const Pt crown = {35.0, 13.0};
    Pt prev = base;
    constexpr int segments = 8;
    for (int i = 1; i <= segments; ++i) {
        const double u = static_cast<double>(i) / segments;
        // The sine bends the stem to the left and vanishes at the crown: halfway up, x is 31 - 4 =
        // 27.
        const Pt p = {base.x + (crown.x - base.x) * u - 4.0 * std::sin(std::numbers::pi * u),
                      base.y + (crown.y - base.y) * u};
        paint(c, bar(prev, p, 3.6 - 1.0 * u), i % 2 == 0 ? Rgb{118, 74, 36} : Rgb{150, 100, 52});
        prev = p;
    }
    const Rgb leafDark = {22, 98, 34};
    const Rgb leafLight = {92, 178, 60};
    const double angles[] = {-160.0, -115.0, -60.0, -15.0, 30.0, 150.0, 95.0};
    // All the dark leaves come before the light ones; in a single loop, a later dark leaf would
    // cover the light middle of an earlier one.
    for (double a : angles) {
        paint(c, leaf(crown, a, 17.0, 6.4), leafDark);
    }
    for (double a : angles) {
        paint(c, leaf(crown, a, 15.0, 3.0), leafLight);
    }
    paint(c, ellipse(crown.x - 1.2, crown.y + 1.6, 1.8, 1.8), Rgb{92, 56, 24});
    paint(c, ellipse(crown.x + 1.8, crown.y + 1.2, 1.8, 1.8), Rgb{92, 56, 24});
    SpriteArt art;
    art.pictures = {finish(c)};
    art.order = {0};
    art.frameDelay = 1;
    art.hitBox = boundsOf(land, w, h);
    return art;
}

// One rock: a dark base, the grey face and a light top, lit from the upper left.
void paintRock(Canvas& c, double cx, double cy, double rx, double ry, double phase)
{
    // Each lighter layer is smaller and shifted up and left in proportion to the radii, which
    // leaves the dark base showing at the lower right.
    paint(c, blob(cx, cy, rx, ry, 0.12, phase), rockDark);
    paint(c, blob(cx - rx * 0.14, cy - ry * 0.18, rx * 0.8, ry * 0.74, 0.12, phase + 0.5), rock);
    paint(c, blob(cx - rx * 0.34, cy - ry * 0.4, rx * 0.36, ry * 0.3, 0.15, phase + 1.0), rockLight);
}

SpriteArt rockCluster()
{
    constexpr int w = 48;
    constexpr int h = 40;
    Canvas c = startCanvas(w, h);
    paint(c, blob(24.0, 24.0, 23.0, 14.5, 0.1, 0.4), foam);
    paint(c, blob(24.0, 23.5, 20.0, 12.0, 0.12, 1.4), shallow);
    // The rocks go from the highest centre to the lowest, so nearer ones overlap those behind.
    paintRock(c, 30.5, 13.5, 7.5, 6.5, 0.3);
    paintRock(c, 18.0, 19.5, 11.0, 9.5, 1.7);
    paintRock(c, 33.0, 25.5, 8.5, 7.0, 2.9);
    paintRock(c, 12.5, 30.0, 5.5, 4.5, 4.1);
    paintRock(c, 24.5, 30.5, 4.5, 3.5, 5.3);
    SpriteArt art;
    art.pictures = {finish(c)};
    art.order = {0};
    art.frameDelay = 1;
    // A smooth ellipse stands for the whole cluster: x from 3.5 to 41.5 becomes 3 to 42, a box 39
    // wide.
    art.hitBox = boundsOf(blob(22.5, 21.0, 19.0, 13.0, 0.0, 0.0), w, h);
    return art;
}

// The reef: patches of coral round a pale lagoon, with surf breaking round
// it. The foam swells in a wave that runs round the reef over the four frames.
struct CoralPatch {
    double x, y, rx, ry;
    Rgb colour;
};

const CoralPatch coralPatches[] = {
    {16.0, 14.5, 8.5, 5.5, {184, 104, 88}}, {30.0, 10.5, 9.0, 5.0, {200, 140, 84}},
    {42.0, 17.5, 7.0, 6.0, {150, 96, 128}}, {37.0, 28.0, 8.5, 5.0, {178, 118, 92}},
    {20.0, 27.5, 9.0, 5.0, {190, 150, 90}},
};

SDL_Surface* reefFrame(int frame)
{
    constexpr int w = 56;
    constexpr int h = 40;
    Canvas c = startCanvas(w, h);
    constexpr int puffs = 26;
    for (int k = 0; k < puffs; ++k) {
        const double a = tau * k / puffs;
        // Three crests fit round the ring, and each frame shifts them a quarter of a cycle, so a
        // fifth frame would equal the first and the loop has no jump. Puff radii run from 1.2 to
        // 4.0.
        const double swell = std::sin(tau * (3.0 * k / puffs - frame / 4.0));
        const double r = 2.6 + 1.4 * swell;
        paint(c, ellipse(28.0 + 23.5 * std::cos(a), 20.0 + 15.0 * std::sin(a), r, r * 0.9), foam);
    }
    paint(c, blob(28.0, 20.0, 23.0, 14.5, 0.05, 0.6), shallow);
    paint(c, blob(28.5, 20.0, 13.0, 8.0, 0.1, 0.9), Rgb{110, 214, 206});
    // Depends on the patch but not on the frame, so the coral differs from patch to patch yet
    // stands still while the foam moves.
    double phase = 0.4;
    for (const CoralPatch& p : coralPatches) {
        paint(c, blob(p.x, p.y, p.rx, p.ry, 0.14, phase), shade(p.colour, 0.62));
        paint(c, blob(p.x - 0.4, p.y - 0.5, p.rx - 1.2, p.ry - 1.2, 0.14, phase + 0.3), p.colour);
        // Knobbly coral heads: light bumps and dark hollows over each patch.
        for (int k = 0; k < 7; ++k) {
            const double a = tau * k / 7.0 + phase;
            // Multiplying by 5 modulo 7 gives 0, 5, 3, 1, 6, 4, 2, so the seven bumps all lie at
            // different distances, from 0.15 to 0.70, instead of forming a ring or spiral.
            const double r = 0.55 * ((k * 5) % 7) / 6.0 + 0.15;
            paint(c, ellipse(p.x + p.rx * r * std::cos(a) * 0.8, p.y + p.ry * r * std::sin(a) * 0.8, 1.0, 0.9),
                  shade(p.colour, k % 2 == 0 ? 1.3 : 0.72));
        }
        phase += 1.3;
    }
    paint(c, blob(28.5, 20.5, 4.0, 2.4, 0.1, 1.9), drySand);
    // Surf also washes a little over the reef's edge, in step with the swell.
    for (int k = 0; k < puffs; k += 2) {
        const double a = tau * k / puffs;
        const double swell = std::sin(tau * (3.0 * k / puffs - frame / 4.0));
        if (swell > 0.3) {
            paint(c, ellipse(28.0 + 21.0 * std::cos(a), 20.0 + 13.0 * std::sin(a), 1.6, 1.3), foam);
        }
    }
    return finish(c);
}

SpriteArt reef()
{
    SpriteArt art;
    for (int f = 0; f < 4; ++f) {
        art.pictures.push_back(reefFrame(f));
    }
    art.order = {0, 1, 2, 3};
    art.frameDelay = 3;
    // One box serves all four frames. The 56 and 40 must match the picture size in reefFrame.
    art.hitBox = boundsOf(blob(28.5, 20.0, 20.0, 12.5, 0.0, 0.0), 56, 40);
    return art;
}

} // namespace

SpriteArt drawIslandSprite(IslandKind kind)
{
    switch (kind) {
    case IslandSand:
        return sandIsland();
    case IslandRocks:
        return rockCluster();
    case IslandReef:
    // The count is no real kind; it shares the reef's path, as does any value without its own
    // case.
    case islandKindCount:
        break;
    }
    return reef();
}
