// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Every text a screen draws lies inside the screen and over no other text of
// it, with the shipped bindings and with every button the screens name bound
// to a key of the longest names; the table's texts stay inside its box.
#include "input/buttons.h"
#include "input/settings.h"
#include "render/font.h"
#include "render/hud.h"
#include "scores/scores.h"
#include "scores/speedmarks.h"
#include "screens/browser.h"
#include "screens/nameeditor.h"
#include "screens/prompt.h"
#include "screens/scoretable.h"
#include "screens/settingspage.h"
#include "shell/replays.h"
#include "support/fixtures.h"
#include "support/harness.h"
#include "world/step.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TextBox {
    DrawnText text;
    int x1, y1, x2, y2; // exclusive right and bottom
};

TextBox boxOf(const DrawnText& t)
{
    const FontStyle& s = fontStyles[t.style];
    return {t, t.x, t.y, t.x + static_cast<int>(t.text.size()) * s.glyphWidth, t.y + s.glyphHeight};
}

// A text's box without the blanks at its ends, which draw nothing.
TextBox inkOf(const DrawnText& t)
{
    TextBox b = boxOf(t);
    const size_t first = t.text.find_first_not_of(' ');
    const size_t last = t.text.find_last_not_of(' ');
    if (first == std::string::npos) {
        b.x2 = b.x1;
        return b;
    }
    const int w = fontStyles[t.style].glyphWidth;
    b.x1 = t.x + static_cast<int>(first) * w;
    b.x2 = t.x + static_cast<int>(last + 1) * w;
    return b;
}

bool overlap(const TextBox& a, const TextBox& b)
{
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

// The texts drawn, cut into the frames of a screen: a text drawn again where
// one of the frame already stands begins the next frame (a screen redraws
// whole, from its first text on).
std::vector<std::vector<DrawnText>> framesOf(const std::vector<DrawnText>& texts)
{
    std::vector<std::vector<DrawnText>> frames(1);
    for (const DrawnText& t : texts) {
        for (const DrawnText& seen : frames.back()) {
            if (seen.x == t.x && seen.y == t.y) {
                frames.emplace_back();
                break;
            }
        }
        frames.back().push_back(t);
    }
    return frames;
}

// The check itself: inside the screen (and `inside`, when given), over no
// other text of its frame.
void expectLaidOut(const char* screenName, const std::vector<DrawnText>& texts, const SDL_Rect* inside = nullptr)
{
    ASSERT_FALSE(texts.empty()) << screenName << " drew no text";
    for (const auto& frame : framesOf(texts)) {
        for (size_t i = 0; i < frame.size(); ++i) {
            const TextBox a = inkOf(frame[i]);
            EXPECT_TRUE(a.x1 >= 0 && a.y1 >= 0 && a.x2 <= 320 && a.y2 <= 240)
                << screenName << ": \"" << a.text.text << "\" at (" << a.x1 << ", " << a.y1 << ") to (" << a.x2 << ", "
                << a.y2 << ") leaves the screen";
            for (size_t j = i + 1; j < frame.size(); ++j) {
                const TextBox b = inkOf(frame[j]);
                EXPECT_FALSE(a.x1 < a.x2 && b.x1 < b.x2 && overlap(a, b))
                    << screenName << ": \"" << a.text.text << "\" at (" << a.x1 << ", " << a.y1 << ") and \""
                    << b.text.text << "\" at (" << b.x1 << ", " << b.y1 << ") overlap";
            }
        }
    }
    if (inside != nullptr) {
        for (const DrawnText& t : texts) {
            const TextBox a = inkOf(t);
            if (a.y1 >= inside->y && a.y2 <= inside->y + inside->h) {
                EXPECT_TRUE(a.x1 >= inside->x && a.x2 <= inside->x + inside->w)
                    << screenName << ": \"" << t.text << "\" from x " << a.x1 << " to " << a.x2
                    << " is not inside its box";
            }
        }
    }
}

// Bindings whose names are the longest the prompts may have to hold.
Settings longestNames()
{
    Settings s = defaultSettings();
    const std::pair<int, SDLKey> firsts[] = {
        {ButtonStart, SDLK_KP_ENTER},   {ButtonSelect, SDLK_SCROLLOCK}, {ButtonA, SDLK_PAGEDOWN},
        {ButtonB, SDLK_BACKSLASH},      {ButtonY, SDLK_CAPSLOCK},       {ButtonL, SDLK_SEMICOLON},
        {ButtonR, SDLK_BACKQUOTE},      {ButtonUp, SDLK_KP_DIVIDE},     {ButtonDown, SDLK_KP_PERIOD},
        {ButtonLeft, SDLK_KP_MULTIPLY}, {ButtonRight, SDLK_KP_EQUALS},
    };
    for (const auto& [button, key] : firsts) {
        s.bindings[button].keys[0] = static_cast<int16_t>(key);
    }
    return s;
}

class ScreenTextsTest : public RecordedTest<> {
protected:
    void SetUp() override
    {
        RecordedTest::SetUp();
        fs::create_directory("bmp");
        for (const char* name : {"shoalward.bmp", "frame.bmp", "topten2.bmp"}) {
            writePicture(std::string("bmp/") + name, 0, 40, 80);
        }
        writePicture("bmp/alpha.bmp", 255, 255, 255, 324, 150);
        loadFont();
        notePromptSource(PromptSource::Keys);
    }
    void TearDown() override
    {
        noteDrawnTexts = false;
        freeFont();
        settings = defaultSettings();
        RecordedTest::TearDown();
    }
    // The texts `draw` puts on the screen.
    static std::vector<DrawnText> textsOf(const std::function<void()>& draw)
    {
        drawnTexts.clear();
        noteDrawnTexts = true;
        draw();
        noteDrawnTexts = false;
        return drawnTexts;
    }
    TempDir dir{};
    ScopedChdir inDir{dir.path()};
};

TEST_F(ScreenTextsTest, EveryScreensTextsLieInsideItAndOverNoOther)
{
    // The table's box in bmp/frame.bmp, inside its frame: its rows, marks and
    // badges keep within it.
    const SDL_Rect tableBox = {40, 28, 240, 172};
    // The picked entry's frame too, and the badges' boxes (the badge's text
    // is checked below with the other texts).
    EXPECT_GE(tableFrameLeft, tableBox.x);
    EXPECT_LT(tableFrameRight, tableBox.x + tableBox.w);
    EXPECT_LT(speedMarkX + 5 * fontStyles[StyleTiny].glyphWidth + 4, tableBox.x + tableBox.w);
    for (const bool longest : {false, true}) {
        SCOPED_TRACE(longest ? "the longest key names" : "the shipped bindings");
        settings = longest ? longestNames() : defaultSettings();

        expectLaidOut("the title", textsOf([] { drawTitle(); }));
        expectLaidOut("the help page", textsOf([] {
                          drawHelpBoostLine();
                          drawPicturePrompt(PicturePrompt::Help);
                      }));

        for (int i = 0; i < highScoreCount; ++i) {
            highScores[i] = {"WWWWWWWWW", static_cast<int16_t>(32000 - i), 999, 9999};
            keepSpeedMark(highScores[i], i % 2 == 0 ? 70 : 85); // every row has its badge
        }
        expectLaidOut("the table, an entry picked", textsOf([] {
                          showHighScores(screen);
                          drawTableMarks(highScoreCount - 1);
                      }),
                      &tableBox);

        for (const EditorNext next : {EditorNext::Table, EditorNext::NewRound}) {
            std::memset(highScores, 0, sizeof highScores);
            game = GameState{};
            game.rescuePoints = -32000 + 32767;
            game.pointsAreFinal = 1;
            roundEntry.killed = 999;
            roundEntry.frames = 9999;
            std::strcpy(roundEntry.name, "WWWWWWWWW");
            clearQueue();
            pushButton(ButtonA);
            expectLaidOut("the name editor", textsOf([next] { enterHighScore(screen, next); }));
        }

        expectLaidOut("the PAUSED box", textsOf([] {
                          drawMessageBox();
                          drawText(screen, 128, 95, "PAUSED", -1, StyleMessage);
                          drawLineUnderMessage(pausePrompt());
                      }));

        clearQueue();
        idleInput.push_back({buttonEvent(ButtonA), buttonEvent(ButtonA, false)});
        idleInput.push_back({buttonEvent(ButtonB), buttonEvent(ButtonB, false)});
        idleInput.push_back({buttonEvent(ButtonB), buttonEvent(ButtonB, false)});
        expectLaidOut("the settings page and its controls", textsOf([] { runSettingsPage(); }));
    }
}

TEST_F(ScreenTextsTest, TheHudsTextsLieInsideTheScreenAndOverNoOther)
{
    makeWorld(4, 4, 1, 0, 1);
    struct Case {
        bool score;
        int killed, saved, points, frames;
    };
    const Case cases[] = {
        {false, 999, 999, 999, -32768},
        {true, 0, 0, 0, 10},
        {true, 9999, 999, -32768, 10},
        {true, 0, 999, 32767, 10},
    };
    for (const Case& c : cases) {
        hudShowsScore = c.score;
        game.killedCount = static_cast<int16_t>(c.killed);
        game.savedCount = static_cast<int16_t>(c.saved);
        game.rescuePoints = static_cast<int16_t>(c.points);
        game.frameCount = static_cast<int16_t>(c.frames);
        for (const int state : {1, -1}) {
            playerFish().state = static_cast<int16_t>(state);
            settleMapFrame();
            expectLaidOut(state > 0 ? "the HUD" : "the HUD and its game-over boxes", textsOf([] { drawHud(screen); }));
        }
    }
    hudShowsScore = false;
}

} // namespace
