// Opening host connections made by ConnectionManager on real databases (the embedded engine, and
// PostgreSQL through Qt's driver and through psqlODBC), and reading and writing rows on them.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSqlDatabase>

#include "foundation/db/connection.h"
#include "foundation/db/host_provisioner.h"
#include "foundation/db/procedure_call.h"
#include "foundation/db/host_procedures.h"
#include "foundation/db/query.h"
#include "foundation/db/row_editor.h"
#include "foundation/db/sql_values.h"
#include "importer/target/connection/open_connection.h"
#include "tests/db/db_test_hosts.h"

namespace qor {
namespace {

using test::EngineKind;

// Each engine kind gets a fresh test host with the single facility plant1, made in SetUp. If the
// host cannot be made, the ASSERT stops the test with the builder's message.
class HostConnection : public ::testing::TestWithParam<EngineKind> {
 protected:
  void SetUp() override {
    QString error;
    host_ = test::makeTestHost(GetParam(), {QStringLiteral("plant1")}, &error);
    ASSERT_TRUE(host_) << error.toStdString();
  }
  // An open connection to the root schema (or a facility) with the given grammar.
  std::unique_ptr<db::Connection> open(const QString& facility = QString(), int16_t dbType = 2) {
    auto c = std::make_unique<db::Connection>();
    const ConnectionManager m = host_->manager(dbType);
    // An empty facility selects the root schema. Any other name is passed as given, so
    // ConfigCnn4FACILITY's own trimming and upper-casing are exercised.
    if (facility.isEmpty()) {
      m.ConfigCnn4QORROOT(*c);
    } else {
      m.ConfigCnn4FACILITY(*c, facility);
    }
    // EXPECT rather than ASSERT because the function returns a value. Callers check isOpen
    // themselves where it matters.
    EXPECT_TRUE(c->open()) << c->lastError().text().toStdString();
    return c;
  }
  // Returns the first column of the first row as an int, or -1 when no row comes back, so a failed
  // query shows up as -1 next to the printed error.
  int count(db::Connection& c, const QString& sql, const QVariantList& params = {}) {
    db::Query q(c);
    EXPECT_TRUE(q.exec(sql, params)) << q.lastError().text().toStdString();
    return q.next() ? q.value(0).toInt() : -1;
  }
  // Holds what makeTestHost returned; SetUp's ASSERT ensures the tests only run when it is set.
  std::optional<test::TestHost> host_;
};

// Both grammars must reach the same schemas: type 1 names the schema through its user, and type 2
// through its catalog. The root's Facility table must list exactly the one facility, and the
// facility schema is opened with the padded lower-case name.
TEST_P(HostConnection, BothGrammarsReachTheRootAndTheFacility) {
  for (int16_t dbType : {ConnectionManager::kOracle, ConnectionManager::kSqlServer}) {
    SCOPED_TRACE(dbType);
    auto root = open(QString(), dbType);
    ASSERT_TRUE(root->isOpen());
    db::Query facilities(*root);
    ASSERT_TRUE(facilities.exec(QStringLiteral("Select upper(filename),name from Facility order by upper(filename)")));
    ASSERT_EQ(facilities.rowCount(), 1);
    facilities.next();
    EXPECT_EQ(facilities.value(0).toString(), QStringLiteral("PLANT1"));

    auto facility = open(QStringLiteral("  plant1 "), dbType);
    ASSERT_TRUE(facility->isOpen());
    EXPECT_EQ(count(*facility, QStringLiteral("select count(id) from approvalini")), 0);
    // The ? is bound to 5 through the params list. A freshly made host has no matching Vardesc
    // rows, so the count must be 0.
    EXPECT_EQ(count(*facility, QStringLiteral("Select count(*) from Vardesc where G2_Interface_ID = ? and G2_Enabled = -1"),
                    {5}),
              0);
  }
}

// Opening an unknown facility must fail with a non-empty error number and a text containing " - ".
// That text must not contain the schema password.
TEST_P(HostConnection, AMissingFacilityFailsWithNumberAndDescription) {
  db::Connection c;
  host_->manager().ConfigCnn4FACILITY(c, QStringLiteral("NOPE"));
  EXPECT_FALSE(c.open());
  const QString text = c.lastError().text();
  EXPECT_TRUE(text.contains(QLatin1String(" - "))) << text.toStdString();
  EXPECT_FALSE(c.lastError().number.isEmpty());
  EXPECT_FALSE(text.contains(QLatin1String(test::kTestSchemaPassword))) << text.toStdString();
  if (GetParam() == EngineKind::SQLite) {
    EXPECT_TRUE(text.contains(QLatin1String("NOPE.sqlite': it does not exist"))) << text.toStdString();
    // The failed SQLite open must not have created an empty NOPE.sqlite as a side effect.
    EXPECT_FALSE(QFileInfo::exists(host_->folder->filePath(QStringLiteral("NOPE.sqlite"))));
  }
}

// The first store finds no row and adds one. The second, with the same key, finds that row and
// changes it, so the table ends with one row holding the later LASTRUN.
TEST_P(HostConnection, RowEditorAddsThenChangesOneLastRunRow) {
  auto root = open();
  const db::RowEditor::Key key{{QStringLiteral("interface_id"), 7}, {QStringLiteral("filename"), QStringLiteral("PLANT1")}};
  const QStringList columns{QStringLiteral("AUDITUSER"), QStringLiteral("AUDITTIMESTAMP"), QStringLiteral("interface_id"),
                            QStringLiteral("FileName"), QStringLiteral("LASTRUN")};
  // Opens the row by key with the listed columns and checks found() against expectFound, adding a
  // row when none exists. It then sets all five columns, including the key columns from k, because
  // a new row needs them.
  auto store = [&](const db::RowEditor::Key& k, const DateTime& lastRun, bool expectFound) {
    db::RowEditor row(*root);
    ASSERT_TRUE(row.open(QStringLiteral("g2_server_run"), k, columns)) << row.lastError().text().toStdString();
    EXPECT_EQ(row.found(), expectFound);
    if (!row.found()) row.addNew();
    row.setValue(QStringLiteral("AUDITUSER"), QStringLiteral("VIA_M30871"));
    row.setValue(QStringLiteral("AUDITTIMESTAMP"), db::dateValue(DateTime::of(2024, 3, 5, 10, 1, 2)));
    row.setValue(QStringLiteral("interface_id"), k[0].second);
    row.setValue(QStringLiteral("FileName"), k[1].second);
    row.setValue(QStringLiteral("LASTRUN"), db::dateValue(lastRun));
    // On failure, the statement as rendered for the log is printed next to the error.
    ASSERT_TRUE(row.save()) << row.lastError().text().toStdString() << " " << row.statementForLog().toStdString();
  };
  store(key, DateTime::of(2024, 3, 5, 10, 0), false);
  store(key, DateTime::of(2024, 3, 6, 23, 59, 59), true);
  EXPECT_EQ(count(*root, QStringLiteral("select count(*) from g2_server_run")), 1);

  // A hostile facility id is a value like any other: it matches nothing and changes nothing.
  const db::RowEditor::Key hostile{{QStringLiteral("interface_id"), 7}, {QStringLiteral("filename"), QStringLiteral("x' OR '1'='1")}};
  // The quoted-OR facility matched no existing row, so a second row is added and the count becomes
  // 2.
  store(hostile, DateTime::of(2030, 1, 1), false);
  EXPECT_EQ(count(*root, QStringLiteral("select count(*) from g2_server_run")), 2);

  db::RowEditor row(*root);
  ASSERT_TRUE(row.open(QStringLiteral("g2_server_run"), key, columns));
  ASSERT_TRUE(row.found());
  EXPECT_EQ(db::toDateTime(row.value(QStringLiteral("LASTRUN"))), DateTime::of(2024, 3, 6, 23, 59, 59));
  EXPECT_EQ(row.value(QStringLiteral("AUDITUSER")).toString(), QStringLiteral("VIA_M30871"));
  // In the log rendering, the key value appears as a quoted literal with each single quote
  // doubled.
  db::RowEditor hostileRow(*root);
  ASSERT_TRUE(hostileRow.open(QStringLiteral("g2_server_run"), hostile, columns));
  EXPECT_TRUE(hostileRow.statementForLog().contains(QLatin1String("'x'' OR ''1''=''1'")))
      << hostileRow.statementForLog().toStdString();
}

// The FILES row is keyed by DIRNAME and FILENAME. The first upload inserts it and reads back a
// positive generated ID. The second finds the same row and replaces FILEDATA, and the ID it reads
// back is unchanged.
TEST_P(HostConnection, RowEditorReadsBackGeneratedIdsAndKeepsBinaryData) {
  auto root = open();
  // The explicit length 12 keeps the bytes after the embedded zero, including the final 0xff;
  // without it, the array would end at the zero byte.
  QByteArray data("MZ\0\1\2binary\xff", 12);
  auto upload = [&](const QByteArray& bytes) {
    db::RowEditor row(*root);
    EXPECT_TRUE(row.open(QStringLiteral("FILES"),
                         {{QStringLiteral("DIRNAME"), QStringLiteral("52904-1033-1.0")},
                          {QStringLiteral("FILENAME"), QStringLiteral("HELP.CHM")}}));
    if (!row.found()) {
      row.addNew();
      row.setValue(QStringLiteral("DIRNAME"), QStringLiteral("52904-1033-1.0"));
      row.setValue(QStringLiteral("FILENAME"), QStringLiteral("HELP.CHM"));
    }
    // After save, value("ID") gives the generated ID on both the insert and the update path, as
    // the two upload calls check.
    row.setGeneratedColumn(QStringLiteral("ID"));
    row.setValue(QStringLiteral("FILEDATA"), bytes);
    EXPECT_TRUE(row.save()) << row.lastError().text().toStdString();
    return row.value(QStringLiteral("ID")).toInt();
  };
  const int id = upload(data);
  EXPECT_GT(id, 0);
  EXPECT_EQ(upload(QByteArray("new")), id);
  db::Query q(*root);
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT FILEDATA FROM FILES WHERE ID = ?"), {id}));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toByteArray(), QByteArray("new"));

  // Key ID=0 matches no CALCQUEUE row, so each pass inserts. Starting previous at 0 requires the
  // first generated ID to be positive and the second to be larger.
  int previous = 0;
  for (int i = 0; i < 2; ++i) {
    db::RowEditor calc(*root);
    ASSERT_TRUE(calc.open(QStringLiteral("CALCQUEUE"), {{QStringLiteral("ID"), 0}}));
    EXPECT_FALSE(calc.found());
    calc.addNew();
    calc.setGeneratedColumn(QStringLiteral("ID"));
    calc.setValue(QStringLiteral("status"), 0);
    calc.setValue(QStringLiteral("vlist"), QString(""));
    calc.setValue(QStringLiteral("datestart"), db::dateValue(DateTime::of(2024, 3, 4, 23, 30)));
    calc.setValue(QStringLiteral("dateend"), db::dateValue(DateTime::of(2024, 3, 5, 10, 0)));
    calc.setValue(QStringLiteral("facility"), QStringLiteral("PLANT1"));
    calc.setValue(QStringLiteral("audituser"), QStringLiteral("VIA_M30871"));
    ASSERT_TRUE(calc.save()) << calc.lastError().text().toStdString();
    EXPECT_GT(calc.value(QStringLiteral("ID")).toInt(), previous);
    previous = calc.value(QStringLiteral("ID")).toInt();
  }
}

TEST_P(HostConnection, BoundValuesAreTakenLiterally) {
  auto root = open();
  // USER is double-quoted because it is a reserved word in SQL; the parameters go in through the
  // three ? placeholders.
  ASSERT_TRUE(root->execute(QStringLiteral("INSERT INTO \"USER\" (USERNAME, Password, usertype) VALUES (?, ?, ?)"),
                            {QStringLiteral("SUPERVISOR"), QStringLiteral("xx~yyzzz"), QStringLiteral("Super")}));
  const QString sql = QStringLiteral("select * from \"USER\" WHERE USERNAME=?");
  // The bound quoted-OR string is compared as plain data and matches no user.
  EXPECT_EQ(count(*root, QStringLiteral("select count(*) from \"USER\" WHERE USERNAME=?"), {QStringLiteral("x' OR '1'='1")}), 0);
  EXPECT_EQ(count(*root, QStringLiteral("select count(*) from \"USER\" WHERE USERNAME=?"), {QStringLiteral("SUPERVISOR")}), 1);
  db::Query q(*root);
  ASSERT_TRUE(q.exec(sql, {QStringLiteral("SUPERVISOR")}));
  ASSERT_TRUE(q.next());
  // The lookup by USERTYPE finds the column that was inserted as usertype.
  EXPECT_EQ(q.value(QStringLiteral("USERTYPE")).toString(), QStringLiteral("Super"));
  // statementForLog substitutes the bound value into the SQL as a quoted literal.
  EXPECT_EQ(q.statementForLog(), QStringLiteral("select * from \"USER\" WHERE USERNAME='SUPERVISOR'"));
}

// Checks three modes of OpenConnection. Success logs two lines through logActivity and shows a
// modeless progress, then hides it. A failure with an owner dialog runs the work modally, writes
// to addActivityLine instead, and returns the connection's error text. Service mode reports
// nothing at all.
TEST_P(HostConnection, OpenConnectionReportsEachModeAsItShould) {
  const ConnectionManager m = host_->manager();
  // Records the order of progress calls. runModal must call the work it is given, or the
  // connection attempt inside it would never happen.
  struct Progress : ConnectProgress {
    QStringList calls;
    void showModeless() override { calls << QStringLiteral("modeless"); }
    void runModal(const std::function<void()>& work) override {
      calls << QStringLiteral("modal");
      work();
    }
    void hide() override { calls << QStringLiteral("hide"); }
  };
  QStringList logged, listed;
  Progress progress;
  OpenConnectionContext context;
  context.logActivity = [&](const QString& line, int) { logged << line; };
  context.addActivityLine = [&](const QString& line) { listed << line; };
  context.progress = &progress;

  db::Connection good;
  m.ConfigCnn4QORROOT(good);
  QString error;
  EXPECT_TRUE(OpenConnection(good, error, context));
  // The expected first line embeds the test host's data source.
  const QString connecting = QStringLiteral("Connecting to Zintra server '") + host_->dataSource + QStringLiteral("' ...");
  EXPECT_EQ(logged, QStringList({connecting, QStringLiteral("Connection to Zintra was established.")}));
  EXPECT_EQ(progress.calls, QStringList({QStringLiteral("modeless"), QStringLiteral("hide")}));
  EXPECT_TRUE(listed.isEmpty());

  logged.clear();
  progress.calls.clear();
  db::Connection bad;
  m.ConfigCnn4FACILITY(bad, QStringLiteral("NOPE"));
  EXPECT_FALSE(OpenConnection(bad, error, context, /*withOwnerDialog=*/true));
  EXPECT_EQ(error, bad.lastError().text());
  EXPECT_TRUE(logged.isEmpty());
  EXPECT_EQ(listed, QStringList({connecting, QStringLiteral("Failed to Connect to Zintra.")}));
  EXPECT_EQ(progress.calls, QStringList({QStringLiteral("modal"), QStringLiteral("hide")}));

  listed.clear();
  progress.calls.clear();
  // The same context is reused with only serviceMode changed, so any report from here on would
  // land in the cleared lists.
  context.serviceMode = true;
  db::Connection service;
  m.ConfigCnn4QORROOT(service);
  EXPECT_TRUE(OpenConnection(service, error, context));
  EXPECT_TRUE(logged.isEmpty() && listed.isEmpty() && progress.calls.isEmpty());
}

// Each engine kind is named by engineKindName for the test names.
INSTANTIATE_TEST_SUITE_P(Engines, HostConnection,
                         ::testing::Values(EngineKind::SQLite, EngineKind::PostgreSQL, EngineKind::PostgreSQLOverOdbc),
                         [](const auto& info) { return std::string(test::engineKindName(info.param)); });

// Qt keeps its database connections in one process-wide list keyed by name. Each opened Connection
// must add a distinct name, and destroying it at the end of the scope must remove that name again.
TEST(ConnectionLifetime, EachConnectionHasItsOwnQtNameAndRemovesIt) {
  QString error;
  const auto host = test::makeTestHost(EngineKind::SQLite, {QStringLiteral("P1")}, &error);
  ASSERT_TRUE(host) << error.toStdString();
  const QStringList before = QSqlDatabase::connectionNames();
  {
    db::Connection a, b;
    host->manager().ConfigCnn4QORROOT(a);
    host->manager().ConfigCnn4FACILITY(b, QStringLiteral("P1"));
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(b.open());
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before.size() + 2);
    EXPECT_NE(a.database().connectionName(), b.database().connectionName());
  }
  EXPECT_EQ(QSqlDatabase::connectionNames(), before);
}

// A ProcedureCall stays usable across its connection's close and reopen. On the closed connection,
// execute fails with 08003; after reopening it works again. Once the Connection is destroyed,
// execute fails, and the Qt connection name is gone even though seek still exists.
TEST(ConnectionLifetime, ProcedureCallsSurviveReopeningAndTheirConnection) {
  QString error;
  const auto host = test::makeTestHost(EngineKind::SQLite, {QStringLiteral("P1")}, &error);
  ASSERT_TRUE(host) << error.toStdString();
  const QStringList before = QSqlDatabase::connectionNames();
  auto connection = std::make_unique<db::Connection>();
  host->manager().ConfigCnn4FACILITY(*connection, QStringLiteral("P1"));
  ASSERT_TRUE(connection->open());
  db::ProcedureCall seek(*connection);
  // The parameters come from seekDayParameters and are then set by the names datestamp_1 and
  // varid_2.
  ASSERT_TRUE(seek.prepare(QStringLiteral("seekddatevarid"), db::host::seekDayParameters()));
  seek.setValue(QStringLiteral("datestamp_1"), db::dateValue(DateTime::of(2024, 1, 1)));
  seek.setValue(QStringLiteral("varid_2"), 1);
  ASSERT_TRUE(seek.execute());
  connection->close();
  EXPECT_FALSE(seek.execute());
  EXPECT_EQ(seek.lastError().number, QStringLiteral("08003"));
  ASSERT_TRUE(connection->open());
  EXPECT_TRUE(seek.execute()) << seek.lastError().text().toStdString();
  connection.reset();
  EXPECT_FALSE(seek.execute());
  EXPECT_EQ(QSqlDatabase::connectionNames(), before);
}

// A second provisioner must refuse to create a host where one already exists, and must refuse a
// facility name that climbs out of the folder. The row written earlier must still be there
// afterwards.
TEST(SqliteHost, IsNeverOverwritten) {
  QString error;
  const auto host = test::makeTestHost(EngineKind::SQLite, {QStringLiteral("P1")}, &error);
  ASSERT_TRUE(host) << error.toStdString();
  {
    db::Connection root;
    host->manager().ConfigCnn4QORROOT(root);
    ASSERT_TRUE(root.open());
    ASSERT_TRUE(root.execute(QStringLiteral("INSERT INTO g2_server (interface_id, name) VALUES (1, 'kept')")));
  }
  db::HostProvisioner again(test::deployFolder());
  EXPECT_FALSE(again.createSqliteHost(host->dataSource, {QStringLiteral("P1")}));
  EXPECT_TRUE(again.lastError().description.contains(QLatin1String("already exists")));
  EXPECT_FALSE(again.addSqliteFacility(host->dataSource, QStringLiteral("../escape")));
  db::Connection root;
  host->manager().ConfigCnn4QORROOT(root);
  ASSERT_TRUE(root.open());
  db::Query q(root);
  ASSERT_TRUE(q.exec(QStringLiteral("select name from g2_server")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), QStringLiteral("kept"));
}

class PostgresConnection : public ::testing::TestWithParam<EngineKind> {};

// With a wrong password, the driver's message about failed authentication comes through. Neither
// the error text nor loggableConnectionString may contain the password, and the latter shows it as
// five asterisks.
TEST_P(PostgresConnection, AWrongPasswordIsReportedWithoutThePassword) {
  QString error;
  const auto host = test::makeTestHost(GetParam(), {}, &error);
  ASSERT_TRUE(host) << error.toStdString();
  Secrets wrong;
  wrong.hostSchemaPassword = QStringLiteral("Wr0ngPw");
  ConnectionManager m(wrong);
  ASSERT_TRUE(m.Init({.databaseType = 2,
                      .provider = host->provider,
                      .dataSource = host->dataSource,
                      .customization = host->customization,
                      .connectionTimeoutSeconds = 5,
                      .commandTimeoutSeconds = 5}));
  db::Connection c;
  m.ConfigCnn4QORROOT(c);
  EXPECT_FALSE(c.open());
  EXPECT_TRUE(c.lastError().description.contains(QLatin1String("password authentication failed")))
      << c.lastError().text().toStdString();
  EXPECT_FALSE(c.lastError().text().contains(QLatin1String("Wr0ngPw")));
  EXPECT_TRUE(c.loggableConnectionString().contains(QLatin1String("Password=*****;")));
  EXPECT_FALSE(c.loggableConnectionString().contains(QLatin1String("Wr0ngPw")));
}

// A one-second command timeout must stop pg_sleep(5) with PostgreSQL's statement timeout error,
// for both Qt's driver and psqlODBC.
TEST_P(PostgresConnection, TheCommandTimeOutStopsALongStatement) {
  QString error;
  const auto host = test::makeTestHost(GetParam(), {}, &error);
  ASSERT_TRUE(host) << error.toStdString();
  ConnectionManager m(test::testSecrets());
  ASSERT_TRUE(m.Init({.databaseType = 2,
                      .provider = host->provider,
                      .dataSource = host->dataSource,
                      .customization = host->customization,
                      .connectionTimeoutSeconds = 5,
                      .commandTimeoutSeconds = 1}));
  db::Connection c;
  m.ConfigCnn4QORROOT(c);
  ASSERT_TRUE(c.open()) << c.lastError().text().toStdString();
  db::Query q(c);
  EXPECT_FALSE(q.exec(QStringLiteral("SELECT pg_sleep(5)")));
  EXPECT_TRUE(q.lastError().description.contains(QLatin1String("statement timeout"))) << q.lastError().text().toStdString();
}

// Only the PostgreSQL kinds run these, since both tests use a server that checks passwords and
// knows pg_sleep.
INSTANTIATE_TEST_SUITE_P(Drivers, PostgresConnection,
                         ::testing::Values(EngineKind::PostgreSQL, EngineKind::PostgreSQLOverOdbc),
                         [](const auto& info) { return std::string(test::engineKindName(info.param)); });

}  // namespace
}  // namespace qor
