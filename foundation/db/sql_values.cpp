#include "foundation/db/sql_values.h"

#include <QDateTime>
#include <QSqlQuery>

namespace qor::db {

QVariant dateValue(const DateTime& value) {
  // UTC carries the parts unchanged through every driver; local time would move them across a
  // daylight-saving gap or be shifted by the PostgreSQL driver.
  return QVariant(value.toQDateTime(Qt::UTC));
}

QVariant nullDate() { return QVariant(QMetaType(QMetaType::QDateTime)); }

std::optional<DateTime> toDateTime(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return std::nullopt;
  switch (value.metaType().id()) {
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      if (!dt.isValid()) return std::nullopt;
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
      if (dot >= 19) text = text.left(dot);
      if (text.endsWith(u'Z')) text.chop(1);
      return DateTime::parseAny(text);
    }
  }
}

QVariant toBindValue(const QVariant& value, Engine engine) {
  const int type = value.metaType().id();
  if (type != QMetaType::QDateTime && type != QMetaType::QDate) return value;
  if (value.isNull()) {
    return engine == Engine::SQLite ? QVariant(QMetaType(QMetaType::QString)) : nullDate();
  }
  const QDateTime dt = type == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0), Qt::UTC) : value.toDateTime();
  const QDateTime naive(dt.date(), QTime(dt.time().hour(), dt.time().minute(), dt.time().second()), Qt::UTC);
  if (engine == Engine::SQLite) return naive.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return naive;
}

void bindParams(QSqlQuery& query, const QVariantList& params, Engine engine) {
  for (int i = 0; i < params.size(); ++i) query.bindValue(i, toBindValue(params[i], engine));
}

QString sqlLiteral(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QStringLiteral("NULL");
  switch (value.metaType().id()) {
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
      return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
      const auto d = toDateTime(value);
      return d ? u'\'' + d->toText(DateFormat::Sql) + u'\'' : QStringLiteral("NULL");
    }
    case QMetaType::QByteArray:
      return QStringLiteral("<%1 bytes>").arg(value.toByteArray().size());
    default: {
      QString text = value.toString();
      text.replace(QLatin1String("'"), QLatin1String("''"));
      return u'\'' + text + u'\'';
    }
  }
}

QString renderStatement(const QString& sql, const QVariantList& params) {
  QString out;
  out.reserve(sql.size() + 16 * params.size());
  int next = 0;
  const int n = static_cast<int>(sql.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"') {
      // Copy the quoted part as it stands.
      int j = i + 1;
      while (j < n && sql[j] != c) ++j;
      out += sql.mid(i, j - i + 1);
      i = j;
    } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
      int j = i;
      while (j < n && sql[j] != u'\n') ++j;
      out += sql.mid(i, j - i);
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
