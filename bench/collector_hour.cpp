// One collector hour: 2000 tags (the last hundred text tags) at one value per second, read from
// the datalog and written as one data file, on the embedded datalog and on PostgreSQL (a
// throw-away cluster, tests/support/postgres_cluster.sh), beside the bare time to select the same
// rows with the same statements in the same run. The collector is held to within 2x of the bare
// select (BM_CollectorHour against BM_BareSelect of the same engine).
// Where the time goes: BM_HourQueries is the collector's reading half (the hour queries cut into
// minutes), BM_WriteHour the data file writer alone with the same records.
// QOR_BENCH_TAGS sets a smaller tag count for a quick look.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "collector/source/custom_collector_source_reader.h"
#include "collector/source/datalog_hour_query.h"
#include "collector/source/hour_windows.h"
#include "collector/writer/qor_xml_writer.h"
#include "foundation/config/qor_configuration.h"
#include "foundation/db/connection.h"
#include "foundation/db/datalog_provisioner.h"
#include "foundation/db/sql_values.h"
#include "foundation/log/qor_logger_txt.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "common/collector_config_keys.h"
#include "tests/support/postgres_test_cluster.h"

namespace {

using namespace qor;

constexpr int kSeconds = 3600;
constexpr int kTextTags = 100;
// The hour the benchmarks read and write, from 13:00. fill writes the same start as the literal
// '2024-01-31 13:00:00' for both engines, so a change here must be made there too.
const DateTime kHour = DateTime::of(2024, 1, 31, 13);

// qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number. Any count of
// 100 or less falls back to 2000, so there is always at least one float tag. For example,
// QOR_BENCH_TAGS=300 gives 200 float tags and 100 text tags.
int tagCount() {
  const int n = qEnvironmentVariableIntValue("QOR_BENCH_TAGS");
  return n > kTextTags ? n : 2000;
}

// Builds in SQL the same name that Datalog::tagName builds in C++, from the integer column named
// by i. For i = 12 both give AREA5.FIT0012_PV. If the two differ, every select finds no rows.
QString tagNameSql(qor::db::Engine engine, const char* i) {
  return engine == db::Engine::SQLite
             ? QStringLiteral("'AREA' || (%1 % 7) || '.FIT' || printf('%04d', %1) || '_PV'").arg(QLatin1String(i))
             : QStringLiteral("'AREA' || (%1 % 7) || '.FIT' || lpad(%1::text, 4, '0') || '_PV'").arg(QLatin1String(i));
}

// A datalog holding the hour, made once per engine.
struct Datalog {
  // Chooses the SQL dialect in fill and the statement BM_BareSelect prepares.
  db::Engine engine = db::Engine::SQLite;
  QString provider, dataSource, catalog, user, password;
  // Owns the SQLite file's temporary folder for as long as the static Datalog lives, so the file
  // stays for every benchmark. It stays null for PostgreSQL.
  std::unique_ptr<QTemporaryDir> folder;
  // The text each benchmark passes to SkipWithError when ok is false.
  QString error;
  // Set only by a fill that reaches its commit.
  bool ok = false;

  QString connectionString() const {
    return QStringLiteral("Provider=%1;Data Source=%2;Initial Catalog=%3;User ID=%4;Password=%5;")
        .arg(provider, dataSource, catalog, user, password);
  }
  // The tag number modulo 7 gives the area, and the number padded to four digits follows FIT. For
  // example, 1234 gives AREA2.FIT1234_PV.
  QString tagName(int i) const { return QStringLiteral("AREA%1.FIT%2_PV").arg(i % 7).arg(i, 4, 10, QLatin1Char('0')); }
  // The highest 100 tag numbers are text tags. At 2000 tags, 1901 to 2000 read StringTable and the
  // rest FloatTable, matching fill's split at i > floats.
  QString table(int i) const { return i > tagCount() - kTextTags ? QStringLiteral("StringTable") : QStringLiteral("FloatTable"); }

  // Writes the tag rows, then one row per tag per second, all in one transaction.
  bool fill() {
    db::Connection c(connectionString());
    if (!c.open()) return fail(c);
    const int tags = tagCount();
    const int floats = tags - kTextTags;
    QStringList statements;
    if (engine == db::Engine::SQLite) {
      // s counts the seconds 0 to 3599 and t the tags 1 to tagCount(). A WITH clause belongs to a
      // single statement, so it is put in front of each of the three inserts.
      const QString series =
          QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < %1), "
                         "t(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM t WHERE i < %2) ")
              .arg(kSeconds - 1)
              .arg(tags);
      // Adds n seconds to the hour start. For example, n = 61 gives '2024-01-31 13:01:01'.
      const QString time = QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', '2024-01-31 13:00:00', '+' || n || ' seconds')");
      // Float values are ((i * 7919 + n * 104729) % 1000000) / 100.0, so they range from 0.00 to
      // 9999.99. For i = 1 and n = 0 the value is 79.19. BM_WriteHour computes the same values.
      // Text values cycle through 'STEP 0' to 'STEP 16'.
      statements << series + QStringLiteral("INSERT INTO TagTable SELECT i, %1 FROM t").arg(tagNameSql(engine, "i"))
                 << series + QStringLiteral("INSERT INTO FloatTable SELECT %1, 0, i, ((i * 7919 + n * 104729) % 1000000) / 100.0, "
                                            "' ', ' ' FROM t, s WHERE i <= %2 ORDER BY i, n")
                                 .arg(time)
                                 .arg(floats)
                 << series + QStringLiteral("INSERT INTO StringTable SELECT %1, 0, i, 'STEP ' || (n % 17), ' ', ' ' "
                                            "FROM t, s WHERE i > %2 ORDER BY i, n")
                                 .arg(time)
                                 .arg(floats);
    } else {
      const QString time = QStringLiteral("timestamp '2024-01-31 13:00:00' + n * interval '1 second'");
      // The same three inserts through generate_series. The text tags run from floats + 1 to tags.
      // ANALYZE is kept last because the loop below treats it as the end of the list.
      statements << QStringLiteral("INSERT INTO TagTable SELECT i, %1 FROM generate_series(1, %2) i")
                        .arg(tagNameSql(engine, "i"))
                        .arg(tags)
                 << QStringLiteral("INSERT INTO FloatTable SELECT %1, 0, i, ((i * 7919 + n * 104729) % 1000000) / 100.0, "
                                   "' ', ' ' FROM generate_series(1, %2) i, generate_series(0, %3) n")
                        .arg(time)
                        .arg(floats)
                        .arg(kSeconds - 1)
                 << QStringLiteral("INSERT INTO StringTable SELECT %1, 0, i, 'STEP ' || (n % 17), ' ', ' ' "
                                   "FROM generate_series(%2, %3) i, generate_series(0, %4) n")
                        .arg(time)
                        .arg(floats + 1)
                        .arg(tags)
                        .arg(kSeconds - 1)
                 << QStringLiteral("ANALYZE");
    }
    if (!c.beginTransaction()) return fail(c);
    for (const QString& sql : statements) {
      // ANALYZE is run only after the inserts are committed, outside the transaction. It gives the
      // PostgreSQL planner statistics on the filled tables before the timed selects. The SQLite
      // list has no ANALYZE and commits after the loop.
      if (sql == QLatin1String("ANALYZE")) {
        if (!c.commit() || !c.execute(sql)) return fail(c);
        return ok = true;
      }
      if (!c.execute(sql)) return fail(c);
    }
    if (!c.commit()) return fail(c);
    return ok = true;
  }
  // Keeps the connection's last error text and returns false, which leaves ok false.
  bool fail(const db::Connection& c) {
    error = c.lastError().text();
    return false;
  }

  // The function-local static is built once, on the first call, by the lambda. Provisioning and
  // filling therefore happen once per process and outside any timed loop, and every benchmark with
  // argument 0 shares the result.
  static Datalog& sqlite() {
    static Datalog d = [] {
      Datalog x;
      x.engine = db::Engine::SQLite;
      x.provider = QStringLiteral("SQLite");
      x.folder = std::make_unique<QTemporaryDir>();
      x.dataSource = x.folder->path();
      x.catalog = QStringLiteral("RSLinx");
      db::DatalogProvisioner p(QStringLiteral(QOR_SOURCE_DIR "/deploy"));
      if (!p.createSqliteDatalog(x.folder->filePath(QStringLiteral("RSLinx.sqlite")))) {
        x.error = p.lastError().text();
        return x;
      }
      // The result is not checked here because fill records ok and error itself.
      x.fill();
      return x;
    }();
    return d;
  }

  // When the throw-away server cannot be had, postgresTestServer writes the reason into x.error.
  // ok then stays false, so only the benchmarks with argument 1 skip.
  static Datalog& postgres() {
    static Datalog d = [] {
      Datalog x;
      x.engine = db::Engine::PostgreSQL;
      x.provider = QStringLiteral("PostgreSQL");
      const auto server = test::postgresTestServer(QStringLiteral(QOR_SOURCE_DIR "/tests/support/postgres_cluster.sh"), &x.error);
      if (!server) return x;
      x.dataSource = QStringLiteral("%1:%2").arg(server->socketDir).arg(server->port);
      // A unique database name for each run.
      x.catalog = test::uniqueDatabasePrefix() + QStringLiteral("rslinx");
      x.user = server->adminUser;
      x.password = server->adminPassword;
      db::DatalogProvisioner p(QStringLiteral(QOR_SOURCE_DIR "/deploy"));
      if (!p.createPostgresDatalog(test::adminConnectionString(*server), x.catalog)) {
        x.error = p.lastError().text();
        return x;
      }
      x.fill();
      return x;
    }();
    return d;
  }
};

// Argument 0 selects the embedded datalog. Any other value selects PostgreSQL.
Datalog& datalogOf(int engine) { return engine == 0 ? Datalog::sqlite() : Datalog::postgres(); }

// The same statements the collector sends, one per tag, their rows read and nothing else done.
void BM_BareSelect(benchmark::State& state) {
  Datalog& d = datalogOf(static_cast<int>(state.range(0)));
  if (!d.ok) return state.SkipWithError(d.error.toStdString().c_str());
  db::Connection c(d.connectionString());
  if (!c.open()) return state.SkipWithError(c.lastError().text().toStdString().c_str());
  // sourceStart and sourceEnd bound the rows that each tag's select binds.
  const HourWindows hour = hourWindows(kHour, false);
  int64_t rows = 0;
  for (auto _ : state) {
    // Reset each pass, so the counter holds one hour's rows and not a total over the passes.
    rows = 0;
    for (int i = 1; i <= tagCount(); ++i) {
      // A forward-only query lets the driver skip keeping rows for scrolling back, which matches
      // how the rows are read here.
      QSqlQuery q(c.database());
      q.setForwardOnly(true);
      q.prepare(DatalogHourQuery::statementFor(d.engine, d.table(i)));
      // Binds the tag name and the window bounds, with dates in the form the connection's provider
      // takes.
      db::bindParams(q, {d.tagName(i), db::dateValue(hour.sourceStart()), db::dateValue(hour.sourceEnd())}, db::dateBindingOf(*c.provider()));
      if (!q.exec()) return state.SkipWithError("select failed");
      while (q.next()) {
        // Reads the first two columns so the fetch cannot be skipped as unused.
        benchmark::DoNotOptimize(q.value(0));
        benchmark::DoNotOptimize(q.value(1));
        ++rows;
      }
    }
  }
  state.counters["rows"] = static_cast<double>(rows);
  // kIsRate divides the rows of all passes by the measured time.
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows) * state.iterations(), benchmark::Counter::kIsRate);
}

// The reading half of the collector: every tag's hour query, its rows cut into the minutes.
void BM_HourQueries(benchmark::State& state) {
  Datalog& d = datalogOf(static_cast<int>(state.range(0)));
  if (!d.ok) return state.SkipWithError(d.error.toStdString().c_str());
  db::Connection c(d.connectionString());
  if (!c.open()) return state.SkipWithError(c.lastError().text().toStdString().c_str());
  const HourWindows hour = hourWindows(kHour, false);
  std::vector<MinuteValue> values;
  int64_t rows = 0;
  for (auto _ : state) {
    rows = 0;
    // A new query object each pass. The values vector is reused across tags, and its size after
    // each read is taken as that tag's row count.
    DatalogHourQuery query(c);
    for (int i = 1; i <= tagCount(); ++i) {
      if (!query.read(d.table(i), d.tagName(i), hour, &values)) return state.SkipWithError("query failed");
      rows += static_cast<int64_t>(values.size());
    }
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows) * state.iterations(), benchmark::Counter::kIsRate);
}

// The writing half alone: the data file writer with the same records, from memory; argument 0
// a plain file, 1 compressed, 2 encrypted.
void BM_WriteHour(benchmark::State& state) {
  QTemporaryDir folder;
  ManualClock clock(DateTime::of(2024, 1, 31, 15));
  // Builds the writer with the fixed manual clock and a callback that does nothing.
  QorXMLWriter writer(nullptr, [](const QString&, int) {}, clock, QStringLiteral("bench-key!"), folder.path());
  QorXMLWriterSettings settings;
  settings.utcTime = QStringLiteral("YES");
  settings.compressXml = state.range(0) == 1 ? QStringLiteral("YES") : QStringLiteral("NO");
  settings.encryptXml = state.range(0) == 2 ? QStringLiteral("YES") : QStringLiteral("NO");
  writer.setSettings(settings);
  // Never filled. It is used only for tagName and table, so no database is touched.
  Datalog names;
  qint64 bytes = 0;
  for (auto _ : state) {
    // Each pass rewrites the same file name, and bytes keeps the size of the last file.
    writer.CreateFile(QStringLiteral("20240131_13Z.xml"), folder.path());
    writer.WriteSpec(QStringLiteral("52904"));
    writer.BeginWriteData();
    for (int i = 1; i <= tagCount(); ++i) {
      // Writes a node description at the first tag and again where the table changes. That gives
      // one node for the float tags and one for the text tags.
      if (i == 1 || names.table(i) != names.table(i - 1)) writer.WriteNodeDescription(names.table(i), QStringLiteral("Node Name"));
      writer.WriteTagDescription(names.tagName(i), QStringLiteral("Source Tag Name"));
      const bool text = names.table(i) == QLatin1String("StringTable");
      for (int n = 0; n < kSeconds; ++n) {
        const QVariant v = text ? QVariant(QStringLiteral("STEP %1").arg(n % 17))
                                : QVariant(static_cast<double>((i * 7919 + n * 104729) % 1000000) / 100.0);
        // Each time is rounded down to its minute, so a tag's 60 records of a minute share one
        // time stamp. For example, n = 125 gives 13:02:00.
        writer.WriteDataDetails(kHour.addSeconds(n - n % 60), v);
      }
    }
    writer.EndWriteData();
    writer.WriteTrace();
    if (!writer.CloseFile()) return state.SkipWithError("the file was not written");
    bytes = QFileInfo(writer.filePath()).size();
  }
  // For example, 2000 tags × 3600 s = 7,200,000 records.
  const double rows = static_cast<double>(tagCount()) * kSeconds;
  state.counters["rows"] = rows;
  state.counters["rows/s"] = benchmark::Counter(rows * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["file_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Sets up a collector in a temporary program folder, reading every tag from the datalog, and times
// one historical run over the hour.
void BM_CollectorHour(benchmark::State& state) {
  Datalog& d = datalogOf(static_cast<int>(state.range(0)));
  if (!d.ok) return state.SkipWithError(d.error.toStdString().c_str());
  QTemporaryDir program;
  ManualClock clock(DateTime::of(2024, 1, 31, 15));
  QorLoggerTXT logger(clock, program.path(), QStringLiteral("m52904"));
  QormsgBoxHandler msgBox;
  msgBox.setSilentOperation(true);
  QorConfiguration config;
  // Defines the defaults first, so the setItem calls below override them.
  DefineCommonCollectorSettings(config, program.path());
  DefineCustomCollectorSettings(config);
  // Creates the historical folder before pointing the configuration at it.
  QDir(program.path()).mkpath(QStringLiteral("historical"));
  config.setItem(QStringLiteral("COLLECTOR_OPTIONS\\XML_HISTORICAL_FILE_PATH"), program.filePath(QStringLiteral("historical")));
  config.setItem(QStringLiteral("COLLECTOR_OPTIONS\\UTCTIME"), QStringLiteral("YES"));
  config.setItem(QStringLiteral("M52904\\CSR_CONNECTION_PROVIDER"), d.provider);
  config.setItem(QStringLiteral("M52904\\CSR_CONNECTION_DATASOURCE"), d.dataSource);
  config.setItem(QStringLiteral("M52904\\CSR_CONNECTION_CATALOG"), d.catalog);
  config.setItem(QStringLiteral("M52904\\CSR_CONNECTION_USERID"), d.user);
  config.setItem(QStringLiteral("M52904\\CSR_CONNECTION_PASSWORD"), d.password);
  config.setItem(QStringLiteral("M52904\\TAGCOUNT"), QString::number(tagCount()));
  for (int i = 1; i <= tagCount(); ++i) {
    // For example, TAG1 is [FloatTable].AREA1.FIT0001_PV.
    config.setItem(QStringLiteral("M52904\\TAG%1").arg(i), QStringLiteral("[%1].%2").arg(d.table(i), d.tagName(i)));
  }
  CollectorSourceServices services{config, logger, msgBox, clock, {}, program.path(), QStringLiteral("bench-key!"),
                                   ProgramIdentity{QStringLiteral("Zintra_M52904_Collector"), QStringLiteral("m52904"),
                                                   QStringLiteral("1.0.1"), program.path()}};
  CustomCollectorSourceReader reader(services);
  // Init is called once, outside the loop, so only the processing of the hour is timed.
  reader.Init();
  qint64 bytes = 0;
  for (auto _ : state) {
    const CollectorRunResult r = reader.ProcessHistoricalData(kHour, kHour.addHours(1));
    // Each pass must complete and write exactly one hour. Otherwise the benchmark skips with the
    // reader's failure text.
    if (!r.completed() || r.hoursWritten != 1) return state.SkipWithError(r.failure.toStdString().c_str());
    bytes = QFileInfo(QDir(program.filePath(QStringLiteral("historical"))).filePath(QStringLiteral("20240131_13Z.xml"))).size();
  }
  const double rows = static_cast<double>(tagCount()) * kSeconds;
  state.counters["rows"] = rows;
  state.counters["rows/s"] = benchmark::Counter(rows * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["file_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Arguments: 0 the embedded datalog, 1 PostgreSQL.
BENCHMARK(BM_BareSelect)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);
// Real time is used because, for PostgreSQL, the server's work runs in another process. Fixed
// iteration counts keep each run to one or two passes over the full hour.
BENCHMARK(BM_CollectorHour)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_HourQueries)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_WriteHour)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // Set before anything reads the local zone, so local times in the process agree with the UTC
  // hour.
  qputenv("TZ", "UTC");
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Exits with 1 after an unknown command-line argument is reported.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
