#pragma once
// DBReader: lists the tags of the FactoryTalk SE datalog, each as its tag key
// "[" + table + "]." + tag name, the table being StringTable for a tag with at least one row in
// StringTable and FloatTable otherwise, and the columns of a datalog table.
//
// Calling order: InitConnection, then GetAllTags or GetAllColumns, then DestroyConnection; make a
// new DBReader for each use. Lists are filled from their first element (the classic index 1).
// Tag names only ever reach the database as bound parameters and a table name is checked before
// it is used, so a name such as  x' OR '1'='1  reads nothing it should not and changes nothing.
// Counts are 32-bit.
//
// Log lines: connection string (password masked) at level 3; "GetAllTags query: ..." at 3;
// "GetAllTags, Successfully retrieved tags" at 9; failures at level 0 as
// "<operation>: Error getting all tags: (<number>) <description>"; a failed open goes to the
// activity routine as "ERROR: Not able to connect to database: <description>".
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/db/connection_settings.h"
#include "foundation/log/activity_line.h"

namespace qor {

class QorLoggerTXT;

namespace db {
class Connection;
}

class DBReader {
 public:
  using LogActivity = ActivityLine;

  // logger may be null; logActivity, when empty, writes to the logger. productName is the
  // program's product number ("52904", "30871") for the Application Name.
  DBReader(QorLoggerTXT* logger, LogActivity logActivity, const QString& productName);
  ~DBReader();
  DBReader(const DBReader&) = delete;
  DBReader& operator=(const DBReader&) = delete;

  // Makes a new connection with the settings and opens it; true when it is open. A blank provider
  // or data source answers false without a line. Only database type 1 builds a connection string
  // (any other gives the empty one, whose open fails). The datalog string always says
  // Persist Security Info=False, whatever the settings' flag.
  bool InitConnection(const db::ConnectionSettings& settings);
  void DestroyConnection();

  // Every distinct tag name of TagTable as a tag key; list is replaced when there is at least one.
  int32_t GetAllTags(QStringList& list);
  // The column names of a table, appended to list when the table has a row.
  int32_t GetAllColumns(const QString& table, QStringList& list);
  // "StringTable" when the tag has a row in StringTable, else "FloatTable" (also on error).
  QString getTagTable(const QString& name);

  // The connection string for the stored settings (empty for a database type other than 1).
  QString GetConnectionString() const;

 private:
  void log(const QString& line, int level) const;
  void logError(const QString& operation, const QString& number, const QString& description) const;
  void ConfigCnn();
  void CloseConnectionDiscardError();

  QorLoggerTXT* logger_;
  LogActivity logActivity_;
  QString productName_;
  db::ConnectionSettings settings_;
  std::unique_ptr<db::Connection> connection_;
};

}  // namespace qor
