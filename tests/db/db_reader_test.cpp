// DBReader over a real datalog (the embedded engine and PostgreSQL): the tag keys with their
// tables, the columns of a table, the exact connection string, its log lines, and hostile names.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/core/clock.h"
#include "foundation/datalog/db_reader.h"
#include "foundation/db/connection.h"
#include "foundation/db/query.h"
#include "foundation/log/qor_logger_txt.h"
#include "tests/db/db_test_hosts.h"

namespace qor {
namespace {

using test::EngineKind;

// A logger writing every level into a temporary folder, and what it wrote.
class CapturedLog {
 public:
  // The logger is enabled at verbosity 9 so that every level the tests look for is written, and
  // its path is the log subfolder that text() later reads back.
  CapturedLog() : logger_(clock_, dir_.path(), QStringLiteral("m52904")) {
    logger_.setLogPath(dir_.filePath(QStringLiteral("log")));
    logger_.setVerbosity(9);
    logger_.setBufferLength(1);
    logger_.setEnabled(true);
  }
  QorLoggerTXT& logger() { return logger_; }
  // Closes the log first so that what was written is in the files, then joins every file in the
  // log folder; a file that cannot be opened adds nothing.
  QString text() {
    logger_.closeLog();
    QString all;
    for (const QFileInfo& f : QDir(dir_.filePath(QStringLiteral("log"))).entryInfoList(QDir::Files)) {
      QFile file(f.filePath());
      if (file.open(QIODevice::ReadOnly)) all += QString::fromUtf8(file.readAll());
    }
    return all;
  }

 private:
  // Members are built in declaration order, so the folder and the clock exist before logger_'s
  // initialiser reads dir_.path() and clock_.
  QTemporaryDir dir_;
  SystemClock clock_;
  QorLoggerTXT logger_;
};

// Tag names carrying single quotes and a statement separator; they are stored as data, and the
// tests check that the reader's queries treat them only as names.
const QString kHostile = QStringLiteral("x' OR '1'='1");
const QString kHostileDrop = QStringLiteral("x'; DROP TABLE TagTable; --");

class DatalogReader : public ::testing::TestWithParam<EngineKind> {
 protected:
  // Each test gets a fresh datalog and seeds it through its own connection, opened with the same
  // string DBReader builds. The five named tags get rows 1 to 5, and tag 6 has a null name. Only
  // tag 1 has a FloatTable value and only tag 2 a StringTable value, so tags 3 to 5 have no values
  // anywhere.
  void SetUp() override {
    QString error;
    datalog_ = test::makeTestDatalog(GetParam(), &error);
    ASSERT_TRUE(datalog_) << error.toStdString();
    db::Connection c(datalog_->connectionString());
    ASSERT_TRUE(c.open()) << c.lastError().text().toStdString();
    const QList<std::pair<int, QString>> tags{{1, QStringLiteral("FIT101")}, {2, QStringLiteral("Batch\\State")},
                                              {3, QStringLiteral("Spare")},  {4, kHostile},
                                              {5, kHostileDrop}};
    for (const auto& [index, name] : tags) {
      // Bound parameters keep the quotes in the hostile names literal when they are inserted.
      ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO TagTable (TagIndex, TagName) VALUES (?, ?)"), {index, name}));
    }
    // A row with a null name, which GetAllTags must leave out: six rows give five tags.
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO TagTable (TagIndex, TagName) VALUES (6, NULL)")));
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO FloatTable (DateAndTime, Millitm, TagIndex, Val, Status, Marker) "
                                         "VALUES ('2024-01-31 13:05:00', 0, 1, 4.5, ' ', ' ')")));
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO StringTable (DateAndTime, Millitm, TagIndex, Val, Status, Marker) "
                                         "VALUES ('2024-01-31 13:05:00', 0, 2, 'RUNNING', ' ', ' ')")));
  }

  // Database type 1 with the datalog's own settings; only type 1 builds a connection string (see
  // OnlyTypeOneBuildsAString).
  bool init(DBReader& reader) {
    return reader.InitConnection({.databaseType = 1,
                                  .provider = datalog_->provider,
                                  .dataSource = datalog_->dataSource,
                                  .catalog = datalog_->catalog,
                                  .userId = datalog_->user,
                                  .password = datalog_->password,
                                  .connectionTimeoutSeconds = 15,
                                  .commandTimeoutSeconds = 30});
  }

  // Empty until SetUp succeeds; it also owns the embedded engine's temporary folder for the life
  // of the test.
  std::optional<test::TestDatalog> datalog_;
};

TEST_P(DatalogReader, ListsEveryTagWithTheTableItsValuesAreIn) {
  CapturedLog log;
  DBReader reader(&log.logger(), {}, QStringLiteral("52904"));
  ASSERT_TRUE(init(reader)) << log.text().toStdString();
  // The stale entry is absent from the expected list, so a successful GetAllTags replaces the
  // list's contents rather than appending to them.
  QStringList tags{QStringLiteral("stale")};
  EXPECT_EQ(reader.GetAllTags(tags), 5);
  // Both lists are sorted because the order of the returned tags is not part of the check.
  tags.sort();
  // Each entry is "[Table].Name". Tags with no value rows (Spare and both hostile names) are
  // reported under FloatTable, and Batch\State is reported under StringTable, where its value is.
  QStringList expected{QStringLiteral("[FloatTable].FIT101"), QStringLiteral("[StringTable].Batch\\State"),
                       QStringLiteral("[FloatTable].Spare"), QStringLiteral("[FloatTable].") + kHostile,
                       QStringLiteral("[FloatTable].") + kHostileDrop};
  expected.sort();
  EXPECT_EQ(tags, expected);
  reader.DestroyConnection();

  // The hostile names read nothing and broke nothing.
  db::Connection c(datalog_->connectionString());
  ASSERT_TRUE(c.open());
  db::Query q(c);
  ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from TagTable")));
  ASSERT_TRUE(q.next());
  // Still six rows, the five named tags plus the null one, so neither hostile name changed the
  // table when the reader read it.
  EXPECT_EQ(q.value(0).toInt(), 6);

  const QString text = log.text();
  EXPECT_TRUE(text.contains(QLatin1String(
      "GetAllTags query: select distinct TagName From TagTable where TagName is not null")));
  EXPECT_TRUE(text.contains(QLatin1String("GetAllTags, Successfully retrieved tags")));
  EXPECT_FALSE(text.contains(QLatin1String("Error getting all tags"))) << text.toStdString();
}

TEST_P(DatalogReader, GetTagTableTakesTheNameLiterally) {
  // A null logger: the reader still resolves tables without one.
  DBReader reader(nullptr, {}, QStringLiteral("52904"));
  ASSERT_TRUE(init(reader));
  EXPECT_EQ(reader.getTagTable(QStringLiteral("Batch\\State")), QStringLiteral("StringTable"));
  EXPECT_EQ(reader.getTagTable(QStringLiteral("FIT101")), QStringLiteral("FloatTable"));
  EXPECT_EQ(reader.getTagTable(QStringLiteral("Spare")), QStringLiteral("FloatTable"));
  EXPECT_EQ(reader.getTagTable(kHostile), QStringLiteral("FloatTable"));
  // The name plus an OR clause matches no tag, so it falls back to FloatTable; a query that took
  // the name as SQL would have found StringTable through Batch\State.
  EXPECT_EQ(reader.getTagTable(QStringLiteral("Batch\\State' OR '1'='1")), QStringLiteral("FloatTable"));
}

TEST_P(DatalogReader, ListsTheColumnsOfATableWithRows) {
  CapturedLog log;
  DBReader reader(&log.logger(), {}, QStringLiteral("52904"));
  ASSERT_TRUE(init(reader));
  // GetAllColumns appends: the kept entry stays first and FloatTable's six columns follow it.
  QStringList columns{QStringLiteral("kept")};
  ASSERT_EQ(reader.GetAllColumns(QStringLiteral("FloatTable"), columns), 6);
  const QStringList expected{QStringLiteral("kept"),     QStringLiteral("DateAndTime"), QStringLiteral("Millitm"),
                             QStringLiteral("TagIndex"), QStringLiteral("Val"),         QStringLiteral("Status"),
                             QStringLiteral("Marker")};
  ASSERT_EQ(columns.size(), expected.size());
  // Compared without case because engines can report column names in a different case (PostgreSQL
  // folds unquoted names to lower case).
  for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(columns[i].compare(expected[i], Qt::CaseInsensitive), 0) << i;

  db::Connection c(datalog_->connectionString());
  ASSERT_TRUE(c.open());
  ASSERT_TRUE(c.execute(QStringLiteral("DELETE FROM StringTable")));
  QStringList none;
  // An existing table with no rows gives 0 columns and adds nothing; this case writes no error
  // line, which is why the count below is 2.
  EXPECT_EQ(reader.GetAllColumns(QStringLiteral("StringTable"), none), 0);
  EXPECT_TRUE(none.isEmpty());
  // A name containing a statement separator is refused before any query runs and is logged with
  // code 42602.
  EXPECT_EQ(reader.GetAllColumns(QStringLiteral("TagTable; DROP TABLE FloatTable"), none), 0);
  EXPECT_EQ(reader.GetAllColumns(QStringLiteral("NoSuchTable"), none), 0);
  EXPECT_TRUE(none.isEmpty());
  // After the three failures the same reader still lists FloatTable's six columns.
  EXPECT_EQ(reader.GetAllColumns(QStringLiteral("FloatTable"), none), 6);

  const QString text = log.text();
  EXPECT_TRUE(text.contains(QLatin1String("GetAllColumns: Error getting all tags: (42602) Invalid table name "
                                          "'TagTable; DROP TABLE FloatTable'")))
      << text.toStdString();
  // Exactly two error lines: one for the separator name and one for NoSuchTable.
  EXPECT_EQ(text.count(QLatin1String("GetAllColumns: Error getting all tags: (")), 2);
}

// Only the embedded engine and PostgreSQL through Qt's driver; the parameter names come from
// engineKindName.
INSTANTIATE_TEST_SUITE_P(Engines, DatalogReader, ::testing::Values(EngineKind::SQLite, EngineKind::PostgreSQL),
                         [](const auto& info) { return std::string(test::engineKindName(info.param)); });

TEST(DBReaderConnection, StringIsExactAndLoggedWithoutThePassword) {
  CapturedLog log;
  DBReader reader(&log.logger(), {}, QStringLiteral("52904"));
  QStringList activity;
  // This reader also reports activity lines through the callback; the int argument is ignored
  // here.
  DBReader withActivity(&log.logger(), [&](const QString& line, int) { activity << line; }, QStringLiteral("52904"));
  EXPECT_FALSE(withActivity.InitConnection({.databaseType = 1,
                                            .provider = QStringLiteral("SQLNCLI11"),
                                            .dataSource = QStringLiteral("Localhost\\SQLExpress"),
                                            .connectionTimeoutSeconds = 15,
                                            .commandTimeoutSeconds = 30}));
  // The string is built even though connecting fails. Empty catalog, user and password still
  // appear as empty keys, and Application Name is the constructor's third argument.
  EXPECT_EQ(withActivity.GetConnectionString(),
            QStringLiteral("Provider=SQLNCLI11;Persist Security Info=False;Data Source=Localhost\\SQLExpress;"
                           "Initial Catalog=;User ID=;Password=;OLE DB Services =-2;Application Name=52904;"));
  // A failed connect sends exactly one activity line, starting with the connect error.
  ASSERT_EQ(activity.size(), 1);
  EXPECT_TRUE(activity[0].startsWith(QLatin1String("ERROR: Not able to connect to database: "))) << activity[0].toStdString();

  EXPECT_FALSE(reader.InitConnection({.databaseType = 1,
                                      .provider = QStringLiteral("SQLite"),
                                      .dataSource = QStringLiteral("/nonexistent"),
                                      .catalog = QStringLiteral("RSLinx"),
                                      .userId = QStringLiteral("sa"),
                                      .password = QStringLiteral("S3cret!"),
                                      .customization = QStringLiteral(" Foo=1 "),
                                      .connectionTimeoutSeconds = 15,
                                      .commandTimeoutSeconds = 30}));
  // The customization is trimmed and appended after Application Name with no trailing semicolon.
  EXPECT_TRUE(reader.GetConnectionString().endsWith(QLatin1String("Application Name=52904;Foo=1")));
  const QString text = log.text();
  // The logged string masks the password as five asterisks, and the assertion below checks that
  // the real password appears nowhere in the log.
  EXPECT_TRUE(text.contains(QLatin1String("Connection string Provider=SQLite;Persist Security Info=False;Data Source=/nonexistent;"
                                          "Initial Catalog=RSLinx;User ID=sa;Password=*****;")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QLatin1String("ERROR: Not able to connect to database: unable to open database file")));
  EXPECT_FALSE(text.contains(QLatin1String("S3cret!")));
}

// A provider or data source made only of spaces counts as blank: InitConnection returns false
// without logging anything.
TEST(DBReaderConnection, BlankProviderOrDataSourceFailsSilently) {
  CapturedLog log;
  DBReader reader(&log.logger(), {}, QStringLiteral("52904"));
  EXPECT_FALSE(reader.InitConnection({.databaseType = 1,
                                      .provider = QStringLiteral("   "),
                                      .dataSource = QStringLiteral("host"),
                                      .connectionTimeoutSeconds = 15,
                                      .commandTimeoutSeconds = 30}));
  EXPECT_FALSE(reader.InitConnection({.databaseType = 1,
                                      .provider = QStringLiteral("SQLNCLI11"),
                                      .dataSource = QStringLiteral(" "),
                                      .connectionTimeoutSeconds = 15,
                                      .commandTimeoutSeconds = 30}));
  EXPECT_TRUE(log.text().isEmpty());
  QStringList tags{QStringLiteral("kept")};
  // With no connection GetAllTags returns 0 and leaves the caller's list untouched, unlike the
  // successful case, which replaced the stale entry.
  EXPECT_EQ(reader.GetAllTags(tags), 0);
  EXPECT_EQ(tags, QStringList{QStringLiteral("kept")});
}

TEST(DBReaderConnection, OnlyTypeOneBuildsAString) {
  CapturedLog log;
  DBReader reader(&log.logger(), {}, QStringLiteral("52904"));
  EXPECT_FALSE(reader.InitConnection({.databaseType = 2,
                                      .provider = QStringLiteral("SQLNCLI11"),
                                      .dataSource = QStringLiteral("host"),
                                      .connectionTimeoutSeconds = 15,
                                      .commandTimeoutSeconds = 30}));
  // Type 2 leaves the string empty, yet the log still gets a "Connection string " line with
  // nothing after it and a connect error. Either line ending is accepted.
  EXPECT_TRUE(reader.GetConnectionString().isEmpty());
  const QString text = log.text();
  EXPECT_TRUE(text.contains(QLatin1String("Connection string \r\n")) || text.contains(QLatin1String("Connection string \n")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QLatin1String("ERROR: Not able to connect to database: ")));
}

// The datalog grammar never lets the provider keep the password after login, whatever the
// shared settings value carries.
TEST(DBReaderConnection, PersistSecurityInfoStaysFalse) {
  DBReader reader(nullptr, {}, QStringLiteral("52904"));
  EXPECT_FALSE(reader.InitConnection({.databaseType = 1,
                                      .provider = QStringLiteral("SQLite"),
                                      .dataSource = QStringLiteral("/nonexistent"),
                                      .persistSecurityInfo = true}));
  EXPECT_TRUE(reader.GetConnectionString().contains(QLatin1String(";Persist Security Info=False;")))
      << reader.GetConnectionString().toStdString();
}

// 33000 is more than the largest signed 16-bit value (32767), so a count kept in 16 bits would
// wrap.
TEST(DBReaderCount, CountsMoreTagsThanSixteenBitsHold) {
  QString error;
  const auto datalog = test::makeTestDatalog(EngineKind::SQLite, &error);
  ASSERT_TRUE(datalog) << error.toStdString();
  constexpr int kTags = 33000;
  {
    db::Connection c(datalog->connectionString());
    ASSERT_TRUE(c.open());
    ASSERT_TRUE(c.beginTransaction());
    for (int i = 1; i <= kTags; ++i) {
      // Numbers are padded to five digits (7 becomes TAG00007), so sorting the names matches
      // numeric order and the last entry is TAG33000.
      ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO TagTable (TagIndex, TagName) VALUES (?, ?)"),
                            {i, QStringLiteral("TAG%1").arg(i, 5, 10, QLatin1Char('0'))}));
    }
    ASSERT_TRUE(c.commit());
  }
  DBReader reader(nullptr, {}, QStringLiteral("52904"));
  ASSERT_TRUE(reader.InitConnection({.databaseType = 1,
                                     .provider = datalog->provider,
                                     .dataSource = datalog->dataSource,
                                     .catalog = datalog->catalog,
                                     .connectionTimeoutSeconds = 15,
                                     .commandTimeoutSeconds = 30}));
  QStringList tags;
  EXPECT_EQ(reader.GetAllTags(tags), kTags);
  ASSERT_EQ(tags.size(), kTags);
  tags.sort();
  // No values were written for any tag, so each one is reported under FloatTable.
  EXPECT_EQ(tags.last(), QStringLiteral("[FloatTable].TAG33000"));
}

}  // namespace
}  // namespace qor
