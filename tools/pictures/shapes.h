// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Outlines in a drawing's own coordinates, placed (turned, scaled, moved) onto
// a canvas and filled with SDL_gfx's opaque polygons.
#pragma once

#include "canvas.h"

#include <vector>

struct Pt {
    double x;
    double y;
};

using Outline = std::vector<Pt>;

// Where a drawing's origin lands on the canvas, how large one unit is and how
// far the drawing is turned (degrees, clockwise on the screen since y grows downward).
struct Placement {
    double originX;
    double originY;
    double scale;
    double degrees;
};

Outline ellipse(double cx, double cy, double rx, double ry, int points = 48);
Outline turned(const Outline& shape, Pt pivot, double degrees);
Outline shifted(const Outline& shape, double dx, double dy);
// A band of `width` along the segment a-b, for stems, trunks and rays.
Outline bar(Pt a, Pt b, double width);

Pt place(Pt p, const Placement& at);
void fillShape(SDL_Surface* dst, const Outline& shape, const Placement& at, Rgb colour);
