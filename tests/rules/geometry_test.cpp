// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "rules_support.h"
#include "world/random.h"

#include <map>
#include <vector>

namespace {

// Checks the box and direction helpers against tables of hand-worked cases, and the random turn
// against a replay of its own draws. The boxes are built here with signed left and top but
// unsigned right and bottom, so a -5 given for the right edge is stored as 65531. The point test
// leaves edges out while the overlap test takes them in, so the two cannot stand in for each
// other. The turning test shares one global random generator with the code it checks, and
// therefore seeds it again before each replay.
WorldRect rect(int left, int top, int right, int bottom)
{
    return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<uint16_t>(right),
            static_cast<uint16_t>(bottom)};
}

// A point must lie strictly between the edges on both axes. With right and bottom read as signed,
// the box from -100 to -5 could not hold (30000, 30000); read as 65531, it does.
TEST(PointInRect, EdgesAreOutsideAndRightBottomReadUnsigned)
{
    struct Case {
        WorldRect r;
        int x, y;
        bool inside;
        const char* what;
    };
    const WorldRect box = rect(10, 20, 30, 40);
    const Case cases[] = {
        {box, 11, 21, true, "just inside the top-left corner"},
        {box, 29, 39, true, "just inside the bottom-right corner"},
        {box, 10, 30, false, "on the left edge"},
        {box, 30, 30, false, "on the right edge"},
        {box, 20, 20, false, "on the top edge"},
        {box, 20, 40, false, "on the bottom edge"},
        {box, 9, 30, false, "left of it"},
        {rect(-100, -100, -5, -5), 30000, 30000, true, "right and bottom -5 act as 65531"},
        {rect(-100, -100, -5, -5), -50, -50, true, "negative point against the unsigned edges"},
        {rect(-100, -100, -5, -5), -100, -50, false, "on the signed left edge"},
        {rect(0, 0, 65535, 65535), 32767, 32767, true, "largest signed point"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pointInRect(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), c.r), c.inside) << c.what;
    }
}

// True when a corner of the first box lies in the second, so swapping the arguments can change the
// answer: the small box against the big one gives true, the reverse false. Callers must choose the
// order with care, and two boxes crossing like a plus sign do not count.
TEST(RectOverlap, IsACornerTestWithInclusiveEdgesAndOrderMatters)
{
    struct Case {
        WorldRect a, b;
        bool overlap;
        const char* what;
    };
    const WorldRect big = rect(0, 0, 100, 100);
    const WorldRect small = rect(40, 40, 50, 50);
    const Case cases[] = {
        {small, big, true, "a small box wholly inside b"},
        {big, small, false, "b wholly inside a: no corner of a lies in b"},
        {rect(100, 100, 120, 120), big, true, "a's top-left corner on b's bottom-right corner"},
        {rect(-20, -20, 0, 0), big, true, "a's bottom-right corner on b's top-left corner"},
        {rect(-20, 50, 0, 70), big, true, "a's right corners on b's left edge"},
        {rect(101, 0, 120, 10), big, false, "one pixel right of b"},
        {rect(40, -10, 60, 110), rect(-10, 40, 110, 60), false, "a plus sign: no corner inside"},
        {rect(90, 90, 150, 150), big, true, "only the top-left corner of a inside"},
        {rect(90, -50, 150, 10), big, true, "only the bottom-left corner of a inside"},
        {rect(-50, 90, 10, 150), big, true, "only the top-right corner of a inside"},
        {rect(50, 50, -5, -5), rect(60000, 60000, 65535, 65535), true, "a's right/bottom read as 65531"},
        {rect(50, 50, 60, 60), rect(0, 0, -5, -5), true, "b's right/bottom read as 65531"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rectOverlap(c.a, c.b), c.overlap) << c.what;
    }
}

// Headings are laid out as on a number pad with y growing downward, so 8 is (0, -1) and 2 is (0,
// 1). 5 and anything outside 1 to 9 give no step on either axis, which is also what
// isStepDirection must report.
TEST(DirectionSteps, FollowTheKeypad)
{
    struct Case {
        int heading, dx, dy;
    };
    const Case cases[] = {{1, -1, 1},  {2, 0, 1},  {3, 1, 1},  {4, -1, 0}, {5, 0, 0},  {6, 1, 0},
                          {7, -1, -1}, {8, 0, -1}, {9, 1, -1}, {0, 0, 0},  {10, 0, 0}, {-3, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(directionStepX(c.heading), c.dx) << c.heading;
        EXPECT_EQ(directionStepY(c.heading), c.dy) << c.heading;
        EXPECT_EQ(isStepDirection(c.heading), c.dx != 0 || c.dy != 0) << c.heading;
    }
}

// The raw draws a call must make: randomUpTo(9) until it is neither old nor 5.
struct RawTurn {
    // The draw that ended the loop, before any shift that newRandomHeading adds.
    int accepted;
    // Rejected draws count too, so the generator can be brought to the same point later.
    int draws;
};
// Seeds the global generator and leaves it advanced, so callers must seed again before the call
// they compare with.
RawTurn rawTurn(unsigned seed, int old)
{
    seedRandom(seed);
    RawTurn t{0, 0};
    do {
        t.accepted = randomUpTo(9);
        ++t.draws;
    } while (t.accepted == old || t.accepted == 5);
    return t;
}

TEST(NewRandomHeading, GivesExactlyTheTableOfResultsForEveryOldHeading)
{
    // Besides 0 to 9, the list holds 10 and -32768, which are even but outside 0..8 and so get no
    // shift.
    const std::vector<int> olds{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1, -32768, 32767};
    for (int old : olds) {
        std::map<int, int> seen;
        for (unsigned seed = 1; seed <= 3000; ++seed) {
            const RawTurn raw = rawTurn(seed, old);
            seedRandom(seed);
            const int result = newRandomHeading(static_cast<int16_t>(old));
            // The number after the call marks how far the generator has moved; a draw too many or
            // too few would shift it.
            const int nextAfterCall = nextRandom();
            seedRandom(seed);
            for (int i = 0; i < raw.draws; ++i) {
                nextRandom();
            }
            // The call drew the same numbers and kept the first acceptable one.
            ASSERT_EQ(nextAfterCall, nextRandom()) << "old " << old << ", seed " << seed << ": wrong number of draws";
            ++seen[result];
            const bool even = old >= 0 && old <= 8 && old % 2 == 0;
            // An even old heading from 0 to 8 adds one to the accepted draw. For old 4 a draw of 3
            // gives 4 again and a 9 gives 10, so the result may repeat the old heading or be no
            // step direction.
            ASSERT_EQ(result, even ? raw.accepted + 1 : raw.accepted) << "old " << old << ", seed " << seed;
        }
        std::set<int> results;
        for (const auto& [value, count] : seen) {
            results.insert(value);
            // The floor is 187, half of the 375 hits that eight equally likely results would get
            // from 3000 seeds. A value never seen has no entry here; the set comparison below
            // catches it.
            EXPECT_GT(count, 3000 / 8 / 2) << "old " << old << ": " << value << " is far too rare";
        }
        EXPECT_EQ(results, possibleHeadings(old)) << "old " << old;
    }
}

} // namespace
