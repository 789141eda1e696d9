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
#include "input/settingspage.h"
#include "render/font.h"
#include "support/fixtures.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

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
