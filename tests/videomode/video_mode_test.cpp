// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A screen that cannot be set. No SDL driver can be told to refuse 320x240 from
// the outside, so this program defines SDL_SetVideoMode itself: the linker takes
// a program's own definition before the SDL library's, and every call in this
// program (the game's openGameScreen among them) meets a refusal with a reason.
#include "shell/game.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

extern "C" SDL_Surface* SDL_SetVideoMode(int, int, int, Uint32)
{
    SDL_SetError("no mode for this test");
    return nullptr;
}

namespace {

TEST(OpenScreenDeathTest, AModeThatCannotBeSetIsReportedWithSdlsReasonAndStatusOne)
{
    EXPECT_EXIT(
        {
            if (SDL_Init(SDL_INIT_VIDEO) == -1) {
                std::exit(3); // dummy video failed to start: not what this test is about
            }
            openGameScreen();
            std::exit(4); // not reached when the refusal ends the program
        },
        ::testing::ExitedWithCode(1), "^Init err: cannot set the 320x240 video mode: no mode for this test\\.\n$");
}

} // namespace
