/*
 * Turns a shortcut name and a reference time into a date range. RelativeDateShortcuts builds the
 * list once from two small tables, and ShortcutIndex maps a text to its position in that list.
 * RelativeDateRange matches the upper-cased text first against fixed names and then against the
 * generated "LAST n DAYS" and "n DAYS k DAYS AGO" forms. Day-based ranges are anchored on today's
 * midnight from RoundDownDate, while TODAY, YESTERDAY AND TODAY and ALL end at now truncated to
 * the minute.
 */
#include "importer/core/daterange/relative_date_range.h"

namespace qor {
namespace {

// Each count yields one "LAST n DAYS" entry and, with each value of kDaysAgo, one "n DAYS k DAYS
// AGO" entry: 6 + 6×3 = 24 generated names. BuildShortcuts and RelativeDateRange loop over the
// same arrays, so editing them keeps the list and the parser in step.
constexpr int kDayCounts[] = {30, 45, 60, 90, 120, 180};
constexpr int kDaysAgo[] = {3, 5, 7};

DateTime FirstOfMonth(int year, int month) { return DateTime::of(year, month, 1); }

QStringList BuildShortcuts() {
  QStringList list = {
      QStringLiteral("LAST HOUR"),    QStringLiteral("TODAY"),         QStringLiteral("YESTERDAY"),
      QStringLiteral("YESTERDAY AND TODAY"), QStringLiteral("LAST 7 DAYS"), QStringLiteral("LAST MONTH"),
      QStringLiteral("MONTH TO DATE"), QStringLiteral("LAST QUATER"),  QStringLiteral("QUATER TO DATE"),
      QStringLiteral("LAST YEAR"),    QStringLiteral("YEAR TO DATE"),
  };
  for (int n : kDayCounts) list << QStringLiteral("LAST %1 DAYS").arg(n);
  for (int n : kDayCounts) {
    // The nested order keeps the three shifts of one count together: 30/3, 30/5, 30/7, then 45/3,
    // and so on.
    for (int k : kDaysAgo) list << QStringLiteral("%1 DAYS %2 DAYS AGO").arg(n).arg(k);
  }
  // ALL goes last, after the generated entries; kDefaultShortcutIndex points at position 3, so the
  // first fixed entries must keep their order.
  list << QStringLiteral("ALL");
  return list;
}

}  // namespace

DateTime RoundDownDate(const DateTime& date, DateResolution resolution) {
  switch (resolution) {
    case DateResolution::Hour:
      // Rebuilds the time from midnight plus the whole hours, dropping minutes and seconds:
      // 14:37:52 becomes 14:00.
      return date.date().addHours(date.hour());
    case DateResolution::Minute:
      return date.date().addHours(date.hour()).addMinutes(date.minute());
    case DateResolution::Day:
    case DateResolution::Other:
      break;
  }
  return date.date();
}

const QStringList& RelativeDateShortcuts() {
  // A function-local static is built on the first call and shared afterwards, so list positions
  // stay fixed for the whole run.
  static const QStringList list = BuildShortcuts();
  return list;
}

int ShortcutIndex(const QString& shortcut) {
  QString s = shortcut.toUpper();
  // The list stores the QUATER spellings, so the correct spellings are rewritten before the
  // lookup; indexOf gives -1 for any other unknown text.
  if (s == QLatin1String("LAST QUARTER")) s = QStringLiteral("LAST QUATER");
  if (s == QLatin1String("QUARTER TO DATE")) s = QStringLiteral("QUATER TO DATE");
  return static_cast<int>(RelativeDateShortcuts().indexOf(s));
}

DateRange LastQuarterRange(const DateTime& now) {
  const DateTime back = now.addMonths(-3);
  // This is the first month of the quarter holding the shifted date. With now in May, back falls
  // in February, (2-1)/3*3+1 = 1, so the range is January 1 to March 31.
  const int firstMonth = (back.month() - 1) / 3 * 3 + 1;
  const DateTime start = FirstOfMonth(back.year(), firstMonth);
  // The quarter's last day: the day before the next quarter's first.
  const DateTime end = start.addMonths(3).addDays(-1);
  return {start, end};
}

std::optional<DateRange> RelativeDateRange(const QString& shortcut, const DateTime& now) {
  const QString s = shortcut.toUpper();
  const DateTime today = RoundDownDate(now, DateResolution::Day);
  const DateTime toMinute = RoundDownDate(now, DateResolution::Minute);
  const auto daysBefore = [&today](int n) { return today.addDays(-n); };

  if (s == QLatin1String("LAST HOUR")) {
    const DateTime hour = RoundDownDate(now, DateResolution::Hour);
    return DateRange{hour.addHours(-1), hour};
  }
  if (s == QLatin1String("TODAY")) return DateRange{today, toMinute};
  if (s == QLatin1String("YESTERDAY")) return DateRange{daysBefore(1), today};
  if (s == QLatin1String("YESTERDAY AND TODAY")) return DateRange{daysBefore(1), toMinute};
  if (s == QLatin1String("LAST 7 DAYS")) return DateRange{daysBefore(7), today};
  if (s == QLatin1String("LAST MONTH")) {
    // Month and year ranges end at the next period's first midnight: LAST MONTH called in March
    // runs from March's previous month start, February 1, to March 1.
    const DateTime monthAgo = now.addMonths(-1);
    const DateTime start = FirstOfMonth(monthAgo.year(), monthAgo.month());
    return DateRange{start, start.addMonths(1)};
  }
  if (s == QLatin1String("MONTH TO DATE")) return DateRange{FirstOfMonth(now.year(), now.month()), today};
  if (s == QLatin1String("LAST QUATER") || s == QLatin1String("LAST QUARTER")) return LastQuarterRange(now);
  if (s == QLatin1String("QUATER TO DATE") || s == QLatin1String("QUARTER TO DATE")) {
    // This uses the same quarter-start arithmetic as LastQuarterRange on the current month: in
    // November, (11-1)/3*3+1 = 10, so the range starts October 1.
    return DateRange{FirstOfMonth(now.year(), (now.month() - 1) / 3 * 3 + 1), today};
  }
  if (s == QLatin1String("LAST YEAR")) {
    const DateTime start = DateTime::of(now.year() - 1, 1, 1);
    return DateRange{start, start.addYears(1)};
  }
  if (s == QLatin1String("YEAR TO DATE")) return DateRange{DateTime::of(now.year(), 1, 1), today};
  if (s == QLatin1String("ALL")) return DateRange{DateTime::of(1970, 1, 1), toMinute};

  // Generated forms are tried only after every fixed name; 7 is not in kDayCounts, so "LAST 7
  // DAYS" never collides with a generated entry.
  for (int n : kDayCounts) {
    if (s == QStringLiteral("LAST %1 DAYS").arg(n)) return DateRange{daysBefore(n), today};
    for (int k : kDaysAgo) {
      if (s == QStringLiteral("%1 DAYS %2 DAYS AGO").arg(n).arg(k)) {
        // Both ends shift back by k: "30 DAYS 5 DAYS AGO" runs from 35 days before today to 5 days
        // before today, so it still spans 30 days.
        return DateRange{daysBefore(n).addDays(-k), today.addDays(-k)};
      }
    }
  }
  return std::nullopt;
}

}  // namespace qor
