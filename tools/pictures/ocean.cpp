// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "ocean.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

constexpr double tau = 2.0 * std::numbers::pi;

// The water's tones, deep blue to teal, all darker than any fish.
const Rgb depths[4] = {{8, 32, 74}, {10, 44, 90}, {12, 58, 104}, {14, 72, 116}};
const Rgb causticDim = {28, 96, 140};
const Rgb causticBright = {54, 128, 168};

// A small fixed generator, so the same source always draws the same water.
struct Lcg {
    uint32_t state;
    double next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
    }
};

struct Seed {
    double x;
    double y;
};

double wrapDistance(double d, double period)
{
    d = std::fmod(std::fabs(d), period);
    return std::min(d, period - d);
}

// How close (x, y) lies to a border between two cells of the light net: the
// gap between the nearest and the second nearest seed, measured on the torus.
double cellBorderGap(const std::vector<Seed>& seeds, double x, double y, double sx, double sy)
{
    double first = 1e9;
    double second = 1e9;
    for (const Seed& s : seeds) {
        const double dx = wrapDistance(x - s.x, oceanWidth) * sx;
        const double dy = wrapDistance(y - s.y, oceanHeight) * sy;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < first) {
            second = first;
            first = d;
        } else if (d < second) {
            second = d;
        }
    }
    return second - first;
}

// A slow swell of light and dark; whole periods across the picture, so it tiles.
double swell(double x, double y)
{
    const double u = x / oceanWidth;
    const double v = y / oceanHeight;
    return 0.5 + 0.22 * std::sin(tau * (u + 2.0 * v) + 0.7) + 0.16 * std::sin(tau * (2.0 * u - v) + 2.1) +
           0.1 * std::sin(tau * (3.0 * u + 3.0 * v) + 4.0);
}

// Bends the light net's straight cell borders into wavering lines; the bend
// repeats across the picture, so the seams still meet.
Seed warped(double x, double y)
{
    const double u = x / oceanWidth;
    const double v = y / oceanHeight;
    return Seed{x + 7.0 * std::sin(tau * (2.0 * v + u) + 1.3) + 3.0 * std::sin(tau * (5.0 * v) + 0.4),
                y + 6.0 * std::sin(tau * (3.0 * u - v) + 2.2) + 2.5 * std::sin(tau * (4.0 * u) + 5.0)};
}

} // namespace

SDL_Surface* buildOcean()
{
    SDL_Surface* water = newCanvas(oceanWidth, oceanHeight, depths[0]);
    Lcg rng{20240611u};
    std::vector<Seed> seeds;
    for (int i = 0; i < 30; ++i) {
        seeds.push_back(Seed{rng.next() * oceanWidth, rng.next() * oceanHeight});
    }
    for (int y = 0; y < oceanHeight; ++y) {
        for (int x = 0; x < oceanWidth; ++x) {
            const double s = swell(x, y);
            const int band = std::clamp(static_cast<int>(s * 4.0), 0, 3);
            Rgb c = depths[band];
            // The light net under the surface shows where the swell lifts it.
            const Seed p = warped(x + 0.5, y + 0.5);
            const double gap = cellBorderGap(seeds, p.x, p.y, 1.0, 1.25);
            if (gap < 1.0 && s > 0.62) {
                c = causticBright;
            } else if (gap < 1.4 && s > 0.38) {
                c = causticDim;
            } else if (gap < 1.8) {
                c = depths[std::min(3, band + 1)];
            }
            setPixel(water, x, y, c);
        }
    }
    return water;
}
