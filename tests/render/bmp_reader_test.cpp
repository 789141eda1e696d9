// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The one reading of a BMP's headers, which both the desktop's loader and the
// browser build's own reader go through, and that reader run natively: real
// pictures read pixel for pixel, headers that claim more than the bytes hold
// refused, also where a 32-bit sum would wrap round (the browser's `unsigned
// long`, and the 32-bit ARM builds' under their tests), and the same size bound
// on both paths.

#include "platform/bmpreader.h"
#include "render/surfaces.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The header fields a test may set. Left alone they describe a picture that loads: 14 bytes of
// file header and 40 of info header put the pixels at 54, and 2x2 at 24 bits needs 16 pixel bytes.
// A test changes just the fields it is about, so a refusal can be traced to them.
struct Header {
    uint32_t offset = 54;
    uint32_t infoSize = 40;
    int32_t width = 2;
    int32_t height = 2;
    uint16_t bits = 24;
    uint32_t compression = 0;
    uint32_t colours = 0;
};

// A BMP with `header`, then `pixelBytes` bytes counting up from 1.
std::vector<unsigned char> bmp(const Header& h, size_t pixelBytes)
{
    // The buffer is laid out for a 40-byte info header whatever `h` says: offset, info size and
    // sides are written down but never acted on, which is what lets a test claim more than the
    // bytes hold.
    std::vector<unsigned char> bytes(54 + pixelBytes, 0);
    // Writes the low `size` bytes of `value`, least significant first as BMP stores them: 320 in
    // two bytes becomes 0x40, 0x01.
    auto put = [&bytes](size_t at, uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The file size field is always true to the buffer; only the fields taken from `h` can lie.
    put(2, static_cast<uint32_t>(bytes.size()), 4);
    put(10, h.offset, 4);
    put(14, h.infoSize, 4);
    // A negative side goes in as its two's complement bits, so -2 is stored as FE FF FF FF and
    // reads back as -2 through an int32_t.
    put(18, static_cast<uint32_t>(h.width), 4);
    put(22, static_cast<uint32_t>(h.height), 4);
    put(26, 1, 2);
    put(28, h.bits, 2);
    put(30, h.compression, 4);
    put(46, h.colours, 4);
    for (size_t i = 0; i < pixelBytes; ++i) {
        // The count wraps to 0 after 255, so it tells neighbouring bytes apart but not positions
        // 256 bytes apart.
        bytes[54 + i] = static_cast<unsigned char>(i + 1);
    }
    return bytes;
}

// One pixel as 0xRRGGBB, whatever channel order the surface has. It reads whole 32-bit pixels, so
// it suits what decodeBmp returns but not a 24-bit surface from SDL; the pitch is in bytes, hence
// the division by 4.
Uint32 rgbAt(SDL_Surface* s, int x, int y)
{
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
    return Uint32{r} << 16 | Uint32{g} << 8 | b;
}

TEST(BmpReader, ReadsBottomUpAndTopDownPicturesPixelForPixel)
{
    // Two rows of two 24-bit pixels, each row padded to 8 bytes: bytes 1..16.
    const std::vector<unsigned char> up = bmp({}, 16);
    SDL_Surface* s = decodeBmp(up.data(), static_cast<int>(up.size()));
    ASSERT_NE(s, nullptr) << SDL_GetError();
    EXPECT_EQ(s->w, 2);
    EXPECT_EQ(s->h, 2);
    // BMP stores blue first, so bytes 1, 2, 3 are B, G, R and come out as 0x030201.
    EXPECT_EQ(rgbAt(s, 0, 1), 0x030201u) << "the file's first row is the picture's last";
    EXPECT_EQ(rgbAt(s, 1, 1), 0x060504u);
    // The second file row starts after 6 colour bytes and 2 of padding, at byte 9. A reader that
    // forgot the padding would give 0x090807 here.
    EXPECT_EQ(rgbAt(s, 0, 0), 0x0B0A09u);
    SDL_FreeSurface(s);

    Header down;
    down.height = -2;
    const std::vector<unsigned char> top = bmp(down, 16);
    s = decodeBmp(top.data(), static_cast<int>(top.size()));
    ASSERT_NE(s, nullptr) << SDL_GetError();
    // The pixel bytes are the same as before; only the sign of the height moves the first file row
    // to the top.
    EXPECT_EQ(rgbAt(s, 0, 0), 0x030201u) << "a negative height reads from the top";
    SDL_FreeSurface(s);
}

TEST(BmpReader, RefusesHeadersThatClaimMoreThanTheBytesHold)
{
    struct Case {
        const char* what;
        Header header;
        size_t pixelBytes;
    };
    Header wrapsPixels; // 4096 rows of 16384 bytes (2^26) from 2^32 - 2^26 + 64: a 32-bit sum wraps to 64
    // The buffer is 54 + 1200 bytes, so a wrapped end of 64 would look as if it fitted. Both sides
    // are 4096, just within the bound, so the size check cannot be what refuses this one.
    wrapsPixels.offset = 0xFC000040u;
    wrapsPixels.width = 4096;
    wrapsPixels.height = 4096;
    wrapsPixels.bits = 32;
    Header wrapsPalette; // the palette's start and size wrap round 2^32 to a few bytes
    // The palette would start at 14 + 0xFFFFFFF0 = 0xFFFFFFFE; adding 256 entries of 4 bytes wraps
    // to 1022, inside the 1254-byte buffer. Only a sum in a wider type sees that it lies past the
    // end.
    wrapsPalette.infoSize = 0xFFFFFFF0u;
    wrapsPalette.bits = 8;
    wrapsPalette.colours = 256;
    Header mostNegative;
    // Negating INT_MIN overflows a 32-bit int, so the height has to be widened before its sign is
    // dropped.
    mostNegative.height = INT_MIN;
    Header widest;
    widest.width = INT_MIN;
    Header cutShort;
    // A row of 100 pixels takes 300 bytes and the two rows 600, against the 16 supplied.
    cutShort.width = 100;
    Header tooManyColours;
    tooManyColours.bits = 8;
    // An 8-bit index can name only 256 colours. The 2000 bytes supplied would hold all 257 entries
    // (1028 bytes), so it is the count and not the length that is wrong.
    tooManyColours.colours = 257;
    Header compressed;
    compressed.compression = 1;
    Header tooWide;
    tooWide.width = 4097;
    Header oldHeader; // the 12-byte header, whose palette the game never uses
    oldHeader.infoSize = 12;
    const Case cases[] = {
        {"pixel rows past the end by a wrapping sum", wrapsPixels, 1200},
        {"a side past the bound", tooWide, 4097 * 3 + 3},
        {"the old 12-byte header", oldHeader, 16},
        {"a palette past the end by a wrapping sum", wrapsPalette, 1200},
        {"the most negative height", mostNegative, 16},
        {"the most negative width", widest, 16},
        {"rows cut short", cutShort, 16},
        {"more than 256 colours", tooManyColours, 2000},
        {"a compressed picture", compressed, 16},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> bytes = bmp(c.header, c.pixelBytes);
        SDL_Surface* s = decodeBmp(bytes.data(), static_cast<int>(bytes.size()));
        EXPECT_EQ(s, nullptr) << c.what;
        // SDL_FreeSurface ignores null, so this matters only when a picture was wrongly accepted.
        SDL_FreeSurface(s);
    }
    // Sixty bytes are more than the 54 of a full header, so shortness is not the reason for the
    // refusal.
    const unsigned char notBmp[60] = {'P', 'K'};
    EXPECT_EQ(decodeBmp(notBmp, sizeof notBmp), nullptr);
    EXPECT_EQ(decodeBmp(nullptr, 0), nullptr);
}

// The old 12-byte header: file header, info size 12, 16-bit sides, planes, bits.
std::vector<unsigned char> oldBmp(uint16_t width, uint16_t height, size_t size)
{
    // `size` must be at least 25, since byte 24 is written below. A whole header takes 26 bytes
    // (14 + 12), which is also the pixel offset stored at byte 10.
    std::vector<unsigned char> bytes(size, 0);
    const unsigned char start[] = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 12, 0, 0, 0};
    std::copy(std::begin(start), std::end(start), bytes.begin());
    bytes[18] = static_cast<unsigned char>(width);
    bytes[19] = static_cast<unsigned char>(width >> 8);
    bytes[20] = static_cast<unsigned char>(height);
    bytes[21] = static_cast<unsigned char>(height >> 8);
    bytes[22] = 1;
    bytes[24] = 24;
    return bytes;
}

TEST(BmpHeaderReader, ReadsTheSidesOfEveryHeaderAndRefusesThoseBeyondTheBound)
{
    // What readBmpHeader must report for some bytes. Width and height are the signed values as
    // stored, kept in 64 bits, and are expected even when the picture is refused as too large.
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        BmpHeaderRead read;
        int64_t width;
        int64_t height;
        unsigned bits;
        const char* error; // SDL's error when the picture is too large
    };
    Header topDown;
    topDown.width = 320;
    topDown.height = -240;
    Header atBound;
    // The bound is inclusive: 4096 passes in either direction and 4097 does not.
    atBound.width = 4096;
    atBound.height = -4096;
    atBound.bits = 32;
    Header wide;
    wide.width = 4097;
    wide.height = 1;
    Header tall;
    tall.height = -4097;
    Header mostNegative;
    mostNegative.width = INT_MIN;
    Header huge;
    huge.width = 65535;
    huge.height = 65535;
    huge.bits = 32;
    // 54 header bytes and 64 of pixels make the 118 bytes named in the table.
    const std::vector<unsigned char> hugeBytes = bmp(huge, 64);
    // The 32-bit sides occupy bytes 18 to 25, so 26 bytes are just enough to judge the size. The
    // oversized claim must be reported even though the bit depth is cut off.
    const std::vector<unsigned char> sidesOnly(hugeBytes.begin(), hugeBytes.begin() + 26);
    std::vector<unsigned char> fitsButShort = bmp({}, 0);
    // Cuts the 54 bytes to 40: the sides can still be read and are within the bound, but the info
    // header is incomplete, so the answer is Short and not TooLarge.
    fitsButShort.resize(40);
    const Case cases[] = {
        {"a bottom-up picture", bmp({}, 16), BmpHeaderRead::Whole, 2, 2, 24, nullptr},
        {"a top-down picture", bmp(topDown, 0), BmpHeaderRead::Whole, 320, -240, 24, nullptr},
        {"both sides at the bound", bmp(atBound, 0), BmpHeaderRead::Whole, 4096, -4096, 32, nullptr},
        {"one column past the bound", bmp(wide, 0), BmpHeaderRead::TooLarge, 4097, 1, 0,
         "the picture claims 4097x1 pixels, more than 4096x4096"},
        {"one row past the bound, top-down", bmp(tall, 0), BmpHeaderRead::TooLarge, 2, -4097, 0,
         "the picture claims 2x4097 pixels, more than 4096x4096"},
        {"the most negative width", bmp(mostNegative, 0), BmpHeaderRead::TooLarge, INT_MIN, 2, 0,
         "the picture claims 2147483648x2 pixels, more than 4096x4096"},
        {"118 bytes claiming 65535x65535", hugeBytes, BmpHeaderRead::TooLarge, 65535, 65535, 0,
         "the picture claims 65535x65535 pixels, more than 4096x4096"},
        {"the sides alone, claiming too much", sidesOnly, BmpHeaderRead::TooLarge, 65535, 65535, 0,
         "the picture claims 65535x65535 pixels, more than 4096x4096"},
        {"the sides fit, the info header ends early", fitsButShort, BmpHeaderRead::Short, 2, 2, 0, nullptr},
        {"the old header", oldBmp(320, 240, 26), BmpHeaderRead::Whole, 320, 240, 24, nullptr},
        {"the old header past the bound", oldBmp(65535, 240, 26), BmpHeaderRead::TooLarge, 65535, 240, 0,
         "the picture claims 65535x240 pixels, more than 4096x4096"},
        {"too short to hold the sides", oldBmp(320, 240, 25), BmpHeaderRead::NotBmp, 0, 0, 0, nullptr},
        {"no BM", std::vector<unsigned char>(60, 'P'), BmpHeaderRead::NotBmp, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        // SDL keeps its last error until it is replaced or cleared, so without this a case
        // expecting none would see the message of the case before.
        SDL_ClearError();
        // Fresh for each case: the NotBmp cases expect both sides to be 0, which values left by an
        // earlier case would spoil.
        BmpHeader header;
        EXPECT_EQ(readBmpHeader(c.bytes.data(), c.bytes.size(), header), c.read) << c.what;
        EXPECT_EQ(header.width, c.width) << c.what;
        EXPECT_EQ(header.height, c.height) << c.what;
        // The bit depth is promised only for a whole header; the zeros in the other rows are not
        // compared.
        if (c.read == BmpHeaderRead::Whole) {
            EXPECT_EQ(header.bits, c.bits) << c.what;
        }
        // Only TooLarge sets an error. Short and NotBmp must leave SDL's error empty, as a
        // successful read does.
        EXPECT_STREQ(SDL_GetError(), c.error != nullptr ? c.error : "") << c.what;
    }
    BmpHeader header;
    EXPECT_EQ(readBmpHeader(nullptr, 0, header), BmpHeaderRead::NotBmp);
}

// The desktop's loader (SDL's, behind the header check) and the browser's own
// reader take and refuse the same pictures at the bound, for the same reason.
TEST(BmpHeaderReader, BothLoadersHoldPicturesToTheSameBound)
{
    struct Case {
        int32_t width;
        int32_t height;
        uint16_t bits;
        bool loads;
    };
    const Case cases[] = {
        {4096, 1, 24, true}, {1, -4096, 32, true}, {4097, 1, 24, false}, {1, -4097, 32, false}, {3, 65535, 24, false},
    };
    const TempDir dir;
    const std::string path = dir.path() + "/edge.bmp";
    for (const Case& c : cases) {
        Header h;
        h.width = c.width;
        h.height = c.height;
        h.bits = c.bits;
        // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits are 9 bytes and take 12.
        // The widths here are all positive, so the cast is exact; only heights carry a sign.
        const size_t stride = (static_cast<size_t>(c.width) * c.bits / 8 + 3) & ~size_t{3};
        const size_t rows = static_cast<size_t>(c.height < 0 ? -c.height : c.height);
        // A refused picture needs no pixels: the bound comes before them.
        const std::vector<unsigned char> bytes = bmp(h, c.loads ? stride * rows : 64);
        dir.write("edge.bmp", std::string(bytes.begin(), bytes.end()));

        SDL_Surface* desktop = loadBmp(path.c_str());
        // Copied at once, because decodeBmp below reports through the same SDL error and would
        // overwrite it.
        const std::string desktopError = SDL_GetError();
        SDL_Surface* browser = decodeBmp(bytes.data(), static_cast<int>(bytes.size()));
        const std::string browserError = SDL_GetError();
        EXPECT_EQ(desktop != nullptr, c.loads) << c.width << "x" << c.height << ": " << desktopError;
        EXPECT_EQ(browser != nullptr, c.loads) << c.width << "x" << c.height << ": " << browserError;
        if (!c.loads) {
            EXPECT_EQ(desktopError, browserError) << c.width << "x" << c.height;
        }
        SDL_FreeSurface(desktop);
        SDL_FreeSurface(browser);
    }
}

// Every picture the generators write fits the bound, and the browser's reader
// takes each as SDL's loader does: the same sides, the same colours.
TEST(BmpHeaderReader, EveryGeneratedPictureFitsTheBoundAndReadsAlike)
{
    const std::filesystem::path folder = std::filesystem::path(SHOALWARD_GAME_DIR) / "bmp";
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The folder also holds files that are not pictures, such as the sprite file.
        if (entry.path().extension() != ".bmp") {
            continue;
        }
        ++pictures;
        const std::string name = entry.path().filename().string();
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        BmpHeader header;
        // Stops the test on failure, since the checks that follow rely on the sides having been
        // filled in.
        ASSERT_EQ(readBmpHeader(bytes.data(), bytes.size(), header), BmpHeaderRead::Whole)
            << name << ": " << SDL_GetError();
        EXPECT_LE(header.width, maxPictureSide) << name;
        EXPECT_LE(header.height < 0 ? -header.height : header.height, maxPictureSide) << name;

        // Calls SDL directly rather than through loadBmp, so the picture compared against does not
        // depend on the game's own loading code.
        SDL_Surface* sdl = SDL_LoadBMP(entry.path().c_str());
        ASSERT_NE(sdl, nullptr) << name << ": " << SDL_GetError();
        SDL_Surface* own = decodeBmp(bytes.data(), static_cast<int>(bytes.size()));
        ASSERT_NE(own, nullptr) << name << ": " << SDL_GetError();
        EXPECT_EQ(own->w, sdl->w) << name;
        EXPECT_EQ(own->h, sdl->h) << name;
        int differing = 0;
        for (int y = 0; y < sdl->h; ++y) {
            for (int x = 0; x < sdl->w; ++x) {
                // SDL's surface may have 3 bytes to a pixel, which rgbAt cannot read, so the pixel
                // value is put together byte by byte, lowest first.
                Uint32 wanted = 0;
                const auto* p =
                    static_cast<const Uint8*>(sdl->pixels) + y * sdl->pitch + x * sdl->format->BytesPerPixel;
                for (int i = 0; i < sdl->format->BytesPerPixel; ++i) {
                    wanted |= Uint32{p[i]} << (8 * i);
                }
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGB(wanted, sdl->format, &r, &g, &b);
                // Compares colours and not raw pixel values, as the two surfaces may use different
                // formats. Counting gives one failure for a picture instead of one for each of its
                // pixels.
                differing += rgbAt(own, x, y) == (Uint32{r} << 16 | Uint32{g} << 8 | b) ? 0 : 1;
            }
        }
        EXPECT_EQ(differing, 0) << name;
        SDL_FreeSurface(sdl);
        SDL_FreeSurface(own);
    }
    // With an empty folder the loop would check nothing and the test would pass; this makes it
    // fail instead.
    EXPECT_GE(pictures, 10) << "the runtime folder holds the generated pictures";
}

} // namespace
