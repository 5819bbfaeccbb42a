#include "foundation/core/clock.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "tests/foundation/scoped_time_zone.h"

namespace qor {
namespace {

// The system clock answers the local time of the moment, and a change of zone applies at once,
// also within the same second.
TEST(SystemClockTest, FollowsTheZoneSettingAtOnce) {
  SystemClock clock;
  int64_t westToEast = 0;
  {
    test::ScopedTimeZone west("UTC+5");  // five hours behind UTC
    const DateTime expected = DateTime::fromQDateTime(QDateTime::currentDateTime());
    const DateTime now = clock.now();
    EXPECT_LE(std::abs(expected.secondsTo(now)), 1);
    EXPECT_LE(std::abs(now.secondsTo(clock.nowUtc()) - 5 * 3600), 1);
    test::ScopedTimeZone east("UTC-3");
    westToEast = now.secondsTo(clock.now());
  }
  EXPECT_GE(westToEast, 8 * 3600);
  EXPECT_LE(westToEast, 8 * 3600 + 1);
}

}  // namespace
}  // namespace qor
