// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "pads/pad_setup.h"

#include "input/buttons.h"
#include "input/events.h"
#include "shell/game.h"
#include "sound/sound.h"
#include "world/step.h"
#include "world/world.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace {

bool started = false;

// Audio is closed before the program ends: the mixer's thread must not outlive
// the libraries it runs in.
class PadTestsEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (started) {
            freeSounds();
            freeWorld();
            SDL_Quit();
        }
    }
};

[[maybe_unused]] ::testing::Environment* const padTestsEnvironment =
    ::testing::AddGlobalTestEnvironment(new PadTestsEnvironment);

} // namespace

void startPadTests()
{
    if (started) {
        return;
    }
    started = true;
    // The launcher's setting for the game, made here for the test's process.
    setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "1", 1);
    // The dummy video driver's window never has the keyboard focus, and SDL2
    // drops joystick input meant for an application in the background.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    ASSERT_EQ(chdir(SHOALWARD_GAME_DIR), 0);
    startHeadless(7);
    stepOpeningView();
}

SDL_Event padButtonEvent(Uint8 button, bool isDown)
{
    // A pad's raw button reaches the game as joystick 0's button event, the
    // same event the console makes (with the pad's own button numbers).
    SDL_Event event{};
    makeButtonEvent(&event, button, isDown);
    return event;
}

SDL_Event padAxisEvent(Uint8 axis, Sint16 value)
{
    SDL_Event event{};
    event.jaxis.type = SDL_JOYAXISMOTION;
    event.jaxis.which = 0;
    event.jaxis.axis = axis;
    event.jaxis.value = value;
    return event;
}

SDL_Event padHatEvent(Uint8 hat, Uint8 value)
{
    SDL_Event event{};
    event.jhat.type = SDL_JOYHATMOTION;
    event.jhat.which = 0;
    event.jhat.hat = hat;
    event.jhat.value = value;
    return event;
}

void pushPad(const SDL_Event& event)
{
    SDL_Event copy = event;
    ASSERT_EQ(SDL_PushEvent(&copy), 0);
}

void tapPad(Uint8 button)
{
    pushPad(padButtonEvent(button, true));
    pushPad(padButtonEvent(button, false));
}

std::vector<Press> sourcePresses()
{
    std::vector<Press> presses;
    SDL_Event event;
    while (nextEvent(&event)) {
        if (event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP) {
            EXPECT_EQ(event.jbutton.which, 0);
            presses.push_back({event.type == SDL_JOYBUTTONDOWN, event.jbutton.button});
        } else {
            ADD_FAILURE() << "event of type " << int(event.type) << " from the event source";
        }
    }
    return presses;
}
