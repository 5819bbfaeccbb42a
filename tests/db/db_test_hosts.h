#pragma once
// Hosts and datalogs the database tests run against: the embedded engine in a temporary folder,
// or PostgreSQL on the run's test cluster (reached through Qt's driver or through psqlODBC), each
// made from the deploy scripts.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <ostream>

#include "foundation/core/secrets.h"
#include "importer/target/connection/connection_manager.h"
#include "tests/support/postgres_test_cluster.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace qor::test {

enum class EngineKind { SQLite, PostgreSQL, PostgreSQLOverOdbc };

const char* engineKindName(EngineKind kind);

// The host schema password of every test host (the cluster's roles are shared by all tests).
inline constexpr const char* kTestSchemaPassword = "H0st'pw";

Secrets testSecrets();
QString deployFolder();

struct TestHost {
  EngineKind kind;
  QString provider;
  QString dataSource;
  QString customization;  // carries the database prefix on PostgreSQL
  std::shared_ptr<QTemporaryDir> folder;  // the embedded host's files

  // A manager initialised for this host with the given grammar (1 Oracle, 2 SQL Server).
  ConnectionManager manager(int16_t dbType = ConnectionManager::kSqlServer) const;
};

// A fresh host with the given facilities; nullopt (and error) when it cannot be made.
std::optional<TestHost> makeTestHost(EngineKind kind, const QStringList& facilities, QString* error);

struct TestDatalog {
  EngineKind kind;
  QString provider;
  QString dataSource;
  QString catalog;
  QString user;
  QString password;
  std::shared_ptr<QTemporaryDir> folder;

  // The OLE DB string DBReader builds for these settings.
  QString connectionString() const;
};

std::optional<TestDatalog> makeTestDatalog(EngineKind kind, QString* error);

}  // namespace qor::test
