// DateTime::parseAny: the date texts found in host columns, configuration values and command
// lines. Stored dates come back as text from the embedded engine and from text columns written
// by other clients, so every shape below has been seen in a host; anything else is refused so
// the caller can say so instead of guessing.
#include <QRegularExpression>
#include <array>

#include "foundation/core/date_time.h"

namespace qor {
namespace {

// "yyyy-MM-dd HH:mm:ss", the shape the embedded databases store: read without a regex because
// every date column of the embedded engine passes here.
std::optional<DateTime> parseSqlShape(const QString& t) {
  if (t.size() != 19 || t[4] != u'-' || t[7] != u'-' || t[10] != u' ' || t[13] != u':' || t[16] != u':') {
    return std::nullopt;
  }
  int parts[6] = {};
  const int starts[6] = {0, 5, 8, 11, 14, 17};
  const int lengths[6] = {4, 2, 2, 2, 2, 2};
  for (int p = 0; p < 6; ++p) {
    int v = 0;
    for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      const char16_t c = t[i].unicode();
      if (c < u'0' || c > u'9') return std::nullopt;
      v = v * 10 + (c - u'0');
    }
    parts[p] = v;
  }
  return DateTime::fromParts(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
}

// 1..12 for an English month name or its abbreviation ("Mar", "March", "Sept"), else 0.
int monthOfName(const QString& name) {
  static const std::array<const char*, 12> kNames = {"january", "february", "march",    "april",
                                                     "may",     "june",     "july",     "august",
                                                     "september", "october", "november", "december"};
  const QString n = name.toLower();
  for (int i = 0; i < 12; ++i) {
    const QString full = QString::fromLatin1(kNames[static_cast<size_t>(i)]);
    if (n == full || n == full.left(3) || (i == 8 && n == QLatin1String("sept"))) return i + 1;
  }
  return 0;
}

// 1 (Sunday) .. 7 for an English weekday name or its abbreviation, else 0.
int weekdayOfName(const QString& name) {
  static const std::array<const char*, 7> kNames = {"sunday",   "monday", "tuesday", "wednesday",
                                                    "thursday", "friday", "saturday"};
  const QString n = name.toLower();
  for (int i = 0; i < 7; ++i) {
    const QString full = QString::fromLatin1(kNames[static_cast<size_t>(i)]);
    if (n == full || n == full.left(3)) return i + 1;
  }
  return 0;
}

// The time part shared by every shape: groups hour, minute, second, fraction, AM/PM.
#define QOR_TIME_PART R"((\d{1,2})[:.](\d{2})(?:[:.](\d{2})(?:[.:](\d{1,9}))?)? ?([AP]\.?M\.?)?)"

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0;
};

// The time from the five groups starting at `first`; nullopt when it does not exist. Absent
// groups give midnight.
std::optional<TimeOfDay> timeOf(const QRegularExpressionMatch& m, int first) {
  TimeOfDay t;
  if (m.captured(first).isEmpty()) return t;
  t.hour = m.captured(first).toInt();
  t.minute = m.captured(first + 1).toInt();
  t.second = m.captured(first + 2).isEmpty() ? 0 : m.captured(first + 2).toInt();
  const QString half = m.captured(first + 4);
  if (!half.isEmpty()) {
    if (t.hour < 1 || t.hour > 12) return std::nullopt;
    t.hour = t.hour % 12 + (half.startsWith(u'P', Qt::CaseInsensitive) ? 12 : 0);
  }
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  return t;
}

std::optional<DateTime> dateOf(int year, int month, int day, const std::optional<TimeOfDay>& time) {
  if (!time || month < 1) return std::nullopt;
  return DateTime::fromParts(year, month, day, time->hour, time->minute, time->second);
}

// Oracle's RR years: 00-49 are this century's, 50-99 the last one's.
int fullYear(const QString& digits) {
  const int y = digits.toInt();
  if (digits.size() != 2) return y;
  return y < 50 ? 2000 + y : 1900 + y;
}

}  // namespace

std::optional<DateTime> DateTime::parseAny(const QString& raw) {
  const QString text = raw.simplified();
  if (text.isEmpty()) return std::nullopt;
  if (auto v = parseSqlShape(text)) return v;

  constexpr auto kOptions = QRegularExpression::CaseInsensitiveOption;
  // 2026-03-01, 2026-03-01 17:00:00.123, 2026-03-01T17:00:00Z, 2026/03/01 5:00 PM
  static const QRegularExpression kIso(
      QStringLiteral(R"(^(\d{4})([-/])(\d{1,2})\2(\d{1,2})(?:(?: ?T ?| )(?:)" QOR_TIME_PART R"() ?Z?)?$)"), kOptions);
  // 3/1/2026, 03-01-2026 17:00:00, 3/1/2026 5:00:00 PM
  static const QRegularExpression kUs(
      QStringLiteral(R"(^(\d{1,2})([-/])(\d{1,2})\2(\d{4})(?: (?:)" QOR_TIME_PART R"())?$)"), kOptions);
  // [Sun, ]01-Mar-2026, 1 March 2026 17:00, 01-MAR-26 05.00.00.000000 PM
  static const QRegularExpression kDayMonthYear(
      QStringLiteral(R"(^(?:([A-Z]+),? )?(\d{1,2})(-| |/)([A-Z]+)\.?\3(\d{4}|\d{2})(?: (?:)" QOR_TIME_PART R"())?$)"),
      kOptions);
  // [Sunday, ]Mar 1 2026 12:00AM, March 1, 2026 5:00 PM
  static const QRegularExpression kMonthDayYear(
      QStringLiteral(R"(^(?:([A-Z]+),? )?([A-Z]+)\.? (\d{1,2}),? (\d{4})(?: (?:)" QOR_TIME_PART R"())?$)"), kOptions);

  if (auto m = kIso.match(text); m.hasMatch()) {
    return dateOf(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), timeOf(m, 5));
  }
  if (auto m = kUs.match(text); m.hasMatch()) {
    return dateOf(m.captured(4).toInt(), m.captured(1).toInt(), m.captured(3).toInt(), timeOf(m, 5));
  }
  std::optional<DateTime> named;
  QString weekday;
  if (auto m = kDayMonthYear.match(text); m.hasMatch()) {
    weekday = m.captured(1);
    named = dateOf(fullYear(m.captured(5)), monthOfName(m.captured(4)), m.captured(2).toInt(), timeOf(m, 6));
  } else if (auto m2 = kMonthDayYear.match(text); m2.hasMatch()) {
    weekday = m2.captured(1);
    named = dateOf(m2.captured(4).toInt(), monthOfName(m2.captured(2)), m2.captured(3).toInt(), timeOf(m2, 5));
  }
  if (named && !weekday.isEmpty() && weekdayOfName(weekday) != named->dayOfWeek()) return std::nullopt;
  return named;
}

#undef QOR_TIME_PART

}  // namespace qor
