// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A direction held on the desktop's keys holds: when the edge of the world or
// an island turns the player fish while the key is down, the next input pump
// presses the held direction again; once the key is let go, a turn stands.
#include "input/buttons.h"
#include "rules/rules_support.h"
#include "shell/pumps.h"
#include "support/harness.h"
#include "world/movement.h"
#include "world/random.h"
#include "world/rules.h"

#include <gtest/gtest.h>

namespace {

enum class Turner { Edge, Island };

struct HeldCase {
    const char* what;
    SDLKey key;
    int16_t heading; // what holding the key steers
    Turner turner;
};

std::ostream& operator<<(std::ostream& out, const HeldCase& c)
{
    return out << c.what;
}

class HeldDirectionTest : public RecordedTest<::testing::TestWithParam<HeldCase>> {
protected:
    void SetUp() override
    {
        RecordedTest::SetUp();
        fakeClock = true;
        makeWorld(1, 0, 1, 1, 2);
        game.worldWidth = 640;
        game.worldHeight = 480;
        setCurrent(0, -1, -1, 641, 481);
        setSprite(1, {60}, 60, {0, 0, 60, 60});
        game.islands[0].sprite = 1;
        game.islandCount = 0;
        place(playerFish(), 320, 240, Right, 1);
        playerFish().speed = 4;
    }
    // Puts the fish where this case's turner turns it on the next frame.
    void setUpTurn(int16_t heading)
    {
        if (GetParam().turner == Turner::Edge) {
            place(playerFish(), 320, 10, heading, 1); // the top edge, one step up
            return;
        }
        game.islandCount = 1;
        game.islands[0].x = 300;
        game.islands[0].y = 220;
        place(playerFish(), 310, 230, heading, 1); // well inside the island
    }

    // One frame as the main loop runs it, 55 ms later than the one before:
    // the move, the encounters, the input pump.
    static void frame()
    {
        fakeTicks += 55;
        moveCreatures();
        resolveEncounters();
        EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
    }
};

TEST_P(HeldDirectionTest, AHeldDirectionIsPressedAgainAfterATurnAndALetGoOneIsNot)
{
    const HeldCase& c = GetParam();
    pushKey(c.key);
    frame();
    ASSERT_EQ(playerFish().heading, c.heading) << "the press steers";

    // Several turns while the key stays down: after each frame the fish heads
    // the held way again, though each turn drew a new random heading.
    seedRandom(7);
    for (int turn = 0; turn < 6; ++turn) {
        setUpTurn(c.heading);
        const Creature before = playerFish();
        frame();
        EXPECT_TRUE(playerFish().x != before.x || playerFish().y != before.y);
        EXPECT_EQ(playerFish().heading, c.heading) << "turn " << turn;
    }
    // An ordinary frame with nothing turning the fish: nothing pressed either.
    place(playerFish(), 500, 400, c.heading, 1);
    game.islandCount = 0;
    frame();
    EXPECT_EQ(playerFish().heading, c.heading);

    // Let go: the next turn stands.
    pushKey(c.key, false);
    frame();
    seedRandom(7);
    const int16_t turned = newRandomHeading(c.heading);
    seedRandom(7);
    setUpTurn(c.heading);
    frame();
    EXPECT_EQ(playerFish().heading, turned) << "a direction no longer held is not pressed again";
}

INSTANTIATE_TEST_SUITE_P(KeysAndTurners, HeldDirectionTest,
                         ::testing::Values(HeldCase{"arrow Up at the top edge", SDLK_UP, Up, Turner::Edge},
                                           HeldCase{"keypad 9 at the top edge", SDLK_KP9, UpRight, Turner::Edge},
                                           HeldCase{"arrow Left on an island", SDLK_LEFT, Left, Turner::Island},
                                           HeldCase{"keypad 3 on an island", SDLK_KP3, DownRight, Turner::Island}));

// The console's own buttons (and the replays, which feed them) come as presses
// only: a turn after a raw stick press stands, as it always has.
TEST(HeldDirectionRaw, AConsoleStickPressIsNotPressedAgain)
{
    startVideo();
    clearQueue();
    resetRecorder();
    makeWorld(1, 0, 1, 0, 0);
    game.worldWidth = 640;
    game.worldHeight = 480;
    setCurrent(0, -1, -1, 641, 481);
    place(playerFish(), 320, 10, Right, 1);
    playerFish().speed = 4;
    pushButton(ButtonUp); // held on the console: no release comes
    EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
    ASSERT_EQ(playerFish().heading, Up);
    seedRandom(7);
    const int16_t turned = newRandomHeading(Up);
    seedRandom(7);
    moveCreatures();
    EXPECT_EQ(pollGameInput(), PumpResult::GoOn);
    EXPECT_EQ(playerFish().heading, turned);
    clearQueue();
    resetGameState();
}

} // namespace
