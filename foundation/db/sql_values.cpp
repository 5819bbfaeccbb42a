/*
 * Converts values between the program's DateTime and what Qt's SQL drivers bind and return, and
 * renders statements with their values for log lines. Dates enter as UTC QDateTime values from
 * dateValue. toBindValue later turns every QDateTime or QDate into either naive text or a UTC
 * QDateTime with the same parts, and dateBindingOf picks which one per provider. bindParams
 * applies this to each positional parameter. Reading goes the other way through toDateTime, and
 * sqlLiteral reuses it so that logged dates show in the same SQL text form.
 */
#include "foundation/db/sql_values.h"

#include <QDateTime>
#include <QSqlQuery>

namespace qor::db {

QVariant dateValue(const DateTime& value) {
  // UTC carries the parts unchanged through every driver; local time would move them across a
  // daylight-saving gap or be shifted by the PostgreSQL driver.
  return QVariant(value.toQDateTime(Qt::UTC));
}

// isNull is true but the meta type stays QDateTime, which is how toBindValue still recognizes it
// as a date.
QVariant nullDate() { return QVariant(QMetaType(QMetaType::QDateTime)); }

std::optional<DateTime> toDateTime(const QVariant& value) {
  // Both a null and an invalid variant give no date, so a NULL column reads as nullopt.
  if (value.isNull() || !value.isValid()) return std::nullopt;
  switch (value.metaType().id()) {
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      if (!dt.isValid()) return std::nullopt;
      // Only the wall-clock parts are kept; the zone and the milliseconds are dropped, so
      // 13:05:00.750 becomes 13:05:00.
      return DateTime::fromParts(dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(),
                                 dt.time().minute(), dt.time().second());
    }
    case QMetaType::QDate: {
      const QDate d = value.toDate();
      if (!d.isValid()) return std::nullopt;
      return DateTime::fromParts(d.year(), d.month(), d.day());
    }
    default: {
      QString text = value.toString().trimmed();
      // "2024-01-31 13:05:00.000" and "2024-01-31T13:05:00.123Z" as some engines write them.
      const int dot = static_cast<int>(text.indexOf(u'.'));
      // A dot at index 19 or later follows the seconds. In "2024-01-31T13:05:00.123Z" it sits at
      // 19, and left(19) drops both the fraction and the Z. An earlier dot, as in a dotted day
      // format, is left for parseAny.
      if (dot >= 19) text = text.left(dot);
      // This catches a Z with no fraction before it, as in "2024-01-31T13:05:00Z".
      if (text.endsWith(u'Z')) text.chop(1);
      return DateTime::parseAny(text);
    }
  }
}

namespace {

// "YYYY-MM-DD HH:MM:SS", written digit by digit: it runs for every date of every seek and write.
QString naiveDateText(const QDate& date, const QTime& time) {
  int y = 0, mo = 0, d = 0;
  date.getDate(&y, &mo, &d);
  // Years outside 0..9999 don't fit four digits, so they fall back to Qt's formatting.
  if (y < 0 || y > 9999) {
    return date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time.toString(QStringLiteral("HH:mm:ss"));
  }
  // Exactly 19 characters: 4+2+2 date digits, 2+2+2 time digits and five separators.
  QString text(19, Qt::Uninitialized);
  QChar* out = text.data();
  auto put = [&out](int number, int digits) {
    // Digits are filled right to left within the field, so month 3 with two digits becomes "03";
    // the pointer then skips past the field.
    for (int i = digits - 1; i >= 0; --i, number /= 10) out[i] = QChar(u'0' + number % 10);
    out += digits;
  };
  auto sep = [&out](char16_t c) { *out++ = QChar(c); };
  put(y, 4), sep(u'-'), put(mo, 2), sep(u'-'), put(d, 2), sep(u' ');
  put(time.hour(), 2), sep(u':'), put(time.minute(), 2), sep(u':'), put(time.second(), 2);
  return text;
}

}  // namespace

DateBinding dateBindingOf(const Provider& provider) {
  // Only the ODBC driver gets the parts; every other provider, SQLite and PostgreSQL included,
  // gets text.
  return provider.qtDriver == QLatin1String("QODBC") ? DateBinding::Parts : DateBinding::Text;
}

QVariant toBindValue(const QVariant& value, DateBinding binding) {
  const int type = value.metaType().id();
  // Non-date values pass through unchanged.
  if (type != QMetaType::QDateTime && type != QMetaType::QDate) return value;
  // A null date stays null, but with the type the binding expects: a null string for text, or a
  // null QDateTime for parts.
  if (value.isNull()) return binding == DateBinding::Text ? QVariant(QMetaType(QMetaType::QString)) : nullDate();
  // The parts as they stand, whatever zone the QDateTime names: a UTC or local QDateTime made
  // elsewhere still means the wall-clock time it shows.
  const QDate date = type == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
  // A QDate binds at midnight.
  const QTime time = type == QMetaType::QDate ? QTime(0, 0) : value.toDateTime().time();
  // Milliseconds are dropped here, so 13:05:00.750 binds as 13:05:00.
  const QTime whole(time.hour(), time.minute(), time.second());
  if (binding == DateBinding::Text) return naiveDateText(date, whole);
  return QDateTime(date, whole, Qt::UTC);
}

void bindParams(QSqlQuery& query, const QVariantList& params, DateBinding binding) {
  // Positions are 0-based in list order and match each "?" from left to right.
  for (int i = 0; i < params.size(); ++i) query.bindValue(i, toBindValue(params[i], binding));
}

QString sqlLiteral(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QStringLiteral("NULL");
  switch (value.metaType().id()) {
    // True is written as -1 and false as 0.
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
      // With 17 significant digits, the logged number reads back as the same double.
      return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
      const auto d = toDateTime(value);
      // Because this goes through toDateTime, an invalid date logs as NULL and milliseconds are
      // dropped.
      return d ? u'\'' + d->toText(DateFormat::Sql) + u'\'' : QStringLiteral("NULL");
    }
    case QMetaType::QByteArray:
      // A byte array is shown only by its size, never as a literal.
      return QStringLiteral("<%1 bytes>").arg(value.toByteArray().size());
    default: {
      QString text = value.toString();
      // For example, O'Brien becomes 'O''Brien'.
      text.replace(QLatin1String("'"), QLatin1String("''"));
      return u'\'' + text + u'\'';
    }
  }
}

QString renderStatement(const QString& sql, const QVariantList& params) {
  QString out;
  // Reserves a rough guess of 16 extra characters per parameter.
  out.reserve(sql.size() + 16 * params.size());
  int next = 0;
  const int n = static_cast<int>(sql.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"') {
      // Copy the quoted part as it stands.
      int j = i + 1;
      while (j < n && sql[j] != c) ++j;
      // Copies through the closing quote. A doubled quote inside a text closes and reopens it,
      // which copies the same characters.
      out += sql.mid(i, j - i + 1);
      i = j;
    } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
      int j = i;
      while (j < n && sql[j] != u'\n') ++j;
      out += sql.mid(i, j - i);
      // Stops just before the newline; the loop's ++i lands on it and the last branch copies it.
      i = j - 1;
    } else if (c == u'?' && next < params.size()) {
      out += sqlLiteral(params[next++]);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace qor::db
