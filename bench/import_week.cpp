// A week of a 200-variable plant: 200 hourly AVERAGE variables over 7 days of hourly data files
// (168 files, 200 tags of 60 samples each), imported whole with "m30871ctl import" into each host
// engine, beside a floor measured in the same run on the same engine:
//   SQLite      the embedded host; floor: every file parsed once by the importer's own parser,
//               plus every value the import stores upserted in one transaction with one prepared
//               statement. Target: the import within 2x of the floor.
//   PostgreSQL  a server host on a throw-away cluster (tests/support/postgres_cluster.sh, started
//               by this program and removed at its exit; with QOR_PG_CLUSTER_FILE set, that
//               cluster is used instead); floor: every file parsed once, plus the two procedure
//               round trips every stored value needs (SEEKFDDH, then WRITEDDH) with one prepared
//               statement each, in one transaction. Target: the import within 1.5x of the floor.
//   BM_Floor/<engine>       the floor
//   BM_ImportWeek/<engine>  the whole import (start-up, gathering, 200 cache fills, 33600 slots,
//                           seeks and writes, log); counters x_floor = import / floor in wall
//                           time, x_floor_cpu in CPU time of this process plus the server's
//                           sessions (steadier on a shared machine); each import is paired with
//                           a floor run made just before it
// Each iteration starts from the same freshly seeded host (restored outside the timing).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

#include "foundation/core/clock.h"
#include "foundation/db/connection.h"
#include "foundation/db/provisioning.h"
#include "tools/host_seed/import_host_seed.h"
#include "importer/source/cache/parsed_data_file.h"
#include "importer/source/reader/qordata_xml_reader.h"
#include "tests/support/postgres_test_cluster.h"
#include "tools/demo_data/demo_data_files.h"
#include "tools/demo_data/demo_plant.h"
#include "tools/m30871ctl/ctl_commands.h"

namespace {

using namespace qor;

constexpr int kVariables = 200;
constexpr int kDays = 7;
constexpr int kHours = kDays * 24;
const DateTime kFirstHour = DateTime::of(2026, 3, 2);
const QString kFacility = QStringLiteral("BENCH");

enum class Engine { SQLite, PostgreSQL };

[[noreturn]] void Die(const QString& what) {
  std::fprintf(stderr, "import_week: %s\n", what.toLocal8Bit().constData());
  std::exit(1);
}

// m30871ctl with its output kept, in the importer folder home; dies when it fails.
void Ctl(const QString& home, const Clock& clock, const QStringList& args) {
  QString out, err;
  QTextStream o(&out), e(&err);
  ctl::CtlEnvironment env;
  env.out = &o;
  env.err = &e;
  env.home = home;
  env.deployFolder = QStringLiteral(QOR_SOURCE_DIR "/deploy");
  env.clock = &clock;
  if (ctl::RunM30871Ctl(args, env) != 0) Die(args.join(QLatin1Char(' ')) + QStringLiteral(": ") + err + out);
}

SeedFacility BenchFacility() {
  SeedFacility facility;
  facility.id = kFacility;
  facility.name = QStringLiteral("Bench Plant");
  for (const demo::Signal& s : demo::NumberedSignals(kVariables)) {
    SeedVariable v;
    v.varid = v.varnum = facility.variables.size() + 1;
    v.name = s.tag;
    v.vartype = QStringLiteral("H");
    v.decplaces = 3;
    v.scadatag = s.sourceTag();
    v.statistic = QStringLiteral("AVERAGE");
    v.scalefactor = 1.0;
    v.interfaceId = 1;
    facility.variables.append(v);
  }
  return facility;
}

// One host with an importer folder configured for it.
class BenchHost {
 public:
  virtual ~BenchHost() = default;
  virtual QString RootString() const = 0;
  virtual QString FacilityString() const = 0;
  // Puts the host back as seeded (outside the timing).
  virtual void Restore() const = 0;
  // CPU seconds the database server has spent so far on sessions that have ended; 0 for the
  // embedded engine, which runs inside this process.
  virtual double ServerCpuSeconds() const { return 0; }
  QString home() const { return home_; }

 protected:
  void Seed() const {
    db::DbError error;
    db::Connection root(RootString());
    db::Connection plant(FacilityString());
    if (!root.open() || !plant.open() || !ImportHostSeed::SeedCollector(root, demo::DemoCollector(), &error) ||
        !ImportHostSeed::SeedFacility(plant, BenchFacility(), &error)) {
      Die(QStringLiteral("cannot seed the host: ") + error.text() + root.lastError().text() + plant.lastError().text());
    }
  }
  void ConfigureImporter(const Clock& clock, const QString& data) const {
    Ctl(home_, clock, {QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("M30871\\PATH"), data});
    Ctl(home_, clock, {QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("ZINTRA\\G2_SERVER_INTERFACE_ID"),
                       QStringLiteral("1")});
  }

  QString home_;
};

// The embedded host: its files, kept pristine beside the working copy.
class SqliteHost final : public BenchHost {
 public:
  SqliteHost(const QDir& dir, const Clock& clock, const QString& data)
      : host_(dir.filePath(QStringLiteral("host"))), pristine_(dir.filePath(QStringLiteral("pristine"))) {
    home_ = dir.filePath(QStringLiteral("importer"));
    QDir().mkpath(home_);
    QDir().mkpath(pristine_);
    Ctl(home_, clock,
        {QStringLiteral("host"), QStringLiteral("init"), QStringLiteral("--provider"), QStringLiteral("SQLite"),
         QStringLiteral("--datasource"), host_, QStringLiteral("--facility"), kFacility, QStringLiteral("Bench Plant"),
         QStringLiteral("--configure")});
    ConfigureImporter(clock, data);
    Seed();
    for (const QString& f : QDir(host_).entryList(QDir::Files)) {
      QFile::copy(QDir(host_).filePath(f), QDir(pristine_).filePath(f));
    }
  }
  QString RootString() const override { return demo::EmbeddedConnectionString(host_, QStringLiteral("QORROOT")); }
  QString FacilityString() const override { return demo::EmbeddedConnectionString(host_, kFacility); }
  void Restore() const override {
    for (const QString& f : QDir(pristine_).entryList(QDir::Files)) {
      QFile::remove(QDir(host_).filePath(f));
      if (!QFile::copy(QDir(pristine_).filePath(f), QDir(host_).filePath(f))) Die(QStringLiteral("cannot restore ") + f);
    }
  }

 private:
  QString host_;
  QString pristine_;
};

// A host on a PostgreSQL cluster of its own; databases named with a prefix of this process.
class PostgresHost final : public BenchHost {
 public:
  PostgresHost(const QDir& dir, const Clock& clock, const QString& data) {
    QString error;
    const auto server =
        test::postgresTestServer(QStringLiteral(QOR_SOURCE_DIR "/tests/support/postgres_cluster.sh"), &error);
    if (!server) Die(error);
    server_ = *server;
    prefix_ = QStringLiteral("bench%1_").arg(::getpid());
    home_ = dir.filePath(QStringLiteral("importer_pg"));
    QDir().mkpath(home_);
    // "host init" logs in as the cluster's superuser, whose password libpq takes from PGPASSWORD.
    qputenv("PGPASSWORD", server_.adminPassword.toUtf8());
    Ctl(home_, clock,
        {QStringLiteral("host"), QStringLiteral("init"), QStringLiteral("--provider"), QStringLiteral("PostgreSQL"),
         QStringLiteral("--datasource"), QStringLiteral("%1:%2").arg(server_.socketDir).arg(server_.port),
         QStringLiteral("--admin-user"), server_.adminUser, QStringLiteral("--database-prefix"), prefix_,
         QStringLiteral("--facility"), kFacility, QStringLiteral("Bench Plant"), QStringLiteral("--configure")});
    qunsetenv("PGPASSWORD");
    ConfigureImporter(clock, data);
    Seed();
  }
  QString RootString() const override {
    return test::adminConnectionString(server_, prefix_ + QStringLiteral("QORROOT"));
  }
  QString FacilityString() const override { return test::adminConnectionString(server_, prefix_ + kFacility); }
  void Restore() const override {
    db::Connection plant(FacilityString());
    if (!plant.open() || !plant.execute(QStringLiteral("TRUNCATE DATADDH"))) Die(plant.lastError().text());
  }
  // The postmaster's reaped children's CPU (the server process named in the socket's lock file).
  double ServerCpuSeconds() const override {
    QFile lock(QStringLiteral("%1/.s.PGSQL.%2.lock").arg(server_.socketDir).arg(server_.port));
    if (!lock.open(QIODevice::ReadOnly)) return 0;
    const QByteArray pid = lock.readLine().trimmed();
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = stat.readAll();
    // Fields after the command's closing parenthesis; cutime and cstime are fields 16 and 17.
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (f.size() < 15) return 0;
    return (f[13].toDouble() + f[14].toDouble()) / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }

 private:
  test::PostgresServer server_;
  QString prefix_;
};

// The files and the hosts, made once.
class World {
 public:
  World() {
    if (!dir_.isValid()) Die(QStringLiteral("no temporary folder"));
    qputenv("TZ", "UTC");
    WriteFiles();
  }

  QString data() const { return dir_.filePath(QStringLiteral("data")); }
  const QStringList& files() const { return files_; }

  BenchHost& host(Engine engine) {
    std::unique_ptr<BenchHost>& h = hosts_[engine == Engine::SQLite ? 0 : 1];
    if (!h) {
      const QDir dir(dir_.path());
      if (engine == Engine::SQLite) {
        h = std::make_unique<SqliteHost>(dir, clock_, data());
      } else {
        h = std::make_unique<PostgresHost>(dir, clock_, data());
      }
    }
    return *h;
  }
  const Clock& clock() const { return clock_; }

 private:
  void WriteFiles() {
    demo::DemoFiles files;
    files.folder = data();
    files.firstHourUtc = kFirstHour;
    files.hours = kHours;
    files.series = demo::NumberedSignals(kVariables);
    QString error;
    if (demo::WriteDemoFiles(files, clock_, &error) != kHours) Die(error);
    for (const QString& f : QDir(data()).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
      files_.append(QDir(data()).filePath(f));
    }
  }

  QTemporaryDir dir_;
  ManualClock clock_{kFirstHour.addDays(kDays + 1)};
  QStringList files_;
  std::unique_ptr<BenchHost> hosts_[2];
};

World& TheWorld() {
  static World world;
  return world;
}

// The hourly average of every tag and hour, from every file parsed once.
template <typename Store>
void ParseAndAverage(const World& w, Store store) {
  std::vector<std::shared_ptr<const ParsedDataFile>> parsed;
  parsed.reserve(w.files().size());
  QordataXMLReader reader{QString()};
  for (const QString& path : w.files()) {
    parsed.push_back(ParsedDataFile::parse(reader, path));
    if (!parsed.back()->readable()) Die(QStringLiteral("unreadable ") + path);
  }
  const QList<demo::Signal> tags = demo::NumberedSignals(kVariables);
  for (int h = 0; h < kHours; ++h) {
    const QString stamp = kFirstHour.addHours(h).toText(DateFormat::Sql);
    for (int v = 0; v < kVariables; ++v) {
      const auto found = parsed[h]->lookup("FloatTable", tags[v].tag.toStdString());
      double sum = 0;
      int count = 0;
      for (std::size_t i = 0; i < found.count; ++i) {
        if (found.records[i].usable() && found.records[i].hasValue()) {
          sum += found.records[i].value;
          ++count;
        }
      }
      store(h, stamp, v + 1, count ? sum / count : 0.0);
    }
  }
}

QSqlQuery Prepared(db::Connection& c, const QString& sql) {
  QSqlQuery q(c.database());
  q.setForwardOnly(true);
  if (!q.prepare(sql)) Die(q.lastError().text());
  return q;
}

// SQLite floor: one upsert per value.
void RunSqliteFloor(const World& w, const BenchHost& host) {
  db::Connection plant(host.FacilityString());
  if (!plant.open() || !plant.beginTransaction()) Die(plant.lastError().text());
  QSqlQuery upsert = Prepared(plant, QStringLiteral(
      "INSERT INTO DATADDH (DATESTAMP, VARID, CURVALUE, TEXTVALUE, AUDITUSER, AUDITTIMESTAMP, STATUS) "
      "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (VARID, DATESTAMP) DO UPDATE SET CURVALUE = excluded.CURVALUE, "
      "TEXTVALUE = excluded.TEXTVALUE, AUDITUSER = excluded.AUDITUSER, AUDITTIMESTAMP = excluded.AUDITTIMESTAMP, "
      "STATUS = excluded.STATUS"));
  const QString now = DateTime::of(2026, 3, 10).toText(DateFormat::Sql);
  ParseAndAverage(w, [&](int, const QString& stamp, int varId, double value) {
    upsert.addBindValue(stamp);
    upsert.addBindValue(varId);
    upsert.addBindValue(value);
    upsert.addBindValue(QString::number(value));
    upsert.addBindValue(QStringLiteral("VIA_M30871"));
    upsert.addBindValue(now);
    upsert.addBindValue(1);
    if (!upsert.exec()) Die(upsert.lastError().text());
  });
  if (!plant.commit()) Die(plant.lastError().text());
}

// PostgreSQL floor: the seek and the write procedure of every value, each prepared once.
void RunPostgresFloor(const World& w, const BenchHost& host) {
  db::Connection plant(host.FacilityString());
  if (!plant.open() || !plant.beginTransaction()) Die(plant.lastError().text());
  QSqlQuery seek = Prepared(plant, QStringLiteral("SELECT * FROM SEEKFDDH(?, ?, ?, ?)"));
  QSqlQuery write = Prepared(plant, QStringLiteral("SELECT * FROM WRITEDDH(?, ?, ?, ?, ?, ?, ?, ?)"));
  ParseAndAverage(w, [&](int h, const QString& stamp, int varId, double value) {
    const QString end = kFirstHour.addHours(h + 1).toText(DateFormat::Sql);
    seek.bindValue(0, stamp);
    seek.bindValue(1, varId);
    seek.bindValue(2, stamp);
    seek.bindValue(3, end);
    if (!seek.exec()) Die(seek.lastError().text());
    seek.next();
    seek.finish();
    write.bindValue(0, stamp);
    write.bindValue(1, varId);
    write.bindValue(2, value);
    write.bindValue(3, QString::number(value));
    write.bindValue(4, QStringLiteral("VIA_M30871"));
    write.bindValue(5, stamp);
    write.bindValue(6, end);
    write.bindValue(7, 1);
    if (!write.exec()) Die(write.lastError().text());
    write.finish();
  });
  if (!plant.commit()) Die(plant.lastError().text());
}

void RunFloor(Engine engine, World& w) {
  if (engine == Engine::SQLite) {
    RunSqliteFloor(w, w.host(engine));
  } else {
    RunPostgresFloor(w, w.host(engine));
  }
}

double ProcessCpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// What one run costs: wall time and the CPU of this process and of the server's sessions.
struct RunCost {
  double wall = 0;
  double cpu = 0;
  RunCost& operator+=(const RunCost& o) {
    wall += o.wall;
    cpu += o.cpu;
    return *this;
  }
};

template <typename Work>
RunCost Measure(const BenchHost& host, Work work) {
  const double server = host.ServerCpuSeconds();
  const double self = ProcessCpuSeconds();
  QElapsedTimer t;
  t.start();
  work();
  RunCost cost;
  cost.wall = t.nsecsElapsed() / 1e9;
  cost.cpu = ProcessCpuSeconds() - self;
  // The server books a session's CPU once the session has ended and been reaped.
  ::usleep(300000);
  cost.cpu += host.ServerCpuSeconds() - server;
  return cost;
}

// Puts the host back and lets the server settle, so its CPU is not booked to the next run.
void RestoreAndSettle(const BenchHost& host) {
  host.Restore();
  ::usleep(300000);
}

// Runs work once per iteration, each time on the pristine host (restored outside the timing).
template <typename Work>
void RunFromPristineHost(benchmark::State& state, const BenchHost& host, Work work) {
  for (auto _ : state) {
    state.PauseTiming();
    host.Restore();
    state.ResumeTiming();
    work();
  }
}

void BM_Floor(benchmark::State& state, Engine engine) {
  World& w = TheWorld();
  RunFromPristineHost(state, w.host(engine), [&] { RunFloor(engine, w); });
  state.counters["values"] = kVariables * kHours;
  state.counters["files"] = kHours;
}

void BM_ImportWeek(benchmark::State& state, Engine engine) {
  World& w = TheWorld();
  BenchHost& host = w.host(engine);
  const QStringList import{QStringLiteral("import"), QStringLiteral("--from"), kFirstHour.toText(DateFormat::Sql),
                           QStringLiteral("--to"), kFirstHour.addDays(kDays).toText(DateFormat::Sql)};
  // Each import is paired with a floor run just before it (outside the timing), so the ratio
  // compares runs made under the same load. The machine is shared: the wall-clock ratio moves
  // with the load, the CPU ratio (this process plus the server's sessions) much less.
  RunCost importTotal, floorTotal;
  for (auto _ : state) {
    state.PauseTiming();
    RestoreAndSettle(host);
    floorTotal += Measure(host, [&] { RunFloor(engine, w); });
    RestoreAndSettle(host);
    state.ResumeTiming();
    importTotal += Measure(host, [&] { Ctl(host.home(), w.clock(), import); });
  }
  // Every value must be there, at its own hour, or the figure means nothing.
  db::Connection plant(host.FacilityString());
  QSqlQuery count(plant.open() ? plant.database() : QSqlDatabase());
  if (!count.exec(QStringLiteral("select count(*), min(DATESTAMP), max(DATESTAMP) from DATADDH")) || !count.next() ||
      count.value(0).toInt() != kVariables * kHours ||
      count.value(1).toString().left(19).replace(u'T', u' ') != kFirstHour.toText(DateFormat::Sql) ||
      count.value(2).toString().left(19).replace(u'T', u' ') != kFirstHour.addHours(kHours - 1).toText(DateFormat::Sql)) {
    state.SkipWithError("the import did not store every value at its hour");
  }
  state.counters["values"] = kVariables * kHours;
  state.counters["floor_s"] = floorTotal.wall / static_cast<double>(state.iterations());
  state.counters["x_floor"] = importTotal.wall / floorTotal.wall;
  state.counters["cpu_s"] = importTotal.cpu / static_cast<double>(state.iterations());
  state.counters["floor_cpu_s"] = floorTotal.cpu / static_cast<double>(state.iterations());
  state.counters["x_floor_cpu"] = importTotal.cpu / floorTotal.cpu;
}

BENCHMARK_CAPTURE(BM_Floor, SQLite, Engine::SQLite)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ImportWeek, SQLite, Engine::SQLite)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Floor, PostgreSQL, Engine::PostgreSQL)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ImportWeek, PostgreSQL, Engine::PostgreSQL)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
