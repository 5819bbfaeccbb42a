/*
 * Turns configuration texts and QVariant column values into optional numbers, 16- and 32-bit
 * integers, dates and texts, returning nullopt wherever a value cannot be read. Text becomes a
 * number through NumberOfText, and the integer forms round that number through RoundedToInteger.
 * DateOf tries the date-time parser first and falls back to TimeOfDayOfText. UnreadableDateText
 * reuses DateOf to decide what to quote.
 */
#include "common/value_conversions.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <limits>

namespace qor {
namespace {

// Rounds first, then checks the rounded value against the type's limits in double before casting,
// because casting an out-of-range double is undefined. For int16_t, 32767.4 gives 32767, while
// 32767.5 rounds to 32768 and gives nullopt.
template <typename T>
std::optional<T> RoundedToInteger(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double r = std::nearbyint(value);  // the default rounding mode: half to even
  if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
      r > static_cast<double>(std::numeric_limits<T>::max())) {
    return std::nullopt;
  }
  return static_cast<T>(r);
}

// Accepts H:MM or H:MM:SS with an optional AM/PM after optional blanks; minutes and seconds need
// two digits, so "6:5" fails.
std::optional<DateTime> TimeOfDayOfText(const QString& text) {
  static const QRegularExpression kTime(
      QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?$)"));
  const auto m = kTime.match(text);
  if (!m.hasMatch()) return std::nullopt;
  int hour = m.captured(1).toInt();
  const int minute = m.captured(2).toInt();
  const int second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
  const QString ampm = m.captured(4).toUpper();
  if (!ampm.isEmpty()) {
    if (hour < 1 || hour > 12) return std::nullopt;
    // 12 AM gives 0, 12 PM gives 12, and 6 PM gives 6 + 12 = 18.
    hour = hour % 12 + (ampm == QLatin1String("PM") ? 12 : 0);
  }
  // Also rejects 24-hour text out of range, such as "24:00" or "7:60".
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return DateTime::fromSeconds(hour * 3600 + minute * 60 + second);
}

}  // namespace

std::optional<double> NumberOfText(const QString& text) {
  QLocale c = QLocale::c();
  // Refusing group separators makes "1,000" give nullopt rather than a misread number.
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double v = c.toDouble(text.trimmed(), &ok);
  // Also drops infinity and NaN spellings the locale parser may accept.
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<double> NumberOf(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return std::nullopt;
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool() ? -1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double: {
      const double v = value.toDouble();
      if (!std::isfinite(v)) return std::nullopt;
      return v;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
      return NumberOfText(value.toString());
    // Other types, such as single characters, lists or dates, give nullopt.
    default:
      return std::nullopt;
  }
}

std::optional<int16_t> ToInt16(double value) { return RoundedToInteger<int16_t>(value); }
std::optional<int32_t> ToInt32(double value) { return RoundedToInteger<int32_t>(value); }

std::optional<int16_t> Int16OfText(const QString& text) {
  const auto n = NumberOfText(text);
  return n ? ToInt16(*n) : std::nullopt;
}

std::optional<int32_t> Int32OfText(const QString& text) {
  const auto n = NumberOfText(text);
  return n ? ToInt32(*n) : std::nullopt;
}

std::optional<DateTime> DateOf(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return std::nullopt;
  switch (value.typeId()) {
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      if (!dt.isValid()) return std::nullopt;
      return DateTime::fromQDateTime(dt);
    }
    case QMetaType::QDate: {
      const QDate d = value.toDate();
      if (!d.isValid()) return std::nullopt;
      return DateTime::fromParts(d.year(), d.month(), d.day());
    }
    case QMetaType::QTime: {
      const QTime t = value.toTime();
      if (!t.isValid()) return std::nullopt;
      return DateTime::fromSeconds(t.hour() * 3600 + t.minute() * 60 + t.second());
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
      const QString text = value.toString().trimmed();
      // Date shapes are tried first; text such as "6:00 PM" that none of them reads falls to the
      // time-of-day pattern.
      if (auto d = DateTime::parseAny(text)) return d;
      return TimeOfDayOfText(text);
    }
    default:
      return std::nullopt;
  }
}

// The text is quoted as written, untrimmed. A Double 5 gives "'5'" because DateOf rejects numbers,
// while "  " gives the empty text.
QString UnreadableDateText(const QVariant& value) {
  if (value.isNull() || !value.isValid() || DateOf(value)) return QString();
  const QString text = value.toString();
  if (text.trimmed().isEmpty()) return QString();
  return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString TextOf(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return QString();
  return value.toString();
}

}  // namespace qor
