#pragma once
// Connection: one open session with a database, made from an OLE DB connection string (see
// connection_target.h for what each provider reaches). It stands where the host code had an ADO
// connection: set the string and the two time-outs, open(), use it through Query, RowEditor and
// ProcedureCall, close(). Nothing is opened before open() and nothing raises: every failure
// answers false and leaves lastError() as "number - description" from the driver, with any
// password masked.
//
// - Each Connection registers its own uniquely named Qt connection and removes it when
//   destroyed. Objects that keep prepared statements on it (ProcedureCall) are told to drop them
//   when it closes or goes away, so the Qt connection is always removed cleanly.
// - Time-outs: the connection time-out bounds the login (0: the driver's own wait); the command
//   time-out bounds each statement: PostgreSQL statement_timeout, ODBC's request time-out, and
//   for SQLite the wait for another writer's lock (0: no limit).
// - SQLite files are not created by open(): a missing file is an error naming the path (only
//   the provisioners, which build databases from the deploy scripts, ask for a new file).
// - clock() is the embedded engine's "now" (server time, audit time stamps); the system clock
//   unless a Clock is set.
// - Transactions: beginTransaction()/commit()/rollback(); the embedded engine writes far faster
//   when many writes are grouped in one.
// Single-threaded: a Connection and everything made on it belong to the thread that made them.
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/core/clock.h"
#include "foundation/db/connection_target.h"
#include "foundation/db/db_error.h"
#include "foundation/db/providers.h"

namespace qor::db {

class Connection;

// Base of the objects that keep Qt statements on a connection.
class ConnectionClient {
 public:
  ConnectionClient(const ConnectionClient&) = delete;
  ConnectionClient& operator=(const ConnectionClient&) = delete;

 protected:
  explicit ConnectionClient(Connection& connection);
  virtual ~ConnectionClient();
  // Drops every Qt statement held on the connection (it is closing or going away).
  virtual void releaseStatements() = 0;
  // nullptr once the connection has been destroyed.
  Connection* connection() const { return connection_; }

 private:
  friend class Connection;
  Connection* connection_;
};

class Connection {
 public:
  Connection();
  explicit Connection(const QString& connectionString);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void setConnectionString(const QString& connectionString) { connectionString_ = connectionString; }
  const QString& connectionString() const { return connectionString_; }
  // The connection string as a log line may show it (Password=*****).
  QString loggableConnectionString() const;
  void setConnectionTimeout(int seconds) { connectionTimeout_ = seconds; }
  int connectionTimeout() const { return connectionTimeout_; }
  void setCommandTimeout(int seconds) { commandTimeout_ = seconds; }
  int commandTimeout() const { return commandTimeout_; }
  void setClock(const Clock* clock) { clock_ = clock; }
  const Clock& clock() const { return clock_ ? *clock_ : systemClock_; }

  // The "Data Source" of the connection string.
  QString dataSource() const;
  // The provider table's entry for the string's provider; nullptr when it is not known.
  const Provider* provider() const;
  // The engine the provider reaches; nullopt when the provider is not known.
  std::optional<Engine> engine() const;
  // Valid once open() has resolved the string.
  const std::optional<ConnectionTarget>& target() const { return target_; }

  bool open();
  void close();
  bool isOpen() const;
  const DbError& lastError() const { return lastError_; }

  bool beginTransaction();
  bool commit();
  bool rollback();
  bool inTransaction() const { return inTransaction_; }

  // Runs one statement that returns no rows, with its "?" parameters bound in order.
  bool execute(const QString& sql, const QVariantList& params = {}, int* rowsAffected = nullptr);

  // For the layer's own classes: the open Qt connection.
  QSqlDatabase database() const { return database_; }
  // Lets open() create a missing SQLite file; for the provisioners only.
  void setCreateSqliteFile(bool value) { createSqliteFile_ = value; }
  // Records an error on the connection (the layer's classes report through it too).
  void setLastError(const DbError& error) { lastError_ = error; }

 private:
  friend class ConnectionClient;
  void releaseClients();
  bool failNotOpen();
  bool afterOpen();
  bool transactionStep(bool (QSqlDatabase::*step)(), bool inTransactionAfter);

  QString connectionString_;
  int connectionTimeout_ = 0;
  int commandTimeout_ = 0;
  const Clock* clock_ = nullptr;
  SystemClock systemClock_;
  std::optional<ConnectionTarget> target_;
  QString qtName_;
  QSqlDatabase database_;
  DbError lastError_;
  bool inTransaction_ = false;
  bool createSqliteFile_ = false;
  std::vector<ConnectionClient*> clients_;
};

}  // namespace qor::db
