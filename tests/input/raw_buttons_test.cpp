// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The console's own joystick: every button number 0-18 reaches the pumps as it
// came, in every build. The desktop build's pad layer stays off unless start-up
// found a game controller's layout, which neither the console nor a headless
// run has.
#include "input/buttons.h"
#include "input/events.h"
#include "support/harness.h"

#include <gtest/gtest.h>

namespace {

TEST(RawButtons, EveryConsoleNumberPassesTheEventSourceUnchanged)
{
    startVideo();
    clearQueue();
    noticeJoystick(SDL_NumJoysticks() > 0 ? SDL_JoystickOpen(0) : nullptr);
    for (int button = ButtonUp; button <= ButtonClick; ++button) {
        pushButton(static_cast<Uint8>(button), true);
        pushButton(static_cast<Uint8>(button), false);
    }
    SDL_Event event;
    for (int button = ButtonUp; button <= ButtonClick; ++button) {
        for (const Uint8 type : {Uint8(SDL_JOYBUTTONDOWN), Uint8(SDL_JOYBUTTONUP)}) {
            ASSERT_TRUE(nextEvent(&event)) << "button " << button;
            EXPECT_EQ(event.type, type) << "button " << button;
            EXPECT_EQ(event.jbutton.which, 0);
            EXPECT_EQ(event.jbutton.button, button);
        }
    }
    EXPECT_FALSE(nextEvent(&event));
}

TEST(RawButtons, StickAxisAndHatEventsPassUnchanged)
{
    startVideo();
    clearQueue();
    noticeJoystick(nullptr);
    SDL_Event axis{};
    axis.jaxis.type = SDL_JOYAXISMOTION;
    axis.jaxis.axis = 0;
    axis.jaxis.value = 30000;
    push(axis);
    SDL_Event hat{};
    hat.jhat.type = SDL_JOYHATMOTION;
    hat.jhat.value = SDL_HAT_UP;
    push(hat);
    SDL_Event event;
    ASSERT_TRUE(nextEvent(&event));
    EXPECT_EQ(event.type, SDL_JOYAXISMOTION);
    EXPECT_EQ(event.jaxis.value, 30000);
    ASSERT_TRUE(nextEvent(&event));
    EXPECT_EQ(event.type, SDL_JOYHATMOTION);
    EXPECT_EQ(event.jhat.value, SDL_HAT_UP);
    EXPECT_FALSE(nextEvent(&event));
}

} // namespace
