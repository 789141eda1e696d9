// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "data/scanner.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Numbers in the world files are read as the handheld's 32-bit strtol reads
// them, whatever the width of long on the machine running the game.
TEST(ReadNumber, StopsAtTheEndsOfA32BitLong)
{
    struct Case {
        const char* text;
        int32_t expected;
    };
    const Case cases[] = {
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"4294967296", INT32_MAX},
        {"99999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-99999999999999999999999", INT32_MIN},
        {"-17", -17},
        {"12abc", 12},
        {"x5", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readNumber(c.text), c.expected) << c.text;
    }
}

TEST(ReadValues, WrapTheClampedNumberToSixteenBits)
{
    int16_t values[6] = {};
    // 70000 wraps; 2^31 and beyond stop at 2^31-1 (low half 0xffff); below
    // -2^31 stops at -2^31 (low half 0).
    ASSERT_EQ(readValues("c:70000,-32769,2147483648,99999999999,-2147483649,4294967296", values, 6), 6);
    EXPECT_EQ(values[0], 4464);
    EXPECT_EQ(values[1], 32767);
    EXPECT_EQ(values[2], -1);
    EXPECT_EQ(values[3], -1);
    EXPECT_EQ(values[4], 0);
    EXPECT_EQ(values[5], -1);
}

} // namespace
