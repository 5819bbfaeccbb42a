// A week of a 200-variable plant: 200 hourly AVERAGE variables over 7 days of hourly data files
// (168 files, 200 tags of 60 samples each), imported whole into the embedded (SQLite) host with
// "m30871ctl import", beside a floor measured in the same run: every file parsed once by the
// importer's own parser, plus every value the import stores upserted through the same engine in
// one transaction with one prepared statement. Target: the import within 2x of the floor.
//   BM_Floor        the floor
//   BM_ImportWeek   the whole import (start-up, gathering, 200 cache fills, 33600 slots, writes,
//                   log); counter x_floor = import / floor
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

#include "foundation/core/clock.h"
#include "foundation/db/connection.h"
#include "importer/core/service/import_host_seed.h"
#include "importer/source/cache/parsed_data_file.h"
#include "importer/source/reader/qordata_xml_reader.h"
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

[[noreturn]] void Die(const QString& what) {
  std::fprintf(stderr, "import_week: %s\n", what.toLocal8Bit().constData());
  std::exit(1);
}

// The files, the seeded host (kept pristine beside the working copy) and the importer's folder.
class World {
 public:
  World() {
    if (!dir_.isValid()) Die(QStringLiteral("no temporary folder"));
    qputenv("TZ", "UTC");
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

  // m30871ctl with its output kept; dies when it fails.
  void Ctl(const QStringList& args) const {
    QString out, err;
    QTextStream o(&out), e(&err);
    ctl::CtlEnvironment env;
    env.out = &o;
    env.err = &e;
    env.home = home();
    env.deployFolder = QStringLiteral(QOR_SOURCE_DIR "/deploy");
    env.clock = &clock_;
    if (ctl::RunM30871Ctl(args, env) != 0) Die(args.join(QLatin1Char(' ')) + QStringLiteral(": ") + err + out);
  }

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
  ManualClock clock_{kFirstHour.addDays(kDays + 1)};
  QStringList files_;
};

World& TheWorld() {
  static World world;
  return world;
}

double floorSeconds = 0;  // the floor's mean, for the import's ratio

// The floor: parse every file once, then upsert the hourly average of every tag and hour.
void RunFloor(const World& w) {
  std::vector<std::shared_ptr<const ParsedDataFile>> parsed;
  parsed.reserve(w.files().size());
  QordataXMLReader reader{QString()};
  for (const QString& path : w.files()) {
    parsed.push_back(ParsedDataFile::parse(reader, path));
    if (!parsed.back()->readable()) Die(QStringLiteral("unreadable ") + path);
  }
  db::Connection plant(demo::EmbeddedConnectionString(w.host(), kFacility));
  if (!plant.open() || !plant.beginTransaction()) Die(plant.lastError().text());
  QSqlQuery upsert(plant.database());
  upsert.prepare(QStringLiteral(
      "INSERT INTO DATADDH (DATESTAMP, VARID, CURVALUE, TEXTVALUE, AUDITUSER, AUDITTIMESTAMP, STATUS) "
      "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (VARID, DATESTAMP) DO UPDATE SET CURVALUE = excluded.CURVALUE, "
      "TEXTVALUE = excluded.TEXTVALUE, AUDITUSER = excluded.AUDITUSER, AUDITTIMESTAMP = excluded.AUDITTIMESTAMP, "
      "STATUS = excluded.STATUS"));
  const QList<demo::Signal> tags = demo::NumberedSignals(kVariables);
  const QString now = DateTime::of(2026, 3, 10).toText(DateFormat::Sql);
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
      upsert.addBindValue(stamp);
      upsert.addBindValue(v + 1);
      upsert.addBindValue(count ? sum / count : 0.0);
      upsert.addBindValue(QString::number(count ? sum / count : 0.0));
      upsert.addBindValue(QStringLiteral("VIA_M30871"));
      upsert.addBindValue(now);
      upsert.addBindValue(1);
      if (!upsert.exec()) Die(upsert.lastError().text());
    }
  }
  if (!plant.commit()) Die(plant.lastError().text());
}

// Runs work once per iteration, each time on the pristine host; the mean seconds of one run.
template <typename Work>
double MeanFromPristineHost(benchmark::State& state, const World& w, Work work) {
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.RestoreHost();
    state.ResumeTiming();
    QElapsedTimer t;
    t.start();
    work();
    total += t.nsecsElapsed() / 1e9;
  }
  return total / static_cast<double>(state.iterations());
}

void BM_Floor(benchmark::State& state) {
  World& w = TheWorld();
  floorSeconds = MeanFromPristineHost(state, w, [&w] { RunFloor(w); });
  state.counters["values"] = kVariables * kHours;
  state.counters["files"] = kHours;
}

void BM_ImportWeek(benchmark::State& state) {
  World& w = TheWorld();
  const QStringList import{QStringLiteral("import"), QStringLiteral("--from"), kFirstHour.toText(DateFormat::Sql),
                           QStringLiteral("--to"), kFirstHour.addDays(kDays).toText(DateFormat::Sql)};
  const double mean = MeanFromPristineHost(state, w, [&w, &import] { w.Ctl(import); });
  // Every value must be there, or the figure means nothing.
  db::Connection plant(demo::EmbeddedConnectionString(w.host(), kFacility));
  QSqlQuery count(plant.open() ? plant.database() : QSqlDatabase());
  if (!count.exec(QStringLiteral("select count(*) from DATADDH")) || !count.next() ||
      count.value(0).toInt() != kVariables * kHours) {
    state.SkipWithError("the import did not store every value");
  }
  if (floorSeconds <= 0) {
    w.RestoreHost();
    QElapsedTimer t;
    t.start();
    RunFloor(w);
    floorSeconds = t.nsecsElapsed() / 1e9;
  }
  state.counters["values"] = kVariables * kHours;
  state.counters["floor_s"] = floorSeconds;
  state.counters["x_floor"] = mean / floorSeconds;
}

BENCHMARK(BM_Floor)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(BM_ImportWeek)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
