// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "world/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

// The desktop C library's srand(seed)/rand() sequence, taken from it once:
// the first three values and an FNV-1a digest of the first thousand (each
// value's four bytes, lowest first). The seeds cover 0 (which counts as 1),
// small ones, and seeds at and past 2^31, which the library takes as negative.
struct KnownSequence {
    unsigned seed;
    int first[3];
    uint64_t digestOfThousand;
};

constexpr KnownSequence knownSequences[] = {
    {0u, {1804289383, 846930886, 1681692777}, 0x556351d867b5ffe4ull},
    {1u, {1804289383, 846930886, 1681692777}, 0x556351d867b5ffe4ull},
    {77u, {164215730, 618066554, 1684787909}, 0xf6bb87c040d3f807ull},
    {1234u, {479142414, 465566339, 961126155}, 0x691f72209e26c021ull},
    {2147483647u, {1065668062, 2142264300, 1066566375}, 0x602ed013934fbb0full},
    {2147483648u, {1336741213, 1210407648, 1447044896}, 0x01ea25c89b8d4f84ull},
    {4294967295u, {254925627, 1205188300, 366127624}, 0x44ed04b17796e803ull},
    {1765000000u, {1900611870, 521997320, 1797095618}, 0xe848a6e801ce96cfull},
};

uint64_t addToDigest(uint64_t digest, int value)
{
    for (int k = 0; k < 4; ++k) {
        digest ^= (static_cast<uint32_t>(value) >> (8 * k)) & 0xffu;
        digest *= 1099511628211ull;
    }
    return digest;
}

// Runs on every build, the browser's and the ARM ones included: the same
// numbers everywhere, whatever the platform's own rand() does.
TEST(GameRandom, GivesTheDesktopLibrarysSequenceForEverySeed)
{
    for (const KnownSequence& known : knownSequences) {
        seedRandom(known.seed);
        uint64_t digest = 1469598103934665603ull;
        for (int i = 0; i < 1000; ++i) {
            const int value = nextRandom();
            if (i < 3) {
                ASSERT_EQ(value, known.first[i]) << "seed " << known.seed << ", value " << i;
            }
            ASSERT_GE(value, 0);
            digest = addToDigest(digest, value);
        }
        EXPECT_EQ(digest, known.digestOfThousand) << "seed " << known.seed;
    }
}

#if defined(__GLIBC__)
// Where the C library is the desktop's own, against it directly, further on.
TEST(GameRandom, AgreesWithThisCLibrarysRandForAHundredThousandDraws)
{
    for (unsigned seed : {1u, 2u, 77u, 99u, 2147483648u, 3000000000u}) {
        std::srand(seed);
        seedRandom(seed);
        for (int i = 0; i < 100000; ++i) {
            ASSERT_EQ(nextRandom(), std::rand()) << "seed " << seed << ", draw " << i;
        }
    }
}
#endif

// A replay watched from the title draws from its own seed; the player's
// session is then placed again by seeding with the session's seed (see
// restoreOpeningSession). That holds only if a seeding leaves nothing of the
// draws before it: the same seed gives the same draws whatever ran in between,
// however far the other sequence got (past the ring of 34 words, too).
TEST(GameRandom, ASeedRepeatsItsDrawsWhateverWasDrawnBefore)
{
    seedRandom(5);
    int fresh[40];
    for (int& value : fresh) {
        value = nextRandom();
    }
    for (const int between : {1, 33, 34, 35, 1000}) {
        seedRandom(6); // another sequence, taken some way
        for (int i = 0; i < between; ++i) {
            nextRandom();
        }
        seedRandom(5);
        for (int i = 0; i < 40; ++i) {
            ASSERT_EQ(nextRandom(), fresh[i]) << "draw " << i << " after " << between << " draws of another seed";
        }
    }
}

} // namespace
