/*
 * Builds throwaway database hosts for the target tests, plus the helpers that reach them. Make
 * provisions either an SQLite host in a temporary folder or a PostgreSQL host on the shared test
 * cluster under a unique database prefix. It then writes the connection keys into the host's own
 * configuration. Context bundles that configuration with the host's secrets, clock, values and a
 * log capture. Root and Facility open connections through that context the way the importer does.
 * The Exec and Value helpers open a fresh connection per statement and turn any failure into a
 * test failure.
 */
#include "tests/target/target_test_host.h"

#include <gtest/gtest.h>

#include "foundation/db/host_provisioner.h"
#include "foundation/db/query.h"
#include "common/importer_config_keys.h"
#include "tests/support/postgres_test_cluster.h"

namespace qor::test {
namespace {

// The login roles of the PostgreSQL test cluster are shared by every database suite of a run, so
// every suite provisions its hosts with this one schema password.
constexpr const char* kSchemaPassword = "H0st'pw";

// QOR_SOURCE_DIR is a build-time macro joined to the literal; the provisioner reads the deploy
// scripts from that folder.
QString DeployFolder() { return QStringLiteral(QOR_SOURCE_DIR "/deploy"); }

// ADD_FAILURE records a failure without leaving the function, so the caller still gets a value: an
// invalid QVariant for a missing connection, a failed statement or an empty result.
QVariant FirstValue(db::Connection* connection, const QString& sql, const QVariantList& params) {
  if (!connection) {
    ADD_FAILURE() << "no connection for: " << sql.toStdString();
    return {};
  }
  db::Query q(*connection);
  if (!q.exec(sql, params)) {
    ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return {};
  }
  return q.next() ? q.value(0) : QVariant();
}

// Follows the same rule as FirstValue, adding the statement's own error text to the failure.
void Exec(db::Connection* connection, const QString& sql, const QVariantList& params) {
  if (!connection) {
    ADD_FAILURE() << "no connection for: " << sql.toStdString();
    return;
  }
  if (!connection->execute(sql, params)) {
    ADD_FAILURE() << sql.toStdString() << ": " << connection->lastError().text().toStdString();
  }
}

}  // namespace

const char* HostEngineName(HostEngine engine) {
  return engine == HostEngine::SQLite ? "SQLite" : "PostgreSQL";
}

std::unique_ptr<TargetTestHost> TargetTestHost::Make(HostEngine engine, const QStringList& facilities, QString* error) {
  std::unique_ptr<TargetTestHost> host(new TargetTestHost());
  host->engine_ = engine;
  host->secrets_.hostSchemaPassword = QString::fromLatin1(kSchemaPassword);
  // The clock is fixed at 5 Mar 2026 12:00 before DefineImporterKeys, which is handed the clock's
  // current time.
  host->clock_.set(DateTime::of(2026, 3, 5, 12, 0, 0));
  host->config_ = std::make_unique<QorConfiguration>();
  DefineImporterKeys(*host->config_, host->clock_.now());
  QorConfiguration& c = *host->config_;
  c.setItem(ImporterKeys::kConnectionDbType, QStringLiteral("2"));
  c.setItem(ImporterKeys::kConnectionTimeout, QStringLiteral("15"));
  c.setItem(ImporterKeys::kConnectionCommandTimeout, QStringLiteral("30"));

  db::HostProvisioner provisioner(DeployFolder());
  if (engine == HostEngine::SQLite) {
    // The temporary folder, and the SQLite files in it, last as long as a shared owner holds it.
    host->folder_ = std::make_shared<QTemporaryDir>();
    if (!provisioner.createSqliteHost(host->folder_->path(), facilities)) {
      *error = provisioner.lastError().text();
      return nullptr;
    }
    c.setItem(ImporterKeys::kConnectionProvider, QStringLiteral("SQLite"));
    host->dataSource_ = host->folder_->path();
    c.setItem(ImporterKeys::kConnectionDataSource, host->dataSource_);
    c.setItem(ImporterKeys::kConnectionCustomizations, QString());
    return host;
  }
  const auto server = postgresTestServer(error);
  if (!server) return nullptr;
  // A prefix unique to this host keeps its databases apart from those of other hosts on the same
  // shared cluster.
  const QString prefix = uniqueDatabasePrefix();
  if (!provisioner.createPostgresHost(adminConnectionString(*server), QString::fromLatin1(kSchemaPassword), facilities,
                                      prefix)) {
    *error = provisioner.lastError().text();
    return nullptr;
  }
  c.setItem(ImporterKeys::kConnectionProvider, QStringLiteral("PostgreSQL"));
  // The PostgreSQL data source is the socket folder and port joined by a colon; BreakDataSource
  // gives an unreachable value of the same shape.
  host->dataSource_ = QStringLiteral("%1:%2").arg(server->socketDir).arg(server->port);
  host->databasePrefix_ = prefix;
  c.setItem(ImporterKeys::kConnectionDataSource, host->dataSource_);
  // The prefix reaches the importer's connection code through the customizations key.
  c.setItem(ImporterKeys::kConnectionCustomizations, QStringLiteral("Database Prefix=") + prefix);
  return host;
}

// Each call reads auditUser and serviceMode as they are at that moment, so a test can change them
// between contexts.
HostContext TargetTestHost::Context() {
  // Log and activity lines alike land in the captured list.
  const auto capture = [this](const QString& line, int level) { log_ << QStringLiteral("%1|%2").arg(level).arg(line); };
  values_.setAuditUserOverride(auditUser);
  HostContext context(*config_, secrets_, clock_, values_, capture, capture);
  context.serviceMode = serviceMode;
  context.programFolder = QStringLiteral("/opt/m30871");
  return context;
}

bool TargetTestHost::Logged(const QString& fragment) const {
  for (const QString& line : log_) {
    if (line.contains(fragment)) return true;
  }
  return false;
}

void TargetTestHost::BreakDataSource() {
  config_->setItem(ImporterKeys::kConnectionDataSource, engine_ == HostEngine::SQLite
                                                            ? QStringLiteral("/nonexistent/qor-host")
                                                            : QStringLiteral("/nonexistent/qor-socket:5432"));
}

void TargetTestHost::RestoreDataSource() { config_->setItem(ImporterKeys::kConnectionDataSource, dataSource_); }

// The database name is the prefix plus the upper-cased facility id. The admin connection's own
// session is left out of the termination.
void TargetTestHost::TerminateFacilitySessions(const QString& facilityId) {
  QString error;
  const auto server = postgresTestServer(&error);
  ASSERT_TRUE(server) << error.toStdString();
  db::Connection admin(adminConnectionString(*server));
  ASSERT_TRUE(admin.open()) << admin.lastError().text().toStdString();
  db::Query q(admin);
  ASSERT_TRUE(q.exec(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where datname = ? and "
                                    "pid <> pg_backend_pid()"),
                     {databasePrefix_ + facilityId.toUpper()}))
      << q.lastError().text().toStdString();
  // At least one session on the facility database must have been found and ended.
  EXPECT_GE(q.rowCount(), 1);
}

// Each call opens a new connection that the caller owns. A connection that was made but cannot be
// opened is dropped, and nullptr is returned.
std::unique_ptr<db::Connection> TargetTestHost::Root() {
  auto connection = Context().PrepareRootConnection();
  if (!connection || !connection->open()) return nullptr;
  return connection;
}

std::unique_ptr<db::Connection> TargetTestHost::Facility(const QString& facilityId) {
  auto connection = Context().PrepareFacilityConnection(facilityId);
  if (!connection || !connection->open()) return nullptr;
  return connection;
}

// The connection lives only for this one statement.
void TargetTestHost::RootExec(const QString& sql, const QVariantList& params) { Exec(Root().get(), sql, params); }

void TargetTestHost::FacilityExec(const QString& facilityId, const QString& sql, const QVariantList& params) {
  Exec(Facility(facilityId).get(), sql, params);
}

QVariant TargetTestHost::RootValue(const QString& sql, const QVariantList& params) {
  return FirstValue(Root().get(), sql, params);
}

QVariant TargetTestHost::FacilityValue(const QString& facilityId, const QString& sql, const QVariantList& params) {
  return FirstValue(Facility(facilityId).get(), sql, params);
}

}  // namespace qor::test
