// The table and the rounding the fast paths use give the very bits of the
// library calls they stand in for.

#include "interp/heading_trig.h"
#include "interp/round_coordinate.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

// Passes for all 721 whole degrees from -360 to 360, both ends included. The results are compared
// as bit patterns because == would accept 0.0 for -0.0, and a last-bit difference has to fail too.
TEST(HeadingTrig, EveryWholeDegreeIsBitForBitTheLibraryCall) {
    const HeadingTrigTable& table = heading_trig_table();
    for (int h = -360; h <= 360; ++h) {
        // The radian formula written out, so that a change to either side shows.
        const double a = static_cast<double>(h) * 0.002777777777777778 * 6.283185307;
        // The assertion below must stop the test on null, since the entry is dereferenced straight
        // after it.
        const HeadingTrig* entry = table_trig(table, h);
        ASSERT_NE(entry, nullptr) << h;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(entry->cos),
                  std::bit_cast<std::uint64_t>(std::cos(a)))
            << h;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(entry->sin),
                  std::bit_cast<std::uint64_t>(std::sin(a)))
            << h;
    }
}

// Fractions, whole degrees just past either end, and values that no int can hold all have to give
// null, which tells the caller to work out the sine and cosine itself. A lookup has to turn away
// 1e300, NaN and infinity before converting to an integer, as that conversion is undefined for
// them.
TEST(HeadingTrig, HeadingsOutsideTheTableAreLeftToTheCaller) {
    const HeadingTrigTable& table = heading_trig_table();
    for (double heading :
         {0.5, -0.25, 360.5, 361.0, -361.0, 1e300, std::numeric_limits<double>::quiet_NaN(),
          std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(table_trig(table, heading), nullptr) << heading;
    }
    // Heading 0 sits in the middle of the table, at index kTableHeadingLimit, so that negative
    // headings have entries below it.
    EXPECT_EQ(table_trig(table, 0.0), &table.entries[kTableHeadingLimit]);
    // The sine of -0.0 keeps its minus sign, while the entry for 0 holds +0.0, being checked above
    // against the integer 0.
    EXPECT_TRUE(std::signbit(std::sin(heading_radians(-0.0))));
}

// Halves go up, not away from zero: 1.5 gives 2, but -1.5 gives floor(-1.0) = -1.
std::int32_t straightforward_round(double value) {
    const double rounded = std::floor(value + 0.5);
    // NaN passes through std::clamp unchanged, and casting it to an integer is undefined, so it is
    // answered first.
    if (std::isnan(rounded)) {
        return 0;
    }
    // The clamp has to come before the cast: 4e9 and infinity do not fit in 32 bits.
    return static_cast<std::int32_t>(std::clamp(rounded, -kCoordinateLimit, kCoordinateLimit));
}

TEST(RoundCoordinate, MatchesFloorOfValuePlusOneHalf) {
    // Values on and one step beside a half show a wrong rounding direction: -2.5 would give -2,
    // but -2.5000000000000004 gives -3.
    const double cases[] = {0.0,
                            -0.0,
                            0.5,
                            -0.5,
                            1.5,
                            -1.5,
                            2.4999999999999996,
                            0.49999999999999994, // + 0.5 rounds up to 1.0
                            -0.49999999999999994,
                            -2.5000000000000004,
                            43.999999999999993,
                            87.5,
                            1e9 - 0.5,
                            1e9 - 0.75,
                            -1e9 - 0.5,
                            -1e9 + 0.25,
                            4e9,
                            -4e9,
                            1e300,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (double v : cases) {
        EXPECT_EQ(round_coordinate(v), straightforward_round(v)) << v;
    }
    // The fixed seed makes a failing value come up again on the next run.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> near(-200.0, 200.0);
    for (int i = 0; i < 100000; ++i) {
        const double v = near(random);
        ASSERT_EQ(round_coordinate(v), straightforward_round(v)) << v;
    }
}

} // namespace
