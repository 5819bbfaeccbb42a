/*
 * Tests TimeUtils against a ManualClock the test can move. The local UTC offset is the one in
 * force at the clock's current moment, and it is applied to every date converted, whatever that
 * date's season. SyncServerTime measures a server offset and a round trip by calling a server
 * function that the test fakes with lambdas, which advance the clock to stand for network delay.
 * Zone tests fix TZ to a central European POSIX rule for their duration.
 */
#include "foundation/time/time_utils.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/foundation/log_test_support.h"
#include "tests/foundation/scoped_time_zone.h"

namespace qor {
namespace {

using test::kCentralEurope;
using test::ScopedTimeZone;

TEST(TimeUtilsTest, OffsetIsTheOneInForceNow) {
  ScopedTimeZone zone(kCentralEurope);
  ManualClock clock(DateTime::of(2026, 1, 15, 12, 0, 0));
  TimeUtils time(clock);
  EXPECT_EQ(time.LocalUtcOffsetSeconds(), 3600);
  clock.set(DateTime::of(2026, 7, 15, 12, 0, 0));
  EXPECT_EQ(time.LocalUtcOffsetSeconds(), 7200);
}

// In winter the offset is one hour, and it is used even for a July date: 12:00 becomes 11:00 UTC
// and 13:00 local. ToUTC() with no argument converts the clock's current time.
TEST(TimeUtilsTest, ConversionsUseTodaysOffsetForEverySeason) {
  ScopedTimeZone zone(kCentralEurope);
  ManualClock clock(DateTime::of(2026, 1, 15, 12, 0, 0));  // winter: +1 h
  TimeUtils time(clock);
  const DateTime summer = DateTime::of(2026, 7, 1, 12, 0, 0);
  EXPECT_EQ(time.ToUTC(summer), DateTime::of(2026, 7, 1, 11, 0, 0));
  EXPECT_EQ(time.ToLocal(summer), DateTime::of(2026, 7, 1, 13, 0, 0));
  EXPECT_EQ(time.ToUTC(), DateTime::of(2026, 1, 15, 11, 0, 0));

  // Moving the clock into summer switches every conversion to two hours: 12:00 on 1 December
  // becomes 10:00 UTC and 14:00 local.
  clock.set(DateTime::of(2026, 7, 15, 12, 0, 0));  // summer: +2 h, also for a winter date
  const DateTime winter = DateTime::of(2026, 12, 1, 12, 0, 0);
  EXPECT_EQ(time.ToUTC(winter), DateTime::of(2026, 12, 1, 10, 0, 0));
  EXPECT_EQ(time.ToLocal(winter), DateTime::of(2026, 12, 1, 14, 0, 0));
}

TEST(TimeUtilsTest, ServerNowBeforeAnySyncIsLocalNow) {
  ManualClock clock(DateTime::of(2026, 3, 3, 8, 0, 0));
  TimeUtils time(clock);
  EXPECT_EQ(time.ServerNow(), clock.now());
  EXPECT_EQ(time.serverOffsetSeconds(), 0);
  EXPECT_EQ(time.roundTripSeconds(), 0);
}

// The first server call is a warm-up that the sync does not time. The second call advances the
// clock 2 s, giving the round trip. It replies t0 + 95, and the resulting offset of 95 equals that
// reply minus t0, the clock at the start of the timed call.
TEST(TimeUtilsTest, SyncMeasuresOffsetAndRoundTrip) {
  ManualClock clock(DateTime::of(2026, 3, 3, 8, 0, 0));
  TimeUtils time(clock);
  int calls = 0;
  DateTime t0;
  auto server = [&]() -> std::optional<DateTime> {
    ++calls;
    if (calls == 1) {
      clock.advanceSeconds(5);  // the warm-up call is not timed
      t0 = clock.now();
      return DateTime();
    }
    clock.advanceSeconds(2);
    return t0.addSeconds(95);  // the server is 95 s ahead of t0
  };
  ASSERT_TRUE(time.SyncServerTime(server));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(time.serverOffsetSeconds(), 95);
  EXPECT_EQ(time.roundTripSeconds(), 2);
  EXPECT_EQ(time.ServerNow(), clock.now().addSeconds(95));
}

TEST(TimeUtilsTest, NullOrFailingServerTimeLeavesOffsetsAlone) {
  test::LoggerFixture log;
  ManualClock clock(DateTime::of(2026, 3, 3, 8, 0, 0));
  TimeUtils time(clock, &log.logger);
  int calls = 0;
  // Each call here advances the clock 1 s and replies 30 s behind the new time, which gives an
  // offset of -29 and a round trip of 1.
  ASSERT_TRUE(time.SyncServerTime([&]() -> std::optional<DateTime> {
    clock.advanceSeconds(1);
    return clock.now().addSeconds(-30);
  }));
  const int64_t offset = time.serverOffsetSeconds();
  const int64_t roundTrip = time.roundTripSeconds();
  EXPECT_EQ(offset, -29);
  EXPECT_EQ(roundTrip, 1);

  // A null reply makes the sync fail without writing a log line and without touching the stored
  // offsets.
  EXPECT_FALSE(time.SyncServerTime([&]() -> std::optional<DateTime> {
    clock.advanceSeconds(7);
    return std::nullopt;
  }));
  EXPECT_FALSE(time.SyncServerTime([&]() -> std::optional<DateTime> {
    // The exception is thrown on the second call, so the warm-up succeeds and the failure lands on
    // the timed call. It is logged as a single ERROR line.
    if (++calls == 2) throw std::runtime_error("connection lost");
    return clock.now();
  }));
  EXPECT_EQ(time.serverOffsetSeconds(), offset);
  EXPECT_EQ(time.roundTripSeconds(), roundTrip);
  EXPECT_EQ(log.messages(), QStringList{QStringLiteral("ERROR: SyncServerTime() connection lost")});
}

}  // namespace
}  // namespace qor
