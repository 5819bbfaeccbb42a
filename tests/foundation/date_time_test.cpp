/*
 * Tests DateTime, a date and time whose zero is 30 December 1899. It covers the fixed text
 * formats, the lenient parseAny that reads date texts written by database hosts, serial day
 * numbers, month arithmetic and local/UTC conversion. Where a case allows, each text is checked
 * three ways: formatted, parsed exactly, and parsed leniently.
 */
#include "foundation/core/date_time.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// Day of week runs 1 to 7 with 7 on Saturday. 30 December 1899 and 12 December 2026 are both 7,
// and the Sunday after is 1.
TEST(DateTimeTest, ZeroDateIsThirtiethOfDecember1899) {
  const DateTime zero;
  EXPECT_EQ(zero.year(), 1899);
  EXPECT_EQ(zero.month(), 12);
  EXPECT_EQ(zero.day(), 30);
  EXPECT_EQ(zero.dayOfWeek(), 7);  // a Saturday
  EXPECT_EQ(DateTime::of(2026, 12, 12).dayOfWeek(), 7);
  EXPECT_EQ(DateTime::of(2026, 12, 13).dayOfWeek(), 1);
}

// Every format must round-trip through toText and fromText, and parseAny must read each shape
// without being told which one.
TEST(DateTimeTest, FormatsAndParsesEveryTextShape) {
  const DateTime t = DateTime::of(2026, 12, 9, 14, 5, 7);
  struct Case {
    DateFormat format;
    const char* text;
  } cases[] = {
      {DateFormat::Log, "12/09/2026 14:05:07"},
      {DateFormat::Config, "12-09-2026 14:05:07"},
      {DateFormat::UtcStamp, "2026-12-09T14:05:07Z"},
      {DateFormat::Sql, "2026-12-09 14:05:07"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(t.toText(c.format), QString::fromLatin1(c.text));
    EXPECT_EQ(DateTime::fromText(QString::fromLatin1(c.text), c.format), t) << c.text;
    EXPECT_EQ(DateTime::parseAny(QString::fromLatin1(c.text)), t) << c.text;
  }
}

// fromText with the Sql format checks the calendar as well as the digits. 29 February fails in
// 2026 but passes in the leap year 2024, hour 24 fails, and a one-digit month breaks the fixed
// shape.
TEST(DateTimeTest, RejectsImpossibleDatesAndShapes) {
  for (const char* text : {"2026-02-29 00:00:00", "2026-13-01 00:00:00", "2026-04-31 10:00:00",
                           "2026-01-01 24:00:00", "2026-1-01 00:00:00", "", "garbage"}) {
    EXPECT_FALSE(DateTime::fromText(QString::fromLatin1(text), DateFormat::Sql).has_value()) << text;
  }
  EXPECT_TRUE(DateTime::fromText(QStringLiteral("2024-02-29 00:00:00"), DateFormat::Sql).has_value());
}

// Date texts as the host's database engines and their clients write them into text columns
// (lock dates, STARTTIME/STOPTIME, last runs read back from the embedded engine).
TEST(DateTimeTest, ParsesTheDateTextsHostsWrite) {
  // Fractions of a second and a trailing Z are dropped. Two-digit years map 26 to 2026 and 75 to
  // 1975. 12 AM is hour 0 and 12:30 PM is 12:30.
  struct Case {
    const char* text;
    DateTime date;
  } cases[] = {
      // ISO, with or without "T", fractions and a trailing Z
      {"2026-03-01", DateTime::of(2026, 3, 1)},
      {"2026-03-01 17:05", DateTime::of(2026, 3, 1, 17, 5)},
      {"2026-03-01 17:05:09", DateTime::of(2026, 3, 1, 17, 5, 9)},
      {"2026-03-01T17:05:09", DateTime::of(2026, 3, 1, 17, 5, 9)},
      {"2026-03-01T17:05:09.987Z", DateTime::of(2026, 3, 1, 17, 5, 9)},
      {"2026-03-01 17:05:09.1234567", DateTime::of(2026, 3, 1, 17, 5, 9)},
      {"2026/03/01 5:05:09 PM", DateTime::of(2026, 3, 1, 17, 5, 9)},
      {"  2026-3-1  ", DateTime::of(2026, 3, 1)},
      // US month/day/year, 24 hours or AM/PM
      {"3/1/2026", DateTime::of(2026, 3, 1)},
      {"03/01/2026 17:00:00", DateTime::of(2026, 3, 1, 17)},
      {"3/1/2026 5:00:00 PM", DateTime::of(2026, 3, 1, 17)},
      {"3/1/2026 5:00 pm", DateTime::of(2026, 3, 1, 17)},
      {"3/1/2026 12:00:00 AM", DateTime::of(2026, 3, 1, 0)},
      {"3/1/2026 12:30:00 PM", DateTime::of(2026, 3, 1, 12, 30)},
      {"12/30/1899 6:00:00 AM", DateTime::of(1899, 12, 30, 6)},
      {"03-01-2026 17:00:00", DateTime::of(2026, 3, 1, 17)},
      // English month names: Oracle, SQL Server, .NET clients
      {"01-Mar-2026", DateTime::of(2026, 3, 1)},
      {"01-MAR-26", DateTime::of(2026, 3, 1)},
      {"15-JUN-75", DateTime::of(1975, 6, 15)},
      {"01-Mar-2026 05:00:00 PM", DateTime::of(2026, 3, 1, 17)},
      {"01-MAR-26 05.00.00.000000 PM", DateTime::of(2026, 3, 1, 17)},
      {"1 March 2026 17:00", DateTime::of(2026, 3, 1, 17)},
      {"Mar  1 2026 12:00AM", DateTime::of(2026, 3, 1)},
      {"Mar 1 2026 5:30PM", DateTime::of(2026, 3, 1, 17, 30)},
      {"Mar  1 2026 12:00:00:000AM", DateTime::of(2026, 3, 1)},
      {"March 1, 2026 5:00 PM", DateTime::of(2026, 3, 1, 17)},
      {"Sept 9, 2026", DateTime::of(2026, 9, 9)},
      {"Sunday, March 1, 2026", DateTime::of(2026, 3, 1)},
      {"Sun, 01 Mar 2026 17:00:00", DateTime::of(2026, 3, 1, 17)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateTime::parseAny(QString::fromLatin1(c.text)), c.date) << c.text;
  }
}

// Refused texts include a bare year or number, month 13, 30 February, a two-digit year with
// slashes, 13 PM or 0 AM, and minute 60. Also refused are an unknown month name, a weekday that
// contradicts the date (1 March 2026 is a Sunday), an explicit offset, an hour without minutes,
// and day.month.year with dots.
TEST(DateTimeTest, RefusesTextsThatAreNotDates) {
  for (const char* text :
       {"", "   ", "garbage", "LOCKED", "42", "2026", "13/1/2026", "2/30/2026", "3/1/26", "2026-03-01 24:00",
        "3/1/2026 13:00 PM", "3/1/2026 0:30 AM", "3/1/2026 5:60", "01-Foo-2026", "Monday, March 1, 2026",
        "2026-03-01T17:00:00+01:00", "3/1/2026 5 PM", "1.3.2026"}) {
    EXPECT_FALSE(DateTime::parseAny(QString::fromLatin1(text)).has_value()) << text;
  }
}

// The integer part picks the day and the fraction adds time forward from its midnight. 1.5 is noon
// on 31 December 1899, and -1.25 is 06:00 on 29 December rather than 18:00 on the 28th.
TEST(DateTimeTest, SerialDatesRoundTripOnBothSidesOfZero) {
  struct Case {
    double serial;
    DateTime date;
  } cases[] = {
      {0.0, DateTime::of(1899, 12, 30)},
      {1.5, DateTime::of(1899, 12, 31, 12)},
      {-1.25, DateTime::of(1899, 12, 29, 6)},
      {46000.75, DateTime::of(2025, 12, 9, 18)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateTime::fromSerial(c.serial), c.date) << c.serial;
    EXPECT_DOUBLE_EQ(c.date.toSerial(), c.serial);
  }
}

// Adding months keeps the day unless the target month is shorter. 31 January plus one gives 28
// February 2026, and 31 March 2024 minus one gives 29 February. The time of day is kept, and the
// year rolls over in both directions.
TEST(DateTimeTest, MonthArithmeticClampsToTheLastDay) {
  EXPECT_EQ(DateTime::of(2026, 1, 31, 3).addMonths(1), DateTime::of(2026, 2, 28, 3));
  EXPECT_EQ(DateTime::of(2024, 3, 31).addMonths(-1), DateTime::of(2024, 2, 29));
  EXPECT_EQ(DateTime::of(2026, 12, 15).addMonths(1), DateTime::of(2027, 1, 15));
  EXPECT_EQ(DateTime::of(2026, 1, 1).addSeconds(-1), DateTime::of(2025, 12, 31, 23, 59, 59));
}

TEST(DateTimeTest, LocalAndUtcFollowTheZone) {
  // TZ is set for the whole process and cleared at the end. A failed EXPECT does not stop the
  // test, so the unset still runs.
  qputenv("TZ", "America/New_York");
  // Winter: UTC-5; summer: UTC-4. The conversion uses the offset in force at that date.
  EXPECT_EQ(DateTime::of(2026, 1, 15, 10).localToUtc(), DateTime::of(2026, 1, 15, 15));
  EXPECT_EQ(DateTime::of(2026, 7, 15, 10).localToUtc(), DateTime::of(2026, 7, 15, 14));
  EXPECT_EQ(DateTime::of(2026, 7, 15, 14).utcToLocal(), DateTime::of(2026, 7, 15, 10));
  qunsetenv("TZ");
}

}  // namespace
}  // namespace qor
