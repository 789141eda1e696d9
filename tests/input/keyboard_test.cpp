// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "input/buttons.h"
#include "input/events.h"
#include "input/padbuttons.h"
#include "input/settings.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// One event reduced to what these tests compare: its type and its button number, or -1 where it
// has none. The defaulted equality lets whole sequences be compared as vectors, so a missing,
// extra or misplaced event fails a test as surely as a wrong button.
struct Seen {
    int type;
    int button;
    bool operator==(const Seen&) const = default;
};

// GoogleTest prints the elements of a failed vector comparison through this operator; without it
// the message would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    return out << "{type " << s.type << ", button " << s.button << "}";
}

constexpr Seen down(int button)
{
    return {SDL_JOYBUTTONDOWN, button};
}
constexpr Seen up(int button)
{
    return {SDL_JOYBUTTONUP, button};
}

// Everything nextEvent hands out until the queue is empty.
std::vector<Seen> takeAll()
{
    std::vector<Seen> seen;
    SDL_Event e;
    while (nextEvent(&e)) {
        // Only the two joystick button types fill the jbutton member of the SDL_Event union, so
        // the type is settled before that member is read.
        const bool isButton = e.type == SDL_JOYBUTTONDOWN || e.type == SDL_JOYBUTTONUP;
        if (isButton) {
            // An EXPECT and not an ASSERT, since a fatal assertion returns without a value and
            // this function has to return its list.
            EXPECT_EQ(e.jbutton.which, 0) << "keys stand for joystick 0";
        }
        seen.push_back({e.type, isButton ? e.jbutton.button : -1});
    }
    return seen;
}

class KeyboardTest : public ::testing::Test {
protected:
    // The event queue belongs to the whole process, so it is emptied before the test as well as
    // after it; an event left by another test would otherwise head the first sequence compared.
    void SetUp() override
    {
        startVideo();
        ASSERT_NE(screen, nullptr);
        clearQueue();
    }
    // The clock switch and the bindings are globals that some tests here change. Putting them back
    // keeps a later test from running on a stopped clock or with somebody's rebound keys.
    void TearDown() override
    {
        clearQueue();
        fakeClock = false;
        settings = defaultSettings();
    }
};

// Each key is pressed, released and drained before the next one, so no two arrows are ever down
// together and no diagonal can creep into the list. Both keys of a button are listed where it has
// two, such as Up and keypad 8 for button 0.
TEST_F(KeyboardTest, EveryKeyOfTheTableGivesItsButton)
{
    struct Case {
        SDLKey key;
        int button;
    };
    const Case cases[] = {
        {SDLK_UP, 0},       {SDLK_DOWN, 4},   {SDLK_LEFT, 2},      {SDLK_RIGHT, 6}, {SDLK_KP8, 0}, {SDLK_KP7, 1},
        {SDLK_KP4, 2},      {SDLK_KP1, 3},    {SDLK_KP2, 4},       {SDLK_KP3, 5},   {SDLK_KP6, 6}, {SDLK_KP9, 7},
        {SDLK_KP5, 18},     {SDLK_RETURN, 8}, {SDLK_KP_ENTER, 8},  {SDLK_SPACE, 8}, {SDLK_TAB, 9}, {SDLK_l, 10},
        {SDLK_r, 11},       {SDLK_a, 12},     {SDLK_b, 13},        {SDLK_x, 14},    {SDLK_y, 15},  {SDLK_EQUALS, 16},
        {SDLK_KP_PLUS, 16}, {SDLK_MINUS, 17}, {SDLK_KP_MINUS, 17},
    };
    for (const Case& c : cases) {
        pushKey(c.key, true);
        pushKey(c.key, false);
        EXPECT_EQ(takeAll(), (std::vector<Seen>{down(c.button), up(c.button)})) << "key " << c.key;
    }
}

// Key events at given times on the test's clock; each is translated at its time.
struct TimedKey {
    Uint32 at;
    SDLKey key;
    bool down;
};

// Needs fakeClock set by the caller, or the times have no effect. The clock is moved before the
// key is pushed and the queue is drained before the next key, so a key at 500 is translated at 500
// and not at the time of the last key in the list.
std::vector<Seen> playKeys(const std::vector<TimedKey>& keys)
{
    std::vector<Seen> seen;
    for (const TimedKey& k : keys) {
        fakeTicks = k.at;
        pushKey(k.key, k.down);
        const std::vector<Seen> now = takeAll();
        seen.insert(seen.end(), now.begin(), now.end());
    }
    return seen;
}

// Pressing a second arrow gives a press of the diagonal with no release of the first button, and
// dropping one arrow gives a press of the remaining direction. Only the last arrow let go yields a
// release. Up then Left, with Left let go first, reads down 0, down 1, down 0, up 0.
TEST_F(KeyboardTest, TwoArrowsHeldGiveTheDiagonalAndReleasingOnePressesTheOther)
{
    struct Case {
        SDLKey first, second;
        int firstButton, diagonal, secondButton;
    };
    // The fifth row repeats the up-left pair in the opposite order: the diagonal is 1 either way,
    // while the first and last buttons swap.
    const Case cases[] = {
        {SDLK_UP, SDLK_LEFT, 0, 1, 2},  {SDLK_DOWN, SDLK_LEFT, 4, 3, 2}, {SDLK_DOWN, SDLK_RIGHT, 4, 5, 6},
        {SDLK_UP, SDLK_RIGHT, 0, 7, 6}, {SDLK_LEFT, SDLK_UP, 2, 1, 0},
    };
    fakeClock = true;
    for (const Case& c : cases) {
        // The first arrow stays held well past the other's release.
        EXPECT_EQ(
            playKeys({{1000, c.first, true}, {1000, c.second, true}, {2000, c.second, false}, {2300, c.first, false}}),
            (std::vector<Seen>{down(c.firstButton), down(c.diagonal), down(c.firstButton), up(c.firstButton)}))
            << "arrows " << c.first << " then " << c.second;

        // Letting go of the first arrow instead leaves the second one pressed.
        EXPECT_EQ(
            playKeys({{3000, c.first, true}, {3000, c.second, true}, {4000, c.first, false}, {4300, c.second, false}}),
            (std::vector<Seen>{down(c.firstButton), down(c.diagonal), down(c.secondButton), up(c.secondButton)}))
            << "arrows " << c.first << " then " << c.second;
    }
}

// Two fingers seldom lift at the same instant. The first release turns to the remaining arrow at
// once; if the second follows within the grace, the diagonal is pressed again and then released,
// so the fish ends up on the diagonal. The limit is 80 + 55 = 135 ms: a release at 500 followed by
// one at 635 keeps the diagonal, one at 636 does not.
TEST_F(KeyboardTest, LettingGoOfBothArrowsOfADiagonalTogetherKeepsIt)
{
    struct Case {
        const char* what;
        std::vector<TimedKey> keys;
        std::vector<Seen> seen;
    };
    // In the retaken diagonal the grace counts from the latest first release: Up goes at 900 and
    // Left at 950, 50 ms apart, so button 1 returns, whatever happened at 500. With opposite
    // arrows the later press wins, and a quick double release brings nothing back.
    const Case cases[] = {
        {"both let go 20 ms apart",
         {{100, SDLK_UP, true}, {100, SDLK_LEFT, true}, {500, SDLK_LEFT, false}, {520, SDLK_UP, false}},
         {down(0), down(1), down(0), down(1), up(1)}},
        {"read at the end of the grace: 80 ms and a frame's 55 ms of reading lag",
         {{100, SDLK_DOWN, true}, {100, SDLK_RIGHT, true}, {500, SDLK_DOWN, false}, {635, SDLK_RIGHT, false}},
         {down(4), down(5), down(6), down(5), up(5)}},
        {"read just after the grace",
         {{100, SDLK_DOWN, true}, {100, SDLK_RIGHT, true}, {500, SDLK_DOWN, false}, {636, SDLK_RIGHT, false}},
         {down(4), down(5), down(6), up(6)}},
        {"the second held for longer turns to it",
         {{100, SDLK_UP, true}, {120, SDLK_RIGHT, true}, {500, SDLK_UP, false}, {900, SDLK_RIGHT, false}},
         {down(0), down(7), down(6), up(6)}},
        {"the diagonal taken up again, then let go together",
         {{100, SDLK_UP, true},
          {100, SDLK_LEFT, true},
          {500, SDLK_LEFT, false},
          {530, SDLK_LEFT, true},
          {900, SDLK_UP, false},
          {950, SDLK_LEFT, false}},
         {down(0), down(1), down(0), down(1), down(2), down(1), up(1)}},
        {"a single arrow: no diagonal to keep", {{100, SDLK_LEFT, true}, {110, SDLK_LEFT, false}}, {down(2), up(2)}},
        {"opposite arrows are no diagonal",
         {{100, SDLK_LEFT, true}, {100, SDLK_RIGHT, true}, {500, SDLK_RIGHT, false}, {510, SDLK_LEFT, false}},
         {down(2), down(6), down(2), up(2)}},
    };
    fakeClock = true;
    for (const Case& c : cases) {
        EXPECT_EQ(playKeys(c.keys), c.seen) << c.what;
    }
}

// The comparison is with a list of exactly one event, so a release that produced a second quit or
// a button would fail here.
TEST_F(KeyboardTest, EscapeIsTheQuitEventAndItsReleaseNothing)
{
    pushKey(SDLK_ESCAPE, true);
    pushKey(SDLK_ESCAPE, false);
    EXPECT_EQ(takeAll(), (std::vector<Seen>{{SDL_QUIT, -1}}));
}

// A false return from nextEvent means the queue is empty. Were it also returned for a key without
// a binding, the joystick press behind the first two keys would wait for a later poll, so skipped
// keys have to be stepped over inside the call.
TEST_F(KeyboardTest, UnlistedKeysAreSkippedAndOtherEventsPassUnchanged)
{
    pushKey(SDLK_q, true);
    pushKey(SDLK_F1, true);
    pushKey(SDLK_q, false);
    pushButton(5, true); // a real joystick
    SDL_Event resize;
    // The event is a union, so it is zeroed whole before the few fields that matter are set.
    std::memset(&resize, 0, sizeof resize);
    resize.type = SDL_VIDEORESIZE;
    resize.resize.w = 640;
    resize.resize.h = 480;
    push(resize);
    pushKey(SDLK_c, false);
    push(quitEvent());

    SDL_Event e;
    ASSERT_TRUE(nextEvent(&e));
    EXPECT_EQ(e.type, SDL_JOYBUTTONDOWN) << "the skipped keys do not end the poll";
    EXPECT_EQ(e.jbutton.button, 5);
    EXPECT_EQ(e.jbutton.state, SDL_PRESSED);
    ASSERT_TRUE(nextEvent(&e));
    EXPECT_EQ(e.type, SDL_VIDEORESIZE);
    EXPECT_EQ(e.resize.w, 640);
    ASSERT_TRUE(nextEvent(&e));
    EXPECT_EQ(e.type, SDL_QUIT);
    EXPECT_FALSE(nextEvent(&e));
}

// The last release comes without a modifier, as when Alt is let go before Return. It must still
// give nothing, because its press gave no button and a lone release of button 8 would have no
// partner.
TEST_F(KeyboardTest, AltReturnTogglesFullscreenWithoutAButton)
{
    pushKey(SDLK_RETURN, true, KMOD_LALT);
    pushKey(SDLK_RETURN, false, KMOD_LALT);
    pushKey(SDLK_RETURN, true, KMOD_RALT);
    pushKey(SDLK_RETURN, false);
    EXPECT_TRUE(takeAll().empty());

    // Return on its own is start again.
    pushKey(SDLK_RETURN, true);
    pushKey(SDLK_RETURN, false);
    EXPECT_EQ(takeAll(), (std::vector<Seen>{down(8), up(8)}));
}

// A binding holds two keys and a pad button, with SDLK_UNKNOWN filling a key slot that is not
// used. Rebinding replaces the old keys, so Return, Space and the Up arrow fall silent, while A,
// left at its default, still answers to its own key.
TEST_F(KeyboardTest, KeysFollowTheBindingsInForce)
{
    // Start on Z alone, the first key of up on W (with the keypad's 8 kept), left
    // on Q: the ways an AZERTY player may set the keys.
    settings.bindings[ButtonStart] = {{SDLK_z, SDLK_UNKNOWN}, PadStart};
    settings.bindings[ButtonUp] = {{SDLK_w, SDLK_KP8}, PadDpadUp};
    settings.bindings[ButtonLeft] = {{SDLK_q, SDLK_KP4}, PadDpadLeft};
    struct Case {
        SDLKey key;
        std::vector<Seen> seen;
    };
    const Case cases[] = {
        {SDLK_z, {down(ButtonStart), up(ButtonStart)}},
        {SDLK_RETURN, {}},
        {SDLK_SPACE, {}},
        {SDLK_KP_ENTER, {}}, // it follows Enter, bound to nothing now
        {SDLK_w, {down(ButtonUp), up(ButtonUp)}},
        {SDLK_UP, {}},
        {SDLK_KP8, {down(ButtonUp), up(ButtonUp)}},
        {SDLK_q, {down(ButtonLeft), up(ButtonLeft)}},
        {SDLK_a, {down(ButtonA), up(ButtonA)}},
    };
    // Runs on the real clock, which is harmless here: each key is released before the next is
    // pressed, so the grace for diagonals never comes into play.
    for (const Case& c : cases) {
        pushKey(c.key, true);
        pushKey(c.key, false);
        EXPECT_EQ(takeAll(), c.seen) << "key " << c.key;
    }

    // The first keys of up and left combine into the diagonal, as the arrows did.
    fakeClock = true;
    // W then Q gives Up, then UpLeft. Q let go at 2000 turns back to Up, and W let go at 2300 is
    // 300 ms later, past the 135 ms grace, so Up is simply released.
    EXPECT_EQ(playKeys({{1000, SDLK_w, true}, {1000, SDLK_q, true}, {2000, SDLK_q, false}, {2300, SDLK_w, false}}),
              (std::vector<Seen>{down(ButtonUp), down(ButtonUpLeft), down(ButtonUp), up(ButtonUp)}));
}

// Keypad Enter has no binding by default and borrows that of Return, whatever button that is.
// Return is moved to A here and Start to Space, so an answer of Start would show a fixed link to
// that button.
TEST_F(KeyboardTest, KeypadEnterDoesWhatEnterIsBoundTo)
{
    settings.bindings[ButtonStart] = {{SDLK_SPACE, SDLK_UNKNOWN}, PadStart};
    settings.bindings[ButtonA] = {{SDLK_RETURN, SDLK_UNKNOWN}, PadX};
    pushKey(SDLK_KP_ENTER, true);
    pushKey(SDLK_KP_ENTER, false);
    EXPECT_EQ(takeAll(), (std::vector<Seen>{down(ButtonA), up(ButtonA)}));

    // Bound itself, it goes its own way.
    settings.bindings[ButtonB] = {{SDLK_b, SDLK_KP_ENTER}, PadB};
    // Return is still bound to A at this point, so the single press of B shows that a binding of
    // its own comes before the borrowed one.
    pushKey(SDLK_KP_ENTER, true);
    EXPECT_EQ(takeAll(), (std::vector<Seen>{down(ButtonB)}));
}

} // namespace
