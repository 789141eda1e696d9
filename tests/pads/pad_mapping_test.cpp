// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The pad layer's mapping, through the game's real event source: pad events
// pushed in, the console's button presses and releases out.
#include "input/buttons.h"
#include "input/events.h"
#include "input/pad.h"
#include "input/settings.h"
#include "pads/pad_setup.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Presses = std::vector<Press>;

// The pad helpers take the pad's own button numbers, while down() and up() from the shared header
// take the console's, so each case reads as pad numbers in and console buttons out.
SDL_Event padDown(Uint8 button)
{
    return padButtonEvent(button, true);
}
SDL_Event padUp(Uint8 button)
{
    return padButtonEvent(button, false);
}
// Takes an int so that a case can write -edge or -inside without a cast of its own. The value must
// lie in -32768 to 32767, since the cast to Sint16 checks nothing.
SDL_Event axis(Uint8 which, int value)
{
    return padAxisEvent(which, static_cast<Sint16>(value));
}

// The out list is the complete answer in order: an extra press fails a case just as a missing one
// does. The what text also goes into the test's name through caseName.
struct PadCase {
    std::string what;
    std::vector<SDL_Event> in;
    Presses out;
};

// A case reads as its description in test lists and failures, not as a dump of its bytes.
void PrintTo(const PadCase& c, std::ostream* os)
{
    *os << c.what;
}

// Press and release share this one threshold: in the cases below a stick at edge presses its
// direction, and a drop of one to inside already releases it.
constexpr int edge = padDeadZone;       // the first value that pushes
constexpr int inside = padDeadZone - 1; // the last one that does not

// Directions replace one another, the old one going up before the new one goes down: d-pad up then
// left gives down Up, up Up, down UpLeft. Some cases end with a direction still held. That does
// not reach the next case, because the fixture turns the layer off and on again between tests.
const std::vector<PadCase> padCases = {
    // Face buttons by place: the console has Y on top, X at the bottom, A on the left, B on the right.
    {"bottom face button is the console's X", {padDown(PadA), padUp(PadA)}, {down(ButtonX), up(ButtonX)}},
    {"right face button is B", {padDown(PadB), padUp(PadB)}, {down(ButtonB), up(ButtonB)}},
    {"left face button is A", {padDown(PadX), padUp(PadX)}, {down(ButtonA), up(ButtonA)}},
    {"top face button is Y", {padDown(PadY), padUp(PadY)}, {down(ButtonY), up(ButtonY)}},
    {"start and back",
     {padDown(PadStart), padDown(PadBack), padUp(PadBack)},
     {down(ButtonStart), down(ButtonSelect), up(ButtonSelect)}},
    {"left stick click", {padDown(PadLeftStick), padUp(PadLeftStick)}, {down(ButtonClick), up(ButtonClick)}},
    {"both shoulders: L then R, the quit chord's two presses",
     {padDown(PadLeftShoulder), padDown(PadRightShoulder), padUp(PadLeftShoulder), padUp(PadRightShoulder)},
     {down(ButtonL), down(ButtonR), up(ButtonL), up(ButtonR)}},
    {"guide, right stick click and buttons beyond the d-pad stand for nothing",
     {padDown(PadGuide), padDown(PadRightStick), padDown(15), padDown(21), padUp(PadGuide)},
     {}},

    // The d-pad.
    {"d-pad up pressed and released", {padDown(PadDpadUp), padUp(PadDpadUp)}, {down(ButtonUp), up(ButtonUp)}},
    {"d-pad up then left: the diagonal; releasing left goes back to up",
     {padDown(PadDpadUp), padDown(PadDpadLeft), padUp(PadDpadLeft), padUp(PadDpadUp)},
     {down(ButtonUp), up(ButtonUp), down(ButtonUpLeft), up(ButtonUpLeft), down(ButtonUp), up(ButtonUp)}},
    {"d-pad down and right",
     {padDown(PadDpadRight), padDown(PadDpadDown), padUp(PadDpadRight)},
     {down(ButtonRight), up(ButtonRight), down(ButtonDownRight), up(ButtonDownRight), down(ButtonDown)}},

    // The left stick and its dead zone.
    {"a stick inside the dead zone presses nothing", {axis(PadLeftX, inside), axis(PadLeftY, -inside)}, {}},
    {"right from the dead zone's edge on, released back inside it",
     {axis(PadLeftX, edge), axis(PadLeftX, 32767), axis(PadLeftX, inside)},
     {down(ButtonRight), up(ButtonRight)}},
    {"left at the negative edge", {axis(PadLeftX, -edge), axis(PadLeftX, -inside)}, {down(ButtonLeft), up(ButtonLeft)}},
    {"two axes past the dead zone give the diagonal, the stick returning to centre releases",
     {axis(PadLeftX, edge), axis(PadLeftY, -edge), axis(PadLeftX, 0), axis(PadLeftY, 0)},
     {down(ButtonRight), up(ButtonRight), down(ButtonUpRight), up(ButtonUpRight), down(ButtonUp), up(ButtonUp)}},
    {"down-left at full travel, then back to centre",
     {axis(PadLeftY, 32767), axis(PadLeftX, -32768), axis(PadLeftY, 0), axis(PadLeftX, 0)},
     {down(ButtonDown), up(ButtonDown), down(ButtonDownLeft), up(ButtonDownLeft), down(ButtonLeft), up(ButtonLeft)}},
    {"up-left and down-right from the stick",
     {axis(PadLeftX, -20000), axis(PadLeftY, -20000), axis(PadLeftX, 20000), axis(PadLeftY, 20000)},
     {down(ButtonLeft), up(ButtonLeft), down(ButtonUpLeft), up(ButtonUpLeft), down(ButtonUpRight), up(ButtonUpRight),
      down(ButtonDownRight)}},
    {"a stick moving within one direction presses once",
     {axis(PadLeftY, 12000), axis(PadLeftY, 30000)},
     {down(ButtonDown)}},
    {"the d-pad wins over the stick while held",
     {axis(PadLeftX, 30000), padDown(PadDpadUp), padUp(PadDpadUp)},
     {down(ButtonRight), up(ButtonRight), down(ButtonUp), up(ButtonUp), down(ButtonRight)}},
    {"the right stick is left free", {axis(PadRightX, 32767), axis(PadRightY, -32768)}, {}},

    // A hat, for a pad that reports its d-pad as one.
    {"hat up-left, then centred",
     {padHatEvent(0, SDL_HAT_LEFTUP), padHatEvent(0, SDL_HAT_CENTERED)},
     {down(ButtonUpLeft), up(ButtonUpLeft)}},
    {"hat right then down",
     {padHatEvent(0, SDL_HAT_RIGHT), padHatEvent(0, SDL_HAT_DOWN)},
     {down(ButtonRight), up(ButtonRight), down(ButtonDown)}},
    {"a second hat stands for nothing", {padHatEvent(1, SDL_HAT_UP)}, {}},

    // Triggers: the volume.
    {"right trigger past half its travel: volume up, once per pull",
     {axis(PadRightTrigger, padTriggerPull - 1), axis(PadRightTrigger, padTriggerPull), axis(PadRightTrigger, 32767),
      axis(PadRightTrigger, 0)},
     {down(ButtonVolumeUp), up(ButtonVolumeUp)}},
    {"left trigger: volume down",
     {axis(PadLeftTrigger, 32767), axis(PadLeftTrigger, 100)},
     {down(ButtonVolumeDown), up(ButtonVolumeDown)}},
};

using PadMappingTest = WithPadLayer<::testing::TestWithParam<PadCase>>;

// All of a case's events are queued before the first is read, so the order of the presses comes
// from the queue. sourcePresses() also fails the test on a raw axis or hat event that gets
// through, which is what gives the cases with an empty out list their force.
TEST_P(PadMappingTest, GivesTheConsoleButtons)
{
    for (const SDL_Event& event : GetParam().in) {
        pushPad(event);
    }
    EXPECT_EQ(sourcePresses(), GetParam().out);
}

// GoogleTest wants parameter names that are unique and made of letters, digits and underscores.
// Spaces and punctuation are dropped, so case 1, "right face button is B", becomes
// 1_rightfacebuttonisB.
std::string caseName(const ::testing::TestParamInfo<PadCase>& param)
{
    std::string name;
    for (char c : param.param.what) {
        // The cast matters where char is signed: isalnum is undefined for a negative value other
        // than EOF.
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            name += c;
        }
    }
    // Two long descriptions may be equal after the cut to 40 characters; the index in front keeps
    // the names apart.
    return std::to_string(param.index) + "_" + name.substr(0, 40);
}

// The index follows the table's order, so a case put in the middle renames the tests after it.
INSTANTIATE_TEST_SUITE_P(Cases, PadMappingTest, ::testing::ValuesIn(padCases), caseName);

// No fixture here, since that would turn the layer on. The test therefore starts the game and
// empties the queue itself, and leaves the layer off as the fixture's TearDown does.
TEST(PadLayer, OffLeavesTheJoysticksNumbersAndOtherEventsAlone)
{
    startPadTests();
    drainEvents();
    usePadLayer(false);
    pushPad(padDown(PadA));
    pushPad(padDown(PadDpadUp));
    pushPad(axis(PadLeftX, 32767));
    SDL_Event event;
    // An ASSERT, because event holds nothing readable when the source gives no event.
    ASSERT_TRUE(nextEvent(&event));
    EXPECT_EQ(event.jbutton.button, PadA);
    ASSERT_TRUE(nextEvent(&event));
    EXPECT_EQ(event.jbutton.button, PadDpadUp);
    ASSERT_TRUE(nextEvent(&event));
    EXPECT_EQ(event.type, SDL_JOYAXISMOTION);
    EXPECT_EQ(event.jaxis.value, 32767);
    // Three events in, three out: with the layer off, no press is made up for the stick at full
    // travel.
    EXPECT_FALSE(nextEvent(&event));
}

// Reads the events one by one, because sourcePresses() counts a quit event as a failure. The quit
// must also keep its place behind the button pushed before it.
TEST_F(PadLayerOn, QuitEventPassesThrough)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    pushPad(padDown(PadStart));
    pushPad(quit);
    SDL_Event event;
    ASSERT_TRUE(nextEvent(&event));
    EXPECT_EQ(event.jbutton.button, ButtonStart);
    ASSERT_TRUE(nextEvent(&event));
    EXPECT_EQ(event.type, SDL_QUIT);
}

TEST_F(PadLayerOn, TurningItOnAgainForgetsAHeldStick)
{
    pushPad(axis(PadLeftX, 30000));
    EXPECT_EQ(sourcePresses(), Presses{down(ButtonRight)});
    // Forgetting is silent: no release of right is given. Were the old X value kept, the push down
    // below would make the diagonal down-right instead of plain down.
    usePadLayer(true);
    pushPad(axis(PadLeftY, 30000));
    EXPECT_EQ(sourcePresses(), Presses{down(ButtonDown)}) << "the old right is not held any more";
}

// The bindings are changed in the global settings after SetUp has turned the layer on, and the
// layer must follow them without being turned on again.
TEST_F(PadLayerOn, ButtonsFollowTheBindingsInForce)
{
    // Start on the bottom face button, the console's X on start; up on the top
    // face button, and the d-pad's up on A.
    settings.bindings[ButtonStart].padButton = PadA;
    settings.bindings[ButtonX].padButton = PadStart;
    settings.bindings[ButtonUp].padButton = PadY;
    // The top face button now steers up, so Y gives it up and PadY stands for one console button
    // only.
    settings.bindings[ButtonY].padButton = noPadButton;
    // The d-pad's up loses its direction with this: it gives plain presses of A, and takes no part
    // in steering.
    settings.bindings[ButtonA].padButton = PadDpadUp;
    pushPad(padDown(PadA));
    pushPad(padUp(PadA));
    pushPad(padDown(PadStart));
    pushPad(padUp(PadStart));
    pushPad(padDown(PadDpadUp));
    pushPad(padUp(PadDpadUp));
    EXPECT_EQ(sourcePresses(),
              (Presses{down(ButtonStart), up(ButtonStart), down(ButtonX), up(ButtonX), down(ButtonA), up(ButtonA)}));

    // A button bound to a direction steers as the d-pad does: with the d-pad's
    // left, the diagonal.
    pushPad(padDown(PadY));
    pushPad(padDown(PadDpadLeft));
    // Left is still held when the top button goes up, so the diagonal ends and left alone is
    // pressed.
    pushPad(padUp(PadY));
    EXPECT_EQ(sourcePresses(),
              (Presses{down(ButtonUp), up(ButtonUp), down(ButtonUpLeft), up(ButtonUpLeft), down(ButtonLeft)}));
    // Later tests in this process share the settings and expect the default bindings. The checks
    // above are EXPECTs, so a mismatch there still reaches this line.
    settings = defaultSettings();
}

} // namespace
