// m30871ctl host init, test-connection and last-runs, on the embedded host and on PostgreSQL.
#include <QDir>
#include <QFileInfo>

#include "foundation/db/connection.h"
#include "foundation/db/query.h"
#include "tests/ctl/ctl_fixture.h"
#include "tests/support/postgres_test_cluster.h"

namespace qor::ctl::test {
namespace {

using HostCommands = CtlTest;

// Builds "host init" for an embedded SQLite host in folder; callers append facilities and flags
// such as --configure.
QStringList HostInit(const QString& folder, const QStringList& more = {}) {
  return QStringList{QStringLiteral("host"), QStringLiteral("init"), QStringLiteral("--provider"),
                     QStringLiteral("SQLite"), QStringLiteral("--datasource"), folder} +
         more;
}

// The facility id "plant1" is stored upper-cased as PLANT1 with its own database file. Its name
// keeps its quotes and angle brackets verbatim, both in the output and in QORROOT's Facility
// table, where it is matched through bound parameters.
TEST_F(HostCommands, InitCreatesTheEmbeddedHostWithNamedFacilities) {
  const CtlRun r = Run(HostInit(hostFolder(), {QStringLiteral("--facility"), QStringLiteral("plant1"),
                                               QStringLiteral("Nord 'Werk' <1>"), QStringLiteral("--facility"),
                                               QStringLiteral("PLANT2"), QStringLiteral("South")}));
  ASSERT_EQ(r.code, 0) << r.all();
  for (const char* file : {"QORROOT.sqlite", "PLANT1.sqlite", "PLANT2.sqlite"}) {
    EXPECT_TRUE(QFileInfo(QDir(hostFolder()).filePath(QLatin1String(file))).isFile()) << file;
  }
  EXPECT_TRUE(r.out.contains(QStringLiteral("PLANT1 (Nord 'Werk' <1>)"))) << r.all();
  EXPECT_EQ(CountRows(QStringLiteral("QORROOT"), QStringLiteral("select count(*) from Facility where filename = ? and name = ?"),
                      {QStringLiteral("PLANT1"), QStringLiteral("Nord 'Werk' <1>")}),
            1);
  // Without --configure the importer's settings are not touched.
  EXPECT_FALSE(ReadBytes(configPath()).contains("QORROOT"));
}

// A second init on the same folder must fail, and QORROOT.sqlite must keep the bytes of the first
// init.
TEST_F(HostCommands, InitNeverOverwritesAnExistingHost) {
  ASSERT_EQ(Run(HostInit(hostFolder(), {QStringLiteral("--facility"), QStringLiteral("PLANT1"), QStringLiteral("One")})).code, 0);
  const QByteArray root = ReadBytes(QDir(hostFolder()).filePath(QStringLiteral("QORROOT.sqlite")));
  const CtlRun again = Run(HostInit(hostFolder(), {QStringLiteral("--facility"), QStringLiteral("PLANT1"), QStringLiteral("Two")}));
  EXPECT_EQ(again.code, Exit::kFailed) << again.all();
  EXPECT_TRUE(again.err.contains(QStringLiteral("could not create the host"))) << again.all();
  EXPECT_EQ(ReadBytes(QDir(hostFolder()).filePath(QStringLiteral("QORROOT.sqlite"))), root);
}

// Each case pairs a command line with its expected exit code and a fragment of stderr. Ids
// containing a path, a semicolon, or the root schema name (in any case) are usage errors. Two ids
// that differ only in case count as the same id given twice. A --deploy folder lacking the scripts
// fails later, with kFailed. An unknown provider is a usage error naming the two accepted ones.
TEST_F(HostCommands, InitRefusesBadFacilitiesAndMissingScripts) {
  struct Case {
    QStringList args;
    int code;
    const char* message;
  };
  const QList<Case> cases{
      {HostInit(hostFolder(), {QStringLiteral("--facility"), QStringLiteral("../evil"), QStringLiteral("x")}),
       Exit::kUsage, "Invalid facility id"},
      {HostInit(hostFolder(), {QStringLiteral("--facility"), QStringLiteral("A;DROP TABLE Facility"), QStringLiteral("x")}),
       Exit::kUsage, "Invalid facility id"},
      {HostInit(hostFolder(), {QStringLiteral("--facility"), QStringLiteral("qorroot"), QStringLiteral("x")}),
       Exit::kUsage, "Invalid facility id"},
      {HostInit(hostFolder(), {QStringLiteral("--facility"), QStringLiteral("P1"), QStringLiteral("x"),
                               QStringLiteral("--facility"), QStringLiteral("p1"), QStringLiteral("y")}),
       Exit::kUsage, "given twice"},
      {HostInit(hostFolder(), {QStringLiteral("--deploy"), home()}), Exit::kFailed, "no deploy folder"},
      {{QStringLiteral("host"), QStringLiteral("init"), QStringLiteral("--provider"), QStringLiteral("Oracle"),
        QStringLiteral("--datasource"), QStringLiteral("x")},
       Exit::kUsage, "SQLite or PostgreSQL"}};
  for (const Case& c : cases) {
    const CtlRun r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << "\n" << r.all();
    EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.all();
  }
  // This covers the kFailed deploy case too: even a command that got past parsing left no host
  // folder behind.
  EXPECT_FALSE(QFileInfo::exists(hostFolder())) << "a refused command creates nothing";
}

// --configure writes the host's connection settings into the configuration, so test-connection
// needs no further setup. Its output shows the connection string with the password masked as
// "*****".
TEST_F(HostCommands, TestConnectionReachesRootAndFacilities) {
  ASSERT_EQ(Run(HostInit(hostFolder(), {QStringLiteral("--facility"), QStringLiteral("PLANT1"), QStringLiteral("One"),
                                        QStringLiteral("--facility"), QStringLiteral("PLANT2"), QStringLiteral("Two"),
                                        QStringLiteral("--configure")}))
                .code,
            0);
  CtlRun r = Run({QStringLiteral("test-connection")});
  ASSERT_EQ(r.code, 0) << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Connection to Zintra was established."))) << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Password=*****"))) << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("QORROOT and 2 of 2 facilities reachable."))) << r.all();

  // A facility whose database went away is named; the others still answer.
  ASSERT_TRUE(QFile::remove(QDir(hostFolder()).filePath(QStringLiteral("PLANT2.sqlite"))));
  r = Run({QStringLiteral("test-connection")});
  // With one facility file removed the command fails as a whole. PLANT1 is still reported as
  // connected on stdout and PLANT2 as failed on stderr.
  EXPECT_EQ(r.code, Exit::kFailed) << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Facility PLANT1 (One): connected"))) << r.all();
  EXPECT_TRUE(r.err.contains(QStringLiteral("Facility PLANT2 (Two): failed"))) << r.all();
}

// The datasource points at a folder that does not exist, so a connection is attempted and fails.
// Later a datasource of only spaces is used, which fails before any attempt, with a different
// message.
TEST_F(HostCommands, TestConnectionReportsAnUnreachableHostAndIncompleteSettings) {
  CtlRun r = Run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("ZINTRA\\ZINTRA_CONNECTION_PROVIDER"),
                  QStringLiteral("SQLite")});
  ASSERT_EQ(r.code, 0);
  r = Run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("ZINTRA\\ZINTRA_CONNECTION_DATASOURCE"),
           home_.filePath(QStringLiteral("no-such-host"))});
  ASSERT_EQ(r.code, 0);
  r = Run({QStringLiteral("test-connection")});
  EXPECT_EQ(r.code, Exit::kFailed) << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Failed to Connect to Zintra."))) << r.all();
  EXPECT_TRUE(r.err.contains(QStringLiteral("Failed to connect to Zintra: Error :"))) << r.all();

  r = Run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("ZINTRA\\ZINTRA_CONNECTION_DATASOURCE"),
           QStringLiteral("   ")});
  ASSERT_EQ(r.code, 0);
  r = Run({QStringLiteral("test-connection")});
  EXPECT_EQ(r.code, Exit::kFailed) << r.all();
  EXPECT_TRUE(r.err.contains(QStringLiteral("Unable to init Zintra Connection Manager"))) << r.all();
}

// MakeDemoPlant designates collector 1. --set accepts the lower-case id "plant2" and reports it as
// PLANT2; the listing then shows the name, id and date in aligned columns.
TEST_F(HostCommands, LastRunsListsAndSetsWithBoundFacilityIds) {
  MakeDemoPlant();
  CtlRun r = Run({QStringLiteral("last-runs")});
  ASSERT_EQ(r.code, 0) << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Last run dates for collector 1:"))) << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("North Plant"))) << r.all();

  r = Run({QStringLiteral("last-runs"), QStringLiteral("--set"), QStringLiteral("plant2"), QStringLiteral("2026-03-04 06:00:00")});
  ASSERT_EQ(r.code, 0) << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Last run date of facility PLANT2 for collector 1 set to 2026-03-04 06:00:00")));
  r = Run({QStringLiteral("last-runs")});
  EXPECT_TRUE(r.out.contains(QStringLiteral("South Plant  PLANT2       2026-03-04 06:00:00"))) << r.all();

  // Ids that would change the statement if they were pasted into it change nothing.
  for (const QString& hostile : {QStringLiteral("PLANT1' OR '1'='1"), QStringLiteral("X'; DELETE FROM g2_server_run; --")}) {
    // Each id carries quotes or a statement terminator. It must be rejected as a facility the host
    // does not list, not run as part of a statement.
    r = Run({QStringLiteral("last-runs"), QStringLiteral("--set"), hostile, QStringLiteral("2030-01-01 00:00:00")});
    EXPECT_EQ(r.code, Exit::kFailed) << r.all();
    EXPECT_TRUE(r.err.contains(QStringLiteral("is not listed in the host"))) << r.all();
  }
  // Exactly one row remains, the one set above, so neither id matched, altered or deleted any row.
  EXPECT_EQ(CountRows(QStringLiteral("QORROOT"), QStringLiteral("select count(*) from g2_server_run")), 1);
  EXPECT_EQ(CountRows(QStringLiteral("QORROOT"),
                      QStringLiteral("select count(*) from g2_server_run where LASTRUN = '2026-03-04 06:00:00'")),
            1);
}

// An interface id of 0 counts as no designated collector.
TEST_F(HostCommands, LastRunsNeedsADesignatedCollector) {
  MakeDemoPlant();
  ASSERT_EQ(Run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("ZINTRA\\G2_SERVER_INTERFACE_ID"),
                 QStringLiteral("0")})
                .code,
            0);
  const CtlRun r = Run({QStringLiteral("last-runs")});
  EXPECT_EQ(r.code, Exit::kFailed);
  EXPECT_TRUE(r.err.contains(QStringLiteral("no collector is designated"))) << r.all();
}

// The test needs a PostgreSQL test server and fails at once without one. The unique prefix keeps
// this run's databases apart from others on the same cluster.
TEST_F(HostCommands, InitCreatesAPostgresHostTheImporterCanReach) {
  QString error;
  const auto server = qor::test::postgresTestServer(&error);
  ASSERT_TRUE(server) << error.toStdString();
  const QString prefix = qor::test::uniqueDatabasePrefix();
  // The administrator's password reaches libpq through its own environment variable.
  qputenv("PGPASSWORD", server->adminPassword.toUtf8());
  // The cluster's login roles are shared by every test of the run: all use the same password.
  qputenv("QOR_HOST_SCHEMA_PASSWORD", "H0st'pw");
  // The datasource is the server's socket folder and port joined by a colon.
  const QString dataSource = QStringLiteral("%1:%2").arg(server->socketDir).arg(server->port);
  CtlRun r = Run({QStringLiteral("host"), QStringLiteral("init"), QStringLiteral("--provider"), QStringLiteral("PostgreSQL"),
                  QStringLiteral("--datasource"), dataSource, QStringLiteral("--admin-user"), server->adminUser,
                  QStringLiteral("--database-prefix"), prefix, QStringLiteral("--facility"), QStringLiteral("PLANT1"),
                  QStringLiteral("North"), QStringLiteral("--configure")});
  ASSERT_EQ(r.code, 0) << r.all();
  r = Run({QStringLiteral("test-connection")});
  EXPECT_EQ(r.code, 0) << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Facility PLANT1 (North): connected"))) << r.all();
  EXPECT_FALSE(r.out.contains(QStringLiteral("H0st'pw"))) << "the schema password must never be printed";
  // Both variables are removed so later tests in the same process do not inherit them.
  qunsetenv("PGPASSWORD");
  qunsetenv("QOR_HOST_SCHEMA_PASSWORD");
}

}  // namespace
}  // namespace qor::ctl::test
