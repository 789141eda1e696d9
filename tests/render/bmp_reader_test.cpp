// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The browser build's own BMP reader, run natively: real pictures read pixel
// for pixel, and headers that claim more than the bytes hold refused, also
// where a 32-bit sum would wrap round (the browser's `unsigned long`, and the
// 32-bit ARM builds' under their tests).

#include "platform/bmpreader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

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
    std::vector<unsigned char> bytes(54 + pixelBytes, 0);
    auto put = [&bytes](size_t at, uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<uint32_t>(bytes.size()), 4);
    put(10, h.offset, 4);
    put(14, h.infoSize, 4);
    put(18, static_cast<uint32_t>(h.width), 4);
    put(22, static_cast<uint32_t>(h.height), 4);
    put(26, 1, 2);
    put(28, h.bits, 2);
    put(30, h.compression, 4);
    put(46, h.colours, 4);
    for (size_t i = 0; i < pixelBytes; ++i) {
        bytes[54 + i] = static_cast<unsigned char>(i + 1);
    }
    return bytes;
}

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
    EXPECT_EQ(rgbAt(s, 0, 1), 0x030201u) << "the file's first row is the picture's last";
    EXPECT_EQ(rgbAt(s, 1, 1), 0x060504u);
    EXPECT_EQ(rgbAt(s, 0, 0), 0x0B0A09u);
    SDL_FreeSurface(s);

    Header down;
    down.height = -2;
    const std::vector<unsigned char> top = bmp(down, 16);
    s = decodeBmp(top.data(), static_cast<int>(top.size()));
    ASSERT_NE(s, nullptr) << SDL_GetError();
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
    Header wrapsPixels; // 16384 rows of 65536 bytes from an offset near 2^32: a 32-bit sum wraps to 64
    wrapsPixels.offset = 0xC0000040u;
    wrapsPixels.width = 16384;
    wrapsPixels.height = 16384;
    wrapsPixels.bits = 32;
    Header wrapsPalette; // the palette's start and size wrap round 2^32 to a few bytes
    wrapsPalette.infoSize = 0xFFFFFFF0u;
    wrapsPalette.bits = 8;
    wrapsPalette.colours = 256;
    Header mostNegative;
    mostNegative.height = INT_MIN;
    Header widest;
    widest.width = INT_MIN;
    Header cutShort;
    cutShort.width = 100;
    Header tooManyColours;
    tooManyColours.bits = 8;
    tooManyColours.colours = 257;
    Header compressed;
    compressed.compression = 1;
    const Case cases[] = {
        {"pixel rows past the end by a wrapping sum", wrapsPixels, 1200},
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
        SDL_FreeSurface(s);
    }
    const unsigned char notBmp[60] = {'P', 'K'};
    EXPECT_EQ(decodeBmp(notBmp, sizeof notBmp), nullptr);
    EXPECT_EQ(decodeBmp(nullptr, 0), nullptr);
}

} // namespace
