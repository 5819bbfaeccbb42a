// The demo datalog generator (m52904ctl datalog generate): a week of 200 tags at one value every
// 10 s (about 12 million rows) into a fresh embedded datalog, which must take well under a minute,
// and a day of the same into PostgreSQL (a throw-away cluster, tests/support/postgres_cluster.sh)
// for comparison. Each iteration starts from an empty datalog made from the deploy script.
// QOR_BENCH_DAYS sets a shorter range for a quick look.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/db/connection.h"
#include "foundation/db/datalog_provisioner.h"
#include "foundation/db/provisioning.h"
#include "tests/support/postgres_test_cluster.h"
#include "tools/m52904ctl/datalog_generator.h"

namespace {

using namespace qor;

constexpr int kTags = 200;
// A day holds 86400 / 10 = 8640 steps. At one value per tag per step, 200 tags give 1,728,000
// values a day, or 12,096,000 a week.
constexpr int kStepSeconds = 10;
// Midnight starts the range, and generation ends it dayCount days later.
const DateTime kFrom = DateTime::of(2024, 3, 4);

// QOR_BENCH_DAYS counts only when it is above 0. An unset, zero or negative value keeps the
// fallback.
int days(int fallback) {
  const int n = qEnvironmentVariableIntValue("QOR_BENCH_DAYS");
  return n > 0 ? n : fallback;
}

ctl::DatalogGeneration generation(int dayCount) {
  ctl::DatalogGeneration g;
  g.series = demo::GeneratedSignals(kTags);
  g.from = kFrom;
  g.to = kFrom.addDays(dayCount);
  g.stepSeconds = kStepSeconds;
  g.localTime = false;
  return g;
}

// rows is taken from the last iteration's result, and rows/s spreads it over every iteration's
// time.
void report(benchmark::State& state, const ctl::DatalogGenerationResult& r) {
  state.counters["rows"] = static_cast<double>(r.rows());
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(r.rows()) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_GenerateSqliteWeek(benchmark::State& state) {
  const ctl::DatalogGeneration g = generation(days(7));
  ctl::DatalogGenerationResult result;
  QString way;
  double fileMb = 0;
  for (auto _ : state) {
    // Provisioning the empty datalog and opening it are kept out of the timing, so only generate
    // is measured.
    state.PauseTiming();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("RSLinx.sqlite"));
    db::DatalogProvisioner provisioner(QStringLiteral(QOR_SOURCE_DIR "/deploy"));
    if (!provisioner.createSqliteDatalog(file)) return state.SkipWithError(provisioner.lastError().text().toStdString().c_str());
    // Data Source names the folder, and Initial Catalog matches the provisioned RSLinx.sqlite.
    db::Connection c(QStringLiteral("Provider=SQLite;Data Source=%1;Initial Catalog=RSLinx;").arg(folder.path()));
    if (!c.open()) return state.SkipWithError(c.lastError().text().toStdString().c_str());
    state.ResumeTiming();
    ctl::DatalogGenerator generator(c);
    const auto r = generator.generate(g);
    if (!r) return state.SkipWithError(generator.errorText().toStdString().c_str());
    result = *r;
    state.PauseTiming();
    // The connection is closed before the size is read. The folder and its file are removed when
    // the loop body ends.
    c.close();
    fileMb = static_cast<double>(QFileInfo(file).size()) / (1024.0 * 1024.0);
    state.ResumeTiming();
  }
  report(state, result);
  state.counters["file_MB"] = fileMb;
}

void BM_GeneratePostgresDay(benchmark::State& state) {
  QString error;
  // The server is obtained once, outside the loop. Each iteration then gets a database of its own.
  const auto server = test::postgresTestServer(QStringLiteral(QOR_SOURCE_DIR "/tests/support/postgres_cluster.sh"), &error);
  if (!server) return state.SkipWithError(error.toStdString().c_str());
  const ctl::DatalogGeneration g = generation(days(1));
  ctl::DatalogGenerationResult result;
  for (auto _ : state) {
    state.PauseTiming();
    const QString catalog = test::uniqueDatabasePrefix() + QStringLiteral("rslinx");
    db::DatalogProvisioner provisioner(QStringLiteral(QOR_SOURCE_DIR "/deploy"));
    if (!provisioner.createPostgresDatalog(test::adminConnectionString(*server), catalog)) {
      return state.SkipWithError(provisioner.lastError().text().toStdString().c_str());
    }
    {
      // The scope closes this connection before the database is dropped below.
      db::Connection c(test::adminConnectionString(*server, catalog));
      if (!c.open()) return state.SkipWithError(c.lastError().text().toStdString().c_str());
      state.ResumeTiming();
      ctl::DatalogGenerator generator(c);
      const auto r = generator.generate(g);
      if (!r) return state.SkipWithError(generator.errorText().toStdString().c_str());
      result = *r;
      state.PauseTiming();
    }
    db::Connection admin(test::adminConnectionString(*server));
    // The drop runs untimed, and a failure here is ignored. WITH (FORCE) ends any sessions still
    // on the database.
    if (admin.open()) admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db::quotePgIdentifier(catalog)));
    state.ResumeTiming();
  }
  report(state, result);
}

// One iteration each, in real time, since each one generates the whole range.
BENCHMARK(BM_GenerateSqliteWeek)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_GeneratePostgresDay)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("TZ", "UTC");
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
