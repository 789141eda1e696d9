// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "render_support.h"

#include "render/font.h"
#include "render/hud.h"
#include "render/surfaces.h"
#include "support/fixtures.h"
#include "world/step.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Draws the HUD, the round-over overlay and the minimap on the test screen and checks them by
// reading pixels back. Tests put counts, creatures and islands straight into the shared global
// game state, call settleMapFrame() before each drawHud or drawMinimap, then compare chosen pixels
// and text cells with literal colours and strings. A HUD call both draws and applies the loss
// rule, so the player fish's state before and after it matters. The fixture rebuilds the screen,
// pictures and world for each test, while loops inside a test have to undo what the previous case
// left behind.
constexpr Rgb black = {0, 0, 0};
constexpr Rgb boxFill = {128, 181, 236};
constexpr Rgb minimapOcean = {44, 68, 134};
constexpr Rgb savedGreen = {72, 255, 0};
constexpr Rgb freeBlue = {98, 176, 255};
constexpr Rgb islandGrey = {192, 192, 192};
constexpr Rgb playerPink = {255, 192, 192};

class HudTest : public RenderTest {
protected:
    // The base fixture goes first because it installs the screen and the synthetic pictures. State
    // 1 makes the player fish alive, so a HUD drawn from here shows no round-over overlay until a
    // test changes that.
    void SetUp() override
    {
        RenderTest::SetUp();
        makeWorld(4, 4, 1, 2, sheetSprites);
        giveSheetFrames(sheetSprites);
        playerFish().state = 1;
    }

    // The HUD of a finished round with these counts, on a blank screen.
    static void drawRoundOver(int killed, int saved, int points)
    {
        // Callers loop over several rounds on one screen; without the repaint, pixels of the
        // previous round could satisfy or spoil the next checks.
        paintRect(screen, 0, 0, screenWidth, screenHeight, background);
        // The state is set directly because the loss rule runs after the drawing: counts alone
        // would need a second drawHud before the overlay appeared.
        playerFish().state = -1;
        game.killedCount = static_cast<int16_t>(killed);
        game.savedCount = static_cast<int16_t>(saved);
        game.rescuePoints = static_cast<int16_t>(points);
        settleMapFrame();
        drawHud(screen);
    }
};

TEST_F(HudTest, IconsAndCountersSitAtTheTop)
{
    struct Case {
        int killed, saved, frames;
        const char *killedText, *savedText, *framesText;
    };
    // The frame counter fills eight places and a minus sign takes one of them, so -32768 is
    // followed by seven digits. HUD cells are 7 pixels wide: a fourth saved digit starts at 296 +
    // 3 * 7 = 317 and would end at 323, past the last column, 319.
    const Case cases[] = {
        {12, 7, 345, "12", "7", "00000345"},
        {0, 1000, -32768, "0", "1000", "-0032768"}, // the fourth saved digit runs off the edge
    };
    for (const Case& c : cases) {
        paintRect(screen, 0, 0, screenWidth, screenHeight, background);
        // The first case has more kills than saves (12 against 7), so its drawHud leaves the
        // player fish at state -1. Without this reset the second case would draw the overlay.
        playerFish().state = 1;
        game.killedCount = static_cast<int16_t>(c.killed);
        game.savedCount = static_cast<int16_t>(c.saved);
        game.frameCount = static_cast<int16_t>(c.frames);
        settleMapFrame();
        drawHud(screen);
        EXPECT_EQ(textMismatches(12, 1, c.killedText, 4), 0) << c.killedText;
        EXPECT_EQ(textMismatches(296, 1, c.savedText, 4), 0) << c.savedText;
        EXPECT_EQ(textMismatches(127, 1, c.framesText, 4), 0) << c.framesText;
        EXPECT_EQ(pixelAt(screen, 2, 2), killedIconColour);
        EXPECT_EQ(pixelAt(screen, 9, 9), killedIconColour);
        EXPECT_EQ(pixelAt(screen, 288, 2), savedIconColour);
        EXPECT_EQ(pixelAt(screen, 295, 9), savedIconColour);
        // This is the top-left corner of the message box, which turns black as soon as the overlay
        // is drawn.
        EXPECT_EQ(pixelAt(screen, 73, 89), background) << "no overlay while the player fish lives";
    }
}

TEST_F(HudTest, TheScoreHudShowsThePointsSoFarAsAScore)
{
    // Labelled, no padding zeros, a sign only below zero, centred on the
    // frame counter's middle (x 155).
    struct Case {
        int killed, saved, points, frames;
        const char* middle;
    };
    // The score is the points less a deduction for kills: 1 with no kill, 0 for one to three, 1
    // from four. So 1001 points with 4 kills give 1000. The differing frame counts must not show
    // up in the text.
    const Case cases[] = {
        {0, 0, 0, 345, "SCORE -1"}, // no kill yet costs a point, as the table counts it
        {0, 1, 1, 400, "SCORE 0"},
        {3, 5, 5, 900, "SCORE 5"}, // up to three kills cost nothing
        {4, 900, 1001, 1200, "SCORE 1000"},
    };
    // This is a global that outlives the test, so it is put back at the end. The checks in between
    // are EXPECTs, which carry on after a failure, so the reset is still reached.
    hudShowsScore = true;
    for (const Case& c : cases) {
        paintRect(screen, 0, 0, screenWidth, screenHeight, background);
        playerFish().state = 1;
        game.killedCount = static_cast<int16_t>(c.killed);
        game.savedCount = static_cast<int16_t>(c.saved);
        game.rescuePoints = static_cast<int16_t>(c.points);
        game.frameCount = static_cast<int16_t>(c.frames);
        settleMapFrame();
        drawHud(screen);
        // Multiplying before halving keeps the odd half cell: seven characters give 7 * 7 / 2 = 24
        // and a left edge of 131, where halving first would give 21. Eight characters start at
        // 127, the same place as the eight-digit frame counter.
        const int left = 155 - static_cast<int>(std::strlen(c.middle)) * 7 / 2;
        EXPECT_EQ(textMismatches(left, 1, c.middle, 4), 0) << c.middle;
        // A wider text, such as the zero-padded counter from x 127, would reach into this column
        // for the shorter scores.
        EXPECT_EQ(pixelAt(screen, left - 1, 5), background) << c.middle << ": nothing drawn before it";
        EXPECT_EQ(textMismatches(12, 1, std::to_string(c.killed).c_str(), 4), 0) << "kills in their place";
        EXPECT_EQ(textMismatches(296, 1, std::to_string(c.saved).c_str(), 4), 0) << "saves in their place";
    }
    hudShowsScore = false;
}

// Both corners are inclusive: (x2, y2) is the last border pixel, and x2 + 1 already lies outside.
struct BoxCorners {
    const char* name;
    int x1, y1, x2, y2;
};
// The message box has to stay first, since the test of drawMessageBox takes it by index 0.
constexpr BoxCorners overlayBoxes[] = {
    {"message", 73, 89, 235, 111},
    {"respawn", 189, 178, 291, 200},
    {"score", 29, 178, 131, 200},
};

// Samples corners rather than whole edges: black on the corner, the fill one pixel in, which makes
// the border one pixel thick, and `outside` one pixel out. The surroundings must therefore be a
// single colour at the sampled points.
void expectBorderedBox(const BoxCorners& b, Rgb outside)
{
    EXPECT_EQ(pixelAt(screen, b.x1, b.y1), black) << b.name;
    EXPECT_EQ(pixelAt(screen, b.x2, b.y2), black) << b.name;
    EXPECT_EQ(pixelAt(screen, b.x2, b.y1), black) << b.name;
    EXPECT_EQ(pixelAt(screen, b.x1 + 1, b.y1 + 1), boxFill) << b.name;
    EXPECT_EQ(pixelAt(screen, b.x2 - 1, b.y2 - 1), boxFill) << b.name;
    EXPECT_EQ(pixelAt(screen, b.x1 - 1, b.y1), outside) << b.name;
    EXPECT_EQ(pixelAt(screen, b.x2 + 1, b.y2), outside) << b.name;
    EXPECT_EQ(pixelAt(screen, b.x2, b.y2 + 1), outside) << b.name;
}

TEST_F(HudTest, GameOverOverlayShowsTheCauseTheBoxesAndTheScore)
{
    struct Case {
        int killed, saved, points;
        const char *message, *score;
    };
    // Besides the two messages, the cases walk the deduction over its steps: 10 points give 9 with
    // seven kills and 8 with eight, so the eighth kill costs a second point.
    const Case cases[] = {
        {3, 3, 5, "YOUR FISH IS DEAD", "SCORE 5"}, // equal counts: eaten, not outnumbered
        {4, 3, 5, "KILL EXCEEDS SAVE", "SCORE 4"},  {0, 0, 0, "YOUR FISH IS DEAD", "SCORE -1"}, // with its minus sign
        {7, 9, 10, "YOUR FISH IS DEAD", "SCORE 9"}, {8, 9, 10, "YOUR FISH IS DEAD", "SCORE 8"},
    };
    for (const Case& c : cases) {
        drawRoundOver(c.killed, c.saved, c.points);
        for (const BoxCorners& b : overlayBoxes) {
            expectBorderedBox(b, background);
        }
        // The text lies on the box, so the pixels its glyphs leave open must show the fill instead
        // of the screen background.
        EXPECT_EQ(textMismatches(87, 95, c.message, 3, boxFill), 0) << c.message;
        EXPECT_EQ(textMismatches(200, 184, "A TO RESPAWN", 4, boxFill), 0);
        EXPECT_EQ(textMismatches(50, 184, c.score, 4, boxFill), 0) << c.score;
        EXPECT_EQ(pixelAt(screen, 293, 223), cornerIconColour);
        // The second case shows 4 while the stored points stay 5. If the drawing wrote its result
        // back, the deduction would be taken again at the next HUD.
        EXPECT_EQ(game.rescuePoints, c.points) << "the overlay only shows the score";
    }
    saveArtefact("game-over");
}

// A round whose score earns a place: the wider box over the respawn one says
// that A leads to the name editor first; the score box beside it stays whole.
TEST_F(HudTest, TheNameFirstBoxReplacesTheRespawnBox)
{
    drawRoundOver(0, 120, 150);
    // Drawn after the HUD, over the respawn box already there. Both boxes share the right, top and
    // bottom edges; the new one starts at x 147 instead of 189.
    drawNameFirstBox(screen);
    expectBorderedBox({"name first", 147, 178, 291, 200}, background);
    expectBorderedBox({"score", 29, 178, 131, 200}, background);
    EXPECT_EQ(textMismatches(158, 184, "A - NAME THEN PLAY", 4, boxFill), 0);
    EXPECT_EQ(pixelAt(screen, 189, 178), black) << "the top border runs on over the old box's corner";
    // Row 198 is below the text, which covers rows 184 to 194, so the fill must be visible where
    // the old border was black.
    EXPECT_EQ(pixelAt(screen, 189, 198), boxFill) << "the old box's left border is covered";
}

// The text in `count` style-4 cells from (x, y) as read back from the screen
// against the atlas the game draws with: per cell, the fullest glyph whose ink
// all shows there; '?' where none does.
std::string readHudText(SDL_Surface* atlas, int x, int y, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        int best = -1;
        // Starts below zero so that a glyph without any ink can still win: it matches every cell
        // with ink 0, which is how an empty cell reads as a space.
        int bestInk = -1;
        for (int glyph = 0; glyph < glyphCount; ++glyph) {
            const SDL_Rect cell = glyphRect(glyph, StyleHud);
            int ink = 0;
            bool shows = true;
            for (int row = 0; row < cell.h && shows; ++row) {
                for (int col = 0; col < cell.w && shows; ++col) {
                    const Rgb c = pixelAt(atlas, cell.x + col, cell.y + row);
                    // Keyed pixels are skipped, not compared, so a glyph whose ink is part of a
                    // larger one matches too. That is why the match with the most ink wins; on a
                    // tie the earlier glyph stays.
                    if (!(c == keyColour)) {
                        ++ink;
                        shows = pixelAt(screen, x + i * cell.w + col, y + row) == c;
                    }
                }
            }
            if (shows && ink > bestInk) {
                best = glyph;
                bestInk = ink;
            }
        }
        // The order must follow the atlas's glyph numbers: letters 0 to 25, digits 26 to 35, the
        // space 36 and the minus 37.
        const char* const characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -";
        text += best < 0 ? '?' : characters[best];
    }
    return text;
}

// With the atlas the build generates, a negative score reads back with its sign.
TEST_F(HudTest, ANegativeScoreShowsItsMinusWithTheGeneratedAtlas)
{
    SDL_Surface* generated = SDL_LoadBMP((std::string(SHOALWARD_GAME_DIR) + "/bmp/alpha.bmp").c_str());
    ASSERT_NE(generated, nullptr) << SDL_GetError();
    // Needed before any drawing or reading: the key keeps the cells' empty pixels from being
    // drawn, and readHudText tells ink from gaps by the same colour.
    setKeyColour(generated);
    // The new atlas takes the place of the fixture's synthetic one, which is freed here. The load
    // was asserted first, so a failure leaves the old atlas installed. The fixture's teardown
    // releases the new one.
    SDL_FreeSurface(fontAtlas);
    fontAtlas = generated;

    struct Case {
        int killed, saved, points;
        const char* score;
    };
    // Each expected string fills all nine cells that are read, so its trailing spaces also prove
    // that nothing follows the number. Nine kills cost two points, which takes -3 to -5.
    const Case cases[] = {
        {0, 0, 0, "SCORE -1 "}, // a round without a kill or a rescue
        {9, 8, -3, "SCORE -5 "},
        {0, 3, 3, "SCORE 2  "},
    };
    for (const Case& c : cases) {
        drawRoundOver(c.killed, c.saved, c.points);
        EXPECT_EQ(readHudText(fontAtlas, 50, 184, 9), c.score);
        // True for the first case alone, so one picture is saved.
        if (c.points == 0) {
            saveArtefact("game-over-negative-score");
        }
    }
}

TEST_F(HudTest, TheLossRuleRunsAfterTheDrawing)
{
    game.killedCount = 3;
    game.savedCount = 3;
    settleMapFrame();
    drawHud(screen);
    EXPECT_EQ(playerFish().state, 1) << "equal counts do not end the round";

    // 4 kills against 3 saves breaks the tie. The fish is still alive while this HUD is drawn and
    // is set to -1 afterwards, hence no overlay in the same call.
    game.killedCount = 4;
    settleMapFrame();
    drawHud(screen);
    EXPECT_EQ(playerFish().state, -1) << "one more kill than saves does";
    EXPECT_EQ(pixelAt(screen, 73, 89), background) << "the overlay first shows at the next HUD";
    settleMapFrame();
    drawHud(screen);
    EXPECT_EQ(pixelAt(screen, 73, 89), black);
}

// The player fish is alive here, so the box is drawn on request whatever the state of the round,
// and on the game's screen without being handed one.
TEST_F(HudTest, MessageBoxIsTwoBoxesOnTheScreen)
{
    drawMessageBox();
    expectBorderedBox(overlayBoxes[0], background);
    EXPECT_EQ(pixelAt(screen, 2, 2), background) << "the message box alone, no HUD";
}

TEST_F(HudTest, MinimapShowsTheWorldAtAQuarterOfItsSize)
{
    game.activenum = 1;
    game.predators[0].x = 400; // (100, 50)-(108, 54)
    game.predators[0].y = 200;
    game.predators[1].x = 40; // not active: absent
    game.predators[1].y = 800;
    Creature* fish = game.fish;
    fish[1] = Creature{};
    fish[1].x = 1279; // (319, 239), clipped
    fish[1].y = 959;
    fish[2] = Creature{};
    fish[2].x = 800; // saved: (200, 150)-(202, 152)
    fish[2].y = 600;
    fish[2].state = 3;
    fish[3] = Creature{};
    fish[3].x = 40; // dead: absent
    fish[3].y = 400;
    fish[3].state = -1;
    // The frame's size sets the island's extent on the map: 40 / 4 = 10 and 22 / 4 = 5, truncated,
    // added to the top-left corner with both ends included. The island at (150, 200) thus ends at
    // (160, 205).
    game.sprites[20].frames[0] = {0, 0, 40, 22};
    game.islands[0] = Island{600, 800, 0, 20, 0, 0, 0, 0}; // (150, 200)-(160, 205)
    game.islands[1] = Island{-7, 600, 0, 20, 0, 0, 0, 0};  // x / 4 truncates to -1: (-1, 150)-(9, 155)
    fish[0].x = 40;                                        // the player fish, dead: (10, 60)-(13, 63),
    fish[0].y = 240;                                       // its ring clear of the HUD's counters
    fish[0].state = -1;
    game.killedCount = 5;
    game.savedCount = 4;

    settleMapFrame();
    drawMinimap(screen);

    EXPECT_EQ(pixelAt(screen, 100, 50), black);
    EXPECT_EQ(pixelAt(screen, 108, 54), black);
    EXPECT_EQ(pixelAt(screen, 109, 54), minimapOcean);
    EXPECT_EQ(pixelAt(screen, 10, 200), minimapOcean) << "an inactive predator is absent";
    EXPECT_EQ(pixelAt(screen, 319, 239), freeBlue);
    // The 3x3 dot starts at column 319, so one pixel of it remains. Ocean just left of it shows
    // that the dot is cut off, not pushed back onto the screen.
    EXPECT_EQ(pixelAt(screen, 318, 239), minimapOcean);
    EXPECT_EQ(pixelAt(screen, 200, 150), savedGreen);
    EXPECT_EQ(pixelAt(screen, 202, 152), savedGreen);
    EXPECT_EQ(pixelAt(screen, 203, 152), minimapOcean);
    EXPECT_EQ(pixelAt(screen, 10, 100), minimapOcean) << "a dead fish is absent";
    EXPECT_EQ(pixelAt(screen, 150, 200), islandGrey);
    EXPECT_EQ(pixelAt(screen, 160, 205), islandGrey);
    EXPECT_EQ(pixelAt(screen, 161, 205), minimapOcean);
    // Rounding -7 / 4 down to -2 would end this island at column 8; truncation to -1 makes 9 its
    // last column.
    EXPECT_EQ(pixelAt(screen, 9, 155), islandGrey);
    EXPECT_EQ(pixelAt(screen, 10, 155), minimapOcean);
    EXPECT_EQ(pixelAt(screen, 10, 60), playerPink);
    EXPECT_EQ(pixelAt(screen, 13, 63), playerPink) << "the player fish is drawn even when dead";
    EXPECT_EQ(pixelAt(screen, 14, 63), minimapOcean);
    // Minimap drawing finishes with a HUD on top, so here the counters lie over ocean instead of
    // the plain background.
    EXPECT_EQ(textMismatches(12, 1, "5", 4, minimapOcean), 0) << "the HUD ends the minimap";
    EXPECT_EQ(textMismatches(296, 1, "4", 4, minimapOcean), 0);
    EXPECT_EQ(pixelAt(screen, 73, 89), black) << "with the player fish dead the overlay too";
    saveArtefact("minimap");
}

TEST_F(HudTest, MinimapDrawsPredatorsSchoolIslandsThenThePlayerFish)
{
    game.activenum = 1;
    game.predators[0].x = 1200; // (300, 200)-(308, 204)
    game.predators[0].y = 800;
    game.fish[1].x = 1196; // (299, 200)-(301, 202)
    game.fish[1].y = 800;
    // Dead fish leave no dot, which keeps these two out of the overlaps being checked.
    game.fish[2].state = -1;
    game.fish[3].state = -1;
    game.sprites[20].frames[0] = {0, 0, 40, 20};
    game.islands[0] = Island{1204, 800, 0, 20, 0, 0, 0, 0}; // (301, 200)-(311, 205)
    game.islandCount = 1;
    playerFish().x = 1200; // (300, 200)-(303, 203)
    playerFish().y = 800;

    settleMapFrame();
    drawMinimap(screen);

    EXPECT_EQ(pixelAt(screen, 299, 201), freeBlue);
    EXPECT_EQ(pixelAt(screen, 300, 204), black);
    // Predator, school dot, island and player dot all cover this pixel, so the one drawn last
    // decides its colour.
    EXPECT_EQ(pixelAt(screen, 301, 202), playerPink);
    EXPECT_EQ(pixelAt(screen, 300, 200), playerPink);
    EXPECT_EQ(pixelAt(screen, 305, 204), islandGrey) << "islands cover predators";
    // One column right of the player's dot, which ends at 303, the island shows again over the
    // predator.
    EXPECT_EQ(pixelAt(screen, 304, 201), islandGrey);
}

// The player's dot is circled so it is found at a glance: white on the ring's
// radius, black just inside and outside it, all the way round, over the ocean,
// a school dot and an island alike; the ring's hole shows what lies there.
TEST_F(HudTest, MinimapRingsThePlayerFish)
{
    constexpr Rgb white = {255, 255, 255};
    game.activenum = 0;
    // On the map this dot spans (108, 101)-(110, 103), so the ring's white and outer black pixels
    // on the right fall on it. The island lies under the left spoke, and the upper and lower
    // spokes cross ocean.
    game.fish[1].x = 400 + 4 * 8; // a school dot under the ring's right edge: (108, 102)
    game.fish[1].y = 400 + 4 * 2 - 4;
    game.fish[2].state = -1;
    game.fish[3].state = -1;
    game.sprites[20].frames[0] = {0, 0, 40, 20};
    game.islands[0] = Island{400 - 4 * 8, 400 - 4 * 1, 0, 20, 0, 0, 0, 0}; // (92, 99)-(102, 104): the left edge
    game.islandCount = 1;
    playerFish().x = 400; // the dot (100, 100)-(103, 103), the ring about (102, 102)
    playerFish().y = 400;

    settleMapFrame();
    drawMinimap(screen);

    struct Spoke {
        int dx, dy;
    };
    // Distances 5, 6 and 7 from the centre must be black, white and black. To the right that is x
    // 107, 108 and 109 on row 102.
    for (const Spoke s : {Spoke{1, 0}, Spoke{-1, 0}, Spoke{0, 1}, Spoke{0, -1}}) {
        SCOPED_TRACE("spoke " + std::to_string(s.dx) + "," + std::to_string(s.dy));
        EXPECT_EQ(pixelAt(screen, 102 + 5 * s.dx, 102 + 5 * s.dy), black);
        EXPECT_EQ(pixelAt(screen, 102 + 6 * s.dx, 102 + 6 * s.dy), white);
        EXPECT_EQ(pixelAt(screen, 102 + 7 * s.dx, 102 + 7 * s.dy), black);
    }
    // (110, 100) is just over 8 pixels from the centre and one row above the school dot, so
    // neither may colour it.
    EXPECT_EQ(pixelAt(screen, 102 + 8, 102 - 2), minimapOcean) << "nothing beyond the ring";
    EXPECT_EQ(pixelAt(screen, 101, 101), playerPink) << "the dot itself is unchanged";
    // (98, 100) is about 4.5 pixels from the centre, just inside the inner black circle, and
    // within the island.
    EXPECT_EQ(pixelAt(screen, 98, 100), islandGrey) << "inside the ring the map shows through";
    saveArtefact("minimap-ring");
}

} // namespace
