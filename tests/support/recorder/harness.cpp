// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "support/harness.h"

#include "input/buttons.h"
#include "platform/clock.h"
#include "shell/game.h"

#include <cstdint>
#include <cstring>
#include <sys/resource.h>

// Stands between the game and SDL's clock: each sleep the game asks for is logged in delays, feeds
// one scripted batch of events into SDL's queue and then returns at once unless realDelays is on.
// Tests fill the two scripts before running game code and read delays and soundCalls afterwards.
// All of this is global and outlives a test, so resetRecorder has to run between cases. The
// remaining helpers build events and pictures and read pixels back.
std::vector<Uint32> delays;
std::deque<std::vector<SDL_Event>> idleInput;
std::deque<std::vector<SDL_Event>> settleInput;
bool realDelays = false;
bool fakeClock = false;
Uint32 fakeTicks = 0;

namespace {
constexpr Uint32 longestIdleSleep = 50; // anything longer is a settle pause
}

// The game's sound calls are recorded by the sound unit itself, from the start.
[[maybe_unused]] const bool recordingSounds = (soundOutput = SoundOutput::Record, true);

namespace {

// The flag is looked at on each reading, so a test can switch clocks midway.
Uint32 recordedTicks()
{
    return fakeClock ? fakeTicks : sdlClock.ticks();
}

void recordedDelay(Uint32 ms)
{
    // The sleep is logged before anything else, and the events are queued before any real sleep,
    // so they are waiting when the game wakes.
    delays.push_back(ms);
    // 50 ms still takes from idleInput; 51 ms takes from settleInput.
    auto& script = ms <= longestIdleSleep ? idleInput : settleInput;
    if (!script.empty()) {
        for (const SDL_Event& e : script.front()) {
            push(e);
        }
        // One batch goes per sleep. An empty batch uses up its turn too, which lets a script leave
        // a sleep without input.
        script.pop_front();
    }
    if (realDelays) {
        // Calls SDL's clock directly: platformClock.delay is this very function and would recurse.
        sdlClock.delay(ms);
    }
}

} // namespace

// The game's sleeps and clock readings come here, from the start of the test
// program: the game reads them through platform/clock.h.
[[maybe_unused]] const bool recordingSleeps =
    (platformClock = PlatformClock{recordedTicks, recordedDelay, sdlClock.pollEvent}, true);

void resetRecorder()
{
    soundCalls.clear();
    delays.clear();
    // Batches a test did not use up would otherwise be played into the next one's sleeps.
    idleInput.clear();
    settleInput.clear();
    realDelays = false;
    fakeClock = false;
    fakeTicks = 0;
}

void startVideo()
{
    if (screen == nullptr) {
        openHeadlessScreen();
    }
}

void clearQueue()
{
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
    }
}

void beginRecordedTest()
{
    startVideo();
    // Cleared after the video starts, so events queued by opening the screen go as well.
    clearQueue();
    resetRecorder();
}

SDL_Event buttonEvent(Uint8 button, bool down)
{
    SDL_Event e;
    makeButtonEvent(&e, button, down);
    return e;
}

SDL_Event keyEvent(SDLKey key, bool down, SDLMod mod)
{
    SDL_Event e;
    // Zeroes the whole union, so fields not set below, such as the scancode, hold no leftover
    // stack bytes.
    std::memset(&e, 0, sizeof e);
    e.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event quitEvent()
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_QUIT;
    return e;
}

void push(const SDL_Event& event)
{
    // SDL_PushEvent wants a non-const pointer, hence the copy.
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
}

void pushButton(Uint8 button, bool down)
{
    push(buttonEvent(button, down));
}

void tapButton(Uint8 button)
{
    pushButton(button, true);
    pushButton(button, false);
}

void pushKey(SDLKey key, bool down, SDLMod mod)
{
    push(keyEvent(key, down, mod));
}

void writePicture(const std::string& path, Uint8 r, Uint8 g, Uint8 b, int w, int h)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
}

Uint32 rgbAt(SDL_Surface* surface, int x, int y)
{
    SDL_LockSurface(surface);
    // Rows are pitch bytes apart, which may be more than 3 * w because of padding.
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 3;
    Uint32 pixel = 0;
    // Copies three bytes only; a four-byte read at the last pixel could run past the surface.
    std::memcpy(&pixel, p, 3);
    SDL_UnlockSurface(surface);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return (Uint32{r} << 16) | (Uint32{g} << 8) | b;
}

int countColour(SDL_Surface* surface, const SDL_Rect& area, Uint32 rgb)
{
    int n = 0;
    // The far edges are excluded: a 2x3 area visits 6 pixels. Nothing is clipped, so the area must
    // lie inside the surface.
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            n += rgbAt(surface, x, y) == rgb;
        }
    }
    return n;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds and microseconds are summed apart: 1.5 s user and 0.75 s system give 1 + 1250000 /
    // 1e6 = 2.25.
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
