/*
 * Stores a date-time as whole seconds from the zero date 1899-12-30 and derives every calendar
 * field on demand. daysFromCivil and civilFromDays convert between days and year, month and day
 * through the Unix epoch, so kZeroDayFromEpoch shifts between the two origins. floorDiv keeps days
 * and time of day right for values before the zero date. Text and Qt conversions go through
 * validated fromParts/of, and zone conversion goes through QDateTime.
 */
#include "foundation/core/date_time.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qor {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts January and February as months of the previous year, so a leap day falls at the end of
  // a March-based year.
  y -= m <= 2;
  // Splits the year into 400-year eras of 146097 days; for negative years the "- 399" makes the
  // division round down.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Months are counted from March = 0. The 153/5 step gives the day offsets of the month starts in
  // that shifted year.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The 719468 moves the origin from 0000-03-01 to 1970-01-01, so 1970-01-01 gives 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
  int64_t y;
  unsigned m, d;
};

Civil civilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Works out the year within the era while correcting for the leap days of the 4, 100 and
  // 400-year cycles.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp + (mp < 10 ? 3 : -9);
  // Reverses the March shift: a January or February result belongs to the next calendar year.
  return {y + (m <= 2), m, d};
}

// constexpr so that DateTime constants in other files never see it uninitialised at start-up.
constexpr int64_t kZeroDayFromEpoch = daysFromCivil(1899, 12, 30);

// Rounds toward minus infinity. For example, floorDiv(-64800, 86400) is -1, whereas plain division
// gives 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool isLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int64_t y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}


}  // namespace

std::optional<DateTime> DateTime::fromParts(int year, int month, int day, int hour, int minute,
                                            int second) {
  // The day is checked against the real month length, so 29 February passes only in leap years.
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  const int64_t days = daysFromCivil(year, month, day) - kZeroDayFromEpoch;
  return DateTime(days * kSecondsPerDay + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::of(int year, int month, int day, int hour, int minute, int second) {
  return fromParts(year, month, day, hour, minute, second).value_or(DateTime());
}

DateTime DateTime::fromSerial(double serial) {
  // NaN and infinity give the zero date.
  if (!std::isfinite(serial)) return DateTime();
  const double whole = std::trunc(serial);
  // fabs keeps the time fraction positive for negative serials. For example, -1.25 gives whole -1
  // and fraction 0.25, which is -86400 + 21600 seconds, or 29 Dec 1899 06:00.
  const double fraction = std::fabs(serial - whole);
  const int64_t timeSecs = std::llround(fraction * kSecondsPerDay);
  return DateTime(static_cast<int64_t>(whole) * kSecondsPerDay + timeSecs);
}

double DateTime::toSerial() const {
  const int64_t days = daysSinceZero();
  const double fraction = static_cast<double>(secondOfDay()) / kSecondsPerDay;
  // Tracing -64800 seconds: days is -1 and secondOfDay is 21600, so the result is -1 - 0.25 =
  // -1.25, matching fromSerial.
  if (days >= 0) return static_cast<double>(days) + fraction;
  // Before the zero date the time of day still counts forward from that day's midnight.
  return static_cast<double>(days) - fraction;
}

int64_t DateTime::daysSinceZero() const { return floorDiv(secs_, kSecondsPerDay); }

// Each field repeats the full calendar conversion; toText converts once to avoid that per record.
int DateTime::year() const { return static_cast<int>(civilFromDays(daysSinceZero() + kZeroDayFromEpoch).y); }
int DateTime::month() const { return static_cast<int>(civilFromDays(daysSinceZero() + kZeroDayFromEpoch).m); }
int DateTime::day() const { return static_cast<int>(civilFromDays(daysSinceZero() + kZeroDayFromEpoch).d); }
int DateTime::hour() const { return secondOfDay() / 3600; }
int DateTime::minute() const { return secondOfDay() / 60 % 60; }
int DateTime::second() const { return secondOfDay() % 60; }

int DateTime::dayOfWeek() const {
  // The zero date was a Saturday (7).
  const int64_t r = ((daysSinceZero() % 7) + 7) % 7;
  // Day 0 is Saturday: r=0 gives 7, day 1 gives 1 (Sunday), and day -1 gives r=6, which is 6
  // (Friday).
  return static_cast<int>((r + 6) % 7) + 1;
}

int DateTime::dayOfYear() const {
  const int64_t jan1 = daysFromCivil(year(), 1, 1) - kZeroDayFromEpoch;
  return static_cast<int>(daysSinceZero() - jan1) + 1;
}

DateTime DateTime::addMonths(int months) const {
  // Counts in months from year 0. floorDiv then makes negative steps work: January 2026 minus 1
  // gives December 2025.
  int64_t total = static_cast<int64_t>(year()) * 12 + (month() - 1) + months;
  const int64_t y = floorDiv(total, 12);
  const int m = static_cast<int>(total - y * 12) + 1;
  // 31 January plus one month is clamped to 28 February, or the 29th in a leap year.
  const int d = std::min(day(), daysInMonth(y, m));
  const int64_t days = daysFromCivil(y, m, d) - kZeroDayFromEpoch;
  return DateTime(days * kSecondsPerDay + secondOfDay());
}

QString DateTime::toText(DateFormat format) const {
  // Formatted into a fixed buffer: this runs once per record when data files are written.
  const Civil c = civilFromDays(daysSinceZero() + kZeroDayFromEpoch);
  const int y = static_cast<int>(c.y), mo = static_cast<int>(c.m), d = static_cast<int>(c.d);
  const int h = hour(), mi = minute(), se = second();
  char buf[40];
  int n = 0;
  switch (format) {
    case DateFormat::Log:
      n = std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", mo, d, y, h, mi, se);
      break;
    case DateFormat::Config:
      n = std::snprintf(buf, sizeof buf, "%02d-%02d-%04d %02d:%02d:%02d", mo, d, y, h, mi, se);
      break;
    case DateFormat::UtcStamp:
      n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", y, mo, d, h, mi, se);
      break;
    case DateFormat::Sql:
      n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, se);
      break;
  }
  // n is the length snprintf wanted; the clamp keeps the returned length within what was actually
  // written to buf.
  return QString::fromLatin1(buf, std::clamp(n, 0, static_cast<int>(sizeof buf) - 1));
}

std::optional<DateTime> DateTime::fromText(const QString& text, DateFormat format) {
  // The patterns are compiled once and anchored, so extra text on either side fails the match.
  static const QRegularExpression kLog(QStringLiteral(R"(^(\d{2})/(\d{2})/(\d{4}) (\d{2}):(\d{2}):(\d{2})$)"));
  static const QRegularExpression kConfig(QStringLiteral(R"(^(\d{2})-(\d{2})-(\d{4}) (\d{2}):(\d{2}):(\d{2})$)"));
  static const QRegularExpression kUtc(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})Z$)"));
  static const QRegularExpression kSql(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})$)"));
  const bool monthFirst = format == DateFormat::Log || format == DateFormat::Config;
  const QRegularExpression& re = format == DateFormat::Log      ? kLog
                                 : format == DateFormat::Config ? kConfig
                                 : format == DateFormat::UtcStamp ? kUtc
                                                                  : kSql;
  const auto m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  auto n = [&](int i) { return m.captured(i).toInt(); };
  // Month-first formats put the year in group 3: "12/09/2026 14:05:07" becomes fromParts(2026, 12,
  // 9, 14, 5, 7).
  if (monthFirst) return fromParts(n(3), n(1), n(2), n(4), n(5), n(6));
  return fromParts(n(1), n(2), n(3), n(4), n(5), n(6));
}

QDateTime DateTime::toQDateTime(Qt::TimeSpec spec) const {
  const Civil c = civilFromDays(daysSinceZero() + kZeroDayFromEpoch);
  return QDateTime(QDate(static_cast<int>(c.y), static_cast<int>(c.m), static_cast<int>(c.d)),
                   QTime(hour(), minute(), second()), spec);
}

DateTime DateTime::fromQDateTime(const QDateTime& value) {
  const QDate d = value.date();
  const QTime t = value.time();
  // Goes through of(), so a date Qt returns that fromParts rejects becomes the zero date.
  return of(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

// The naive value is taken as local wall time, and Qt applies the zone offset in force on that
// date.
DateTime DateTime::localToUtc() const { return fromQDateTime(toQDateTime(Qt::LocalTime).toUTC()); }

DateTime DateTime::utcToLocal() const { return fromQDateTime(toQDateTime(Qt::UTC).toLocalTime()); }

}  // namespace qor
