// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The words of the waits' prompts: the key, pad button or console button that
// the bindings in force give.
#include "input/buttons.h"
#include "input/padbuttons.h"
#include "input/prompt.h"
#include "input/settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PromptTest : public ::testing::Test {
protected:
    void TearDown() override { settings = defaultSettings(); }
};

TEST_F(PromptTest, NamesTheBindingThroughEachSource)
{
    struct Case {
        const char* what;
        int button;
        ButtonBinding binding;
        PromptSource source;
        const char* name;
    };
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
        settings = defaultSettings();
        settings.bindings[c.button] = c.binding;
        EXPECT_EQ(promptName(c.button, c.source), c.name) << c.what;
    }
}

#if SHOALWARD_PADS
TEST_F(PromptTest, TheLastSourceUsedDecides)
{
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
    EXPECT_EQ(promptLeft(picturePromptPlace(PicturePrompt::Title), 11), 116);
    EXPECT_EQ(promptLeft(picturePromptPlace(PicturePrompt::Help), 11), 257);
    EXPECT_EQ(promptLeft(picturePromptPlace(PicturePrompt::Controls), 11), 257);
    // A longer name grows to the left only on the help pages.
    EXPECT_EQ(promptLeft(picturePromptPlace(PicturePrompt::Help), 17), 227);
}

} // namespace
