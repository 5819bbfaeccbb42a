#pragma once
// DateTime: the one date-time value of the whole system. A naive calendar date and time with
// whole seconds, counted from the zero date 30 December 1899 00:00:00. Arithmetic ignores
// daylight saving; local time and UTC are converted only through localToUtc()/utcToLocal(),
// which ask the operating system's zone (TZ is honoured).
#include <QDateTime>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace qor {

enum class DateFormat {
  Log,        // "mm/dd/yyyy HH:nn:ss"  e.g. 12/09/2026 14:05:07 (dates in log lines)
  Config,     // "MM-dd-yyyy HH:mm:ss"  e.g. 12-09-2026 14:05:07 (dates stored as configuration values)
  UtcStamp,   // "yyyy-mm-ddThh:mm:ssZ" e.g. 2026-12-09T14:05:07Z (time stamps exchanged between programs)
  Sql,        // "yyyy-MM-dd HH:mm:ss"  e.g. 2026-12-09 14:05:07 (dates inside the embedded databases)
};

class DateTime {
 public:
  static constexpr int64_t kSecondsPerDay = 86400;

  DateTime() = default;  // the zero date
  static DateTime fromSeconds(int64_t secondsSinceZero) { return DateTime(secondsSinceZero); }
  // Returns nullopt for a date or time that does not exist (month 13, 31 April, 24:00:00 ...).
  static std::optional<DateTime> fromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0);
  // Like fromParts for values known to be valid; an invalid value gives the zero date.
  static DateTime of(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  // The classic serial date: days since the zero date, time of day as the fraction
  // (negative dates keep a positive time fraction: -1.25 is 29 Dec 1899 06:00).
  static DateTime fromSerial(double serial);
  double toSerial() const;

  int64_t secondsSinceZero() const { return secs_; }
  int64_t daysSinceZero() const;  // floor
  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;
  int dayOfWeek() const;   // 1 = Sunday .. 7 = Saturday
  int dayOfYear() const;   // 1..366
  int secondOfDay() const { return static_cast<int>(secs_ - daysSinceZero() * kSecondsPerDay); }

  DateTime addSeconds(int64_t s) const { return DateTime(secs_ + s); }
  DateTime addMinutes(int64_t m) const { return DateTime(secs_ + m * 60); }
  DateTime addHours(int64_t h) const { return DateTime(secs_ + h * 3600); }
  DateTime addDays(int64_t d) const { return DateTime(secs_ + d * kSecondsPerDay); }
  DateTime addMonths(int months) const;  // day clamped to the target month's last day
  DateTime addYears(int years) const { return addMonths(years * 12); }
  DateTime date() const { return DateTime(daysSinceZero() * kSecondsPerDay); }  // midnight
  int64_t secondsTo(const DateTime& later) const { return later.secs_ - secs_; }

  auto operator<=>(const DateTime&) const = default;

  QString toText(DateFormat format) const;
  // Strict parse of one of the formats above; nullopt when the text does not match.
  static std::optional<DateTime> fromText(const QString& text, DateFormat format);
  // Lenient parse of the date texts operators, database engines and their clients write
  // (blanks around and between the parts are free; letters in any case):
  //   ISO        2026-03-01, 2026-03-01 17:00, 2026-03-01T17:00:00.123Z, 2026/03/01 5:00 PM
  //   US         3/1/2026, 03/01/2026 17:00:00, 3/1/2026 5:00:00 PM, 03-01-2026 17:00:00
  //              (numbers only: always month first)
  //   month name 01-Mar-2026, 01-MAR-26 05.00.00.000000 PM, 1 March 2026 17:00,
  //              Mar  1 2026 12:00AM, Mar 1 2026 12:00:00:000AM, March 1, 2026 5:00 PM,
  //              Sunday, March 1, 2026 (a weekday must match the date)
  // A time is h:mm, h:mm:ss or h:mm:ss followed by a fraction (":" or "." may separate its
  // parts), in 24 hours or with AM/PM (then 1 to 12); a fraction of a second is dropped. A
  // two-digit year is accepted only with a month name, as Oracle writes it (00-49: 2000s,
  // 50-99: 1900s). nullopt for anything else, and for a date or time that does not exist.
  static std::optional<DateTime> parseAny(const QString& text);

  // Conversions between naive values and Qt's; the QDateTime carries the given time spec.
  QDateTime toQDateTime(Qt::TimeSpec spec = Qt::LocalTime) const;
  static DateTime fromQDateTime(const QDateTime& value);

  // Local wall time <-> UTC through the operating system's zone, in force at that date.
  DateTime localToUtc() const;
  DateTime utcToLocal() const;

 private:
  explicit DateTime(int64_t s) : secs_(s) {}
  int64_t secs_ = 0;
};

}  // namespace qor
