/*
 * Builds an empty host for one of two engines from the deploy files and writes the connection keys
 * into the program's configuration: type, provider, data source and customizations. The
 * constructor records the first failure in error_ and returns early, leaving the remaining keys
 * unwritten. AddCollector needs the keys the constructor wrote. It configures a ConnectionManager
 * from them, opens the root schema and inserts one g2_server row.
 */
#include "tests/importer_dialogs/designation_host.h"

#include "common/importer_config_keys.h"
#include "foundation/db/connection.h"
#include "foundation/db/host_provisioner.h"
#include "importer/core/program/importer_program.h"
#include "importer/target/connection/connection_manager.h"
#include "tests/support/postgres_test_cluster.h"

namespace qor::test {

// Any engine other than SQLite is named PostgreSQL.
const char* EngineName(HostEngine engine) { return engine == HostEngine::SQLite ? "SQLite" : "PostgreSQL"; }

DesignationHost::DesignationHost(HostEngine engine, const QString& folder, ImporterProgram& program)
    : program_(program) {
  QorConfiguration& config = program.config();
  const auto set = [&config](const char* key, const QString& value) { config.setItem(QString::fromLatin1(key), value); };
  set(ImporterKeys::kConnectionDbType, QStringLiteral("2"));
  db::HostProvisioner provisioner(QStringLiteral(QOR_SOURCE_DIR "/deploy"));
  if (engine == HostEngine::SQLite) {
    if (!provisioner.createSqliteHost(folder, {QStringLiteral("PLANT1")})) {
      error_ = provisioner.lastError().text();
      return;
    }
    set(ImporterKeys::kConnectionProvider, QStringLiteral("SQLite"));
    set(ImporterKeys::kConnectionDataSource, folder);
    set(ImporterKeys::kConnectionCustomizations, QString());
    return;
  }
  // When no test cluster is available, postgresTestServer fills error_, and no host keys are
  // written.
  const std::optional<PostgresServer> server = postgresTestServer(&error_);
  if (!server) return;
  // A unique prefix keeps each run's databases apart on the shared cluster. The connection finds
  // them through the "Database Prefix=...;" customization.
  const QString prefix = uniqueDatabasePrefix();
  if (!provisioner.createPostgresHost(adminConnectionString(*server), program.secrets().hostSchemaPassword,
                                      {QStringLiteral("PLANT1")}, prefix)) {
    error_ = provisioner.lastError().text();
    return;
  }
  set(ImporterKeys::kConnectionProvider, QStringLiteral("PostgreSQL"));
  set(ImporterKeys::kConnectionDataSource, QStringLiteral("%1:%2").arg(server->socketDir).arg(server->port));
  set(ImporterKeys::kConnectionCustomizations, QStringLiteral("Database Prefix=") + prefix + QStringLiteral(";"));
}

bool DesignationHost::AddCollector(int interfaceId, const QString& name, int luId, const QString& version) {
  ConnectionManager manager(program_.secrets());
  int16_t dbType = 0;
  if (!InitConnectionManager(manager, program_.config(), dbType)) {
    error_ = QStringLiteral("the connection manager refused the host settings");
    return false;
  }
  db::Connection root;
  manager.ConfigCnn4QORROOT(root);
  // Opening and inserting share one failure path, and either failure stores the root connection's
  // last error.
  if (!root.open() ||
      !root.execute(QStringLiteral("insert into g2_server (interface_id, name, lu_id, lu_version) values (?, ?, ?, ?)"),
                    {interfaceId, name, luId, version})) {
    error_ = root.lastError().text();
    return false;
  }
  return true;
}

}  // namespace qor::test
