#pragma once
// The PostgreSQL server the database tests run against: a throw-away cluster on a Unix socket in
// a folder under /tmp (tests/support/postgres_cluster.sh). Under ctest one cluster serves the
// whole run (the qor_postgres fixture; a suite asks for it with QOR_TEST_NEEDS_POSTGRES in its
// libs.cmake) and QOR_PG_CLUSTER_FILE names its state file. A test program run on its own starts
// a cluster for its process and removes it at exit. A test that cannot have its server fails:
//
//   QString error;
//   const auto server = qor::test::postgresTestServer(&error);
//   ASSERT_TRUE(server) << error.toStdString();
//   const QString prefix = qor::test::uniqueDatabasePrefix();   // for names no other test uses
#include <QString>
#include <optional>

namespace qor::test {

struct PostgresServer {
  QString socketDir;
  int port = 5432;
  QString adminUser;
  QString adminPassword;
};

std::optional<PostgresServer> postgresTestServer(const QString& clusterScript, QString* error);
#ifdef QOR_SOURCE_DIR
inline std::optional<PostgresServer> postgresTestServer(QString* error) {
  return postgresTestServer(QStringLiteral(QOR_SOURCE_DIR "/tests/support/postgres_cluster.sh"), error);
}
#endif

// "Provider=<provider>;Data Source=<socket folder>;Initial Catalog=<database>;User ID=<admin>;
// Password=<admin password>;" for the cluster's superuser.
QString adminConnectionString(const PostgresServer& server, const QString& database = QStringLiteral("postgres"),
                              const QString& provider = QStringLiteral("PostgreSQL"));

// "t<pid>_<n>_": a prefix for database names that no other test of the run uses.
QString uniqueDatabasePrefix();

// Creates an empty database with a fresh name and answers the name; nullopt (and error) on failure.
std::optional<QString> createTestDatabase(const PostgresServer& server, QString* error);

}  // namespace qor::test
