/*
 * Reads one row of a table by its key, collects changed values and writes them back as an INSERT
 * or an UPDATE on the same connection. names_, values_ and changed_ are parallel lists indexed by
 * column. open() fills them from the result, setValue() marks entries changed, and save() builds
 * its statement from the marked ones only. Table and column names are spliced into the SQL text
 * and checked with isSafeIdentifier(), while values are bound as parameters. After an insert, key_
 * takes the new key values, so later saves and the generated-value lookup address the inserted
 * row.
 */
#include "foundation/db/row_editor.h"

#include <QSqlError>
#include <QSqlQuery>

#include "foundation/db/connection.h"
#include "foundation/db/identifiers.h"
#include "foundation/db/query.h"
#include "foundation/db/sql_values.h"

namespace qor::db {
namespace {

DbError badName(const QString& name) {
  return DbError::make(QString::fromLatin1(SqlState::kInvalidName), QStringLiteral("Invalid name '%1'").arg(name));
}

// " WHERE k1 = ? AND k2 IS NULL", with the values to bind for it.
QString whereClause(const RowEditor::Key& key, QVariantList* params) {
  // The key's order is the order of its "?" marks, and its values are appended after any already
  // in params, so the UPDATE's SET values come first. A null becomes IS NULL, since "= NULL"
  // matches no row. An empty key gives no WHERE at all.
  QStringList parts;
  for (const auto& [column, value] : key) {
    if (value.isNull()) {
      parts << column + QStringLiteral(" IS NULL");
    } else {
      parts << column + QStringLiteral(" = ?");
      params->append(value);
    }
  }
  return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

}  // namespace

bool RowEditor::fail(const DbError& error) {
  error_ = error;
  connection_.setLastError(error);
  return false;
}

bool RowEditor::open(const QString& table, const Key& key, const QStringList& columns) {
  error_.clear();
  table_.clear();
  names_.clear();
  values_.clear();
  changed_.clear();
  found_ = isNew_ = false;
  // Every name is checked before any SQL is built, since names cannot be bound.
  if (!isSafeIdentifier(table)) return fail(badName(table));
  for (const auto& [column, value] : key) {
    if (!isSafeIdentifier(column)) return fail(badName(column));
  }
  for (const QString& column : columns) {
    if (!isSafeIdentifier(column)) return fail(badName(column));
  }
  QVariantList params;
  const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", ")), table) +
                      whereClause(key, &params);
  Query q(connection_);
  const bool ok = q.exec(sql, params);
  loggable_ = q.statementForLog();
  if (!ok) return fail(q.lastError());
  table_ = table;
  key_ = key;
  names_ = q.columnNames();
  // Only the first matching row is read; with no match, every value starts null.
  found_ = q.next();
  for (int i = 0; i < names_.size(); ++i) {
    values_ << (found_ ? q.value(i) : QVariant());
    changed_ << false;
  }
  return true;
}

void RowEditor::addNew() {
  // The column names from open() stay; only values and change marks are cleared, and found_ is
  // left as it was.
  isNew_ = true;
  for (int i = 0; i < values_.size(); ++i) {
    values_[i] = QVariant();
    changed_[i] = false;
  }
}

int RowEditor::indexOf(const QString& column) const {
  for (int i = 0; i < names_.size(); ++i) {
    if (names_[i].compare(column, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

QVariant RowEditor::value(const QString& column) const {
  const int i = indexOf(column);
  return i < 0 ? QVariant() : values_[i];
}

void RowEditor::setValue(const QString& column, const QVariant& value) {
  int i = indexOf(column);
  // A column that open() did not read is appended, so save() will write it; its name is checked
  // only then.
  if (i < 0) {
    names_ << column;
    values_ << QVariant();
    changed_ << false;
    i = static_cast<int>(names_.size()) - 1;
  }
  values_[i] = value;
  changed_[i] = true;
}

bool RowEditor::save() {
  error_.clear();
  if (table_.isEmpty()) {
    return fail(DbError::make(QString::fromLatin1(SqlState::kGeneral), QStringLiteral("No row is open")));
  }
  if (!isNew_ && !found_) {
    return fail(DbError::make(QString::fromLatin1(SqlState::kGeneral),
                              QStringLiteral("No current row in %1: call addNew() to add one").arg(table_)));
  }
  QStringList setColumns;
  QVariantList params;
  for (int i = 0; i < names_.size(); ++i) {
    if (!changed_[i]) continue;
    if (!isSafeIdentifier(names_[i])) return fail(badName(names_[i]));
    setColumns << names_[i];
    params << values_[i];
  }
  // An existing row with nothing changed sends no statement.
  if (setColumns.isEmpty() && !isNew_) return true;
  if (!connection_.isOpen()) {
    return fail(DbError::make(QString::fromLatin1(SqlState::kNotOpen), QStringLiteral("The connection is not open")));
  }
  const Engine engine = *connection_.engine();
  const bool wantGenerated = isNew_ && !generatedColumn_.isEmpty();
  if (wantGenerated && !isSafeIdentifier(generatedColumn_)) return fail(badName(generatedColumn_));

  QString sql;
  if (isNew_) {
    QStringList marks;
    for (int i = 0; i < setColumns.size(); ++i) marks << QStringLiteral("?");
    sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(table_, setColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // PostgreSQL hands the generated value back with the INSERT itself.
    if (wantGenerated && engine == Engine::PostgreSQL) sql += QStringLiteral(" RETURNING ") + generatedColumn_;
  } else {
    QStringList assignments;
    for (const QString& c : setColumns) assignments << c + QStringLiteral(" = ?");
    // whereClause appends the key values after the SET values, matching the order of the marks.
    sql = QStringLiteral("UPDATE %1 SET %2").arg(table_, assignments.join(QStringLiteral(", "))) + whereClause(key_, &params);
  }
  loggable_ = renderStatement(sql, params);
  QVariant generated;
  {
    // The prepared query ends with this block, before readGeneratedValue() may run another
    // statement.
    QSqlQuery q(connection_.database());
    if (!q.prepare(sql)) return fail(DbError::fromQt(q.lastError()));
    bindParams(q, params, dateBindingOf(*connection_.provider()));
    if (!q.exec()) return fail(DbError::fromQt(q.lastError()));
    if (wantGenerated && engine == Engine::PostgreSQL && q.next()) generated = q.value(0);
    // SQLite reports the value as the last insert id. Other engines leave generated invalid, and
    // readGeneratedValue() fetches it instead.
    if (wantGenerated && engine == Engine::SQLite) generated = q.lastInsertId();
  }
  if (isNew_) {
    // From now on the row is addressed by the key columns' new values.
    for (auto& [column, value] : key_) {
      const int i = indexOf(column);
      // Example: open() with key {interface_id: null} finds nothing; after addNew() and
      // setValue("interface_id", 5), the key becomes {interface_id: 5}. This runs before
      // readGeneratedValue(), which selects by this key.
      if (i >= 0 && changed_[i]) value = values_[i];
    }
  }
  for (int i = 0; i < changed_.size(); ++i) changed_[i] = false;
  const bool wasNew = isNew_;
  isNew_ = false;
  found_ = true;
  if (wasNew && wantGenerated) return readGeneratedValue(generated);
  return true;
}

bool RowEditor::readGeneratedValue(const QVariant& fromStatement) {
  QVariant value = fromStatement;
  if (!value.isValid() || value.isNull()) {
    Query q(connection_);
    bool ok = false;
    if (*connection_.engine() == Engine::SqlServer) {
      // @@IDENTITY is the last identity value SQL Server generated in this session.
      ok = q.exec(QStringLiteral("SELECT @@IDENTITY"));
    } else {
      // Re-read the stored row by its key (Oracle hands out the value only that way).
      QVariantList params;
      ok = q.exec(QStringLiteral("SELECT %1 FROM %2").arg(generatedColumn_, table_) + whereClause(key_, &params), params);
    }
    if (!ok) return fail(q.lastError());
    // If the re-read finds no row, value stays invalid and is stored as such.
    if (q.next()) value = q.value(0);
  }
  setValue(generatedColumn_, value);
  // Marked unchanged so the next save() does not write the value back.
  changed_[indexOf(generatedColumn_)] = false;
  return true;
}

}  // namespace qor::db
