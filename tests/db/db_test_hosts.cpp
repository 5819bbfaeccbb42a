/*
 * Builds the hosts and datalogs the database tests run against, each provisioned from the scripts
 * in the deploy folder. For the embedded engine the files go into a fresh temporary folder. For
 * PostgreSQL they go into databases on the shared test server, kept apart by a unique name prefix.
 * A failure leaves nullopt and copies the provisioner's error text into the caller's string. The
 * temporary folder is held by shared_ptr, so copies of a returned TestHost or TestDatalog keep the
 * files until the last copy goes.
 */
#include "tests/db/db_test_hosts.h"

#include "foundation/db/datalog_provisioner.h"
#include "foundation/db/host_provisioner.h"

namespace qor::test {
namespace {

// The two PostgreSQL kinds differ only in provider: Qt's driver or psqlODBC. A value outside the
// enum gives an empty string.
QString providerFor(EngineKind kind) {
  switch (kind) {
    case EngineKind::SQLite: return QStringLiteral("SQLite");
    case EngineKind::PostgreSQL: return QStringLiteral("PostgreSQL");
    case EngineKind::PostgreSQLOverOdbc: return QStringLiteral("PSQLODBC");
  }
  return {};
}

}  // namespace

// Used as gtest parameter names, which must be made of letters, digits and underscores.
const char* engineKindName(EngineKind kind) {
  switch (kind) {
    case EngineKind::SQLite: return "SQLite";
    case EngineKind::PostgreSQL: return "PostgreSQL";
    case EngineKind::PostgreSQLOverOdbc: return "PostgreSQLOverOdbc";
  }
  return "";
}

Secrets testSecrets() {
  Secrets s;
  s.hostSchemaPassword = QString::fromLatin1(kTestSchemaPassword);
  return s;
}

QString deployFolder() { return QStringLiteral(QOR_SOURCE_DIR "/deploy"); }

// Uses the test secrets so that the host schema password matches the one makeTestHost gave the
// provisioner.
ConnectionManager TestHost::manager(int16_t dbType) const {
  ConnectionManager m(testSecrets());
  m.Init({.databaseType = dbType,
          .provider = provider,
          .dataSource = dataSource,
          .customization = customization,
          .connectionTimeoutSeconds = 15,
          .commandTimeoutSeconds = 30});
  return m;
}

// error is written on failure without a null check, so callers must pass a valid string. On
// PostgreSQL the data source is "socketDir:port", and the unique prefix travels in the
// customization so the manager finds this host's databases.
std::optional<TestHost> makeTestHost(EngineKind kind, const QStringList& facilities, QString* error) {
  TestHost host;
  host.kind = kind;
  host.provider = providerFor(kind);
  db::HostProvisioner provisioner(deployFolder());
  if (kind == EngineKind::SQLite) {
    host.folder = std::make_shared<QTemporaryDir>();
    host.dataSource = host.folder->path();
    if (!provisioner.createSqliteHost(host.dataSource, facilities)) {
      *error = provisioner.lastError().text();
      return std::nullopt;
    }
    return host;
  }
  const auto server = postgresTestServer(error);
  if (!server) return std::nullopt;
  const QString prefix = uniqueDatabasePrefix();
  host.dataSource = QStringLiteral("%1:%2").arg(server->socketDir).arg(server->port);
  host.customization = QStringLiteral("Database Prefix=") + prefix;
  if (!provisioner.createPostgresHost(adminConnectionString(*server), QString::fromLatin1(kTestSchemaPassword),
                                      facilities, prefix)) {
    *error = provisioner.lastError().text();
    return std::nullopt;
  }
  return host;
}

// Values are substituted in order into the same key layout and Application Name that DBReader is
// expected to produce; tests compare the two exactly.
QString TestDatalog::connectionString() const {
  return QStringLiteral("Provider=%1;Persist Security Info=False;Data Source=%2;Initial Catalog=%3;User ID=%4;"
                        "Password=%5;OLE DB Services =-2;Application Name=52904;")
      .arg(provider, dataSource, catalog, user, password);
}

// The embedded datalog has a fixed catalog and file name and no user or password. On PostgreSQL
// the catalog gets a unique prefix and the server's admin credentials are used.
std::optional<TestDatalog> makeTestDatalog(EngineKind kind, QString* error) {
  TestDatalog d;
  d.kind = kind;
  d.provider = providerFor(kind);
  db::DatalogProvisioner provisioner(deployFolder());
  if (kind == EngineKind::SQLite) {
    d.folder = std::make_shared<QTemporaryDir>();
    d.dataSource = d.folder->path();
    d.catalog = QStringLiteral("RSLinx");
    if (!provisioner.createSqliteDatalog(d.folder->filePath(QStringLiteral("RSLinx.sqlite")))) {
      *error = provisioner.lastError().text();
      return std::nullopt;
    }
    return d;
  }
  const auto server = postgresTestServer(error);
  if (!server) return std::nullopt;
  d.dataSource = QStringLiteral("%1:%2").arg(server->socketDir).arg(server->port);
  d.catalog = uniqueDatabasePrefix() + QStringLiteral("RSLinx");
  d.user = server->adminUser;
  d.password = server->adminPassword;
  if (!provisioner.createPostgresDatalog(adminConnectionString(*server), d.catalog)) {
    *error = provisioner.lastError().text();
    return std::nullopt;
  }
  return d;
}

}  // namespace qor::test
