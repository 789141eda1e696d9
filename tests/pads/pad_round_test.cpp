// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A whole round played with pad events only, through the game's real pumps and
// frame loop: the opening wait, steering with the stick and the d-pad, boost,
// pause, map view and the quit chord, then the chord again to leave.
#include "input/events.h"
#include "input/pad.h"
#include "pads/pad_setup.h"
#include "shell/game.h"
#include "shell/pumps.h"
#include "world/world.h"

#include <gtest/gtest.h>

namespace {

class PadRoundTest : public PadLayerOn {
protected:
    // One frame of play; the fish must live through it.
    static PumpResult frame()
    {
        const PumpResult quit = runFrame();
        EXPECT_GE(playerFish().state, 0) << "the player fish was eaten before the round's script ended";
        return quit;
    }
};

TEST_F(PadRoundTest, StartSteerBoostPauseMapViewAndQuitChord)
{
    // The opening wait: start goes on.
    tapPad(PadStart);
    ASSERT_EQ(waitForButton(), PumpResult::GoOn);
    ASSERT_EQ(game.paused, 0);
    ASSERT_EQ(game.mapView, 0);

    // The stick to the right, then up as well: right, then up-right.
    pushPad(padAxisEvent(PadLeftX, 32767));
    ASSERT_EQ(frame(), PumpResult::GoOn);
    EXPECT_EQ(playerFish().heading, Right);
    pushPad(padAxisEvent(PadLeftY, -32768));
    ASSERT_EQ(frame(), PumpResult::GoOn);
    EXPECT_EQ(playerFish().heading, UpRight);
    // Back to centre, up first: the heading stays the last one held.
    pushPad(padAxisEvent(PadLeftY, 0));
    pushPad(padAxisEvent(PadLeftX, 0));
    ASSERT_EQ(frame(), PumpResult::GoOn);
    EXPECT_EQ(playerFish().heading, Right);

    // The d-pad steers too: down.
    pushPad(padButtonEvent(PadDpadDown, true));
    ASSERT_EQ(frame(), PumpResult::GoOn);
    EXPECT_EQ(playerFish().heading, Down);
    pushPad(padButtonEvent(PadDpadDown, false));
    const int16_t yBefore = playerFish().y;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(frame(), PumpResult::GoOn);
    }
    EXPECT_NE(playerFish().y, yBefore) << "the fish swims on the heading the pad gave it";

    // Boost: the right face button.
    ASSERT_LT(game.boost, 4);
    tapPad(PadB);
    ASSERT_EQ(frame(), PumpResult::GoOn);
    EXPECT_EQ(game.boost, 16);

    // Pause with the left shoulder: nothing moves; again to resume.
    tapPad(PadLeftShoulder);
    ASSERT_EQ(frame(), PumpResult::GoOn);
    EXPECT_EQ(game.paused, 1);
    const int16_t xPaused = playerFish().x;
    const int16_t yPaused = playerFish().y;
    const int16_t framesPaused = game.frameCount;
    ASSERT_EQ(frame(), PumpResult::GoOn);
    EXPECT_EQ(playerFish().x, xPaused);
    EXPECT_EQ(playerFish().y, yPaused);
    EXPECT_EQ(game.frameCount, framesPaused);
    tapPad(PadLeftShoulder);
    ASSERT_EQ(frame(), PumpResult::GoOn);
    EXPECT_EQ(game.paused, 0);

    // Map view with the bottom face button (the console's X), on and off.
    tapPad(PadA);
    ASSERT_EQ(frame(), PumpResult::GoOn);
    EXPECT_EQ(game.mapView, 1);
    ASSERT_EQ(frame(), PumpResult::GoOn);
    tapPad(PadA);
    ASSERT_EQ(frame(), PumpResult::GoOn);
    EXPECT_EQ(game.mapView, 0);
    EXPECT_GT(game.frameCount, framesPaused);

    // Both shoulders: the quit chord ends the round...
    pushPad(padButtonEvent(PadLeftShoulder, true));
    pushPad(padButtonEvent(PadRightShoulder, true));
    EXPECT_EQ(frame(), PumpResult::Quit);
    EXPECT_EQ(game.paused, 1) << "L went down first and toggled the pause";
    // ...and, released and pressed again in the wait after it, leaves the game.
    pushPad(padButtonEvent(PadLeftShoulder, false));
    pushPad(padButtonEvent(PadRightShoulder, false));
    pushPad(padButtonEvent(PadLeftShoulder, true));
    pushPad(padButtonEvent(PadRightShoulder, true));
    EXPECT_EQ(waitForButton(), PumpResult::Quit);
}

} // namespace
