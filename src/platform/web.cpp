// The browser build's side of the hooks in web.h, the two box shapes that the
// browser's SDL draws a pixel short with blurred edges, and the two mixer calls
// it leaves out (they throw "TODO" there); and the joystick the page's own
// controls (web/controls.js) stand for, whose buttons src/input/webcontrols.cpp
// presses.
#ifdef __EMSCRIPTEN__

#include "platform/web.h"

#include <SDL_gfxPrimitives.h>
#include <SDL_mixer.h>
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Where the browser keeps the table between visits (an IndexedDB file system),
// and the file the game reads and writes in its working folder.
constexpr const char* storedTable = "/saved/topten";
constexpr const char* tableFile = "topten";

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

bool copyFile(const char* from, const char* to)
{
    std::FILE* in = std::fopen(from, "rb");
    if (in == nullptr) {
        return false;
    }
    std::FILE* out = std::fopen(to, "wb");
    if (out == nullptr) {
        std::fclose(in);
        return false;
    }
    char buffer[512];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        std::fwrite(buffer, 1, got, out);
    }
    std::fclose(in);
    return std::fclose(out) == 0;
}

// Starts a copy between the file system in memory and IndexedDB (`populate`:
// from IndexedDB); Module.shoalwardSynced turns true when it is done.
// clang-format off
EM_JS(void, startStorageSync, (int populate), {
    Module.shoalwardSynced = false;
    if (!FS.analyzePath('/saved').exists) {
        FS.mkdir('/saved');
        FS.mount(IDBFS, {}, '/saved');
    }
    FS.syncfs(!!populate, function(error) {
        if (error) console.warn('The high scores could not be synced: ' + error);
        Module.shoalwardSynced = true;
    });
});
// clang-format on

// clang-format off
EM_JS(int, storageSynced, (), { return Module.shoalwardSynced ? 1 : 0; });
// clang-format on

void syncStorage(int populate)
{
    startStorageSync(populate);
    while (!storageSynced()) {
        emscripten_sleep(5);
    }
}

// clang-format off
EM_JS(void, toggleFullWindow, (), {
    if (typeof Module.shoalwardToggleFullWindow === 'function') Module.shoalwardToggleFullWindow();
});
// clang-format on

// Joystick 0 as the game sees it on a page: the page's own controls (the touch
// controls, the gamepads it reads, the pause when hidden), which press the
// console's buttons through webPressButton. Any address will do: the game only
// checks that the joystick opened and never reads it.
char pageJoystick;

// clang-format off
EM_JS(void, showPlayAgain, (), {
    if (typeof Module.onGameEnd === 'function') Module.onGameEnd();
});
// clang-format on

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

void webLoadStoredScores()
{
    syncStorage(1);
    copyFile(storedTable, tableFile);
}

void webStoreScores()
{
    if (copyFile(tableFile, storedTable)) {
        syncStorage(0);
    }
}

void webEndGame()
{
    SDL_Surface* last = SDL_LoadBMP("bmp/orca.bmp");
    if (last != nullptr) {
        SDL_BlitSurface(last, nullptr, SDL_GetVideoSurface(), nullptr);
        SDL_Flip(SDL_GetVideoSurface());
        SDL_FreeSurface(last);
    }
    showPlayAgain();
    emscripten_force_exit(0);
    std::abort(); // not reached
}

// The browser's joystick is never opened: its raw button numbers are not the
// console's (a standard pad's d-pad up would be A), it opens only a pad that
// was already seen at start-up, and without one it fails with a message. The
// page reads the pads itself instead (web/controls.js).
extern "C" SDL_Joystick* SDL_JoystickOpen(int)
{
    return reinterpret_cast<SDL_Joystick*>(&pageJoystick);
}

// Alt+Return: the page's "Full window", which keeps the picture fitted and the
// touch controls beside it, rather than the browser's SDL putting the bare
// canvas in full screen.
extern "C" int SDL_WM_ToggleFullScreen(SDL_Surface*)
{
    toggleFullWindow();
    return 1;
}

extern "C" int boxColor(SDL_Surface* dst, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Uint32 color)
{
    SDL_Rect r = boxRect(x1, y1, x2, y2);
    return SDL_FillRect(dst, &r, mapColour(dst, color));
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

// The browser's mixer has no volume per chunk. The game gives every effect the
// same volume and plays each on its own channel, so the channels' volume is the
// same thing.
extern "C" int Mix_VolumeChunk(Mix_Chunk*, int volume)
{
    static int current = MIX_MAX_VOLUME;
    const int previous = current;
    if (volume >= 0) {
        current = volume > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : volume;
        Mix_Volume(-1, current);
    }
    return previous;
}

// The browser's SDL has no stream over an open C file, which the game's loaders
// take once a data file has been checked. Its memory stream stands in: the
// loaders decode or copy what they read before they return, so the contents are
// kept only until the next stream is made.
extern "C" SDL_RWops* SDL_RWFromFP(void* fp, SDL_bool autoclose)
{
    auto* file = static_cast<FILE*>(fp);
    static unsigned char* contents = nullptr;
    std::free(contents);
    contents = nullptr;
    size_t size = 0;
    size_t room = 0;
    for (;;) {
        if (size == room) {
            room = room == 0 ? 65536 : room * 2;
            auto* grown = static_cast<unsigned char*>(std::realloc(contents, room));
            if (grown == nullptr) {
                break;
            }
            contents = grown;
        }
        const size_t got = std::fread(contents + size, 1, room - size, file);
        size += got;
        if (got == 0) {
            break;
        }
    }
    if (contents == nullptr || std::feof(file) == 0 || std::ferror(file) != 0) {
        return nullptr; // the file stays open, as a failed stream leaves it
    }
    SDL_RWops* stream = SDL_RWFromConstMem(contents, static_cast<int>(size));
    if (stream != nullptr && autoclose) {
        std::fclose(file);
    }
    return stream;
}

// Asked only on the way out, to close the device: a page that ends has nothing
// to close, so the answer is "not open".
extern "C" int Mix_QuerySpec(int*, Uint16*, int*)
{
    return 0;
}

#endif
