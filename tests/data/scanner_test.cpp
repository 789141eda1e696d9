// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "data/scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every token of `text` in order, as the loaders see them.
std::vector<std::string> allTokens(const std::string& text, const char* tagSet = worldTags)
{
    std::vector<std::string> tokens;
    Token token{};
    size_t position = 0;
    size_t next = 0;
    while (scanTaggedLine(text.c_str(), position, tagSet, token, next)) {
        EXPECT_GT(next, position) << "the scan must move on";
        tokens.emplace_back(token.text);
        position = next;
    }
    return tokens;
}

using Tokens = std::vector<std::string>;

TEST(ScanTaggedLine, FindsTheEntriesOfALine)
{
    struct Case {
        const char* text;
        Tokens expected;
    };
    const Case cases[] = {
        {"#:3", {"#:3"}}, // a tag at the very first character counts
        {"f:1,2,3 and a remark\n", {"f:1,2,3"}},
        {"f:1,2,3\\any text, even f:9\n", {"f:1,2,3"}},
        {"f:1,2,3\tremark\n", {"f:1,2,3"}},
        {"f:1,2,3\r\nf:4\r\n", {"f:1,2,3", "f:4"}}, // a carriage return is harmless
        {"some words f:1,2\n", {"f:1,2"}},          // text ahead of an entry holds no colon
        {"Predators: eight orcas\n", {"s:"}},       // the s before the colon is a tag
        {"note: f:1,2,3\nf:4\n", {"f:4"}},          // first colon after e: the line is a remark
        {"f:1\n:f:2,3\nf:4\n", {"f:1", "f:4"}},     // a line that begins with a colon
        {"f:1 f:2\nf:3", {"f:1", "f:3"}},           // one entry per line at most
        {"3:4\nx:5\n7:8", {"3:4", "7:8"}},          // digit tags are tags too
        {"remark\n\n  another remark\n", {}},
        {"f:", {"f:"}},
        {"x:", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(allTokens(c.text), c.expected) << "text: " << c.text;
    }
}

TEST(ScanTaggedLine, RemarkLinesOfAnyLengthNeverRepeatAnEntry)
{
    const std::string longRemark(5000, 'r');
    const std::string text = "#:2\n" + longRemark + "\nf:1\n" + longRemark + " f\n\nf:2\n" + longRemark;
    EXPECT_EQ(allTokens(text), (Tokens{"#:2", "f:1", "f:2"}));
}

TEST(ScanTaggedLine, SoundTagsTakeOnlyTheSoundList)
{
    EXPECT_EQ(allTokens("#:2\nf:1\nw:splash\nw:bite,2 remark\n", soundTags), (Tokens{"#:2", "w:splash", "w:bite,2"}));
    EXPECT_STREQ(tokenValue("w:bite,2"), "bite,2");
    EXPECT_STREQ(tokenValue("w:"), "");
}

TEST(ScanTaggedLine, CutsATokenLongerThan255CharactersAndSaysSo)
{
    const std::string longEntry = "f:" + std::string(298, '7');
    const std::string text = longEntry + "\nf:5\n";
    Token token{};
    size_t next = 0;
    ASSERT_TRUE(scanTaggedLine(text.c_str(), 0, worldTags, token, next));
    EXPECT_TRUE(token.truncated);
    EXPECT_EQ(token.length, maxTokenLength);
    EXPECT_EQ(std::string(token.text), longEntry.substr(0, maxTokenLength));
    EXPECT_EQ(next, longEntry.size()) << "the next scan starts at the end of the long line";

    const std::string exact = "f:" + std::string(253, '1');
    ASSERT_TRUE(scanTaggedLine(exact.c_str(), 0, worldTags, token, next));
    EXPECT_FALSE(token.truncated) << "255 characters fit";
    EXPECT_EQ(token.length, 255);
}

TEST(ReadValues, SplitsAtCommasAndReadsLikeStrtolInSixteenBits)
{
    struct Case {
        const char* token;
        std::vector<int16_t> expected;
    };
    const Case cases[] = {
        {"c:0,0,,320,240,6,0,1", {0, 0, 320, 240, 6, 0, 1}}, // the empty piece is skipped
        {"f:+5,-3,x", {5, -3, 0}},
        {"f:,1", {1}},          // a comma right after the colon
        {"f:12abc,7", {12, 7}}, // strtol stops at the letter
        {"f:70000", {4464}},    // 16-bit wrap
        {"f:-70000", {-4464}},
        {"f:32768", {-32768}},
        {"f:99999999999999999999", {-1}}, // strtol saturates, the low bits stay
        {"f:", {}},
        {"s:", {}},
    };
    for (const Case& c : cases) {
        int16_t values[8] = {};
        const int count = readValues(c.token, values, 8);
        ASSERT_EQ(count, static_cast<int>(c.expected.size())) << c.token;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(values[i], c.expected[static_cast<size_t>(i)]) << c.token << " value " << i;
        }
    }
}

TEST(ReadValues, StoresNoMoreThanAskedButCountsEveryPiece)
{
    int16_t values[4] = {-9, -9, -9, -9};
    EXPECT_EQ(readValues("p:1,2,3,4,5,6", values, 3), 6);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[2], 3);
    EXPECT_EQ(values[3], -9) << "the fourth slot was not asked for";
}

} // namespace
