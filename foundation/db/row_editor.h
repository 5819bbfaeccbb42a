#pragma once
// RowEditor: the "open for update, add or change a row, save" pattern of the host code.
//
//   RowEditor row(connection);
//   if (!row.open("g2_server_run", {{"interface_id", id}, {"FileName", facility}})) fail(row.lastError());
//   if (!row.found()) row.addNew();
//   row.setValue("interface_id", id); row.setValue("FileName", facility);
//   row.setValue("LASTRUN", dateValue(lastRun));
//   if (!row.save()) fail(row.lastError());
//
// open() reads the first row whose key columns equal the values given (bound as parameters; a
// null value matches a null column). save() inserts a new row with every column set, or updates
// the columns changed since open() in the rows with that key. Table and column names are checked
// (identifiers.h) since they cannot be bound. setGeneratedColumn() names an identity column whose
// value a new row receives from the database; after save() value() returns it.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

#include "foundation/db/db_error.h"

namespace qor::db {

class Connection;

class RowEditor {
 public:
  using Key = QList<std::pair<QString, QVariant>>;

  explicit RowEditor(Connection& connection) : connection_(connection) {}

  // columns: the columns to read ("*" when empty). False when the statement fails.
  bool open(const QString& table, const Key& key, const QStringList& columns = {});
  bool found() const { return found_; }
  // Starts a new row: every value empty; save() will insert it.
  void addNew();
  bool isNew() const { return isNew_; }

  QVariant value(const QString& column) const;
  void setValue(const QString& column, const QVariant& value);
  void setGeneratedColumn(const QString& column) { generatedColumn_ = column; }

  bool save();

  const DbError& lastError() const { return error_; }
  const QString& statementForLog() const { return loggable_; }

 private:
  int indexOf(const QString& column) const;
  bool fail(const DbError& error);
  bool readGeneratedValue(const QVariant& fromStatement);

  Connection& connection_;
  QString table_;
  Key key_;
  QStringList names_;    // columns read or set, in order
  QVariantList values_;  // their current values
  QList<bool> changed_;
  QString generatedColumn_;
  bool found_ = false;
  bool isNew_ = false;
  DbError error_;
  QString loggable_;
};

}  // namespace qor::db
