// A month of fine resolutions: two 1-minute and two 5-minute AVERAGE variables over 30 days of
// hourly data files (720 files, 6 tags of 60 samples each), imported over the month by
// "m30871ctl import --from --to" on the system clock into the embedded (SQLite) host (the slots,
// reads, writes and log lines of a scheduled run over that month), beside a floor measured in
// the same run: every file parsed once by the importer's own parser, plus every value the import
// stores upserted through the same engine in one transaction with one prepared statement.
// Target: the import within 3x of the floor.
//   BM_Floor        the floor
//   BM_ImportMonth  the whole import (start-up, gathering, 4 cache fills, 103,680 slots, writes,
//                   log); counters x_floor = import / floor in wall time, x_floor_cpu the same in
//                   processor time of the process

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
#include <ctime>
#include <memory>

#include "foundation/core/clock.h"
#include "foundation/db/connection.h"
#include "tools/host_seed/import_host_seed.h"
#include "importer/source/cache/parsed_data_file.h"
#include "importer/source/reader/plain_data_file_scan.h"
#include "importer/source/reader/qordata_xml_reader.h"
#include "tools/demo_data/demo_data_files.h"
#include "tools/demo_data/demo_plant.h"
#include "tools/m30871ctl/ctl_commands.h"

namespace {

using namespace qor;

constexpr int kTags = 6;
constexpr int kDays = 30;
constexpr int kHours = kDays * 24;
const DateTime kFirstHour = DateTime::of(2026, 3, 1);
const QString kFacility = QStringLiteral("BENCH");

// The variables: tag number (1-based) and minutes per slot.
struct BenchVariable {
  int tag;
  int minutes;
};
constexpr BenchVariable kVariables[] = {{1, 1}, {2, 1}, {3, 5}, {4, 5}};

QString TableOf(int minutes) { return minutes == 1 ? QStringLiteral("DATADD1") : QStringLiteral("DATADD5"); }

[[noreturn]] void Die(const QString& what) {
  std::fprintf(stderr, "import_month: %s\n", what.toLocal8Bit().constData());
  std::exit(1);
}

// The files, the seeded host (kept pristine beside the working copy) and the importer's folder.
class World {
 public:
  World() {
    if (!dir_.isValid()) Die(QStringLiteral("no temporary folder"));
    // The machine's own zone, TZ unset, as the service runs: every local time the import reads
    // then costs what it costs there. The files and the slots are UTC (the demo collector's zone).
    qunsetenv("TZ");
    WriteFiles();
    MakeHost();
    for (const QString& f : QDir(host()).entryList(QDir::Files)) {
      QFile::copy(QDir(host()).filePath(f), QDir(pristine()).filePath(f));
    }
  }

  QString data() const { return dir_.filePath(QStringLiteral("data")); }
  QString host() const { return dir_.filePath(QStringLiteral("host")); }
  QString pristine() const { return dir_.filePath(QStringLiteral("pristine")); }
  QString home() const { return dir_.filePath(QStringLiteral("importer")); }
  const QStringList& files() const { return files_; }

  void RestoreHost() const {
    for (const QString& f : QDir(pristine()).entryList(QDir::Files)) {
      QFile::remove(QDir(host()).filePath(f));
      if (!QFile::copy(QDir(pristine()).filePath(f), QDir(host()).filePath(f))) Die(QStringLiteral("cannot restore ") + f);
    }
  }

  // m30871ctl with its output kept; dies when it fails. Set-up runs on the world's clock, the
  // import on the system clock as a real run does (its time stamps and log lines read it).
  void Ctl(const QStringList& args, bool systemClock = false) const {
    QString out, err;
    QTextStream o(&out), e(&err);
    ctl::CtlEnvironment env;
    env.out = &o;
    env.err = &e;
    env.home = home();
    env.deployFolder = QStringLiteral(QOR_SOURCE_DIR "/deploy");
    env.clock = systemClock ? nullptr : &clock_;
    if (ctl::RunM30871Ctl(args, env) != 0) Die(args.join(QLatin1Char(' ')) + QStringLiteral(": ") + err + out);
  }

 private:
  void WriteFiles() {
    demo::DemoFiles files;
    files.folder = data();
    files.firstHourUtc = kFirstHour;
    files.hours = kHours;
    files.series = demo::NumberedSignals(kTags);
    QString error;
    if (demo::WriteDemoFiles(files, clock_, &error) != kHours) Die(error);
    for (const QString& f : QDir(data()).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
      files_.append(QDir(data()).filePath(f));
    }
  }

  void MakeHost() {
    QDir().mkpath(home());
    QDir().mkpath(pristine());
    Ctl({QStringLiteral("host"), QStringLiteral("init"), QStringLiteral("--provider"), QStringLiteral("SQLite"),
         QStringLiteral("--datasource"), host(), QStringLiteral("--facility"), kFacility, QStringLiteral("Bench Plant"),
         QStringLiteral("--configure")});
    Ctl({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("M30871\\PATH"), data()});
    Ctl({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("ZINTRA\\G2_SERVER_INTERFACE_ID"),
         QStringLiteral("1")});
    SeedFacility facility;
    facility.id = kFacility;
    facility.name = QStringLiteral("Bench Plant");
    const QList<demo::Signal> tags = demo::NumberedSignals(kTags);
    for (const BenchVariable& b : kVariables) {
      const demo::Signal& s = tags[b.tag - 1];
      SeedVariable v;
      v.varid = v.varnum = facility.variables.size() + 1;
      v.name = s.tag + QStringLiteral(" every %1 minute(s)").arg(b.minutes);
      v.vartype = QString::number(b.minutes);
      v.decplaces = 3;
      v.scadatag = s.sourceTag();
      v.statistic = QStringLiteral("AVERAGE");
      v.scalefactor = 1.0;
      v.interfaceId = 1;
      facility.variables.append(v);
    }
    db::DbError error;
    db::Connection root(demo::EmbeddedConnectionString(host(), QStringLiteral("QORROOT")));
    db::Connection plant(demo::EmbeddedConnectionString(host(), kFacility));
    SeedCollector collector = demo::DemoCollector();
    if (!root.open() || !plant.open() || !ImportHostSeed::SeedCollector(root, collector, &error) ||
        !ImportHostSeed::SeedFacility(plant, facility, &error)) {
      Die(QStringLiteral("cannot seed the host: ") + error.text() + root.lastError().text() + plant.lastError().text());
    }
  }

  QTemporaryDir dir_;
  ManualClock clock_{kFirstHour.addDays(kDays)};
  QStringList files_;
};

World& TheWorld() {
  static World world;
  return world;
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The mean wall and processor seconds of one run.
struct Mean {
  double wall = 0, cpu = 0;
};

Mean floorMean;  // the floor's mean, for the import's ratio
int64_t floorValues = 0;  // the values the floor stored: the import must store as many

// The floor: parse every file once, then upsert every slot's average of every variable.
int64_t RunFloor(const World& w) {
  std::vector<std::shared_ptr<const ParsedDataFile>> parsed;
  parsed.reserve(w.files().size());
  QordataXMLReader reader{QString()};
  PlainDataFileScan scan;  // the importer's own way to its plain files
  for (const QString& path : w.files()) {
    parsed.push_back(ParsedDataFile::parse(reader, path, &scan));
    if (!parsed.back()->readable()) Die(QStringLiteral("unreadable ") + path);
  }
  db::Connection plant(demo::EmbeddedConnectionString(w.host(), kFacility));
  if (!plant.open() || !plant.beginTransaction()) Die(plant.lastError().text());
  const QString sql = QStringLiteral(
      "INSERT INTO %1 (DATESTAMP, VARID, CURVALUE, TEXTVALUE, AUDITUSER, AUDITTIMESTAMP, STATUS) "
      "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (VARID, DATESTAMP) DO UPDATE SET CURVALUE = excluded.CURVALUE, "
      "TEXTVALUE = excluded.TEXTVALUE, AUDITUSER = excluded.AUDITUSER, AUDITTIMESTAMP = excluded.AUDITTIMESTAMP, "
      "STATUS = excluded.STATUS");
  QSqlQuery one(plant.database()), five(plant.database());
  one.prepare(sql.arg(TableOf(1)));
  five.prepare(sql.arg(TableOf(5)));
  const QList<demo::Signal> tags = demo::NumberedSignals(kTags);
  const QString now = kFirstHour.addDays(kDays).toText(DateFormat::Sql);
  int64_t stored = 0;
  for (int v = 0; v < int(std::size(kVariables)); ++v) {
    const BenchVariable& b = kVariables[v];
    QSqlQuery& upsert = b.minutes == 1 ? one : five;
    const std::string tag = tags[b.tag - 1].tag.toStdString();
    for (int h = 0; h < kHours; ++h) {
      const auto found = parsed[h]->lookup("FloatTable", tag);
      for (std::size_t first = 0; first < found.count; first += std::size_t(b.minutes)) {
        double sum = 0;
        int count = 0;
        for (std::size_t i = first; i < std::min(found.count, first + std::size_t(b.minutes)); ++i) {
          if (found.records[i].usable() && found.records[i].hasValue()) {
            sum += found.records[i].value;
            ++count;
          }
        }
        if (count == 0) continue;
        const double value = sum / count;
        upsert.addBindValue(DateTime::fromSeconds(found.records[first].time).toText(DateFormat::Sql));
        upsert.addBindValue(v + 1);
        upsert.addBindValue(value);
        upsert.addBindValue(QString::number(value));
        upsert.addBindValue(QStringLiteral("VIA_M30871"));
        upsert.addBindValue(now);
        upsert.addBindValue(1);
        if (!upsert.exec()) Die(upsert.lastError().text());
        ++stored;
      }
    }
  }
  if (!plant.commit()) Die(plant.lastError().text());
  return stored;
}

// Runs work once per iteration, each time on the pristine host.
template <typename Work>
Mean MeanFromPristineHost(benchmark::State& state, const World& w, Work work) {
  Mean total;
  for (auto _ : state) {
    state.PauseTiming();
    w.RestoreHost();
    state.ResumeTiming();
    QElapsedTimer t;
    t.start();
    const double cpu = ProcessCpuSeconds();
    work();
    total.cpu += ProcessCpuSeconds() - cpu;
    total.wall += t.nsecsElapsed() / 1e9;
  }
  const double n = static_cast<double>(state.iterations());
  return {total.wall / n, total.cpu / n};
}

int64_t StoredValues(const World& w) {
  db::Connection plant(demo::EmbeddedConnectionString(w.host(), kFacility));
  if (!plant.open()) Die(plant.lastError().text());
  int64_t total = 0;
  for (int minutes : {1, 5}) {
    QSqlQuery count(plant.database());
    if (!count.exec(QStringLiteral("select count(*) from ") + TableOf(minutes)) || !count.next()) {
      Die(count.lastError().text());
    }
    total += count.value(0).toLongLong();
  }
  return total;
}

void BM_Floor(benchmark::State& state) {
  World& w = TheWorld();
  floorMean = MeanFromPristineHost(state, w, [&w] { floorValues = RunFloor(w); });
  state.counters["values"] = double(floorValues);
  state.counters["files"] = kHours;
  state.counters["cpu_s"] = floorMean.cpu;
}

void BM_ImportMonth(benchmark::State& state) {
  World& w = TheWorld();
  if (floorMean.wall <= 0) {  // run alone: the floor once, for the ratio and the count
    w.RestoreHost();
    QElapsedTimer t;
    t.start();
    const double cpu = ProcessCpuSeconds();
    floorValues = RunFloor(w);
    floorMean = {t.nsecsElapsed() / 1e9, ProcessCpuSeconds() - cpu};
  }
  const QStringList import{QStringLiteral("import"), QStringLiteral("--from"), kFirstHour.toText(DateFormat::Sql),
                           QStringLiteral("--to"), kFirstHour.addDays(kDays).toText(DateFormat::Sql)};
  const Mean mean = MeanFromPristineHost(state, w, [&w, &import] { w.Ctl(import, true); });
  // Every value must be there, or the figure means nothing.
  const int64_t stored = StoredValues(w);
  if (stored != floorValues) {
    const std::string error = QStringLiteral("the import stored %1 values, the floor %2")
                                  .arg(stored)
                                  .arg(floorValues)
                                  .toStdString();
    state.SkipWithError(error.c_str());
  }
  state.counters["values"] = double(stored);
  state.counters["floor_s"] = floorMean.wall;
  state.counters["x_floor"] = mean.wall / floorMean.wall;
  // The same on processor time, which a busy machine disturbs less.
  state.counters["cpu_s"] = mean.cpu;
  state.counters["x_floor_cpu"] = mean.cpu / floorMean.cpu;
}

BENCHMARK(BM_Floor)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(BM_ImportMonth)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
