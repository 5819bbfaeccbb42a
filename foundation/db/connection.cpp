/*
 * Wraps a Qt SQL connection around a connection string. open resolves the string into a target,
 * registers a uniquely named QSqlDatabase and applies engine-specific settings. Before closing,
 * close makes every registered ConnectionClient release its statements. Clients join the list in
 * their constructor and leave it in their destructor, and the Connection destructor nulls their
 * back pointers so later client destructors skip the list. lastError_ holds the reason for the
 * latest failed call.
 */
#include "foundation/db/connection.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>

#include "foundation/db/connection_string.h"
#include "foundation/db/sql_values.h"

namespace qor::db {

ConnectionClient::ConnectionClient(Connection& connection) : connection_(&connection) {
  // Registration is what lets close() reach this client's statements.
  connection.clients_.push_back(this);
}

ConnectionClient::~ConnectionClient() {
  // Null when the connection was destroyed first; then there is no list to leave.
  if (connection_) {
    auto& list = connection_->clients_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

Connection::Connection() = default;

Connection::Connection(const QString& connectionString) : connectionString_(connectionString) {}

Connection::~Connection() {
  close();
  // Clearing the back pointers makes a client destroyed later skip its removal.
  for (ConnectionClient* client : clients_) client->connection_ = nullptr;
  clients_.clear();
  if (!qtName_.isEmpty()) {
    // The handle is dropped before removeDatabase, because Qt treats a named connection as still
    // in use while a QSqlDatabase refers to it.
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(qtName_);
  }
}

QString Connection::loggableConnectionString() const { return maskPassword(connectionString_); }

QString Connection::dataSource() const {
  return ConnectionString::parse(connectionString_).value(QStringLiteral("Data Source"));
}

const Provider* Connection::provider() const {
  // While open, the resolved target's provider is answered. Otherwise it is looked up again from
  // the string's Provider key, which gives null for an unknown name.
  if (target_ && isOpen()) return &target_->provider;
  return findProvider(ConnectionString::parse(connectionString_).value(QStringLiteral("Provider")));
}

std::optional<Engine> Connection::engine() const {
  const Provider* p = provider();
  // An unknown provider has no engine.
  if (!p) return std::nullopt;
  return p->engine;
}

bool Connection::isOpen() const { return database_.isValid() && database_.isOpen(); }

void Connection::releaseClients() {
  for (ConnectionClient* client : clients_) client->releaseStatements();
}

bool Connection::open() {
  lastError_.clear();
  // The error is cleared first, so any successful open, including one that was already open,
  // leaves no stale error.
  if (isOpen()) return true;
  DbError error;
  target_ = resolveConnectionTarget(connectionString_, connectionTimeout_, commandTimeout_, &error);
  if (!target_) {
    lastError_ = error;
    return false;
  }
  const ConnectionTarget& t = *target_;
  // Without createSqliteFile_ a missing SQLite file is refused here, since the Qt SQLite driver
  // would otherwise create an empty one.
  if (t.engine() == Engine::SQLite && !createSqliteFile_ && !QFileInfo(t.databaseName).isFile()) {
    lastError_ = DbError::make(QString::fromLatin1(SqlState::kCannotOpenFile),
                               QStringLiteral("unable to open database file '%1': it does not exist").arg(t.databaseName));
    return false;
  }
  // A fresh Qt connection per open: the driver may differ from the previous string's.
  if (!qtName_.isEmpty()) {
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(qtName_);
  }
  // A UUID-based name keeps each open's registration apart from every other connection's.
  qtName_ = QStringLiteral("qor.db.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  database_ = QSqlDatabase::addDatabase(t.provider.qtDriver, qtName_);
  // addDatabase gives an invalid handle when the driver is not available.
  if (!database_.isValid()) {
    lastError_ = DbError::make(QStringLiteral("IM003"),
                               QStringLiteral("The Qt SQL driver %1 is not installed").arg(t.provider.qtDriver));
    return false;
  }
  database_.setDatabaseName(t.databaseName);
  if (!t.hostName.isEmpty()) database_.setHostName(t.hostName);
  if (t.port > 0) database_.setPort(t.port);
  if (!t.userName.isEmpty()) database_.setUserName(t.userName);
  if (!t.password.isEmpty()) database_.setPassword(t.password);
  // Always set, even when empty, so options from an earlier target do not carry over.
  database_.setConnectOptions(t.connectOptions);
  if (!database_.open()) {
    lastError_ = DbError::fromQt(database_.lastError(), QString::fromLatin1(SqlState::kCannotConnect));
    return false;
  }
  return afterOpen();
}

bool Connection::afterOpen() {
  const ConnectionTarget& t = *target_;
  // The timeout is given in milliseconds: 30 seconds becomes "SET statement_timeout = 30000".
  if (t.engine() == Engine::PostgreSQL && t.commandTimeoutSeconds > 0) {
    QSqlQuery q(database_);
    if (!q.exec(QStringLiteral("SET statement_timeout = %1").arg(qint64(t.commandTimeoutSeconds) * 1000))) {
      lastError_ = DbError::fromQt(q.lastError());
      // The query is released before close, so no result set stays attached to the handle.
      q = QSqlQuery();
      database_.close();
      return false;
    }
  }
  return true;
}

void Connection::close() {
  // Clients release their statements before the database closes. The transaction flag is cleared
  // without an explicit rollback.
  releaseClients();
  inTransaction_ = false;
  if (database_.isValid() && database_.isOpen()) database_.close();
}

bool Connection::failNotOpen() {
  lastError_ = DbError::make(QString::fromLatin1(SqlState::kNotOpen), QStringLiteral("The connection is not open"));
  return false;
}

// Shared by begin, commit and rollback. The flag changes only when Qt's step succeeds, so a failed
// commit leaves inTransaction_ true.
bool Connection::transactionStep(bool (QSqlDatabase::*step)(), bool inTransactionAfter) {
  if (!isOpen()) return failNotOpen();
  if (!(database_.*step)()) {
    lastError_ = DbError::fromQt(database_.lastError());
    return false;
  }
  inTransaction_ = inTransactionAfter;
  return true;
}

bool Connection::beginTransaction() { return transactionStep(&QSqlDatabase::transaction, true); }

bool Connection::commit() { return transactionStep(&QSqlDatabase::commit, false); }

bool Connection::rollback() { return transactionStep(&QSqlDatabase::rollback, false); }

bool Connection::execute(const QString& sql, const QVariantList& params, int* rowsAffected) {
  lastError_.clear();
  if (!isOpen()) return failNotOpen();
  QSqlQuery q(database_);
  bool ok = false;
  // Without parameters the statement runs directly. With parameters it is prepared, and the values
  // are bound with the provider's date binding.
  if (params.isEmpty()) {
    ok = q.exec(sql);
  } else if (q.prepare(sql)) {
    bindParams(q, params, dateBindingOf(target_->provider));
    ok = q.exec();
  }
  // A failed prepare also arrives here with ok false, and its error is taken from q.
  if (!ok) {
    lastError_ = DbError::fromQt(q.lastError());
    return false;
  }
  // rowsAffected is optional and is written only on success.
  if (rowsAffected) *rowsAffected = q.numRowsAffected();
  return true;
}

}  // namespace qor::db
