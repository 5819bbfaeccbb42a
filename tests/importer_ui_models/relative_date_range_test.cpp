// The date shortcuts of the date-range windows: the list, each shortcut's range at fixed times
// (including the turns of month, quarter and year), and texts that name no shortcut.
#include <gtest/gtest.h>

#include "importer/core/daterange/relative_date_range.h"

namespace qor {
namespace {

// Checks the date shortcuts: the list of 36 texts in window order with its default entry, the
// start and end that RelativeDateRange gives for each shortcut at fixed moments, the texts it
// refuses, and how RoundDownDate cuts a time to a resolution. At builds a DateTime whose unset
// parts are zero. Each range case hands a shortcut text and a current time to RelativeDateRange
// and compares both ends with the expected times.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return DateTime::of(y, mo, d, h, mi, s); }
// Comparing log-format texts instead of DateTime values makes a failing case print readable times
// in its message.
std::string Text(const DateTime& d) { return d.toText(DateFormat::Log).toStdString(); }

TEST(RelativeDateRangeTest, ListHoldsTheThirtySixShortcutsInWindowOrder) {
  const QStringList& list = RelativeDateShortcuts();
  // ASSERT rather than EXPECT because the checks below read entries up to 35, which would be out
  // of range on a shorter list.
  ASSERT_EQ(list.size(), 36);
  // Entries 0 to 10 are the named periods and 11 to 16 the six day counts. Entries 17 to 34 are
  // eighteen 'n DAYS m DAYS AGO' texts, three per count: the 30-day ones sit at 17 and 19 and the
  // 45-day ones begin at 20, so the 180-day ones end at 34 and ALL is last.
  EXPECT_EQ(list.mid(0, 11),
            (QStringList{"LAST HOUR", "TODAY", "YESTERDAY", "YESTERDAY AND TODAY", "LAST 7 DAYS", "LAST MONTH",
                         "MONTH TO DATE", "LAST QUATER", "QUATER TO DATE", "LAST YEAR", "YEAR TO DATE"}));
  EXPECT_EQ(list.mid(11, 6), (QStringList{"LAST 30 DAYS", "LAST 45 DAYS", "LAST 60 DAYS", "LAST 90 DAYS",
                                          "LAST 120 DAYS", "LAST 180 DAYS"}));
  EXPECT_EQ(list.at(17), QStringLiteral("30 DAYS 3 DAYS AGO"));
  EXPECT_EQ(list.at(19), QStringLiteral("30 DAYS 7 DAYS AGO"));
  EXPECT_EQ(list.at(20), QStringLiteral("45 DAYS 3 DAYS AGO"));
  EXPECT_EQ(list.at(34), QStringLiteral("180 DAYS 7 DAYS AGO"));
  EXPECT_EQ(list.at(35), QStringLiteral("ALL"));
  // kDefaultShortcutIndex must keep pointing at this text if the list is reordered.
  EXPECT_EQ(list.at(kDefaultShortcutIndex), QStringLiteral("YESTERDAY AND TODAY"));
  // Every listed text is a shortcut and finds its own entry.
  for (int i = 0; i < list.size(); ++i) {
    // Every entry must give a range at an ordinary date, so no listed text is left without a rule.
    EXPECT_TRUE(RelativeDateRange(list.at(i), At(2024, 5, 15))) << list.at(i).toStdString();
    // Getting i back for every i also shows that no text is listed twice, because a repeated text
    // could map to only one of its two positions.
    EXPECT_EQ(ShortcutIndex(list.at(i)), i);
  }
}

TEST(RelativeDateRangeTest, ShortcutRanges) {
  struct Case {
    const char* shortcut;
    DateTime now;
    DateTime start;
    DateTime end;
  };
  // Non-zero minutes and seconds show where each end is cut: LAST HOUR ends at 10:00, TODAY at
  // 10:37, and the day counts at midnight.
  const DateTime may15 = At(2024, 5, 15, 10, 37, 42);
  // Twenty minutes into a new year is also the start of a month and a quarter, so every 'last'
  // period falls in the year before.
  const DateTime newYear = At(2025, 1, 1, 0, 20, 5);
  // Day counts step back from today's midnight in a leap year: 15 May less 30 days is 15 April, 15
  // more days is 31 March, and 180 days reach 17 November. With an offset the end moves first: '45
  // DAYS 5 DAYS AGO' ends on 10 May and starts 45 days earlier, on 26 March. LAST QUATER ends on
  // the last day of the quarter at midnight, while LAST MONTH and LAST YEAR end at the first of
  // the next period.
  const Case cases[] = {
      {"LAST HOUR", may15, At(2024, 5, 15, 9), At(2024, 5, 15, 10)},
      {"TODAY", may15, At(2024, 5, 15), At(2024, 5, 15, 10, 37)},
      {"YESTERDAY", may15, At(2024, 5, 14), At(2024, 5, 15)},
      {"YESTERDAY AND TODAY", may15, At(2024, 5, 14), At(2024, 5, 15, 10, 37)},
      {"LAST 7 DAYS", may15, At(2024, 5, 8), At(2024, 5, 15)},
      {"LAST MONTH", may15, At(2024, 4, 1), At(2024, 5, 1)},
      {"MONTH TO DATE", may15, At(2024, 5, 1), At(2024, 5, 15)},
      {"LAST QUATER", may15, At(2024, 1, 1), At(2024, 3, 31)},
      {"QUATER TO DATE", may15, At(2024, 4, 1), At(2024, 5, 15)},
      {"LAST YEAR", may15, At(2023, 1, 1), At(2024, 1, 1)},
      {"YEAR TO DATE", may15, At(2024, 1, 1), At(2024, 5, 15)},
      {"LAST 30 DAYS", may15, At(2024, 4, 15), At(2024, 5, 15)},
      {"LAST 45 DAYS", may15, At(2024, 3, 31), At(2024, 5, 15)},
      {"LAST 180 DAYS", may15, At(2023, 11, 17), At(2024, 5, 15)},
      {"30 DAYS 7 DAYS AGO", may15, At(2024, 4, 8), At(2024, 5, 8)},
      {"45 DAYS 5 DAYS AGO", may15, At(2024, 3, 26), At(2024, 5, 10)},
      {"180 DAYS 3 DAYS AGO", may15, At(2023, 11, 14), At(2024, 5, 12)},
      {"ALL", may15, At(1970, 1, 1), At(2024, 5, 15, 10, 37)},
      // The turn of the year: the previous quarter and year, an hour reaching back into last year.
      {"LAST QUATER", newYear, At(2024, 10, 1), At(2024, 12, 31)},
      {"LAST YEAR", newYear, At(2024, 1, 1), At(2025, 1, 1)},
      {"LAST MONTH", newYear, At(2024, 12, 1), At(2025, 1, 1)},
      {"LAST HOUR", newYear, At(2024, 12, 31, 23), At(2025, 1, 1)},
      {"QUATER TO DATE", newYear, At(2025, 1, 1), At(2025, 1, 1)},
      // First day of a month: an empty range.
      {"MONTH TO DATE", At(2024, 6, 1, 8), At(2024, 6, 1), At(2024, 6, 1)},
      // Month ends that the month before lacks.
      {"LAST MONTH", At(2024, 3, 31, 12), At(2024, 2, 1), At(2024, 3, 1)},
      {"LAST QUATER", At(2024, 3, 31, 12), At(2023, 10, 1), At(2023, 12, 31)},
      {"LAST QUATER", At(2024, 8, 31), At(2024, 4, 1), At(2024, 6, 30)},
      {"LAST QUATER", At(2024, 11, 30), At(2024, 7, 1), At(2024, 9, 30)},
      // Other spellings and case.
      {"last hour", may15, At(2024, 5, 15, 9), At(2024, 5, 15, 10)},
      {"Last Quarter", may15, At(2024, 1, 1), At(2024, 3, 31)},
      {"QUARTER TO DATE", may15, At(2024, 4, 1), At(2024, 5, 15)},
  };
  for (const Case& c : cases) {
    // The trace names both the shortcut and the current time, because several shortcuts appear
    // more than once with different times.
    SCOPED_TRACE(std::string(c.shortcut) + " at " + Text(c.now));
    const std::optional<DateRange> range = RelativeDateRange(QString::fromLatin1(c.shortcut), c.now);
    // A failing ASSERT leaves the whole test, so an unrecognised shortcut ends the loop before the
    // empty optional is dereferenced.
    ASSERT_TRUE(range);
    EXPECT_EQ(Text(range->start), Text(c.start));
    EXPECT_EQ(Text(range->end), Text(c.end));
  }
}

// Letter case may differ, but blanks may not: a leading, trailing or doubled blank, a leading
// zero, a count or offset not in the list and the empty text are all refused.
TEST(RelativeDateRangeTest, TextsThatNameNoShortcut) {
  for (const char* text : {"", "LAST 8 DAYS", "30 DAYS 4 DAYS AGO", " LAST HOUR", "LAST HOUR ", "LAST  HOUR",
                           "LAST 030 DAYS", "NEXT WEEK"}) {
    EXPECT_FALSE(RelativeDateRange(QString::fromLatin1(text), At(2024, 5, 15))) << text;
    // -1 is the index for a text that names no shortcut.
    EXPECT_EQ(ShortcutIndex(QString::fromLatin1(text)), -1) << text;
  }
}

TEST(RelativeDateRangeTest, RoundDownDate) {
  const DateTime t = At(2024, 5, 15, 10, 37, 42);
  EXPECT_EQ(RoundDownDate(t, DateResolution::Day), At(2024, 5, 15));
  EXPECT_EQ(RoundDownDate(t, DateResolution::Hour), At(2024, 5, 15, 10));
  EXPECT_EQ(RoundDownDate(t, DateResolution::Minute), At(2024, 5, 15, 10, 37));
  // Other cuts to the start of the day, giving the same result as Day.
  EXPECT_EQ(RoundDownDate(t, DateResolution::Other), At(2024, 5, 15));
  // Before the zero date the time of day still rounds down within its own day.
  EXPECT_EQ(RoundDownDate(At(1899, 12, 29, 6, 30), DateResolution::Hour), At(1899, 12, 29, 6));
}

}  // namespace
}  // namespace qor
