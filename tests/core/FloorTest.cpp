// The floor worked out by hand against the maths library's, and the rounding built on it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Numeric.h"
#include "support/TestCase.h"

// Checks Floor against std::floor over a table of doubles, then RoundHalfEven against results
// written out by hand. The Floor table pairs nearly every value with its negative, because cutting
// off the fraction is only right for positive input: -0.25 must give -1, not 0. It also reaches
// 4503599627370495.5, just below 2^52, from where doubles have no fraction left.
TEST(Floor, GivesWhatTheMathsLibraryGivesSignedZeroAndLargeValuesIncluded) {
    const double values[] = {0.0,
                             -0.0,
                             0.25,
                             -0.25,
                             0.5,
                             -0.5,
                             0.999999999999,
                             -0.999999999999,
                             1.0,
                             -1.0,
                             2.5,
                             -2.5,
                             999.9,
                             -999.9,
                             1e-300,
                             -1e-300,
                             4503599627370495.5,
                             -4503599627370495.5,
                             4503599627370496.0,
                             -4503599627370496.0,
                             9007199254740993.0,
                             -1e300,
                             1e300,
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (const double v : values) {
        const double expected = std::floor(v);
        const double got = Floor(v);
        EXPECT_EQ(got, expected) << v;
        // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign bit is compared separately; without
        // this, a Floor that turned -0.0 into 0.0 would pass.
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << v;
    }
    // NaN equals nothing, itself included, so it cannot go through the table's EXPECT_EQ.
    EXPECT_TRUE(std::isnan(Floor(std::numeric_limits<double>::quiet_NaN())));
}

TEST(Floor, RoundingHalvesGoesToTheEvenNeighbourOnBothSides) {
    // Ties pick the even neighbour: 2.5 lies between 2 and 3 and gives 2, while 3.5 gives 4.
    // Adding a half and taking the floor would turn 2.5 into 3. 32767.5 gives 32768, so no 16-bit
    // limit applies at this stage.
    const TestCase<double, double> cases[] = {{0.5, 0.0},
                                              {1.5, 2.0},
                                              {2.5, 2.0},
                                              {3.5, 4.0},
                                              {-0.5, 0.0},
                                              {-1.5, -2.0},
                                              {-2.5, -2.0},
                                              {-3.5, -4.0},
                                              {2.4, 2.0},
                                              {2.6, 3.0},
                                              {-2.6, -3.0},
                                              {32766.5, 32766.0},
                                              {32767.5, 32768.0},
                                              {4503599627370495.5, 4503599627370496.0},
                                              {9007199254740994.0, 9007199254740994.0}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.input), c.expected) << c.input;
}
