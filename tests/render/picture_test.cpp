#include "render_support.h"

#include "render/font.h"
#include "render/picture.h"
#include "render/surfaces.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string escapeForRegex(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// The exact line a failed load of `path` prints, with SDL's own reason.
std::string loadFailureLine(const char* path)
{
    EXPECT_EQ(loadBmp(path), nullptr);
    return "^Error loading " + escapeForRegex(path) + ": " + escapeForRegex(SDL_GetError()) + "\n$";
}

// An empty working directory with a bmp/ folder for the pictures a test writes.
class PictureTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        dir_ = std::make_unique<TempDir>();
        dir_->write("bmp/.keep", "");
        cwd_ = std::make_unique<ScopedChdir>(dir_->path());
    }
    void TearDown() override
    {
        cwd_.reset();
        dir_.reset();
        RenderTest::TearDown();
    }
    static void savePicture(SDL_Surface* picture, const char* path)
    {
        ASSERT_EQ(SDL_SaveBMP(picture, path), 0) << SDL_GetError();
        SDL_FreeSurface(picture);
    }
    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<ScopedChdir> cwd_;
};

using PictureDeathTest = PictureTest;

TEST_F(PictureDeathTest, AMissingPictureEndsTheProgramWithStatusZero)
{
    const std::string line = loadFailureLine("bmp/help.bmp");
    EXPECT_EXIT(showPicture(screen, "bmp/help.bmp"), ::testing::ExitedWithCode(0), line);
}

TEST_F(PictureDeathTest, AMissingAtlasSheetOrOceanIsReportedLikeAPicture)
{
    EXPECT_EXIT(loadFont(), ::testing::ExitedWithCode(0), loadFailureLine("bmp/alpha.bmp"));
    for (const char* path : {"bmp/fish.bmp", "bmp/agua2.bmp"}) {
        EXPECT_EXIT(loadPictureOrExit(path), ::testing::ExitedWithCode(0), loadFailureLine(path)) << path;
    }
}

TEST_F(PictureDeathTest, AnUnreadableBmpIsReportedTheSameWay)
{
    dir_->write("bmp/orca.bmp", "BM this is not a picture");
    EXPECT_EXIT(showPicture(screen, "bmp/orca.bmp"), ::testing::ExitedWithCode(0), loadFailureLine("bmp/orca.bmp"));
}

TEST_F(PictureTest, APictureCoversItsOwnSizeFromTheTopLeft)
{
    constexpr Rgb sand = {230, 200, 120};
    savePicture(makeSurface(100, 50, sand), "bmp/small.bmp");
    showPicture(screen, "bmp/small.bmp");
    EXPECT_EQ(pixelAt(screen, 0, 0), sand);
    EXPECT_EQ(pixelAt(screen, 99, 49), sand);
    EXPECT_EQ(pixelAt(screen, 100, 0), background) << "the rest of the screen keeps what was there";
    EXPECT_EQ(pixelAt(screen, 0, 50), background);
    EXPECT_EQ(pixelAt(screen, 319, 239), background);

    SDL_Surface* large = makeSurface(400, 300, sand);
    paintPixel(large, 319, 239, {1, 2, 3});
    savePicture(large, "bmp/large.bmp");
    showPicture(screen, "bmp/large.bmp");
    EXPECT_EQ(pixelAt(screen, 319, 239), (Rgb{1, 2, 3})) << "a larger picture is cut at the edges";
}

TEST_F(PictureTest, AnEightBitPictureShowsInItsOwnColours)
{
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 8, 0, 0, 0, 0);
    SDL_Color colours[4] = {{0, 0, 0, 0}, {12, 34, 56, 0}, {200, 10, 90, 0}, {1, 1, 1, 0}};
    SDL_SetColors(picture, colours, 0, 4);
    SDL_FillRect(picture, nullptr, 1);
    SDL_Rect corner = {300, 220, 20, 20};
    SDL_FillRect(picture, &corner, 2);
    savePicture(picture, "bmp/eight.bmp");
    showPicture(screen, "bmp/eight.bmp");
    EXPECT_EQ(pixelAt(screen, 10, 10), (Rgb{12, 34, 56}));
    EXPECT_EQ(pixelAt(screen, 310, 230), (Rgb{200, 10, 90}));
}

TEST_F(PictureTest, AFailedBlitIsReportedAndPlayGoesOn)
{
    savePicture(makeSurface(320, 240, {9, 9, 9}), "bmp/frame.bmp");
    SDL_LockSurface(screen);
    testing::internal::CaptureStderr();
    showPicture(screen, "bmp/frame.bmp");
    const std::string out = testing::internal::GetCapturedStderr();
    SDL_UnlockSurface(screen);
    EXPECT_EQ(out, std::string("BlitSurface error: ") + SDL_GetError() + "\n");
    EXPECT_EQ(pixelAt(screen, 5, 5), background);
}

TEST_F(PictureTest, ClearScreenFillsEverything)
{
    clearScreen(screen, SDL_MapRGB(screen->format, 1, 2, 3));
    EXPECT_EQ(pixelAt(screen, 0, 0), (Rgb{1, 2, 3}));
    EXPECT_EQ(pixelAt(screen, 319, 239), (Rgb{1, 2, 3}));
    SDL_Rect small = {0, 0, 10, 10};
    SDL_SetClipRect(screen, &small);
    clearScreen(screen, 0);
    EXPECT_EQ(pixelAt(screen, 5, 5), (Rgb{0, 0, 0}));
}

} // namespace
