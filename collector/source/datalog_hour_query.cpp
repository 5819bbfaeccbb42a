/*
 * Reads one tag's values for one hour from the datalog and assigns each row to its one-minute
 * window. The static helper statementFor builds the SQL, and read runs it with the tag name and
 * the hour's datalog bounds bound as parameters. Each returned time is parsed, then matched to a
 * window by a cursor that only moves forward. comparesDatesAsStored is a separate check: it asks
 * whether the session compares bound dates with stored ones as the same wall time. Failures are
 * kept in error_; read also hands its failures from Qt to the connection.
 */
#include "collector/source/datalog_hour_query.h"

#include <QSqlError>
#include <QSqlQuery>

#include "foundation/db/connection.h"
#include "foundation/db/query.h"
#include "foundation/db/sql_values.h"

namespace qor {
namespace {

// Returns the SQL expression that turns the column into 'YYYY-MM-DD HH:MM:SS' text for each
// engine, so sqlDateTime can read it without a zone conversion. An engine not listed gets the bare
// column.
QString dateAsText(db::Engine engine, const QString& column) {
  switch (engine) {
    case db::Engine::SQLite: return column;  // stored as text 'YYYY-MM-DD HH:MM:SS'
    case db::Engine::PostgreSQL: return QStringLiteral("to_char(%1, 'YYYY-MM-DD HH24:MI:SS')").arg(column);
    case db::Engine::SqlServer: return QStringLiteral("CONVERT(varchar(19), %1, 120)").arg(column);
    case db::Engine::Oracle: return QStringLiteral("TO_CHAR(%1, 'YYYY-MM-DD HH24:MI:SS')").arg(column);
  }
  return column;
}

// "YYYY-MM-DD HH:MM:SS" read without a pattern match: this runs for every row of the hour.
std::optional<DateTime> sqlDateTime(QStringView t) {
  // The separators are checked at fixed places: in "2000-06-15 12:00:00" the dashes sit at 4 and
  // 7, the space at 10 and the colons at 13 and 16.
  if (t.size() != 19 || t[4] != u'-' || t[7] != u'-' || t[10] != u' ' || t[13] != u':' || t[16] != u':') {
    return std::nullopt;
  }
  // Accumulates decimal digits. A non-digit only clears *ok and the loop goes on, so the caller
  // must check ok before using any field. For example, "06" gives 0, then 0*10+6 = 6.
  auto field = [&t](int from, int length, bool* ok) {
    int v = 0;
    for (int i = from; i < from + length; ++i) {
      const char16_t c = t[i].unicode();
      if (c < u'0' || c > u'9') *ok = false;
      v = v * 10 + (c - u'0');
    }
    return v;
  };
  bool ok = true;
  const int year = field(0, 4, &ok), month = field(5, 2, &ok), day = field(8, 2, &ok);
  const int hour = field(11, 2, &ok), minute = field(14, 2, &ok), second = field(17, 2, &ok);
  if (!ok) return std::nullopt;
  return DateTime::fromParts(year, month, day, hour, minute, second);
}

// Strings in the exact form take the fast parse. Any other type, or a string that does not match,
// goes to db::toDateTime.
std::optional<DateTime> rowTime(const QVariant& value) {
  if (value.typeId() == QMetaType::QString) {
    if (auto d = sqlDateTime(value.toString())) return d;
  }
  return db::toDateTime(value);  // fractions of a second or another spelling
}

// A stored wall time in each engine's words: midsummer noon, inside any daylight-saving season.
QString storedProbe(db::Engine engine) {
  switch (engine) {
    case db::Engine::SQLite: return QStringLiteral("'2000-06-15 12:00:00'");
    case db::Engine::PostgreSQL: return QStringLiteral("CAST('2000-06-15 12:00:00' AS timestamp)");
    case db::Engine::SqlServer: return QStringLiteral("CAST('2000-06-15T12:00:00' AS datetime)");
    case db::Engine::Oracle: return QStringLiteral("TIMESTAMP '2000-06-15 12:00:00'");
  }
  return QString();
}

}  // namespace

bool DatalogHourQuery::comparesDatesAsStored(db::Connection& connection, db::DbError* error) {
  const auto engine = connection.engine();
  if (!engine) {
    *error = db::DbError::make(QString::fromLatin1(db::SqlState::kNotOpen), QStringLiteral("The connection is not open"));
    return false;
  }
  // The probe stores 12:00:00 and the bound range is [12:00:00, 12:00:01), so only a session that
  // compares the same wall time returns the one row.
  const DateTime noon = DateTime::of(2000, 6, 15, 12);
  const QString probe = storedProbe(*engine);
  // Oracle needs FROM DUAL for a SELECT without a table.
  const QString sql = QStringLiteral("SELECT 1%1 WHERE %2 >= ? AND %2 < ?")
                          .arg(*engine == db::Engine::Oracle ? QStringLiteral(" FROM DUAL") : QString(), probe);
  db::Query q(connection);
  if (!q.exec(sql, {db::dateValue(noon), db::dateValue(noon.addSeconds(1))})) {
    *error = q.lastError();
    return false;
  }
  if (q.rowCount() == 1) return true;
  *error = db::DbError::make(QString::fromLatin1(db::SqlState::kGeneral),
                             QStringLiteral("The datalog session compares bound dates in another time zone than the "
                                            "stored ones; the hours read would be the wrong ones"));
  return false;
}

QString DatalogHourQuery::statementFor(db::Engine engine, const QString& table) {
  const QString t = table;
  // The table is pasted into the statement as %1; %2 is the DateAndTime text expression; only the
  // tag name and the two dates are bound.
  return QStringLiteral("SELECT %1.Val, %2 FROM %1, TagTable WHERE %1.TagIndex = TagTable.TagIndex "
                        "AND TagTable.TagName = ? AND %1.DateAndTime >= ? AND %1.DateAndTime < ? "
                        "ORDER BY %1.DateAndTime, %1.Millitm")
      .arg(t, dateAsText(engine, t + QStringLiteral(".DateAndTime")));
}

bool DatalogHourQuery::read(const QString& table, const QString& tagName, const HourWindows& hour,
                            std::vector<MinuteValue>* values) {
  values->clear();
  error_.clear();
  statement_.clear();
  // An hour whose windows are all empty returns success with no values, before the connection is
  // looked at.
  if (hour.empty()) return true;
  const auto engine = connection_.engine();
  if (!engine) {
    error_ = db::DbError::make(QString::fromLatin1(db::SqlState::kNotOpen), QStringLiteral("The connection is not open"));
    return false;
  }
  const QString sql = statementFor(*engine, table);
  const QVariantList params{tagName, db::dateValue(hour.sourceStart()), db::dateValue(hour.sourceEnd())};
  statement_ = db::renderStatement(sql, params);
  // The rows are taken one by one as they come: an hour of a tag is thousands of them.
  QSqlQuery q(connection_.database());
  q.setForwardOnly(true);
  auto failed = [this, &q] {
    error_ = db::DbError::fromQt(q.lastError());
    connection_.setLastError(error_);
    return false;
  };
  if (!connection_.isOpen()) {
    error_ = db::DbError::make(QString::fromLatin1(db::SqlState::kNotOpen), QStringLiteral("The connection is not open"));
    return false;
  }
  if (!q.prepare(sql)) return failed();
  db::bindParams(q, params, db::dateBindingOf(*connection_.provider()));
  if (!q.exec()) return failed();
  // w is the current window. Because rows arrive ordered by DateAndTime, w only moves forward.
  // This skips empty windows and any window whose end is at or before the row's time. For example,
  // 12:00:30 lands in window 0 and 12:01:00 in window 1.
  size_t w = 0;
  const std::vector<MinuteWindow>& minutes = hour.minutes;
  while (q.next()) {
    const auto time = rowTime(q.value(1));
    if (!time) {
      error_ = db::DbError::make(QString::fromLatin1(db::SqlState::kGeneral),
                                 QStringLiteral("The datalog returned the time '%1', which is not a date")
                                     .arg(q.value(1).toString()));
      return false;
    }
    while (w < minutes.size() && (minutes[w].empty() || minutes[w].sourceEnd <= *time)) ++w;
    if (w == minutes.size() || *time < minutes[w].sourceStart) {
      error_ = db::DbError::make(
          QString::fromLatin1(db::SqlState::kGeneral),
          QStringLiteral("The datalog returned a row of %1 for the window from %2 to %3")
              .arg(time->toText(DateFormat::Sql), hour.sourceStart().toText(DateFormat::Sql),
                   hour.sourceEnd().toText(DateFormat::Sql)));
      return false;
    }
    values->push_back({static_cast<int>(w), q.value(0)});
  }
  // next() also stops on an error, so a fetch that fails partway clears the partial rows rather
  // than returning part of the hour.
  if (q.lastError().isValid()) {
    values->clear();
    return failed();
  }
  return true;
}

}  // namespace qor
