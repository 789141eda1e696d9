// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "shapes.h"

#include <SDL_gfxPrimitives.h>

#include <cmath>
#include <numbers>

namespace {

// Builds outlines as lists of points in a drawing's own coordinates and paints them onto a canvas.
// The builders and transforms return new outlines and leave their input alone, so calls can be
// nested. Only fillShape touches pixels: it sends each point through place and hands the rounded
// results to SDL_gfx.
double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

Pt turnPoint(Pt p, Pt pivot, double degrees)
{
    const double c = std::cos(radians(degrees));
    const double s = std::sin(radians(degrees));
    const double dx = p.x - pivot.x;
    const double dy = p.y - pivot.y;
    return Pt{pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c};
}

} // namespace

Outline ellipse(double cx, double cy, double rx, double ry, int points)
{
    Outline shape;
    for (int i = 0; i < points; ++i) {
        const double a = 2.0 * std::numbers::pi * i / points;
        shape.push_back(Pt{cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return shape;
}

Outline turned(const Outline& shape, Pt pivot, double degrees)
{
    Outline out;
    for (const Pt& p : shape) {
        out.push_back(turnPoint(p, pivot, degrees));
    }
    return out;
}

Outline shifted(const Outline& shape, double dx, double dy)
{
    Outline out;
    for (const Pt& p : shape) {
        out.push_back(Pt{p.x + dx, p.y + dy});
    }
    return out;
}

// Steps half the width to either side of the segment along its unit normal. From (0, 0) to (10, 0)
// with width 4 the normal offset is (0, 2), giving corners at y 2 and y -2. The two ends must
// differ, because the offset is divided by their distance.
Outline bar(Pt a, Pt b, double width)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    const double nx = -dy / len * width / 2.0;
    const double ny = dx / len * width / 2.0;
    return Outline{{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
}

// Turns about the drawing's origin first, then scales, then moves, so the origin stays in canvas
// pixels whatever the scale. With origin (10, 10), scale 3 and 90 degrees, (2, 0) turns to (0, 2)
// and lands on (10, 16).
Pt place(Pt p, const Placement& at)
{
    const Pt t = turnPoint(p, Pt{0.0, 0.0}, at.degrees);
    return Pt{at.originX + t.x * at.scale, at.originY + t.y * at.scale};
}

void fillShape(SDL_Surface* dst, const Outline& shape, const Placement& at, Rgb colour)
{
    std::vector<Sint16> xs;
    std::vector<Sint16> ys;
    for (const Pt& p : shape) {
        const Pt q = place(p, at);
        // Rounding waits until after placement, so fractions of a unit still count when the
        // drawing is enlarged.
        xs.push_back(static_cast<Sint16>(std::lround(q.x)));
        ys.push_back(static_cast<Sint16>(std::lround(q.y)));
    }
    filledPolygonRGBA(dst, xs.data(), ys.data(), static_cast<int>(xs.size()), colour.r, colour.g, colour.b, 255);
}
