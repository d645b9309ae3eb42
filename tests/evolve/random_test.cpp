/*
 * Checks the random stream that all genetic operations draw from. It holds a table of 55
 * fractions: a draw moves p forward and returns that slot, and once the table is used up it is
 * refilled by advance_random. flip and random_range build on single draws and take none when the
 * outcome is already settled. The expected values fix the exact sequence, since scripted and
 * replayed runs depend on it.
 */
#include "evolve/random.h"
#include "evolve_fixtures.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Half a unit in the tenth decimal, the precision to which the expected fractions are written.
constexpr double kTenDecimals = 5e-11;

std::vector<double> draw(RandomStream& stream, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(stream.random_fraction());
    }
    return out;
}

void expect_fractions(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], kTenDecimals) << "draw " << i + 1;
    }
}

TEST(RandomStream, SeedHalfFromStartUp) {
    RandomStream stream;
    stream.seed_random(0.5);
    expect_fractions(draw(stream, 5),
                     {0.5128168445, 0.6345402143, 0.8941109858, 0.3802109973, 0.6795140852});
}

// Only the third value differs from a first seeding, 0.3422 instead of 0.8941. Seeding leaves one
// slot unwritten, so repeating a run exactly takes a new stream, not just the same seed.
TEST(RandomStream, ReseedingKeepsTheUnwrittenSlotOfTheLastStream) {
    RandomStream stream;
    stream.seed_random(0.5);
    draw(stream, 5);
    stream.seed_random(0.5);
    expect_fractions(draw(stream, 5),
                     {0.5128168445, 0.6345402143, 0.3422316431, 0.3802109973, 0.6795140852});
}

TEST(RandomStream, FirstRangeDrawAfterSeedHalf) {
    RandomStream stream;
    stream.seed_random(0.5);
    // The first fraction is 0.5128, and 0.5128 * 25 = 12.82 is cut to 12 and added to the low end
    // of 1.
    EXPECT_EQ(stream.random_range(1, 25), 13);
}

TEST(RandomStream, FiftyFifthDrawRefillsAndReturnsTheNewFirstSlot) {
    RandomStream stream;
    stream.seed_random(0.5);
    // This copy stays at the seeded state while the stream draws, so its slots can serve as the
    // expected values.
    RandomStream table = stream;
    // Drawing starts at slot 1, which leaves slot 0 unread until the refill.
    for (int i = 1; i <= 54; ++i) {
        ASSERT_EQ(stream.random_fraction(), table.t[i]) << "draw " << i;
    }
    const double before_refill = table.t[0];
    table.advance_random();
    const double refilled = stream.random_fraction();
    EXPECT_EQ(refilled, table.t[0]);
    EXPECT_NE(refilled, before_refill);
    EXPECT_EQ(stream.p, 0);
    EXPECT_EQ(stream.random_fraction(), table.t[1]);
}

// A probability of 1 or more returns true at once, and the scripted 0.7 is still there for the
// next draw.
TEST(RandomStream, SureFlipsDrawNothing) {
    for (double p : {1.0, 1.5}) {
        RandomStream stream = scripted_stream({0.7});
        EXPECT_TRUE(stream.flip(p)) << p;
        EXPECT_EQ(stream.p, 0) << p;
        EXPECT_EQ(stream.random_fraction(), 0.7);
    }
}

struct FlipCase {
    double fraction;
    double probability;
    bool expected;
};

// The comparison includes equality, so even a probability of 0 succeeds on a fraction of exactly
// 0, while 1e-300 already fails.
TEST(RandomStream, FlipIsTrueUpToAndIncludingTheProbability) {
    const FlipCase cases[] = {
        {0.0, 0.0, true},         {1e-300, 0.0, false},    {0.25, 0.25, true},
        {0.2500001, 0.25, false}, {0.9999, 0.99999, true},
    };
    for (const FlipCase& c : cases) {
        RandomStream stream = scripted_stream({c.fraction});
        EXPECT_EQ(stream.flip(c.probability), c.expected) << c.fraction << " vs " << c.probability;
        EXPECT_EQ(stream.p, 1);
    }
}

// The field draws is 0 for rows where high does not exceed low; there the result is low and the
// stream stays put.
struct RangeCase {
    std::int32_t low;
    std::int32_t high;
    double fraction;
    std::int32_t expected;
    int draws;
};

TEST(RandomStream, RandomRangeCorners) {
    constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    const RangeCase cases[] = {
        {3, 3, 0.5, 3, 0},
        {5, 2, 0.5, 5, 0},
        {0, -1, 0.5, 0, 0},
        {2, 4, 0.0, 2, 1},
        {2, 4, 0.5, 3, 1},
        {2, 4, 0.9999, 4, 1},
        {2, 4, 1.0, 4, 1}, // a rounded-up fraction is clamped to high
        {-3, 3, 0.0, -3, 1},
        {lowest, highest, 0.0, lowest, 1},
        {lowest, highest, 0.5, 0, 1},
        {lowest, highest, 0.9999999999, highest, 1},
    };
    for (const RangeCase& c : cases) {
        RandomStream stream = scripted_stream({c.fraction});
        EXPECT_EQ(stream.random_range(c.low, c.high), c.expected)
            << c.low << ".." << c.high << " at " << c.fraction;
        EXPECT_EQ(stream.p, c.draws) << c.low << ".." << c.high;
    }
}

// The seed is the tick count modulo 2048, divided by 2048, so it stays below 1. For example 2049
// leaves 1. Dividing by a power of two is exact, which allows comparison without a tolerance.
TEST(RandomStream, TickSeedKeepsTheLowElevenBits) {
    EXPECT_EQ(tick_seed_from(4095), 2047.0 / 2048.0);
    EXPECT_EQ(tick_seed_from(2048), 0.0);
    EXPECT_EQ(tick_seed_from(2049), 1.0 / 2048.0);
    EXPECT_EQ(tick_seed_from(0xFFFFFFFFu), 0.99951171875);
}

} // namespace
