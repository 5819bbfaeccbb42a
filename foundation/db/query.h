#pragma once
// Query: a static, read-only result, the way the host code read its recordsets. exec() runs one
// statement with its "?" parameters bound in order and fetches every row at once (a client-side
// cursor), so the connection is free again for other statements while the rows are read and
// rowCount() is known. Columns are found by position or by name without regard to case
// (PostgreSQL hands back lower-case names).
//
//   Query q(connection);
//   if (!q.exec("select Varid from Vardesc where G2_Interface_ID = ? and G2_Enabled = -1", {id})) ...
//   while (q.next()) use(q.value(0));
//
// statementForLog() is the statement with its values in place, for log lines.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>
#include <vector>

#include "foundation/core/date_time.h"
#include "foundation/db/db_error.h"

namespace qor::db {

class Connection;

class Query {
 public:
  explicit Query(Connection& connection) : connection_(connection) {}

  // Runs the statement; false (and lastError()) when it fails. Any earlier result is dropped.
  bool exec(const QString& sql, const QVariantList& params = {});

  int rowCount() const { return static_cast<int>(rows_.size()); }
  int columnCount() const { return static_cast<int>(columns_.size()); }
  const QStringList& columnNames() const { return columns_; }
  // Index of a column by name (case ignored); -1 when the result has none.
  int columnIndex(const QString& name) const;

  // Moves to the next row (the first on the first call); false past the last row.
  bool next();
  // Before the first next() or past the last row.
  bool atEnd() const { return current_ < 0 || current_ >= rowCount(); }
  void rewind() { current_ = -1; }

  // Values of the current row; an invalid QVariant for an unknown column or no current row.
  QVariant value(int column) const;
  QVariant value(const QString& column) const;
  bool isNull(int column) const { return value(column).isNull(); }
  bool isNull(const QString& column) const { return value(column).isNull(); }
  // The value read as a date (see sql_values.h); nullopt for null or text that is no date.
  std::optional<DateTime> dateValue(const QString& column) const;

  const DbError& lastError() const { return error_; }
  const QString& statementForLog() const { return loggable_; }

 private:
  Connection& connection_;
  QStringList columns_;
  std::vector<QVariantList> rows_;
  int current_ = -1;
  DbError error_;
  QString loggable_;
};

}  // namespace qor::db
