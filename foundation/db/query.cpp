/*
 * Runs one SQL statement on a Connection, copies its whole result into memory, and then serves the
 * rows through a cursor index. exec() fills the column names and rows, while next() and value()
 * only read that copy. Each failure is stored both here and on the connection.
 */
#include "foundation/db/query.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "foundation/db/connection.h"
#include "foundation/db/sql_values.h"

namespace qor::db {

bool Query::exec(const QString& sql, const QVariantList& params) {
  columns_.clear();
  rows_.clear();
  current_ = -1;
  error_.clear();
  // Rendered before anything can fail, so statementForLog() shows the statement even when the
  // connection is closed.
  loggable_ = renderStatement(sql, params);
  if (!connection_.isOpen()) {
    error_ = DbError::make(QString::fromLatin1(SqlState::kNotOpen), QStringLiteral("The connection is not open"));
    connection_.setLastError(error_);
    return false;
  }
  QSqlQuery q(connection_.database());
  q.setForwardOnly(true);
  bool ok = false;
  // Without parameters no prepare is done. When prepare() fails, ok stays false and the driver's
  // error is reported.
  if (params.isEmpty()) {
    ok = q.exec(sql);
  } else if (q.prepare(sql)) {
    bindParams(q, params, dateBindingOf(*connection_.provider()));
    ok = q.exec();
  }
  if (!ok) {
    error_ = DbError::fromQt(q.lastError());
    connection_.setLastError(error_);
    return false;
  }
  const QSqlRecord record = q.record();
  for (int i = 0; i < record.count(); ++i) columns_ << record.fieldName(i);
  while (q.next()) {
    QVariantList row;
    row.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) row << q.value(i);
    rows_.push_back(std::move(row));
  }
  // An error while fetching drops the rows already read, so a failed exec() never leaves a partial
  // result.
  if (q.lastError().isValid()) {
    error_ = DbError::fromQt(q.lastError());
    connection_.setLastError(error_);
    rows_.clear();
    return false;
  }
  return true;
}

int Query::columnIndex(const QString& name) const {
  for (int i = 0; i < columns_.size(); ++i) {
    if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

bool Query::next() {
  // current_ stops at rowCount(): with two rows, the calls answer true, true, false, false and so
  // on. rewind() starts again.
  if (current_ < rowCount()) ++current_;
  return current_ < rowCount();
}

QVariant Query::value(int column) const {
  if (atEnd() || column < 0 || column >= columnCount()) return {};
  return rows_[current_][column];
}

QVariant Query::value(const QString& column) const { return value(columnIndex(column)); }

std::optional<DateTime> Query::dateValue(const QString& column) const { return toDateTime(value(column)); }

}  // namespace qor::db
