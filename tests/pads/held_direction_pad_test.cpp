// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A direction held on a pad holds, frame after frame of the real game: when
// the world's edge or an island turns the player fish while the d-pad or the
// stick is held, the next input pump presses the held direction again.
#include "input/pad.h"
#include "pads/pad_setup.h"
#include "shell/game.h"
#include "world/rules.h"
#include "world/world.h"

#include <gtest/gtest.h>

namespace {

struct PadHold {
    const char* what;
    std::vector<SDL_Event> hold;
    std::vector<SDL_Event> letGo;
    int16_t heading;
};

std::ostream& operator<<(std::ostream& out, const PadHold& c)
{
    return out << c.what;
}

class HeldPadDirectionTest : public WithPadLayer<::testing::TestWithParam<PadHold>> {
protected:
    static void runOneFrame()
    {
        ASSERT_EQ(runFrame(), PumpResult::GoOn);
        ASSERT_GE(playerFish().state, 0) << "the player fish was eaten";
    }
};

TEST_P(HeldPadDirectionTest, TurnedByTheEdgeAndByAnIslandTheFishGoesTheHeldWayAgain)
{
    const PadHold& c = GetParam();
    ASSERT_GT(game.islandCount, 0) << "the shipped world has islands";
    for (const SDL_Event& e : c.hold) {
        pushPad(e);
    }
    runOneFrame();
    ASSERT_EQ(playerFish().heading, c.heading);

    const WorldRect island = islandBox(game.islands[0]);
    const int islandX = (island.left + island.right) / 2;
    const int islandY = (island.top + island.bottom) / 2;
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        // The top edge, one step away; then the middle of an island.
        playerFish().x = 640;
        playerFish().y = 10;
        runOneFrame();
        EXPECT_EQ(playerFish().y, 24) << "the edge put the fish back";
        EXPECT_EQ(playerFish().heading, c.heading) << "after the edge";
        playerFish().x = static_cast<int16_t>(islandX);
        playerFish().y = static_cast<int16_t>(islandY);
        runOneFrame();
        EXPECT_EQ(playerFish().heading, c.heading) << "after the island";
    }
    for (const SDL_Event& e : c.letGo) {
        pushPad(e);
    }
    runOneFrame();
    EXPECT_EQ(heldPadStick(), -1) << "nothing held once let go";
}

INSTANTIATE_TEST_SUITE_P(
    DpadAndStick, HeldPadDirectionTest,
    ::testing::Values(PadHold{"d-pad up", {padButtonEvent(PadDpadUp, true)}, {padButtonEvent(PadDpadUp, false)}, Up},
                      PadHold{"stick up", {padAxisEvent(PadLeftY, -32768)}, {padAxisEvent(PadLeftY, 0)}, Up}));

} // namespace
