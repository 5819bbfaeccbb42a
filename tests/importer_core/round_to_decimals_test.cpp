/*
 * Pins down RoundToDecimals. It rounds half away from zero, judged on the decimal form of the
 * value rather than its binary expansion. Negative place counts round to tens and hundreds. Signed
 * zero, NaN, infinity and overflow each come back in a defined way.
 */
#include "importer/core/round_to_decimals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qor {
namespace {

// Values such as 2.675 and 1.005 sit slightly below the half in binary yet are expected to round
// up, so a plain multiply-and-round would fail them. Negative places round left of the point: 1250
// at -2 gives 1300. A huge place count, or a value as large as 1e300, comes back unchanged.
TEST(RoundToDecimalsTest, RoundsHalfAwayFromZeroOnTheDecimalValue) {
  struct Case {
    double value;
    int16_t places;
    double expected;
  } cases[] = {
      {2.675, 2, 2.68},        // binary 2.67499999...
      {1.005, 2, 1.01},        // binary 1.00499999...
      {-1.005, 2, -1.01},
      {8.345, 2, 8.35},
      {0.285, 2, 0.29},
      {1.45, 1, 1.5},
      {1.15, 1, 1.2},
      {-1.15, 1, -1.2},
      {2.5, 0, 3.0},
      {-2.5, 0, -3.0},
      {0.5, 0, 1.0},
      {0.49, 0, 0.0},
      {-0.125, 2, -0.13},
      {1.149, 2, 1.15},        // exactly the double 1.15, not 115 * 0.01
      {0.1 + 0.2, 5, 0.3},     // 0.30000000000000004 is 0.3 at 15 digits
      {123456789.125, 2, 123456789.13},
      {9.995, 2, 10.0},
      {99.96, 1, 100.0},
      {1234.5678, -2, 1200.0},
      {1250.0, -2, 1300.0},
      {-1250.0, -2, -1300.0},
      {1e-20, 2, 0.0},
      {3.0, 4, 3.0},
      {1e300, 2, 1e300},
      {12.3456, 9999, 12.3456},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " to " << c.places);
    // EXPECT_EQ compares doubles exactly, so each expected literal must be the very double that
    // the rounding produces.
    EXPECT_EQ(RoundToDecimals(c.value, c.places), c.expected);
  }
}

TEST(RoundToDecimalsTest, ZeroIsPositiveAndNonFiniteValuesPassUnchanged) {
  // A negative value that rounds to zero must give +0.0 and not -0.0. EXPECT_EQ cannot tell the
  // two apart, which is why signbit is checked as well.
  EXPECT_FALSE(std::signbit(RoundToDecimals(0.0, 2)));
  EXPECT_FALSE(std::signbit(RoundToDecimals(-0.004, 2)));
  EXPECT_EQ(RoundToDecimals(-0.004, 2), 0.0);
  EXPECT_TRUE(std::isnan(RoundToDecimals(std::nan(""), 2)));
  EXPECT_EQ(RoundToDecimals(std::numeric_limits<double>::infinity(), 2), std::numeric_limits<double>::infinity());
  // Rounding up past the largest double is an arithmetic error: the value comes back unchanged.
  const double big = std::numeric_limits<double>::max();
  EXPECT_EQ(RoundToDecimals(big, -308), big);
}

}  // namespace
}  // namespace qor
