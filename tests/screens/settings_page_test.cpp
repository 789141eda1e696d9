// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The settings page's changes of the bindings: a new key swapped with the
// button that had it, a change refused when it leaves a needed button bare,
// the shipped bindings restored, and a capture that waits 10 s at most.
#include "input/buttons.h"
#include "input/events.h"
#include "input/padbuttons.h"
#include "input/rebind.h"
#include "input/settings.h"
#include "render/font.h"
#include "render/hud.h"
#include "screens/prompt.h"
#include "screens/settingspage.h"
#include "support/fixtures.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class SettingsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        beginRecordedTest();
        settings = defaultSettings();
        writePicture(dir.path() + "/bmp/alpha.bmp", 255, 255, 255, 324, 150);
        loadFont();
    }
    void TearDown() override
    {
        freeFont();
        clearQueue();
        fakeClock = false;
        realDelays = false;
        settings = defaultSettings();
    }
    TempDir dir{};
    ScopedChdir inDir{(std::filesystem::create_directories(dir.path() + "/bmp"), dir.path())};
};

TEST_F(SettingsPageTest, AKeyBoundElsewhereSwaps)
{
    // Start's first key becomes A's: A takes Enter, the slot's old key.
    const Rebind r = rebindKey(settings, ButtonStart, 0, SDLK_a);
    EXPECT_EQ(r.outcome, RebindOutcome::Swapped);
    EXPECT_EQ(r.other, ButtonA);
    EXPECT_EQ(settings.bindings[ButtonStart].keys[0], SDLK_a);
    EXPECT_EQ(settings.bindings[ButtonA].keys[0], SDLK_RETURN);
    EXPECT_EQ(rebindLine(r, "A"), "A SWAPPED WITH A");

    // Within one button the two slots trade places.
    EXPECT_EQ(rebindKey(settings, ButtonUp, 1, SDLK_UP).outcome, RebindOutcome::Bound);
    EXPECT_EQ(settings.bindings[ButtonUp].keys[0], SDLK_KP8);
    EXPECT_EQ(settings.bindings[ButtonUp].keys[1], SDLK_UP);

    // A pad button too: the console's X (the pad's A) goes to start, start's
    // pad button to X.
    const Rebind p = rebindPad(settings, ButtonStart, PadA);
    EXPECT_EQ(p.outcome, RebindOutcome::Swapped);
    EXPECT_EQ(settings.bindings[ButtonStart].padButton, PadA);
    EXPECT_EQ(settings.bindings[ButtonX].padButton, PadStart);
}

TEST_F(SettingsPageTest, AChangeThatLeavesNoWayToMoveChooseOrLeaveIsRefused)
{
    struct Case {
        const char* what;
        int button; // of the change, and the one left bare
        ButtonBinding before;
        int onto;
    };
    const Case cases[] = {
        {"up's only key to up-left's empty slot", ButtonUp, {{SDLK_UP, SDLK_UNKNOWN}, noPadButton}, ButtonUpLeft},
        {"A's only key to select's empty slot", ButtonA, {{SDLK_a, SDLK_UNKNOWN}, noPadButton}, ButtonSelect},
        {"B's only key to X's empty slot", ButtonB, {{SDLK_b, SDLK_UNKNOWN}, noPadButton}, ButtonX},
    };
    for (const Case& c : cases) {
        settings = defaultSettings();
        settings.bindings[c.button] = c.before;
        const Settings before = settings;
        const Rebind r = rebindKey(settings, c.onto, 1, c.before.keys[0]);
        EXPECT_EQ(r.outcome, RebindOutcome::Refused) << c.what;
        EXPECT_EQ(r.other, c.button) << c.what;
        EXPECT_EQ(settings, before) << c.what << ": nothing changed";
        EXPECT_EQ(rebindLine(r, "X"), std::string("REFUSED - ") + consoleButtonName(c.button) + " WOULD HAVE NONE")
            << c.what;
    }
    // The same move with a pad button left is taken.
    settings = defaultSettings();
    settings.bindings[ButtonUp].keys[1] = SDLK_UNKNOWN;
    EXPECT_EQ(rebindKey(settings, ButtonUpLeft, 1, SDLK_UP).outcome, RebindOutcome::Swapped);
    EXPECT_TRUE(bindingsUsable(settings));

    // Escape leaves the page and is never bound.
    EXPECT_EQ(rebindKey(settings, ButtonY, 0, SDLK_ESCAPE).outcome, RebindOutcome::NotAKey);
}

TEST_F(SettingsPageTest, DefaultsBringBackTheShippedBindingsOnly)
{
    rebindKey(settings, ButtonStart, 0, SDLK_z);
    rebindPad(settings, ButtonA, PadA);
    settings.speedPercent = 70;
    settings.hud = HudStyle::Score;
    restoreDefaultBindings(settings);
    Settings expected = defaultSettings();
    expected.speedPercent = 70;
    expected.hud = HudStyle::Score;
    EXPECT_EQ(settings, expected);
}

TEST_F(SettingsPageTest, ACaptureTakesTheKeyAsItComesOrTimesOut)
{
    pushKey(SDLK_z, true);
    const Capture got = captureBinding(captureTimeoutMs);
    EXPECT_EQ(got.what, Captured::Key);
    EXPECT_EQ(got.value, SDLK_z);
    EXPECT_EQ(std::string(applyCapture(got, ButtonStart, 0)), "Z BOUND");
    EXPECT_EQ(settings.bindings[ButtonStart].keys[0], SDLK_z);

    pushKey(SDLK_ESCAPE, true);
    EXPECT_EQ(captureBinding(captureTimeoutMs).what, Captured::Cancelled);

    // Nothing pressed: the wait ends after the timeout, with what was bound kept.
    realDelays = true;
    const Uint32 since = SDL_GetTicks();
    const Capture none = captureBinding(200);
    const Uint32 took = SDL_GetTicks() - since;
    EXPECT_EQ(none.what, Captured::TimedOut);
    EXPECT_GE(took, 200u);
    EXPECT_LT(took, 2000u);
    EXPECT_EQ(std::string(applyCapture(none, ButtonStart, 0)), "NOTHING PRESSED - KEPT");
    EXPECT_EQ(settings.bindings[ButtonStart].keys[0], SDLK_z);
}

TEST_F(SettingsPageTest, ThePageRebindsThroughThePlayInputAndSavesOnLeaving)
{
    // Down to nothing: A on Controls, A on up's first key, W pressed, B back twice.
    idleInput.push_back({buttonEvent(ButtonA), buttonEvent(ButtonA, false)});
    idleInput.push_back({buttonEvent(ButtonA), buttonEvent(ButtonA, false), keyEvent(SDLK_w)});
    idleInput.push_back({keyEvent(SDLK_w, false), keyEvent(SDLK_ESCAPE), keyEvent(SDLK_ESCAPE, false)});
    idleInput.push_back({buttonEvent(ButtonB), buttonEvent(ButtonB, false)});
    EXPECT_TRUE(runSettingsPage());
    EXPECT_EQ(settings.bindings[ButtonUp].keys[0], SDLK_w);
}

TEST_F(SettingsPageTest, EachKeyCellShowsItsOwnKeyAfterARebind)
{
    // The four directions on letters, their keypad keys second: each row's two
    // cells name two different keys.
    struct Row {
        int button;
        SDLKey first;
        const char* firstName;
        const char* secondName;
    };
    const Row rows[] = {
        {ButtonUp, SDLK_z, "Z", "KP8"},
        {ButtonLeft, SDLK_q, "Q", "KP4"},
        {ButtonDown, SDLK_s, "S", "KP2"},
        {ButtonRight, SDLK_d, "D", "KP6"},
    };
    for (const Row& r : rows) {
        settings.bindings[r.button].keys[0] = static_cast<int16_t>(r.first);
    }
    // Into the controls and out again.
    idleInput.push_back({buttonEvent(ButtonA), buttonEvent(ButtonA, false)});
    idleInput.push_back({buttonEvent(ButtonB), buttonEvent(ButtonB, false)});
    idleInput.push_back({buttonEvent(ButtonB), buttonEvent(ButtonB, false)});
    drawnTexts.clear();
    noteDrawnTexts = true;
    EXPECT_TRUE(runSettingsPage());
    noteDrawnTexts = false;
    for (const Row& r : rows) {
        const int y = 16 + r.button * 10;
        int seen = 0;
        for (const DrawnText& t : drawnTexts) {
            if (t.y == y && t.x == controlsColumnX[1]) {
                EXPECT_EQ(t.text, r.firstName) << consoleButtonName(r.button) << "'s first key";
                ++seen;
            } else if (t.y == y && t.x == controlsColumnX[2]) {
                EXPECT_EQ(t.text, r.secondName) << consoleButtonName(r.button) << "'s second key";
                ++seen;
            }
        }
        EXPECT_GT(seen, 0) << consoleButtonName(r.button) << "'s row was never drawn";
    }
    // The names stay as they were given, whatever is asked for after them.
    const char* z = keyName(SDLK_z);
    keyName(SDLK_KP8);
    keyName(SDLK_F5);
    EXPECT_STREQ(z, "Z");
}

TEST_F(SettingsPageTest, TheFooterNamesTheKeysOfAAndB)
{
    struct Case {
        SDLKey a, b;
        const char* footer;
    };
    const Case cases[] = {
        {SDLK_a, SDLK_b, "A CHOOSES  B OR ESCAPE BACK"},
        {SDLK_k, SDLK_j, "K CHOOSES  J OR ESCAPE BACK"},
    };
    notePromptSource(PromptSource::Keys);
    for (const Case& c : cases) {
        settings = defaultSettings();
        settings.bindings[ButtonA].keys[0] = static_cast<int16_t>(c.a);
        settings.bindings[ButtonB].keys[0] = static_cast<int16_t>(c.b);
        clearQueue();
        idleInput.push_back({buttonEvent(ButtonB), buttonEvent(ButtonB, false)});
        drawnTexts.clear();
        noteDrawnTexts = true;
        EXPECT_TRUE(runSettingsPage());
        noteDrawnTexts = false;
#if !SHOALWARD_PADS && !defined(__EMSCRIPTEN__)
        // The console has no keys: the footer names its own buttons.
        const std::string footer = "A CHOOSES  B BACK";
#else
        const std::string footer = c.footer;
#endif
        bool shown = false;
        for (const DrawnText& t : drawnTexts) {
            shown = shown || (t.y == 220 && t.text == footer);
        }
        EXPECT_TRUE(shown) << footer;
    }
}

TEST_F(SettingsPageTest, SpeedStopsAtItsEndsAndAGoesRound)
{
    struct Case {
        const char* what;
        int start;
        std::vector<Uint8> presses; // on the speed row
        int speed;
    };
    const Case cases[] = {
        {"right at full speed", 100, {ButtonRight}, 100},
        {"left, left, left", 100, {ButtonLeft, ButtonLeft, ButtonLeft}, 70},
        {"left then right", 100, {ButtonLeft, ButtonRight}, 100},
        {"right from the slowest", 70, {ButtonRight}, 85},
        {"A at full speed comes round", 100, {ButtonA}, 70},
    };
    for (const Case& c : cases) {
        settings = defaultSettings();
        settings.speedPercent = c.start;
        clearQueue();
        resetRecorder();
        for (int down = 0; down < 3; ++down) {
            idleInput.push_back({buttonEvent(ButtonDown), buttonEvent(ButtonDown, false)});
        }
        for (const Uint8 press : c.presses) {
            idleInput.push_back({buttonEvent(press), buttonEvent(press, false)});
        }
        idleInput.push_back({buttonEvent(ButtonB), buttonEvent(ButtonB, false)});
        EXPECT_TRUE(runSettingsPage()) << c.what;
        EXPECT_EQ(settings.speedPercent, c.speed) << c.what;
    }
}

TEST_F(SettingsPageTest, TheVolumeShowsAsItsRungsLit)
{
    // A rung is 3 by 7 pixels of the lit colour; silence lights none, the
    // loudest every one of the ladder's 19 above silence.
    struct Case {
        int volume;
        int lit;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {102, 18}, {128, 19}};
    const SDL_Rect row = {27 * 8, 20 + 2 * 10, 320 - 27 * 8, 8};
    for (const Case& c : cases) {
        settings = defaultSettings();
        settings.volume = c.volume;
        clearQueue();
        idleInput.push_back({buttonEvent(ButtonB), buttonEvent(ButtonB, false)});
        EXPECT_TRUE(runSettingsPage());
        EXPECT_EQ(countColour(screen, row, 0x80B5EC), c.lit * 3 * 7) << "volume " << c.volume;
    }
    // No number of 128 is left beside the bar.
    settings.volume = 102;
    clearQueue();
    idleInput.push_back({buttonEvent(ButtonB), buttonEvent(ButtonB, false)});
    drawnTexts.clear();
    noteDrawnTexts = true;
    EXPECT_TRUE(runSettingsPage());
    noteDrawnTexts = false;
    for (const DrawnText& t : drawnTexts) {
        EXPECT_NE(t.text, "102");
    }
}

// The main part: a row of each setting, its label at column 1 and its value
// at column 27, two lines apart under CONTROLS; the touch controls' rows only
// on the web page.
TEST_F(SettingsPageTest, TheMainPartShowsEachSettingWithItsValue)
{
    struct Shown {
        int y;
        const char* label;
        const char* value; // nullptr: the volume's bar
    };
    const std::vector<Shown> rows = {
        {20, "CONTROLS", nullptr},   {40, "VOLUME", nullptr},   {60, "FULL SCREEN AT START", "ON"},
        {80, "SPEED", "85 PERCENT"}, {100, "HUD", "SCORE"},
#ifdef __EMSCRIPTEN__
        {120, "TOUCH", "LEFT HAND"}, {140, "BUTTONS", "SMALL"},
#endif
    };
    settings = defaultSettings();
    settings.fullScreen = true;
    settings.speedPercent = 85;
    settings.hud = HudStyle::Score;
    settings.touchLeftHanded = true;
    settings.touchButtons = TouchButtons::Small;
    idleInput.push_back({buttonEvent(ButtonB), buttonEvent(ButtonB, false)});
    drawnTexts.clear();
    noteDrawnTexts = true;
    EXPECT_TRUE(runSettingsPage());
    noteDrawnTexts = false;
    std::vector<std::string> left;
    std::vector<std::string> right;
    for (const DrawnText& t : drawnTexts) {
        if (t.y >= 20 && t.y < 200 && (t.x == 8 || t.x == 27 * 8)) {
            (t.x == 8 ? left : right).push_back(std::to_string(t.y) + " " + t.text);
        }
    }
    std::vector<std::string> labels;
    std::vector<std::string> values;
    for (const Shown& r : rows) {
        labels.push_back(std::to_string(r.y) + " " + r.label);
        if (r.value != nullptr) {
            values.push_back(std::to_string(r.y) + " " + r.value);
        }
    }
    labels.push_back(std::to_string(20 + 10 * (2 * static_cast<int>(rows.size()) + 2)) +
                     " LEFT AND RIGHT CHANGE A VALUE");
    EXPECT_EQ(left, labels);
    EXPECT_EQ(right, values);
}

// A setting of two values is a switch: Left, Right and A each flip it, and
// what it does shows at once (the HUD) or says when it will (full screen).
TEST_F(SettingsPageTest, ASwitchFlipsWhicheverWayItIsPushed)
{
    struct Case {
        const char* what;
        int downs; // from CONTROLS to the row
        std::vector<Uint8> presses;
        bool on;
    };
    const Case cases[] = {
        {"full screen, left", 2, {ButtonLeft}, true},
        {"full screen, right", 2, {ButtonRight}, true},
        {"full screen, left twice", 2, {ButtonLeft, ButtonLeft}, false},
        {"full screen, A", 2, {ButtonA}, true},
        {"HUD, left", 4, {ButtonLeft}, true},
        {"HUD, right then A", 4, {ButtonRight, ButtonA}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings = defaultSettings();
        hudShowsScore = false;
        clearQueue();
        for (int down = 0; down < c.downs; ++down) {
            idleInput.push_back({buttonEvent(ButtonDown), buttonEvent(ButtonDown, false)});
        }
        for (const Uint8 press : c.presses) {
            idleInput.push_back({buttonEvent(press), buttonEvent(press, false)});
        }
        idleInput.push_back({buttonEvent(ButtonB), buttonEvent(ButtonB, false)});
        drawnTexts.clear();
        noteDrawnTexts = true;
        EXPECT_TRUE(runSettingsPage());
        noteDrawnTexts = false;
        bool nextStart = false;
        for (const DrawnText& t : drawnTexts) {
            nextStart = nextStart || (t.y == 230 && t.text == "FROM THE NEXT START");
        }
        if (c.downs == 2) {
            EXPECT_EQ(settings.fullScreen, c.on);
            EXPECT_TRUE(nextStart);
        } else {
            EXPECT_EQ(settings.hud == HudStyle::Score, c.on);
            EXPECT_EQ(hudShowsScore, c.on) << "the HUD waits for the next start";
            EXPECT_FALSE(nextStart);
        }
    }
    hudShowsScore = false;
}

} // namespace

// Every name the controls part can show fits its column whole: the console
// buttons' names, every key's and every pad button's, and the columns stay
// apart and on the screen.
TEST(SettingsPageColumns, EveryNameTheControlsCanShowFitsItsColumnWhole)
{
    const int glyphWidth = fontStyles[StyleSmall].glyphWidth;
    constexpr int columnCount = sizeof controlsColumnX / sizeof controlsColumnX[0];
    for (int c = 0; c < columnCount; ++c) {
        const int right = controlsColumnX[c] + controlsColumnChars * glyphWidth;
        const int next = c + 1 < columnCount ? controlsColumnX[c + 1] : 320 + 1;
        EXPECT_LT(right, next) << "column " << c << " runs into the next one or off the screen";
    }
    const auto fits = [](const char* name) { return name == nullptr || std::strlen(name) <= controlsColumnChars; };
    for (int button = 0; button < consoleButtonCount; ++button) {
        EXPECT_TRUE(fits(consoleButtonName(button))) << consoleButtonName(button);
    }
    for (int key = 0; key < SDLK_LAST; ++key) {
        EXPECT_TRUE(fits(keyName(key))) << key << " " << keyName(key);
    }
    for (int pad = -1; pad <= PadDpadRight + 1; ++pad) {
        EXPECT_TRUE(fits(padButtonName(pad))) << pad << " " << padButtonName(pad);
    }
    // The ones that used to be cut.
    EXPECT_STREQ(consoleButtonName(ButtonDownRight), "DN RIGHT");
    EXPECT_STREQ(keyName(SDLK_SCROLLOCK), "SCRL LOCK");
    EXPECT_STREQ(keyName(SDLK_UNDERSCORE), "UNDERBAR");
}
