// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// What the pad tests share: the game started headless as the desktop plays it
// (sdl12-compat in game-controller mode, the real world, pictures and sounds of
// the runtime folder), and helpers that make pad events and read what the
// game's event source makes of them.
#pragma once

#include "input/events.h"
#include "input/pad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Once per test program: the settings, the runtime folder, SDL, the world.
void startPadTests();

// A test with the pad layer on and an empty queue, the layer off again after
// it. Base is ::testing::Test or a TestWithParam.
template <class Base>
class WithPadLayer : public Base {
protected:
    static void SetUpTestSuite() { startPadTests(); }
    void SetUp() override
    {
        drainEvents();
        usePadLayer(true);
    }
    void TearDown() override { usePadLayer(false); }
};
using PadLayerOn = WithPadLayer<::testing::Test>;

SDL_Event padButtonEvent(Uint8 button, bool down);
SDL_Event padAxisEvent(Uint8 axis, Sint16 value);
SDL_Event padHatEvent(Uint8 hat, Uint8 value);
void pushPad(const SDL_Event& event);
// A pad button pressed and released.
void tapPad(Uint8 button);

// One console button press (down) or release, as the pumps see it.
struct Press {
    bool down;
    int button;

    bool operator==(const Press&) const = default;
};
inline void PrintTo(const Press& press, std::ostream* out)
{
    *out << (press.down ? "down " : "up ") << press.button;
}
inline Press down(int button)
{
    return {true, button};
}
inline Press up(int button)
{
    return {false, button};
}

// Everything the game's event source gives until the queue is empty, as button
// presses and releases; any other event fails the test.
std::vector<Press> sourcePresses();
