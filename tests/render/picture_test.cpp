// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "render_support.h"

#include "render/font.h"
#include "render/picture.h"
#include "render/surfaces.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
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

TEST_F(PictureDeathTest, AMissingPictureEndsTheProgramWithStatusOne)
{
    const std::string line = loadFailureLine("bmp/help.bmp");
    EXPECT_EXIT(showPicture(screen, "bmp/help.bmp"), ::testing::ExitedWithCode(1), line);
}

// The line says what is wrong with the file, in the system's own words.
TEST_F(PictureDeathTest, AMissingOrUnopenablePictureSaysSoWithTheSystemsReason)
{
    dir_->write("bmp/island.bmp", "a file where a folder should be");
    struct Case {
        const char* path;
        const char* line;
    };
    const Case cases[] = {
        {"bmp/brand.bmp", "^Error loading bmp/brand\\.bmp: the file is missing \\(No such file or directory\\)\n$"},
        {"bmp/island.bmp/brand.bmp",
         "^Error loading bmp/island\\.bmp/brand\\.bmp: the file cannot be opened \\(Not a directory\\)\n$"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(showPicture(screen, c.path), ::testing::ExitedWithCode(1), c.line) << c.path;
    }
}

TEST_F(PictureDeathTest, AMissingAtlasSheetOrOceanIsReportedLikeAPicture)
{
    EXPECT_EXIT(loadFont(), ::testing::ExitedWithCode(1), loadFailureLine("bmp/alpha.bmp"));
    for (const char* path : {"bmp/fish.bmp", "bmp/agua2.bmp"}) {
        EXPECT_EXIT(loadPictureOrExit(path), ::testing::ExitedWithCode(1), loadFailureLine(path)) << path;
    }
}

TEST_F(PictureDeathTest, AnUnreadableBmpIsReportedTheSameWay)
{
    dir_->write("bmp/orca.bmp", "BM this is not a picture");
    EXPECT_EXIT(showPicture(screen, "bmp/orca.bmp"), ::testing::ExitedWithCode(1), loadFailureLine("bmp/orca.bmp"));
}

TEST_F(PictureDeathTest, APictureThatIsNotARegularFileIsReportedAtOnce)
{
    // A FIFO with no writer would keep the open waiting for ever; the alarm
    // fails a case that waits a second.
    dir_->fifo("bmp/brand.bmp");
    dir_->fifo("bmp/fish.bmp");
    dir_->write("bmp/alpha.bmp/.keep", ""); // a folder
    const char* const reason = ": not a regular file\n$";
    EXPECT_EXIT((alarm(1), showPicture(screen, "bmp/brand.bmp")), ::testing::ExitedWithCode(1),
                std::string("^Error loading bmp/brand\\.bmp") + reason);
    EXPECT_EXIT((alarm(1), loadPictureOrExit("bmp/fish.bmp")), ::testing::ExitedWithCode(1),
                std::string("^Error loading bmp/fish\\.bmp") + reason);
    EXPECT_EXIT((alarm(1), loadFont()), ::testing::ExitedWithCode(1),
                std::string("^Error loading bmp/alpha\\.bmp") + reason);
}

// The 14-byte file header and a 40-byte info header of an uncompressed BMP,
// followed by `pixelBytes` zero bytes.
std::string bmpFile(int32_t width, int32_t height, uint16_t bitsPerPixel, size_t pixelBytes)
{
    std::string bytes(54 + pixelBytes, '\0');
    auto put = [&bytes](size_t at, uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<uint32_t>(bytes.size()), 4);
    put(10, 54, 4); // where the pixels start
    put(14, 40, 4); // the info header's size
    put(18, static_cast<uint32_t>(width), 4);
    put(22, static_cast<uint32_t>(height), 4); // negative: top-down
    put(26, 1, 2);                             // planes
    put(28, bitsPerPixel, 2);
    put(34, static_cast<uint32_t>(pixelBytes), 4);
    return bytes;
}

// The old 12-byte info header, whose sides are 16-bit.
std::string coreBmpFile(uint16_t width, uint16_t height)
{
    std::string bytes = bmpFile(0, 0, 0, 92);
    bytes[14] = 12;
    bytes[15] = bytes[16] = bytes[17] = 0;
    bytes[18] = static_cast<char>(width & 0xff);
    bytes[19] = static_cast<char>(width >> 8);
    bytes[20] = static_cast<char>(height & 0xff);
    bytes[21] = static_cast<char>(height >> 8);
    bytes[22] = 1;
    bytes[23] = 0;
    bytes[24] = 24;
    bytes[25] = 0;
    return bytes;
}

// Caps the address space 256 MB above what the process maps now: a picture
// that got as far as SDL's loader would have it ask for far more.
void capAddressSpace()
{
#if !defined(__arm__) && !defined(__aarch64__) && !defined(__SANITIZE_ADDRESS__)
    // Under the ARM emulator the cap would bound the emulator itself, and the
    // address sanitizer reserves more than any cap allows: both run uncapped.
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) {
            pages = 0;
        }
        std::fclose(statm);
    }
    const rlim_t cap = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (256u << 20);
    const rlimit limit{cap, cap};
    setrlimit(RLIMIT_AS, &limit);
#endif
}

TEST_F(PictureDeathTest, AHeaderClaimingMoreThanTheBoundIsRefusedWithoutLoadingIt)
{
    struct Case {
        std::string bytes;
        const char* claimed;
    };
    // The 118-byte picture that claims 65535x65535 at 32 bits, then one side
    // at a time just past the bound, a top-down picture, and the old header.
    const Case cases[] = {
        {bmpFile(65535, 65535, 32, 64), "65535x65535"}, {bmpFile(20000, 20000, 24, 64), "20000x20000"},
        {bmpFile(4097, 1, 24, 64), "4097x1"},           {bmpFile(1, 4097, 24, 64), "1x4097"},
        {bmpFile(320, -4097, 24, 64), "320x4097"},      {bmpFile(INT32_MIN, 240, 24, 64), "2147483648x240"},
        {coreBmpFile(65535, 240), "65535x240"},
    };
    for (const Case& c : cases) {
        dir_->write("bmp/agua2.bmp", c.bytes);
        const std::string message = "^Error loading bmp/agua2\\.bmp: the picture claims " + std::string(c.claimed) +
                                    " pixels, more than 4096x4096\n$";
        EXPECT_EXIT((alarm(2), capAddressSpace(), loadPictureOrExit("bmp/agua2.bmp")), ::testing::ExitedWithCode(1),
                    message)
            << c.claimed;
    }
}

TEST_F(PictureTest, PicturesUpToTheBoundStillLoad)
{
    struct Case {
        int32_t width;
        int32_t height;
        size_t pixelBytes; // rows padded to four bytes
    };
    const Case cases[] = {{4096, 1, 4096 * 3}, {1, 4096, 4 * 4096}, {320, -240, 320 * 3 * 240}};
    for (const Case& c : cases) {
        dir_->write("bmp/edge.bmp", bmpFile(c.width, c.height, 24, c.pixelBytes));
        SDL_Surface* picture = loadBmp("bmp/edge.bmp");
        ASSERT_NE(picture, nullptr) << c.width << "x" << c.height << ": " << SDL_GetError();
        EXPECT_EQ(picture->w, c.width);
        EXPECT_EQ(picture->h, c.height < 0 ? -c.height : c.height);
        SDL_FreeSurface(picture);
    }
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
