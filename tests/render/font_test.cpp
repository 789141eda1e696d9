// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "render_support.h"

#include "render/font.h"
#include "render/surfaces.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using FontTest = RenderTest;

// The whole-text comparison runs for each string, and single pixels are then checked at fixed
// places, which shows where a cell starts and not just that the picture matches.
TEST_F(FontTest, TextIsDrawnCellByCellAndBytesWithoutAGlyphLeaveTheirCellEmpty)
{
    struct Case {
        const char* text;
        int style;
    };
    const Case cases[] = {
        {"AbC1", 3},                                                 // the small b leaves the second cell empty
        {"SCORE -5", 4},                                             // the minus sign has its own glyph
        {"-0032768", 4},                                             // "%08d" of -32768 keeps its sign
        {"A B", 1},                                                  // the space comes from its own cell
        {"ZYX 987", 0},  {"HELLO, WORLD!", 2}, {"no glyph here", 3}, // nothing at all
    };
    // Each case gets a row 16 pixels below the one before, so the first three lie at y 20, 36 and
    // 52. The pixel checks after the loop name those rows: reordering the cases breaks them.
    int y = 20;
    for (const Case& c : cases) {
        drawText(screen, 10, y, c.text, -1, c.style);
        EXPECT_EQ(textMismatches(10, y, c.text, c.style), 0) << '"' << c.text << "\" in style " << c.style;
        y += 16;
    }
    // Style 3 advances 8 pixels a character, so the cells of "AbC1" start at x 10, 18, 26 and 34.
    EXPECT_EQ(pixelAt(screen, 10, 20), glyphColour(3, 0));
    EXPECT_EQ(pixelAt(screen, 18, 20), background) << "the b's cell";
    EXPECT_EQ(pixelAt(screen, 26, 20), glyphColour(3, 2)) << "C in the third cell";
    // The minus is character 6 of the string and style 4 advances 7 pixels, which puts its cell at
    // x 52.
    EXPECT_EQ(pixelAt(screen, 10 + 6 * 7, 36), glyphColour(4, minusGlyph)) << "the minus of SCORE -5 is drawn";
    EXPECT_EQ(pixelAt(screen, 10, 52), glyphColour(4, minusGlyph)) << "the minus of -0032768 is drawn";
    saveArtefact("font");
}

TEST_F(FontTest, TheCursorMarkGoesUnderTheMarkedGlyph)
{
    // Cursor 1 marks the B, whose cell starts at x 40 + 8 = 48. The mark starts two columns left
    // of it and three rows above, at (46, 57).
    drawText(screen, 40, 60, "AB", 1, 1);
    // The mark: 23 columns from (46, 57), the atlas's right edge cutting its 328-column width.
    EXPECT_EQ(pixelAt(screen, 46, 57), markColour);
    // The mark's last pixel: 46 + 23 - 1 across and 57 + 14 - 1 down. The four checks after it
    // each step one pixel outside.
    EXPECT_EQ(pixelAt(screen, 68, 70), markColour);
    EXPECT_EQ(pixelAt(screen, 45, 57), background);
    EXPECT_EQ(pixelAt(screen, 69, 57), background);
    EXPECT_EQ(pixelAt(screen, 46, 56), background);
    EXPECT_EQ(pixelAt(screen, 46, 71), background);
    EXPECT_EQ(pixelAt(screen, 46, 60), markColour) << "the mark covers the right of the cell before";
    EXPECT_EQ(textMismatches(48, 60, "B", 1, markColour), 0) << "the marked glyph lies over the mark";
}

TEST_F(FontTest, NoMarkForNoCursorACursorPastTheEndOrOnAByteWithoutAGlyph)
{
    // Three ways to get no mark: -1 is no cursor, 2 is one past the last index of "AB", and 1 in
    // "AbC" lands on the small b.
    drawText(screen, 40, 60, "AB", -1, 1);
    drawText(screen, 40, 90, "AB", 2, 1);
    drawText(screen, 40, 120, "AbC", 1, 1);
    EXPECT_EQ(textMismatches(40, 60, "AB", 1), 0);
    EXPECT_EQ(textMismatches(40, 90, "AB", 1), 0);
    EXPECT_EQ(textMismatches(40, 120, "AbC", 1), 0);
    // A mark at the b would have its top row at y 117 and span x 46 to 68, so this pixel would
    // show it.
    EXPECT_EQ(pixelAt(screen, 50, 117), background);
}

TEST_F(FontTest, TextRunningPastTheRightEdgeIsClipped)
{
    // Cells of 7 pixels start at 296, 303 and 310, and a fourth would cover 317 to 323, of which
    // only 317 to 319 are on the screen.
    drawText(screen, 296, 1, "123", -1, 4);
    EXPECT_EQ(textMismatches(296, 1, "123", 4), 0);
    EXPECT_EQ(pixelAt(screen, 316, 1), glyphColour(4, 29)) << "three digits end at x 316";
    EXPECT_EQ(pixelAt(screen, 317, 1), background);

    drawText(screen, 296, 20, "1234", -1, 4);
    EXPECT_EQ(textMismatches(296, 20, "1234", 4), 0);
    EXPECT_EQ(pixelAt(screen, 319, 20), glyphColour(4, 30)) << "the fourth digit shows up to the edge";
}

TEST_F(FontTest, OnlyCapitalsDigitsSpaceAndMinusHaveGlyphs)
{
    // The counter is an int because a char could never reach 256 and the loop would not end.
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(glyphFor(static_cast<char>(c)), glyphOf(static_cast<char>(c))) << "byte " << c;
    }
}

// A folder holding bmp/alpha.bmp (the synthetic atlas), made the working directory.
class FontFileTest : public FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        dir_ = std::make_unique<TempDir>();
        // Written for the sake of its folder: SDL_SaveBMP creates no directories.
        dir_->write("bmp/.keep", "");
        SDL_Surface* atlas = makeFontAtlas();
        ASSERT_EQ(SDL_SaveBMP(atlas, (dir_->path() + "/bmp/alpha.bmp").c_str()), 0);
        SDL_FreeSurface(atlas);
        cwd_ = std::make_unique<ScopedChdir>(dir_->path());
    }
    void TearDown() override
    {
        // The reverse of SetUp: the working directory is given up before the folder it points
        // into.
        cwd_.reset();
        dir_.reset();
        FontTest::TearDown();
    }
    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<ScopedChdir> cwd_;
};

bool keyedLikeTheGame(SDL_Surface* atlas)
{
    // The null test comes first so that a failed load reads as false. The key is stored as a
    // mapped pixel value, hence the comparison through the atlas's own format.
    return atlas != nullptr && (atlas->flags & SDL_SRCCOLORKEY) != 0 &&
           atlas->format->colorkey == SDL_MapRGB(atlas->format, keyRed, keyGreen, keyBlue);
}

TEST_F(FontFileTest, LoadFontKeysTheAtlasAndFreeFontReleasesIt)
{
    // With the fixture's atlas gone, whatever is drawn below must come from the file.
    SDL_FreeSurface(fontAtlas);
    fontAtlas = nullptr;
    loadFont();
    EXPECT_TRUE(keyedLikeTheGame(fontAtlas));
    drawText(screen, 10, 10, "AZ 09", -1, 3);
    EXPECT_EQ(textMismatches(10, 10, "AZ 09", 3), 0);
    freeFont();
    EXPECT_EQ(fontAtlas, nullptr);
    freeFont(); // a second release finds nothing to do
}

TEST_F(FontFileTest, AFailedGlyphReloadsTheAtlasKeyedAndGoesOnWithTheNextCharacter)
{
    SDL_FreeSurface(fontAtlas);
    fontAtlas = nullptr; // every blit from it fails
    drawText(screen, 10, 50, "AB", -1, 1);
    EXPECT_TRUE(keyedLikeTheGame(fontAtlas));
    // A, whose blit failed, is not drawn again (its cell reads as a byte
    // without a glyph); B comes from the reloaded atlas, its keyed corner clear.
    EXPECT_EQ(textMismatches(10, 50, "bB", 1), 0);
}

TEST_F(FontFileTest, AFailedMarkReloadsTheAtlasAndTheGlyphIsStillDrawn)
{
    SDL_FreeSurface(fontAtlas);
    fontAtlas = nullptr;
    // With the cursor on character 0 the mark is the first blit to fail, so the reload is done
    // before the A is drawn and, unlike in the test above, no glyph is lost.
    drawText(screen, 10, 50, "AB", 0, 1);
    EXPECT_TRUE(keyedLikeTheGame(fontAtlas));
    EXPECT_EQ(textMismatches(10, 50, "AB", 1), 0);
    EXPECT_EQ(pixelAt(screen, 8, 47), background) << "the failed mark is not drawn again";
}

TEST_F(FontFileTest, ReloadReleasesTheReplacedAtlas)
{
    SDL_Surface* replaced = fontAtlas;
    // SDL_FreeSurface only lowers the count while other references remain, so one release takes it
    // from 2 to 1. Holding the surface also keeps its address from being reused, which the pointer
    // comparison below needs.
    ++replaced->refcount; // keep it alive to see the release
    reloadFont();
    EXPECT_EQ(replaced->refcount, 1) << "the replaced atlas was released once";
    EXPECT_NE(fontAtlas, replaced);
    EXPECT_TRUE(keyedLikeTheGame(fontAtlas));
    SDL_FreeSurface(replaced);
}

TEST_F(FontFileTest, AReloadThatFindsNoAtlasLeavesNoneAndTextDrawsNothing)
{
    // The relative path works because SetUp made the temporary folder the working directory.
    std::remove("bmp/alpha.bmp");
    SDL_Surface* replaced = fontAtlas;
    ++replaced->refcount;
    reloadFont();
    EXPECT_EQ(replaced->refcount, 1);
    EXPECT_EQ(fontAtlas, nullptr);
    SDL_FreeSurface(replaced);
    // Mark and glyphs are all asked for with no atlas and no file to reload from: the call must
    // return with the screen untouched.
    drawText(screen, 10, 50, "AB", 0, 1);
    EXPECT_EQ(pixelAt(screen, 10, 50), background);
    EXPECT_EQ(fontAtlas, nullptr);
}

} // namespace
