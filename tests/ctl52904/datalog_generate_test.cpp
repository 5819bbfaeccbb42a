// m52904ctl datalog generate into an embedded datalog and into one on the test cluster, read back
// the way the collector reads (its tag list, its hour query, its run's data file); the local zone
// is Central European time, so the datalog's wall time and the files' UTC differ.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <set>

#include "collector/source/datalog_hour_query.h"
#include "collector/source/hour_windows.h"
#include "foundation/config/qor_configuration.h"
#include "foundation/core/clock.h"
#include "foundation/core/ini_profile.h"
#include "foundation/db/connection.h"
#include "foundation/db/datalog_provisioner.h"
#include "foundation/db/provisioning.h"
#include "foundation/db/query.h"
#include "importer/source/reader/qordata_xml_reader.h"
#include "common/collector_config_keys.h"
#include "tests/foundation/scoped_time_zone.h"
#include "tests/support/postgres_test_cluster.h"
#include "tools/demo_data/demo_signals.h"
#include "tools/m52904ctl/collector_ctl_commands.h"

namespace qor::ctl {
namespace {

// Runs "datalog generate" in-process and reads the rows back the way the collector does, on an
// embedded SQLite datalog and on a PostgreSQL database of the test cluster, chosen by the Engine
// parameter. SetUp creates the datalog and writes its connection into the collector's
// configuration through "config set". session opens one connection lazily from those same values,
// and TearDown closes it before dropping the PostgreSQL database. Expected values come from the
// demo signals with the same seed and step: expected lists the rows a minute must hold, hourOf
// reads a local hour through DatalogHourQuery and bins it by minute, and expectHour compares the
// two.
enum class Engine { SQLite, PostgreSQL };

struct ToolRun {
  int code = -1;
  QString out, err;
  std::string all() const { return (out + err).toStdString(); }
};

const demo::Signal& Demo(const QString& tag) {
  // Built once with nine signals, the count the first test generates.
  static const QList<demo::Signal> all = demo::GeneratedSignals(9);
  for (const demo::Signal& s : all) {
    if (s.tag == tag) return s;
  }
  throw std::logic_error("no such signal");
}

QStringList Generate(int tags, const QString& from, const QString& to, int step, const QStringList& more = {}) {
  // Assembles generate's required options. more carries optional ones such as --seed, --replace or
  // --add-to-tag-list.
  return QStringList{QStringLiteral("datalog"),      QStringLiteral("generate"), QStringLiteral("--tags"),
                     QString::number(tags),          QStringLiteral("--from"),   from,
                     QStringLiteral("--to"),         to,                         QStringLiteral("--step-seconds"),
                     QString::number(step)} +
         more;
}

class DatalogGenerateTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("collector/live")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("collector/historical")));
    QorConfiguration proxy;
    proxy.setPath(home() + QStringLiteral("/m52904.proxy.xml"));
    DefineCollectorProxyKeys(proxy);
    ASSERT_TRUE(proxy.ReadConfig());
    proxy.setItem(QStringLiteral("OPTIONS\\USE_INTERFACE_CONFIG"), QStringLiteral("NO"));
    ASSERT_TRUE(proxy.SaveConfig());

    // Both engines get a provisioned datalog before any command runs, so generate writes into
    // tables that already exist.
    db::DatalogProvisioner provisioner(QStringLiteral(QOR_SOURCE_DIR "/deploy"));
    if (GetParam() == Engine::SQLite) {
      provider = QStringLiteral("SQLite");
      // For SQLite the data source is the folder and the datalog is RSLinx.sqlite inside it. User
      // and password stay empty.
      dataSource = home();
      catalog = QStringLiteral("RSLinx");
      ASSERT_TRUE(provisioner.createSqliteDatalog(home() + QStringLiteral("/RSLinx.sqlite")))
          << provisioner.lastError().text().toStdString();
    } else {
      QString error;
      server = test::postgresTestServer(&error);
      ASSERT_TRUE(server) << error.toStdString();
      provider = QStringLiteral("PostgreSQL");
      // The PostgreSQL data source is written as socket folder and port, joined by a colon.
      dataSource = QStringLiteral("%1:%2").arg(server->socketDir).arg(server->port);
      // The unique prefix keeps repeated or parallel runs from sharing one database.
      catalog = test::uniqueDatabasePrefix() + QStringLiteral("rslinx");
      user = server->adminUser;
      password = server->adminPassword;
      ASSERT_TRUE(provisioner.createPostgresDatalog(test::adminConnectionString(*server), catalog))
          << provisioner.lastError().text().toStdString();
    }
    set(QStringLiteral("M52904/CSR_CONNECTION_PROVIDER"), provider);
    set(QStringLiteral("M52904/CSR_CONNECTION_DATASOURCE"), dataSource);
    set(QStringLiteral("M52904/CSR_CONNECTION_CATALOG"), catalog);
    set(QStringLiteral("M52904/CSR_CONNECTION_USERID"), user);
    set(QStringLiteral("M52904/CSR_CONNECTION_PASSWORD"), password);
    set(QStringLiteral("COLLECTOR_OPTIONS/XML_LIVE_FILE_PATH"), home() + QStringLiteral("/live"));
    set(QStringLiteral("COLLECTOR_OPTIONS/XML_HISTORICAL_FILE_PATH"), home() + QStringLiteral("/historical"));
  }

  void TearDown() override {
    // The fixture's own connection is closed first, because it is open on the database about to be
    // dropped.
    session_.reset();
    // Only the PostgreSQL run has a server. The SQLite file goes away with root.
    if (!server) return;
    db::Connection admin(test::adminConnectionString(*server));
    ASSERT_TRUE(admin.open());
    // WITH (FORCE) drops the database even if connections remain. The generated name is quoted as
    // an identifier.
    EXPECT_TRUE(admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db::quotePgIdentifier(catalog))));
  }

  QString home() const { return root.filePath(QStringLiteral("collector")); }

  ToolRun tool(const QStringList& args) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    CtlEnvironment env;
    env.out = &outStream;
    env.err = &errStream;
    env.home = home();
    env.toolFolder = home();
    env.deployFolder = QStringLiteral(QOR_SOURCE_DIR "/deploy");
    env.clock = &clock;
    // The flag is read when the tool asks, so setting stop before a call makes that call see a
    // stop request.
    env.stopRequested = [this] { return stop; };
    ToolRun r;
    r.code = RunM52904Ctl(args, env);
    outStream.flush();
    errStream.flush();
    r.out = out;
    r.err = err;
    return r;
  }

  void set(const QString& key, const QString& value) {
    const ToolRun r = tool({QStringLiteral("config"), QStringLiteral("set"), key, value});
    ASSERT_EQ(r.code, 0) << r.all();
  }

  db::Connection& session() {
    // Opened on first use and kept until TearDown, built from the same provider, source, catalog,
    // user and password the configuration was given.
    if (!session_) {
      session_ = std::make_unique<db::Connection>(
          QStringLiteral("Provider=%1;Data Source=%2;Initial Catalog=%3;User ID=%4;Password=%5;")
              .arg(provider, dataSource, catalog, user, password));
      // EXPECT rather than ASSERT, because this returns a reference. A failed open shows up in the
      // queries that follow.
      EXPECT_TRUE(session_->open()) << session_->lastError().text().toStdString();
    }
    return *session_;
  }

  int64_t countRows(const char* table) {
    db::Query q(session());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))))
        << q.lastError().text().toStdString();
    // Returns -1 when no row comes back, a value no real count equals.
    return q.next() ? q.value(0).toLongLong() : -1;
  }

  // One local hour of a tag through the collector's hour query: the values of each minute.
  std::vector<QVariantList> hourOf(const demo::Signal& s, const DateTime& localHour) {
    std::vector<MinuteValue> values;
    DatalogHourQuery query(session());
    // hourWindows takes the hour in UTC. With the zone at Central European time, 10:00 local in
    // winter is 09:00 UTC.
    EXPECT_TRUE(query.read(s.node, s.tag, hourWindows(localHour.localToUtc(), true), &values))
        << query.lastError().text().toStdString();
    // Sixty lists, one per minute of the hour. A minute with no rows stays empty.
    std::vector<QVariantList> minutes(60);
    // Values are appended in the order the query returns them, so a minute logged three times
    // holds three entries.
    for (const MinuteValue& v : values) minutes[v.minute].append(v.value);
    return minutes;
  }

  // What the datalog must hold for a minute: the samples at its steps that are rows.
  static QVariantList expected(const demo::Signal& s, const DateTime& minute, int step, uint64_t seed) {
    QVariantList values;
    // With a step of 20, the minute's samples fall at seconds 0, 20 and 40, three in all. A step
    // of 60 gives one.
    for (int second = 0; second < 60; second += step) {
      const demo::Sample sample = demo::SignalSample(s, minute.addSeconds(second), seed);
      // A Missing sample has no row at all and adds nothing. A Null one is a row with an empty
      // value, kept as an invalid QVariant.
      if (sample.kind == demo::Sample::Kind::Missing) continue;
      values.append(sample.kind == demo::Sample::Kind::Null ? QVariant() : demo::SignalValue(s, minute.addSeconds(second), seed));
    }
    return values;
  }

  void expectHour(const demo::Signal& s, const DateTime& localHour, int step, uint64_t seed) {
    const std::vector<QVariantList> minutes = hourOf(s, localHour);
    for (int m = 0; m < 60; ++m) {
      const QVariantList want = expected(s, localHour.addMinutes(m), step, seed);
      // Counts are compared first, since one missing row would shift every later comparison of
      // that minute.
      ASSERT_EQ(minutes[m].size(), want.size()) << s.tag.toStdString() << " minute " << m;
      for (qsizetype k = 0; k < want.size(); ++k) {
        const QVariant& got = minutes[m][k];
        // Null rows must read back as null whatever the tag's type.
        if (!want[k].isValid()) {
          EXPECT_TRUE(got.isNull()) << s.tag.toStdString() << " minute " << m;
        } else if (s.isText()) {
          EXPECT_EQ(got.toString(), want[k].toString()) << s.tag.toStdString() << " minute " << m;
        } else {
          EXPECT_DOUBLE_EQ(got.toDouble(), want[k].toDouble()) << s.tag.toStdString() << " minute " << m;
        }
      }
    }
  }

  // Declared first, so the zone is in force before the other members are built and is restored
  // only after they are gone.
  test::ScopedTimeZone zone{test::kCentralEurope};
  QTemporaryDir root;
  // At 11:20 the 10:00 hour is complete, which is the one hour run writes in the tag-list test.
  ManualClock clock{DateTime::of(2024, 1, 31, 11, 20)};
  bool stop = false;
  // Empty for SQLite. TearDown tells the engines apart by it.
  std::optional<test::PostgresServer> server;
  QString provider, dataSource, catalog, user, password;
  std::unique_ptr<db::Connection> session_;
};

// Names the instances SQLite and PostgreSQL in test output.
INSTANTIATE_TEST_SUITE_P(Engines, DatalogGenerateTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const ::testing::TestParamInfo<Engine>& info) {
                           return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
                         });

TEST_P(DatalogGenerateTest, WritesTheTagsRowsGapsWordsAndRolloverTheCollectorReads) {
  const DateTime day = DateTime::of(2024, 1, 30);
  const ToolRun r = tool(Generate(9, QStringLiteral("2024-01-30 00:00:00"), QStringLiteral("2024-01-31 00:00:00"), 20,
                                  {QStringLiteral("--seed"), QStringLiteral("7")}));
  ASSERT_EQ(r.code, 0) << r.all();
  // 9 tags x 4320 steps; FIT101, TAG001 and TAG002 each miss 10 minutes (3 steps a minute).
  EXPECT_TRUE(r.out.contains(QStringLiteral("Generated 9 tag(s) (9 new in TagTable)"))) << r.all();
  // 9 × 4320 = 38880 samples, less the 90 gap samples, gives 38790 rows. 30150 is seven tags'
  // 30240 less the 90 gaps, and 8640 is two text tags' full 4320 each.
  EXPECT_TRUE(r.out.contains(QStringLiteral("38790 row(s): 30150 in FloatTable, 8640 in StringTable, 27 with a null "
                                            "value; 90 sample(s) left out as gaps")))
      << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("(local time), every 20 s: 4320 step(s), seed 7"))) << r.all();
  EXPECT_EQ(countRows("FloatTable"), 30150);
  EXPECT_EQ(countRows("StringTable"), 8640);

  // The collector's tag list: each tag once, the text tags under StringTable.
  const ToolRun tags = tool({QStringLiteral("tags")});
  ASSERT_EQ(tags.code, 0) << tags.all();
  EXPECT_TRUE(tags.out.contains(QStringLiteral("9 tag(s) in the datalog."))) << tags.all();
  // Each tag key on its own line shows every generated tag in the list, with the text tags under
  // StringTable.
  for (const demo::Signal& s : demo::GeneratedSignals(9)) {
    EXPECT_TRUE(tags.out.contains(s.tagKey() + u'\n')) << s.tagKey().toStdString() << "\n" << tags.all();
  }

  // Whole hours read back as the collector reads them: the flow's missing minutes and null
  // minute, the ramp, the words of the text tags.
  expectHour(Demo(QStringLiteral("FIT101")), day.addHours(10), 20, 7);  // no rows 10:40-10:45
  expectHour(Demo(QStringLiteral("FIT101")), day.addHours(6), 20, 7);   // nulls at 06:17
  expectHour(Demo(QStringLiteral("TAG002")), day.addHours(22), 20, 7);
  expectHour(Demo(QStringLiteral("LT101")), day.addHours(4), 20, 7);
  expectHour(Demo(QStringLiteral("MODE")), day.addHours(3), 20, 7);
  // In hour 10, minute 39 has three samples, minutes 40 to 44 none, and minute 45 three again, so
  // the gap there covers exactly five minutes.
  std::vector<QVariantList> flow = hourOf(Demo(QStringLiteral("FIT101")), day.addHours(10));
  EXPECT_EQ(flow[39].size(), 3);
  EXPECT_TRUE(flow[40].isEmpty());
  EXPECT_TRUE(flow[44].isEmpty());
  EXPECT_EQ(flow[45].size(), 3);
  // At 06:17 the rows exist but hold null, while the minute before holds values.
  flow = hourOf(Demo(QStringLiteral("FIT101")), day.addHours(6));
  ASSERT_EQ(flow[17].size(), 3);
  EXPECT_TRUE(flow[17][0].isNull());
  EXPECT_FALSE(flow[16][0].isNull());
  // Samples within a minute differ.
  EXPECT_NE(flow[16][0].toDouble(), flow[16][1].toDouble());

  std::set<QString> grades;
  // Every fourth hour, 00:00 to 20:00, is read, which is enough to meet all three words.
  for (int h = 0; h < 24; h += 4) {
    for (const QVariantList& minute : hourOf(Demo(QStringLiteral("GRADE")), day.addHours(h))) {
      for (const QVariant& v : minute) grades.insert(v.toString());
    }
  }
  EXPECT_EQ(grades, (std::set<QString>{QStringLiteral("REGULAR"), QStringLiteral("PREMIUM"), QStringLiteral("DIESEL")}));
  // Single readings at known minutes fix the text schedule: PREMIUM at 09:30 and OFF at 02:00.
  EXPECT_EQ(hourOf(Demo(QStringLiteral("GRADE")), day.addHours(9))[30].value(0).toString(), QStringLiteral("PREMIUM"));
  EXPECT_EQ(hourOf(Demo(QStringLiteral("MODE")), day.addHours(2))[0].value(0).toString(), QStringLiteral("OFF"));

  // The totaliser rolls over once that day: it only ever rises, but for one fall from near
  // 10000 to near 0.
  const demo::Signal& counter = Demo(QStringLiteral("FQ101"));
  int falls = 0;
  // -1 lies below any reading, so the first value never counts as a fall.
  double previous = -1;
  for (int h = 0; h < 24; ++h) {
    // Hours are read in order, and each minute's values in the order returned, so previous holds
    // the value read just before.
    for (const QVariantList& minute : hourOf(counter, day.addHours(h))) {
      for (const QVariant& v : minute) {
        const double value = v.toDouble();
        if (value < previous) {
          ++falls;
          EXPECT_GT(previous, 9990.0);
          EXPECT_LT(value, 10.0);
          // The hour with the fall is also checked value by value against the signal.
          expectHour(counter, day.addHours(h), 20, 7);
        }
        previous = value;
      }
    }
  }
  EXPECT_EQ(falls, 1);
}

TEST_P(DatalogGenerateTest, RefusesToDoubleRowsAndReplacesThemOnlyWhenAsked) {
  // One hour at 60 s gives 60 steps for each of 7 tags, 420 rows. The end time is left out, as the
  // 09:00 range below shows.
  const QString from = QStringLiteral("2024-01-31 08:00:00"), to = QStringLiteral("2024-01-31 09:00:00");
  ASSERT_EQ(tool(Generate(7, from, to, 60, {QStringLiteral("--seed"), QStringLiteral("1")})).code, 0);
  const int64_t rows = countRows("FloatTable") + countRows("StringTable");
  EXPECT_EQ(rows, 7 * 60);

  // An overlapping range (one more tag, a finer step) is refused whole, the new tag included.
  const ToolRun again = tool(Generate(8, QStringLiteral("2024-01-31 08:30:00"), QStringLiteral("2024-01-31 10:00:00"), 30));
  EXPECT_EQ(again.code, 1);
  EXPECT_TRUE(again.err.contains(QStringLiteral("already holds 210 row(s) of these tags from 2024-01-31 08:30:00 to "
                                                "2024-01-31 08:59:00; nothing was written")))
      << again.all();
  EXPECT_TRUE(again.err.contains(QStringLiteral("--replace"))) << again.all();
  // Neither table grew, and the eighth tag was not added to TagTable, as the count of 7 below
  // shows.
  EXPECT_EQ(countRows("FloatTable") + countRows("StringTable"), rows);
  const ToolRun tags = tool({QStringLiteral("tags")});
  EXPECT_TRUE(tags.out.contains(QStringLiteral("7 tag(s) in the datalog."))) << tags.all();

  // Replaced: the same count, the new seed's values; rows outside the range and of other tags stay.
  const ToolRun replaced = tool(Generate(7, from, to, 60, {QStringLiteral("--seed"), QStringLiteral("2"), QStringLiteral("--replace")}));
  ASSERT_EQ(replaced.code, 0) << replaced.all();
  EXPECT_TRUE(replaced.out.contains(QStringLiteral("420 row(s) already in the range replaced"))) << replaced.all();
  EXPECT_EQ(countRows("FloatTable") + countRows("StringTable"), rows);
  // Values in the range now follow seed 2, so the seed-1 value at 08:05 no longer matches.
  expectHour(Demo(QStringLiteral("FIT101")), DateTime::of(2024, 1, 31, 8), 60, 2);
  const QVariant seed1 = demo::SignalValue(Demo(QStringLiteral("FIT101")), DateTime::of(2024, 1, 31, 8, 5), 1);
  EXPECT_NE(hourOf(Demo(QStringLiteral("FIT101")), DateTime::of(2024, 1, 31, 8))[5].value(0).toDouble(), seed1.toDouble());

  // Next to it, without overlap: no refusal.
  ASSERT_EQ(tool(Generate(7, to, QStringLiteral("2024-01-31 09:30:00"), 60)).code, 0);
  // 09:00 to 09:30 at 60 s adds 30 steps for each of 7 tags, 210 rows. It is not refused, since
  // the first range ended before 09:00.
  EXPECT_EQ(countRows("FloatTable") + countRows("StringTable"), rows + 7 * 30);
}

TEST_P(DatalogGenerateTest, RunAfterGenerateWritesTheGeneratedValuesIntoTheHoursFile) {
  // One tag is in the list already; the others are added, the list kept sorted as the
  // configuration dialog keeps it.
  set(QStringLiteral("M52904/TAGCOUNT"), QStringLiteral("1"));
  set(QStringLiteral("M52904/TAG1"), QStringLiteral("[StringTable].MODE"));
  // --add-to-tag-list adds the six generated tags not listed yet. MODE is already there, making 7.
  const ToolRun generated = tool(Generate(7, QStringLiteral("2024-01-31 10:00:00"), QStringLiteral("2024-01-31 11:00:00"),
                                          30, {QStringLiteral("--add-to-tag-list")}));
  ASSERT_EQ(generated.code, 0) << generated.all();
  EXPECT_TRUE(generated.out.contains(QStringLiteral("Tag list: 6 tag(s) added, 7 in all; configuration saved to ")))
      << generated.all();
  QStringList keys;
  for (const demo::Signal& s : demo::DemoSignals()) keys << s.tagKey();
  // The case-insensitive sort has to match the order in which the tool saves TAG1 to TAG7.
  keys.sort(Qt::CaseInsensitive);
  for (int n = 0; n < keys.size(); ++n) {
    const ToolRun key = tool({QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("M52904/TAG%1").arg(n + 1)});
    EXPECT_EQ(key.out, keys[n] + u'\n') << n;
  }
  EXPECT_EQ(tool({QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("M52904/TAGCOUNT")}).out, QStringLiteral("7\n"));
  // With the last run at 10:00 and the clock at 11:20, only the 10:00 hour is complete, so run
  // writes one file.
  ASSERT_TRUE(IniProfile(home() + QStringLiteral("/m52904.ini"))
                  .writeString(QStringLiteral("SETTINGS"), QStringLiteral("LASTRUNDATE"), QStringLiteral("01-31-2024 10:00:00")));

  const ToolRun run = tool({QStringLiteral("run")});
  ASSERT_EQ(run.code, 0) << run.all();
  EXPECT_TRUE(run.out.contains(QStringLiteral("1 of 1 hour file(s) written"))) << run.all();
  // 10:00 in Central Europe in winter is 09:00 UTC.
  const QString file = home() + QStringLiteral("/live/20240131_09Z.xml");
  QordataXMLReader reader{QString()};
  ASSERT_TRUE(reader.InitFile(file)) << reader.ErrorText().toStdString();
  const DateTime localHour = DateTime::of(2024, 1, 31, 10);
  for (const demo::Signal& s : demo::DemoSignals()) {
    std::vector<DataFileRecord> records;
    ASSERT_TRUE(reader.GetDataByTag(s.node, s.tag, &records)) << s.tag.toStdString();
    size_t i = 0;
    for (int m = 0; m < 60; ++m) {
      const DateTime minute = localHour.addMinutes(m);
      // Generate ran without --seed, and the file is compared against seed 0's values, so the
      // default must produce those.
      for (const QVariant& want : expected(s, minute, 30, 0)) {
        ASSERT_LT(i, records.size()) << s.tag.toStdString();
        const DataFileRecord& r = records[i++];
        // Every sample of a minute carries that minute's UTC stamp, not its own second.
        EXPECT_EQ(r.d, minute.localToUtc().toText(DateFormat::UtcStamp)) << s.tag.toStdString();
        if (!want.isValid()) {
          // A null row is written to the file with an empty value.
          EXPECT_TRUE(r.v.isEmpty()) << s.tag.toStdString() << " " << r.d.toStdString();
        } else if (s.isText()) {
          EXPECT_EQ(r.v, want.toString()) << s.tag.toStdString() << " " << r.d.toStdString();
        } else {
          EXPECT_DOUBLE_EQ(r.v.toDouble(), want.toDouble()) << s.tag.toStdString() << " " << r.d.toStdString();
        }
      }
    }
    // Every record must have been matched, with none left over after the expected ones.
    EXPECT_EQ(i, records.size()) << s.tag.toStdString();
    // Two a minute, but for the flow's five unlogged minutes.
    EXPECT_EQ(records.size(), s.tag == QLatin1String("FIT101") ? 110u : 120u) << s.tag.toStdString();
  }
}

// ---- the command line and the datalog it cannot write -------------------------------------------

using DatalogGenerateSqliteTest = DatalogGenerateTest;
INSTANTIATE_TEST_SUITE_P(Embedded, DatalogGenerateSqliteTest, ::testing::Values(Engine::SQLite),
                         [](const ::testing::TestParamInfo<Engine>&) { return "SQLite"; });

TEST_P(DatalogGenerateSqliteTest, BadArgumentsAndDatalogsAreRefusedWithTheirMessage) {
  const QString from = QStringLiteral("2024-01-31 10:00:00"), to = QStringLiteral("2024-01-31 11:00:00");
  struct Case {
    QStringList args;
    int code;
    const char* message;
  };
  const QStringList generate{QStringLiteral("datalog"), QStringLiteral("generate")};
  // The oversized case: 2000 tags from 2000 to 2024 at 1 s means about 757 million steps each,
  // some 1.5 trillion rows, far past the limit.
  const std::vector<Case> cases{
      {generate + QStringList{QStringLiteral("--from"), from, QStringLiteral("--to"), to, QStringLiteral("--step-seconds"),
                              QStringLiteral("10")},
       2, "--tags is needed"},
      {generate + QStringList{QStringLiteral("--tags"), QStringLiteral("3"), QStringLiteral("--from"), from,
                              QStringLiteral("--to"), to},
       2, "--step-seconds is needed"},
      {Generate(0, from, to, 10), 2, "--tags takes a number from 1 to 2000"},
      {Generate(2001, from, to, 10), 2, "--tags takes a number from 1 to 2000"},
      {Generate(3, QStringLiteral("2024-01-31"), to, 10), 2, "dates are written \"YYYY-MM-DD HH:MM:SS\""},
      {Generate(3, from, QStringLiteral("31/01/2024 12:00:00"), 10), 2, "dates are written"},
      {Generate(3, to, from, 10), 2, "--from must be before --to"},
      {Generate(3, from, from, 10), 2, "--from must be before --to"},
      {Generate(3, from, to, 0), 2, "--step-seconds takes a number from 1 to 3600"},
      {Generate(3, from, to, 3601), 2, "--step-seconds takes a number from 1 to 3600"},
      {Generate(3, from, to, 10, {QStringLiteral("--seed"), QStringLiteral("-1")}), 2, "--seed takes a whole number"},
      {Generate(3, from, to, 10, {QStringLiteral("--seed"), QStringLiteral("x")}), 2, "--seed takes a whole number"},
      {Generate(2000, QStringLiteral("2000-01-01 00:00:00"), QStringLiteral("2024-01-01 00:00:00"), 1), 2,
       "more than the 1000000000 a demo datalog takes"},
      {Generate(3, from, to, 10, {QStringLiteral("--frob")}), 2, "--frob"},
      {Generate(3, from, to, 10, {QStringLiteral("--config-password-file"), QStringLiteral("pw")}), 2,
       "--config-password-file goes with --add-to-tag-list"},
  };
  // Each case must exit 2 and name its problem on stderr.
  for (const Case& c : cases) {
    const ToolRun r = tool(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.join(u' ').toStdString() << "\n" << r.all();
    EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << c.args.join(u' ').toStdString() << "\n" << r.all();
  }
  // None of the refused cases wrote a row.
  EXPECT_EQ(countRows("FloatTable") + countRows("StringTable"), 0);

  // Datalogs that cannot be written: exit 1, the reason, nothing written.
  set(QStringLiteral("M52904/CSR_CONNECTION_CATALOG"), QStringLiteral("Missing"));
  // A catalog with no file fails to open, and no file is created for it, as the check below
  // confirms.
  ToolRun r = tool(Generate(3, from, to, 10));
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("cannot be opened"))) << r.all();
  EXPECT_FALSE(QFile::exists(home() + QStringLiteral("/Missing.sqlite")));

  // This makes a database file with no tables. It opens, but has no TagTable to read.
  db::Connection blank(QStringLiteral("Provider=SQLite;Data Source=%1;Initial Catalog=Blank;").arg(home()));
  // Lets open create the missing file, which a plain open does not.
  blank.setCreateSqliteFile(true);
  ASSERT_TRUE(blank.open());
  blank.close();
  set(QStringLiteral("M52904/CSR_CONNECTION_CATALOG"), QStringLiteral("Blank"));
  r = tool(Generate(3, from, to, 10));
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("TagTable cannot be read"))) << r.all();

  set(QStringLiteral("M52904/CSR_CONNECTION_PROVIDER"), QStringLiteral("Nonsense"));
  // An unknown provider fails with exit 1 and names the provider.
  r = tool(Generate(3, from, to, 10));
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("provider 'Nonsense' is not known"))) << r.all();

  // A tag list that cannot be known, and Ctrl+C: nothing is written, not even TagTable rows.
  set(QStringLiteral("M52904/CSR_CONNECTION_PROVIDER"), provider);
  set(QStringLiteral("M52904/CSR_CONNECTION_CATALOG"), catalog);
  set(QStringLiteral("M52904/TAGCOUNT"), QStringLiteral("many"));
  // TAGCOUNT must be a number for the tag list to be extended, so the command fails before writing
  // anything.
  r = tool(Generate(3, from, to, 10, {QStringLiteral("--add-to-tag-list")}));
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("TAGCOUNT is not a number, so the tag list cannot be added to; nothing was "
                                            "written")))
      << r.all();
  // With stop raised, the tool sees a stop request, exits 1 and writes nothing.
  stop = true;
  r = tool(Generate(3, from, to, 10));
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("stopped; nothing was written"))) << r.all();
  // TagTable is counted too, so not even the tag rows are left behind.
  EXPECT_EQ(countRows("FloatTable") + countRows("StringTable") + countRows("TagTable"), 0);
}

}  // namespace
}  // namespace qor::ctl
