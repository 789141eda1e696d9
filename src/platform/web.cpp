// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The browser build's side of the hooks in web.h, the two box shapes that the
// browser's SDL draws a pixel short with blurred edges, and the two mixer calls
// it leaves out (they throw "TODO" there); and the joystick the page's own
// controls (web/controls.js) stand for, whose buttons src/input/webcontrols.cpp
// presses.
#ifdef __EMSCRIPTEN__

#include "platform/web.h"

#include "platform/bmpreader.h"

#include <SDL_gfxPrimitives.h>
#include <SDL_mixer.h>
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The file the game reads and writes in its working folder; the browser's
// storage keeps a copy of it (web/page.js).
constexpr const char* tableFile = "topten";
// A guard over the storage's own time limit (web/page.js gives every request
// five seconds): whatever the browser does, the game goes on.
constexpr double storageWaitMs = 8000.0;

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

// clang-format off
EM_JS(int, storageBusy, (), { return Module.shoalwardStorage.busy ? 1 : 0; });

// The table the storage read at page load goes into the working folder, where
// the game reads it as on the desktop; nothing stored leaves the folder as it is.
EM_JS(void, bringStoredTable, (const char* name), {
    var stored = Module.shoalwardStorage.stored;
    if (stored) FS.writeFile(UTF8ToString(name), stored);
});

// Asks the storage to read the stored table again (web/page.js).
EM_JS(void, rereadStoredTable, (), { Module.shoalwardStorage.reread(); });

// The round's entry goes into the stored table in one step of the storage
// (web/page.js), which falls back on the working folder's table, just written,
// where nothing whole is stored (replacing a damaged entry there); a table that
// cannot be read is not stored.
EM_JS(void, storeTable, (const char* name, const void* entry, int size), {
    var path = UTF8ToString(name);
    try {
        Module.shoalwardStorage.save(FS.readFile(path), FS.stat(path).mode, HEAPU8.slice(entry, entry + size));
    } catch (e) {
        console.warn('The high-score table was not stored: ' + e);
    }
});

// True when the last save stored a table, which then replaces the working
// folder's: it may hold another tab's entries too.
EM_JS(int, bringMergedTable, (const char* name), {
    if (!Module.shoalwardStorage.merged || !Module.shoalwardStorage.stored) return 0;
    FS.writeFile(UTF8ToString(name), Module.shoalwardStorage.stored);
    return 1;
});
// clang-format on

// Waits, handing the browser its turns, until the storage's request has ended.
void waitForStorage()
{
    const double deadline = emscripten_get_now() + storageWaitMs;
    while (storageBusy() != 0 && emscripten_get_now() < deadline) {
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
    waitForStorage(); // the read started with the page
    bringStoredTable(tableFile);
    webBringStoredReplays();
}

void webRereadStoredScores()
{
    waitForStorage();
    rereadStoredTable();
    waitForStorage();
    bringStoredTable(tableFile);
}

bool webStoreScores(const void* entry, int size)
{
    storeTable(tableFile, entry, size);
    waitForStorage();
    return bringMergedTable(tableFile) != 0;
}

static SDL_Surface* loadLastPicture(); // below, with the picture reader

void webEndGame()
{
    SDL_Surface* last = loadLastPicture();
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

// Departure: web-sound-on-first-key. The browser's mixer makes its Web Audio
// context when the mixer opens, before the first picture; making one asks the
// system for its output device, which takes a third of a second, and the
// browser keeps it silent until the player does something anyway. Until then
// a stand-in context that renders nothing decodes the effects and takes what
// the game plays; the first key, click or touch makes the real context, and
// whatever is playing then (the jingle, on the brand picture) starts there from
// its beginning. The effects decode at 48 kHz, the usual output rate (the
// browser resamples them on the fly for an output at another rate).
// clang-format off
EM_JS(void, openDeferredAudio, (), {
    if (!SDL.audioContext) {
        var standIn = new OfflineAudioContext(2, 1, 48000);
        // The package's effects are mono where both channels were the same
        // (web/mono-effects); the mixer's panner would play one channel 3 dB
        // down, so each is decoded back into the two channels it came from. A
        // file that does not decode leaves its effect silent, with a warning.
        var decode = standIn.decodeAudioData.bind(standIn);
        standIn.decodeAudioData = function(bytes, decoded) {
            return decode(bytes).then(function(buffer) {
                if (buffer.numberOfChannels === 1) {
                    var both = new AudioBuffer({numberOfChannels: 2, length: buffer.length, sampleRate: buffer.sampleRate});
                    both.copyToChannel(buffer.getChannelData(0), 0);
                    both.copyToChannel(buffer.getChannelData(0), 1);
                    buffer = both;
                }
                decoded(buffer);
            }, function(error) { console.warn('An effect could not be decoded: ' + error); });
        };
        SDL.audioContext = standIn;
    }
    SDL.allocateChannels(32);
    var gestures = ['keydown', 'mousedown', 'pointerdown', 'pointerup', 'touchend', 'click'];
    var unlock = function() {
        if (!(SDL.audioContext instanceof OfflineAudioContext)) {
            // Made outside a gesture the browser counts: it may wait for the next.
            if (SDL.audioContext.state !== 'suspended') {
                gestures.forEach(function(name) { window.removeEventListener(name, unlock, true); });
            } else {
                SDL.audioContext.resume().catch(function() {});
            }
            return;
        }
        var context;
        try {
            context = new AudioContext();
        } catch (e) {
            console.warn('No sound in this browser: ' + e);
            return;
        }
        SDL.audioContext = context;
        if (context.state === 'suspended') context.resume().catch(function() {});
        else gestures.forEach(function(name) { window.removeEventListener(name, unlock, true); });
        (SDL.channels || []).forEach(function(channel) {
            var audio = channel.audio;
            if (audio && audio.webAudioNode && !audio.paused) {
                audio.webAudioNode.onended = undefined;
                try { audio.webAudioNode.stop(0); } catch (e) {}
                audio.webAudioNode = undefined;
                audio.currentPosition = 0;
                SDL.playWebAudio(audio);
            }
        });
    };
    gestures.forEach(function(name) { window.addEventListener(name, unlock, true); });
});
// clang-format on

extern "C" int Mix_OpenAudio(int, Uint16, int, int)
{
    openDeferredAudio();
    return 0;
}

// The browser's picture loader decodes through a general image library whose
// one big decoding function takes a quarter of a second to compile on its first
// call, before the first picture. The game's pictures are plain BMPs: the
// game's own reader (platform/bmpreader.h) takes them straight into a surface.
// clang-format off
EM_JS(const unsigned char*, memoryStreamBytes, (SDL_RWops* stream, int* size), {
    var ops = SDL.rwops[stream];
    if (!ops || ops.bytes === undefined) return 0;
    HEAP32[size >> 2] = ops.count;
    return ops.bytes;
});
// clang-format on

// The last picture, read from the data package as the game reads its pictures.
static SDL_Surface* loadLastPicture()
{
    std::FILE* file = std::fopen("bmp/orca.bmp", "rb");
    if (file == nullptr) {
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    return stream != nullptr ? SDL_LoadBMP_RW(stream, 1) : nullptr;
}

extern "C" SDL_Surface* SDL_LoadBMP_RW(SDL_RWops* src, int freesrc)
{
    int size = 0;
    const unsigned char* bytes = src != nullptr ? memoryStreamBytes(src, &size) : nullptr;
    SDL_Surface* picture = nullptr;
    if (bytes != nullptr) {
        picture = decodeBmp(bytes, size);
    } else {
        SDL_SetError("no picture to read");
    }
    if (src != nullptr && freesrc != 0) {
        SDL_FreeRW(src);
    }
    return picture;
}

// Asked only on the way out, to close the device: a page that ends has nothing
// to close, so the answer is "not open".
extern "C" int Mix_QuerySpec(int*, Uint16*, int*)
{
    return 0;
}

#endif
