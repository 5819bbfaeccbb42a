// The datalog windows behind each UTC hour: one-minute windows that follow the local clock over
// both daylight-saving changes without a gap and without reading a local time twice.
#include <gtest/gtest.h>

#include "collector/source/hour_windows.h"
#include "tests/foundation/scoped_time_zone.h"

namespace qor {
namespace {

using test::ScopedTimeZone;

// The helper defaults minutes and seconds to zero, so at(2024, 3, 10, 8) is 08:00:00.
DateTime at(int y, int mo, int d, int h, int mi = 0, int s = 0) { return DateTime::of(y, mo, d, h, mi, s); }

// Sql text makes failures show readable local times instead of raw DateTime values.
std::string text(const DateTime& d) { return d.toText(DateFormat::Sql).toStdString(); }

// With false the windows are the UTC minutes themselves, so even 08:00 UTC on the spring change
// day gives 60 plain one-minute windows.
TEST(HourWindows, AUtcDatalogReadsTheMinutesThemselves) {
  ScopedTimeZone zone("America/Chicago");
  const HourWindows hour = hourWindows(at(2024, 3, 10, 8), false);
  ASSERT_EQ(hour.minutes.size(), 60u);
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(hour.minutes[i].utcStart, at(2024, 3, 10, 8, i));
    EXPECT_EQ(hour.minutes[i].sourceStart, at(2024, 3, 10, 8, i));
    EXPECT_EQ(hour.minutes[i].sourceEnd, at(2024, 3, 10, 8, i).addMinutes(1));
  }
}

// Chicago in winter is UTC-6, so 19:00 UTC reads local 13:00–14:00; Kolkata is UTC+5:30, so 04:00
// UTC reads 09:30–10:30. The inner ScopedTimeZone overrides the outer one for the rest of the
// test.
TEST(HourWindows, ALocalDatalogReadsTheLocalMinutesOfTheUtcHour) {
  ScopedTimeZone zone("America/Chicago");
  const HourWindows winter = hourWindows(at(2024, 1, 31, 19), true);
  EXPECT_EQ(text(winter.sourceStart()), "2024-01-31 13:00:00");
  EXPECT_EQ(text(winter.sourceEnd()), "2024-01-31 14:00:00");
  EXPECT_EQ(winter.minutes[5].sourceStart, at(2024, 1, 31, 13, 5));
  EXPECT_EQ(winter.minutes[5].utcStart, at(2024, 1, 31, 19, 5));
  ScopedTimeZone india("Asia/Kolkata");
  const HourWindows half = hourWindows(at(2024, 1, 31, 4), true);
  EXPECT_EQ(text(half.sourceStart()), "2024-01-31 09:30:00");
  EXPECT_EQ(text(half.sourceEnd()), "2024-01-31 10:30:00");
}

// The last minute before the change ends at local 03:00 instead of 02:00, so that one window also
// takes in the skipped local hour 02:00–03:00.
TEST(HourWindows, TheSkippedSpringHourIsReadWithTheMinuteBeforeIt) {
  ScopedTimeZone zone("America/Chicago");  // 2024-03-10 02:00 CST becomes 03:00 CDT (08:00 UTC)
  const HourWindows before = hourWindows(at(2024, 3, 10, 7), true);
  EXPECT_EQ(text(before.minutes[58].sourceStart), "2024-03-10 01:58:00");
  EXPECT_EQ(text(before.minutes[59].sourceStart), "2024-03-10 01:59:00");
  EXPECT_EQ(text(before.minutes[59].sourceEnd), "2024-03-10 03:00:00");
  const HourWindows after = hourWindows(at(2024, 3, 10, 8), true);
  EXPECT_EQ(text(after.sourceStart()), "2024-03-10 03:00:00");
  EXPECT_EQ(text(after.sourceEnd()), "2024-03-10 04:00:00");
}

// The 07:00 UTC hour maps to local 01:00–02:00 again, which the 06:00 UTC hour has already read.
// Its windows are therefore empty, but all 60 remain so each keeps its utcStart.
TEST(HourWindows, TheRepeatedAutumnHourIsReadOnceWithTheFirstUtcHour) {
  ScopedTimeZone zone("America/Chicago");  // 2024-11-03 02:00 CDT becomes 01:00 CST (07:00 UTC)
  const HourWindows first = hourWindows(at(2024, 11, 3, 6), true);
  EXPECT_EQ(text(first.sourceStart()), "2024-11-03 01:00:00");
  EXPECT_EQ(text(first.sourceEnd()), "2024-11-03 02:00:00");
  const HourWindows repeated = hourWindows(at(2024, 11, 3, 7), true);
  EXPECT_TRUE(repeated.empty());
  EXPECT_EQ(repeated.minutes.size(), 60u);
  EXPECT_EQ(repeated.minutes[0].utcStart, at(2024, 11, 3, 7));
  const HourWindows next = hourWindows(at(2024, 11, 3, 8), true);
  EXPECT_EQ(text(next.sourceStart()), "2024-11-03 02:00:00");
  EXPECT_EQ(text(next.sourceEnd()), "2024-11-03 03:00:00");
}

// Over two days around each change, in zones west and east of UTC, the windows of consecutive
// hours join without a gap or an overlap and every UTC minute has its window.
TEST(HourWindows, WindowsOfConsecutiveHoursJoinWithoutGapOrOverlap) {
  struct Case {
    const char* zone;
    DateTime from;
  };
  const Case cases[] = {{"America/Chicago", at(2024, 3, 9, 0)},  {"America/Chicago", at(2024, 11, 2, 0)},
                        {test::kCentralEurope, at(2024, 3, 30, 0)}, {test::kCentralEurope, at(2024, 10, 26, 0)},
                        {"Asia/Kolkata", at(2024, 1, 30, 0)},     {"Australia/Lord_Howe", at(2024, 4, 6, 0)}};
  // end carries the previous non-empty window's end across hours. Summing window lengths and
  // comparing the total with the local span shows that no local second is read twice or missed.
  for (const Case& c : cases) {
    ScopedTimeZone zone(c.zone);
    std::optional<DateTime> end;
    int64_t covered = 0;
    for (int h = 0; h < 48; ++h) {
      const HourWindows hour = hourWindows(c.from.addHours(h), true);
      ASSERT_EQ(hour.minutes.size(), 60u);
      for (const MinuteWindow& w : hour.minutes) {
        ASSERT_LE(w.sourceStart, w.sourceEnd) << c.zone;
        // Empty windows, such as those of the repeated autumn hour, are left out of the chain so
        // they do not count as a gap.
        if (w.empty()) continue;
        if (end) {
          ASSERT_EQ(*end, w.sourceStart) << c.zone << " at " << text(w.utcStart);
        }
        end = w.sourceEnd;
        covered += w.sourceStart.secondsTo(w.sourceEnd);
      }
    }
    // Every local second of the span read once: the span's local length.
    const DateTime localFrom = c.from.utcToLocal();
    EXPECT_EQ(covered, localFrom.secondsTo(*end)) << c.zone;
  }
}

// A local time that happens twice maps to its first occurrence (CDT, UTC-5: 01:30 gives 06:30). A
// local time that never happens maps to the instant of the change, 08:00 UTC.
TEST(HourWindows, EarliestUtcOfALocalTime) {
  ScopedTimeZone zone("America/Chicago");
  EXPECT_EQ(text(earliestUtcOf(at(2024, 1, 31, 13, 20))), "2024-01-31 19:20:00");
  EXPECT_EQ(text(earliestUtcOf(at(2024, 11, 3, 1, 30))), "2024-11-03 06:30:00");  // happens twice
  EXPECT_EQ(text(earliestUtcOf(at(2024, 11, 3, 1, 0))), "2024-11-03 06:00:00");
  EXPECT_EQ(text(earliestUtcOf(at(2024, 3, 10, 2, 30))), "2024-03-10 08:00:00");  // never happens
  EXPECT_EQ(text(earliestUtcOf(at(2024, 3, 10, 3, 0))), "2024-03-10 08:00:00");
  ScopedTimeZone india("Asia/Kolkata");
  EXPECT_EQ(text(earliestUtcOf(at(2024, 1, 31, 10, 0))), "2024-01-31 04:30:00");
}

// The value is floored toward the past, not toward zero: one second before zero truncates to
// -3600, not to 0.
TEST(HourWindows, TruncatesToTheHour) {
  EXPECT_EQ(truncateToHour(at(2024, 1, 31, 13, 59, 59)), at(2024, 1, 31, 13));
  EXPECT_EQ(truncateToHour(at(2024, 1, 31, 13)), at(2024, 1, 31, 13));
  EXPECT_EQ(truncateToHour(DateTime::fromSeconds(-1)), DateTime::fromSeconds(-3600));
}

}  // namespace
}  // namespace qor
