// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// What the browser's SDL draws otherwise than the desktop's, or not at all:
// the SDL_gfx boxes and rectangles it draws a pixel short with blurred edges,
// the circle it lacks, the blit it clips wrongly, and the colour key its
// canvas does not have. Each is drawn here as the desktop draws it.
#ifdef __EMSCRIPTEN__

#include "platform/web.h"

#include <SDL_gfxPrimitives.h>

namespace {

// A corner-inclusive box as SDL_gfx takes it, clipped by SDL_FillRect.
SDL_Rect boxRect(Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2)
{
    const int left = x1 < x2 ? x1 : x2;
    const int right = x1 < x2 ? x2 : x1;
    const int top = y1 < y2 ? y1 : y2;
    const int bottom = y1 < y2 ? y2 : y1;
    SDL_Rect r;
    r.x = static_cast<Sint16>(left);
    r.y = static_cast<Sint16>(top);
    r.w = static_cast<Uint16>(right - left + 1);
    r.h = static_cast<Uint16>(bottom - top + 1);
    return r;
}

Uint32 mapColour(SDL_Surface* dst, Uint32 rgba)
{
    return SDL_MapRGBA(dst->format, static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16),
                       static_cast<Uint8>(rgba >> 8), static_cast<Uint8>(rgba));
}

} // namespace

bool webKeyColour(SDL_Surface* surface)
{
    const Uint32 key = SDL_MapRGB(surface->format, 255, 85, 213) & 0x00ffffffu;
    SDL_LockSurface(surface);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    const int count = surface->w * surface->h;
    for (int i = 0; i < count; ++i) {
        if ((pixels[i] & 0x00ffffffu) == key) {
            pixels[i] = 0; // fully transparent: the blit leaves the screen as it was
        }
    }
    SDL_UnlockSurface(surface);
    return true;
}

extern "C" int boxColor(SDL_Surface* dst, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Uint32 color)
{
    SDL_Rect r = boxRect(x1, y1, x2, y2);
    return SDL_FillRect(dst, &r, mapColour(dst, color));
}

// The browser's SDL has no SDL_gfx circle (the map's ring round the player):
// the desktop's, point for point (the midpoint rule over one octant, mirrored
// eight ways, each point plotted once, clipped), in opaque colours only, as
// the game draws its circles.
extern "C" int circleColor(SDL_Surface* dst, Sint16 x, Sint16 y, Sint16 rad, Uint32 color)
{
    if (rad < 0) {
        return -1;
    }
    const Uint32 colour = SDL_MapRGB(dst->format, static_cast<Uint8>(color >> 24), static_cast<Uint8>(color >> 16),
                                     static_cast<Uint8>(color >> 8));
    const SDL_Rect& clip = dst->clip_rect;
    auto plot = [&](int px, int py) {
        if (px < clip.x || py < clip.y || px >= clip.x + clip.w || py >= clip.y + clip.h) {
            return;
        }
        SDL_Rect r{static_cast<Sint16>(px), static_cast<Sint16>(py), 1, 1};
        SDL_FillRect(dst, &r, colour);
    };
    if (rad == 0) {
        plot(x, y);
        return 0;
    }
    int cx = 0;
    int cy = rad;
    int df = 1 - rad;
    int dE = 3;
    int dSE = -2 * rad + 5;
    do {
        if (cx > 0) {
            plot(x - cx, y + cy);
            plot(x + cx, y + cy);
            plot(x - cx, y - cy);
            plot(x + cx, y - cy);
        } else {
            plot(x, y - cy);
            plot(x, y + cy);
        }
        if (cx > 0 && cx != cy) {
            plot(x - cy, y + cx);
            plot(x + cy, y + cx);
            plot(x - cy, y - cx);
            plot(x + cy, y - cx);
        } else if (cx == 0) {
            plot(x - cy, y);
            plot(x + cy, y);
        }
        if (df < 0) {
            df += dE;
            dE += 2;
            dSE += 2;
        } else {
            df += dSE;
            dE += 2;
            dSE += 4;
            --cy;
        }
        ++cx;
    } while (cx <= cy);
    return 0;
}

extern "C" int rectangleColor(SDL_Surface* dst, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Uint32 color)
{
    const SDL_Rect r = boxRect(x1, y1, x2, y2);
    const Uint32 colour = mapColour(dst, color);
    SDL_Rect sides[4] = {
        {r.x, r.y, r.w, 1},
        {r.x, static_cast<Sint16>(r.y + r.h - 1), r.w, 1},
        {r.x, r.y, 1, r.h},
        {static_cast<Sint16>(r.x + r.w - 1), r.y, 1, r.h},
    };
    int result = 0;
    for (SDL_Rect& side : sides) {
        result |= SDL_FillRect(dst, &side, colour);
    }
    return result;
}

// The browser's SDL blits with the destination rectangle's width and height
// (SDL ignores them: the game leaves them 0, so it would draw nothing) and cuts
// a blit at the clip rectangle without moving its source (a picture partly off
// the left or top edge would show its wrong part). Clipped here the way SDL
// clips, the browser's blit gets rectangles of equal size inside the clip, which
// it copies pixel for pixel.
extern "C" int SDL_UpperBlit(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect)
{
    int sx = srcrect != nullptr ? srcrect->x : 0;
    int sy = srcrect != nullptr ? srcrect->y : 0;
    int w = srcrect != nullptr ? srcrect->w : src->w;
    int h = srcrect != nullptr ? srcrect->h : src->h;
    int dx = dstrect != nullptr ? dstrect->x : 0;
    int dy = dstrect != nullptr ? dstrect->y : 0;
    // Inside the source surface.
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    if (sx + w > src->w)
        w = src->w - sx;
    if (sy + h > src->h)
        h = src->h - sy;
    // Inside the destination's clip rectangle, the source moving along.
    SDL_Rect clip;
    SDL_GetClipRect(dst, &clip);
    if (dx < clip.x) {
        const int cut = clip.x - dx;
        sx += cut;
        w -= cut;
        dx = clip.x;
    }
    if (dy < clip.y) {
        const int cut = clip.y - dy;
        sy += cut;
        h -= cut;
        dy = clip.y;
    }
    if (dx + w > clip.x + clip.w)
        w = clip.x + clip.w - dx;
    if (dy + h > clip.y + clip.h)
        h = clip.y + clip.h - dy;
    if (w <= 0 || h <= 0) {
        if (dstrect != nullptr) {
            dstrect->w = 0;
            dstrect->h = 0;
        }
        return 0;
    }
    SDL_Rect from = {static_cast<Sint16>(sx), static_cast<Sint16>(sy), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_Rect to = {static_cast<Sint16>(dx), static_cast<Sint16>(dy), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    const int result = SDL_UpperBlitScaled(src, &from, dst, &to);
    if (dstrect != nullptr) {
        *dstrect = to; // as SDL leaves it: the part drawn
    }
    return result;
}

#endif
