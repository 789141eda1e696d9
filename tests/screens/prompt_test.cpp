// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The words of the waits' prompts: the key, pad button or console button that
// the bindings in force give.
#include "input/buttons.h"
#include "input/padbuttons.h"
#include "input/settings.h"
#include "screens/prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The tests write the bindings straight into the global settings, so teardown puts the shipped
// ones back for whichever test runs next. It leaves the prompt source alone: a test that notes
// another source has to end on Keys itself.
class PromptTest : public ::testing::Test {
protected:
    void TearDown() override { settings = defaultSettings(); }
};

// promptName gets its source as an argument here, so the answer depends on the binding and that
// argument and not on what an earlier test noted.
TEST_F(PromptTest, NamesTheBindingThroughEachSource)
{
    struct Case {
        const char* what;
        int button;
        ButtonBinding binding;
        PromptSource source;
        const char* name;
    };
    // The rows walk the fallbacks. Keys gives the first key, then the second, then the pad's
    // button, then the console's name; Pad skips the keys, so select with Tab bound but no pad
    // button still reads SELECT; Buttons ignores the binding. Two rows expect "A" by different
    // routes: start reaches it through PadA, and the A button through its console name once
    // nothing at all is bound.
    const Case cases[] = {
        {"the shipped start key", ButtonStart, {{SDLK_RETURN, SDLK_SPACE}, PadStart}, PromptSource::Keys, "ENTER"},
        {"start on a letter", ButtonStart, {{SDLK_z, SDLK_UNKNOWN}, PadStart}, PromptSource::Keys, "Z"},
        {"only a second key", ButtonStart, {{SDLK_UNKNOWN, SDLK_KP5}, PadStart}, PromptSource::Keys, "KP5"},
        {"no key: the pad's button", ButtonStart, {{SDLK_UNKNOWN, SDLK_UNKNOWN}, PadA}, PromptSource::Keys, "A"},
        {"nothing bound: the console's name",
         ButtonA,
         {{SDLK_UNKNOWN, SDLK_UNKNOWN}, noPadButton},
         PromptSource::Keys,
         "A"},
        {"the pad in use", ButtonStart, {{SDLK_RETURN, SDLK_SPACE}, PadY}, PromptSource::Pad, "Y"},
        {"the pad's start", ButtonStart, {{SDLK_RETURN, SDLK_SPACE}, PadStart}, PromptSource::Pad, "START"},
        {"a pad with the button unbound",
         ButtonSelect,
         {{SDLK_TAB, SDLK_UNKNOWN}, noPadButton},
         PromptSource::Pad,
         "SELECT"},
        {"the console's own buttons", ButtonStart, {{SDLK_z, SDLK_UNKNOWN}, PadA}, PromptSource::Buttons, "START"},
        {"the resume key", ButtonA, {{SDLK_q, SDLK_UNKNOWN}, PadX}, PromptSource::Keys, "Q"},
    };
    for (const Case& c : cases) {
        // Starting from the defaults keeps one case's binding from reaching the next, as the cases
        // change different buttons.
        settings = defaultSettings();
        settings.bindings[c.button] = c.binding;
        EXPECT_EQ(promptName(c.button, c.source), c.name) << c.what;
    }
}

#if SHOALWARD_PADS
// pressPrompt takes no source, so both answers come from the one noted last.
TEST_F(PromptTest, TheLastSourceUsedDecides)
{
    // The key has to differ in name from the pad's button, or the two prompts would not show which
    // source was used.
    settings.bindings[ButtonStart] = {{SDLK_z, SDLK_UNKNOWN}, PadStart};
    notePromptSource(PromptSource::Pad);
    EXPECT_EQ(pressPrompt(ButtonStart), "PRESS START");
    notePromptSource(PromptSource::Keys);
    EXPECT_EQ(pressPrompt(ButtonStart), "PRESS Z");
}
#endif

TEST_F(PromptTest, PlacesKeepAPromptOfThePicturesLengthWhereThePictureHasIts)
{
    // An 11-character prompt ("PRESS ENTER") starts where the pictures' own
    // "PRESS START" does: centred on the brand and title, right-aligned on
    // the help pages at x 257.
    EXPECT_EQ(promptLeft(picturePromptPlace(PicturePrompt::Brand), 11), 116);
    // The 320-pixel screen less 11 cells of 8 pixels leaves 232, and half of that is 116.
    EXPECT_EQ(promptLeft(picturePromptPlace(PicturePrompt::Title), 11), 116);
    // The help pages' figures work out at 5 pixels a character with a fixed right edge at 312: 257
    // + 11 * 5 and 227 + 17 * 5 both end there.
    EXPECT_EQ(promptLeft(picturePromptPlace(PicturePrompt::Help), 11), 257);
    EXPECT_EQ(promptLeft(picturePromptPlace(PicturePrompt::Controls), 11), 257);
    // A longer name grows to the left only on the help pages.
    EXPECT_EQ(promptLeft(picturePromptPlace(PicturePrompt::Help), 17), 227);
}

TEST_F(PromptTest, TheTitlesBestRoundsLineNamesTheButtonBoundToY)
{
    struct Case {
        const char* what;
        ButtonBinding y;
        PromptSource source;
        const char* line;
    };
    // The last two rows share one binding, W and the pad's B, and differ in the source alone: Pad
    // reads B, while Buttons passes over both and keeps Y.
    const Case cases[] = {
        {"the shipped key", {{SDLK_y, SDLK_UNKNOWN}, PadY}, PromptSource::Keys, "Y  BEST ROUNDS"},
        {"Y rebound to W", {{SDLK_w, SDLK_UNKNOWN}, PadY}, PromptSource::Keys, "W  BEST ROUNDS"},
        {"a pad with Y on its B", {{SDLK_w, SDLK_UNKNOWN}, PadB}, PromptSource::Pad, "B  BEST ROUNDS"},
        {"touch and the console: their Y", {{SDLK_w, SDLK_UNKNOWN}, PadB}, PromptSource::Buttons, "Y  BEST ROUNDS"},
    };
    for (const Case& c : cases) {
        settings = defaultSettings();
        settings.bindings[ButtonY] = c.y;
        // The line is put together here from promptName, which lets every source be tried in every
        // build; tablePrompt, which reads the noted source, is checked after the loop.
        EXPECT_EQ(promptName(ButtonY, c.source) + "  BEST ROUNDS", c.line) << c.what;
    }
#if SHOALWARD_PADS && !defined(__EMSCRIPTEN__)
    // The loop leaves its last case's binding in force, so Y is bound afresh before the real line
    // is asked for.
    settings.bindings[ButtonY] = {{SDLK_w, SDLK_UNKNOWN}, PadY};
    notePromptSource(PromptSource::Keys);
    EXPECT_EQ(tablePrompt(), "W  BEST ROUNDS");
#endif
}

TEST_F(PromptTest, EveryPicturesLineCoversThePicturesOwnWords)
{
    // The words each picture carries where the game draws its own line: the
    // generator's centred "PRESS START" and "Y  BEST ROUNDS", 8 by 10 cells.
    struct Case {
        PicturePrompt picture;
        int length, top;
    };
    const Case cases[] = {
        {PicturePrompt::Table, 11, 212},
        {PicturePrompt::FishFood, 11, 214},
        {PicturePrompt::LastPicture, 11, 214},
        {PicturePrompt::TitleTable, 14, 222},
    };
    for (const Case& c : cases) {
        const PromptPlace& place = picturePromptPlace(c.picture);
        // Half of an 8-pixel cell for each character, taken from the middle of the screen: 11
        // characters start at 116, 14 at 104.
        const int left = 160 - c.length * 4;
        EXPECT_LE(place.coverX1, left) << static_cast<int>(c.picture);
        // The cover's edges are inclusive, hence the - 1: 11 characters from 116 end on pixel 203,
        // 14 from 104 on pixel 215.
        EXPECT_GE(place.coverX2, left + c.length * 8 - 1) << static_cast<int>(c.picture);
        EXPECT_LE(place.coverY1, c.top) << static_cast<int>(c.picture);
        // The last of a cell's ten pixel rows: words with their top at 212 reach down to 221.
        EXPECT_GE(place.coverY2, c.top + 9) << static_cast<int>(c.picture);
        // The new line lies inside the covered band.
        EXPECT_GE(place.y, place.coverY1) << static_cast<int>(c.picture);
        EXPECT_LE(place.y + 8, place.coverY2) << static_cast<int>(c.picture);
    }
    // The title's two lines do not cover each other's words.
    EXPECT_LT(picturePromptPlace(PicturePrompt::Title).coverY2, picturePromptPlace(PicturePrompt::TitleTable).coverY1);
}

#if SHOALWARD_PADS && !defined(__EMSCRIPTEN__)
TEST_F(PromptTest, AWatchedReplayNamesTheWatchersButtonsBoundNow)
{
    struct Case {
        const char* what;
        PromptSource source;
        std::vector<std::pair<int, SDLKey>> rebound;
        const char* line;
    };
    // The last row shows why there is a shorter form: with "  ESCAPE LEAVES" added its line would
    // be 47 characters against the limit of 39, so the way out is dropped and 32 remain.
    const Case cases[] = {
        {"the shipped keys", PromptSource::Keys, {}, "B FAST  L PAUSES  ESCAPE LEAVES"},
        {"B and L rebound",
         PromptSource::Keys,
         {{ButtonB, SDLK_f}, {ButtonL, SDLK_p}},
         "F FAST  P PAUSES  ESCAPE LEAVES"},
        {"a pad: the quit chord leaves", PromptSource::Pad, {}, "B FAST  LB PAUSES  LB AND RB LEAVES"},
        {"long names: the shorter words",
         PromptSource::Keys,
         {{ButtonB, SDLK_BACKSLASH}, {ButtonL, SDLK_SEMICOLON}},
         "BACKSLASH FAST  SEMICOLON PAUSES"},
    };
    for (const Case& c : cases) {
        settings = defaultSettings();
        for (const auto& [button, key] : c.rebound) {
            // Replacing the first slot is enough, since a prompt takes the second key only when
            // the first is unbound. The slots are int16_t, hence the cast.
            settings.bindings[button].keys[0] = static_cast<int16_t>(key);
        }
        notePromptSource(c.source);
        const std::string line = replayControlsLine();
        EXPECT_EQ(line, c.line) << c.what;
        EXPECT_LE(line.size(), 39u) << c.what << ": on the screen whole";
    }
    // The noted source outlives the test, and teardown resets only the settings.
    notePromptSource(PromptSource::Keys);
}
#endif

TEST_F(PromptTest, TheControlsPageListsWhatIsBoundNow)
{
    // The rows: stick, click, start, select, A, B, X, Y, L, R, the chord,
    // volume up and down, full screen.
    struct Case {
        const char* what;
        PromptSource source;
        std::vector<std::pair<int, ButtonBinding>> rebound;
        const char* heading;
        // Pairs of a row's index and its expected text; a case lists only the rows it cares about.
        std::vector<std::pair<int, const char*>> rows;
    };
    // Row 0 joins the first keys in the order up, down, left, right, so Z, S, Q and D read "Z S Q
    // D", with the keypad still in the second slots. Row 10 is built from L and R, so rebinding
    // them to U and O changes the chord too. On a pad the full screen row is blank, and under
    // Buttons the heading is blank as well.
    const Case cases[] = {
        {"the shipped keys",
         PromptSource::Keys,
         {},
         "DESKTOP KEY",
         {{0, "ARROWS OR KEYPAD"},
          {2, "ENTER OR SPACE"},
          {7, "Y"},
          {10, "L AND R OR ESCAPE"},
          {12, "MINUS OR KP MINUS"},
          {13, "ALT AND ENTER"}}},
        {"every key rebound",
         PromptSource::Keys,
         {{ButtonUp, {{SDLK_z, SDLK_KP8}, PadDpadUp}},
          {ButtonDown, {{SDLK_s, SDLK_KP2}, PadDpadDown}},
          {ButtonLeft, {{SDLK_q, SDLK_KP4}, PadDpadLeft}},
          {ButtonRight, {{SDLK_d, SDLK_KP6}, PadDpadRight}},
          {ButtonStart, {{SDLK_k, SDLK_UNKNOWN}, PadStart}},
          {ButtonY, {{SDLK_w, SDLK_UNKNOWN}, PadY}},
          {ButtonL, {{SDLK_u, SDLK_UNKNOWN}, PadLeftShoulder}},
          {ButtonR, {{SDLK_o, SDLK_UNKNOWN}, PadRightShoulder}}},
         "DESKTOP KEY",
         {{0, "Z S Q D OR KEYPAD"}, {2, "K"}, {7, "W"}, {8, "U"}, {9, "O"}, {10, "U AND O OR ESCAPE"}}},
        {"a pad with Y moved",
         PromptSource::Pad,
         {{ButtonY, {{SDLK_y, SDLK_UNKNOWN}, PadB}}},
         "PAD BUTTON",
         {{2, "START"}, {7, "B"}, {10, "LB AND RB"}, {13, ""}}},
        {"the console and touch: the buttons are the names", PromptSource::Buttons, {}, "", {{0, ""}, {7, ""}}},
    };
    for (const Case& c : cases) {
        settings = defaultSettings();
        for (const auto& [button, binding] : c.rebound) {
            settings.bindings[button] = binding;
        }
        const ControlsColumn column = controlsColumn(c.source);
        EXPECT_EQ(column.heading, c.heading) << c.what;
        for (const auto& [row, name] : c.rows) {
            EXPECT_EQ(column.rows[row], name) << c.what << ", row " << row;
        }
        // The width is checked on the whole column, including the rows a case does not list.
        for (const std::string& row : column.rows) {
            EXPECT_LE(row.size(), controlsKeyChars) << c.what << ": " << row;
        }
    }
}

TEST_F(PromptTest, TheHelpPageSaysWhatTheBoostButtonBuys)
{
    struct Case {
        PromptSource source;
        ButtonBinding b;
        const char* line;
    };
    // BACKSLASH takes the other wording because "HOLD BACKSLASH TO BOOST AND SAVE MORE" would be
    // 37 characters, where the line used has 31. In the last row neither J nor the pad's A shows,
    // as Buttons names the console's own B.
    const Case cases[] = {
        {PromptSource::Keys, {{SDLK_b, SDLK_UNKNOWN}, PadB}, "HOLD B TO BOOST AND SAVE MORE"},
        {PromptSource::Keys, {{SDLK_j, SDLK_UNKNOWN}, PadB}, "HOLD J TO BOOST AND SAVE MORE"},
        {PromptSource::Keys, {{SDLK_BACKSLASH, SDLK_UNKNOWN}, PadB}, "BACKSLASH BOOSTS AND SAVES MORE"},
        {PromptSource::Pad, {{SDLK_j, SDLK_UNKNOWN}, PadRightShoulder}, "HOLD RB TO BOOST AND SAVE MORE"},
        {PromptSource::Buttons, {{SDLK_j, SDLK_UNKNOWN}, PadA}, "HOLD B TO BOOST AND SAVE MORE"},
    };
    for (const Case& c : cases) {
        settings = defaultSettings();
        settings.bindings[ButtonB] = c.b;
        notePromptSource(c.source);
#if !SHOALWARD_PADS || defined(__EMSCRIPTEN__)
        // Where the noted source did not take effect, helpBoostLine would answer for another one
        // and the expected words would not apply.
        if (c.source != promptSource()) {
            continue; // this build has one source only
        }
#endif
        EXPECT_EQ(helpBoostLine(), c.line);
    }
    notePromptSource(PromptSource::Keys);
}

} // namespace
