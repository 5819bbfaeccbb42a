// The importer's source side over one week: 200 hourly variables (statistic AVERAGE) read from
// 7 days of hourly data files holding 200 tags of 60 records each, the way the import driver asks
// for them (per variable: Validate, CacheFill over the week, then 168 hourly GetDoubleResult).
// Beside it, timed in the same iteration: the bare parse of every file once (pugixml alone,
// floor_ms) and the data file reader's own read of every file once (InitFile and the records of
// every tag, read_ms). Counters: source_ms, ratio = source_ms / floor_ms, ratio_read =
// source_ms / read_ms; all are processor time of the benchmark's thread (the machine is shared).
// BM_SourceWeekParts splits the source side into the one parse of every file through the
// parsed-file cache (parse_ms) and the 200 cache fills and 33,600 slot results over a cache that
// already holds every file (slots_ms).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <pugixml.hpp>
#include <time.h>
#include <vector>

#include "collector/writer/qor_xml_writer.h"
#include "foundation/config/qor_configuration.h"
#include "foundation/core/clock.h"
#include "foundation/datafile/data_payload.h"
#include "foundation/datafile/file_name_pattern.h"
#include "importer/source/adapter/custom_source.h"
#include "importer/source/cache/parsed_data_file.h"
#include "importer/source/cache/parsed_file_cache.h"
#include "importer/source/reader/plain_data_file_scan.h"
#include "importer/source/reader/qordata_xml_reader.h"

namespace {

using namespace qor;

const QString kKey = QStringLiteral("bench-key!");
constexpr int kDays = 7;
constexpr int kTags = 200;
constexpr int kRecords = 60;

DateTime weekStart() { return DateTime::of(2026, 3, 2); }
QString tagName(int i) { return QStringLiteral("FIT_%1").arg(i, 3, 10, QLatin1Char('0')); }

struct Week {
  QTemporaryDir dir;
  std::vector<QString> files;
  ManualClock clock{DateTime::of(2026, 3, 10)};
  QorConfiguration config{QStringLiteral("bench-config")};
};

Week& week() {
  static Week w = [] {
    Week out;
    QorXMLWriter writer(nullptr, [](const QString&, int) {}, out.clock, kKey, out.dir.path());
    QorXMLWriterSettings settings;
    settings.utcTime = QStringLiteral("YES");
    writer.setSettings(settings);
    const datafile::DataFileNamePattern pattern;
    QRandomGenerator random(7);
    for (int h = 0; h < kDays * 24; ++h) {
      const DateTime hour = weekStart().addHours(h);
      writer.CreateFile(pattern.fileName(hour), out.dir.path());
      writer.WriteSpec(QStringLiteral("52904"));
      writer.BeginWriteData();
      writer.WriteNodeDescription(QStringLiteral("AREA1"), QStringLiteral("Node Name"));
      for (int t = 0; t < kTags; ++t) {
        writer.WriteTagDescription(tagName(t), QStringLiteral("Source Tag Name"));
        // FactoryTalk logs single-precision values: their double texts carry up to 17 digits.
        for (int m = 0; m < kRecords; ++m) {
          writer.WriteDataDetails(hour.addMinutes(m), QVariant(double(float(random.bounded(10000.0)))));
        }
      }
      writer.EndWriteData();
      writer.WriteTrace();
      if (!writer.CloseFile()) qFatal("cannot write the benchmark's data files");
      out.files.push_back(writer.filePath());
    }
    const std::pair<const char*, QString> keys[] = {
        {"COLLECTOR_OPTIONS\\COLLECTOR_ID", QStringLiteral("52904")},
        {"M30871\\PATH", out.dir.path()},
        {"M52904\\XML_FILE_NAME_FORMAT", QStringLiteral("YYYYMMDD_HH")},
        {"M52904\\DATA_PTS_PER_FILE", QStringLiteral("60")},
        {"M52904\\SOURCETAG_CONTAINS_SERVER", QStringLiteral("NO")},
        {"M52904\\SOURCETAG_DELIMITER", QStringLiteral(".")},
        {"SOURCE\\CACHE\\FILE_CACHE_MB", QStringLiteral("256")},
    };
    for (const auto& [key, value] : keys) out.config.DefineTree(QString::fromLatin1(key), value);
    return out;
  }();
  return w;
}

double threadMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double bareParseOfEveryFile() {
  const double start = threadMs();
  for (const QString& path : week().files) {
    pugi::xml_document doc;
    if (!doc.load_file(QFile::encodeName(path).constData())) qFatal("bare parse failed");
    benchmark::DoNotOptimize(doc.document_element());
  }
  return threadMs() - start;
}

// The reader alone: every file opened and every record of every tag handed out once.
double readerReadOfEveryFile() {
  const double start = threadMs();
  std::vector<RecordView> records;
  for (const QString& path : week().files) {
    QordataXMLReader reader(kKey);
    if (!reader.InitFile(path)) qFatal("InitFile failed");
    for (const QString& node : reader.nodes()) {
      const std::string n = node.toStdString();
      for (const QString& tag : reader.tags(node)) reader.recordsOf(n, tag.toStdString(), &records);
    }
  }
  return threadMs() - start;
}

SourceServices services(std::shared_ptr<ParsedFileCache> files = nullptr) {
  SourceServices s;
  s.config = &week().config;
  s.clock = &week().clock;
  s.dataFileKey = kKey;
  s.files = std::move(files);
  return s;
}

// The whole source side of one import; returns the sum of the results as a check.
double sourceWeek(int64_t* parses, std::shared_ptr<ParsedFileCache> files = nullptr) {
  CustomSource source(services(std::move(files)));
  source.PrepareForNextFacility(0, 0, 0);
  double sum = 0;
  for (int t = 0; t < kTags; ++t) {
    source.PrepareForNextVariable();
    source.setSourceTag(QStringLiteral("AREA1.") + tagName(t));
    source.setSourceStatistic(QStringLiteral("AVERAGE"));
    if (!source.Validate()) qFatal("validation failed");
    source.setStartDate(weekStart());
    source.setEndDate(weekStart().addDays(kDays));
    bool executionError = false;
    if (!source.CacheFill(&executionError)) qFatal("cache fill failed");
    for (int h = 0; h < kDays * 24; ++h) {
      source.setStartDate(weekStart().addHours(h));
      source.setEndDate(weekStart().addHours(h + 1));
      const SourceValue v = source.GetDoubleResult(&executionError);
      if (!v.isNumber()) qFatal("a slot without a value");
      sum += v.number();
    }
  }
  *parses = source.files().parses();
  return sum;
}

void BM_BareParseOfEveryFile(benchmark::State& state) {
  week();
  for (auto _ : state) benchmark::DoNotOptimize(bareParseOfEveryFile());
  state.counters["files"] = double(week().files.size());
}

void BM_ReaderReadOfEveryFile(benchmark::State& state) {
  week();
  for (auto _ : state) benchmark::DoNotOptimize(readerReadOfEveryFile());
}

// Where the reader's time goes on these small files: its own parse of every file, then opening
// every file (parse, validation, node and tag index).
void BM_ReaderOptionsParseOfEveryFile(benchmark::State& state) {
  week();
  for (auto _ : state) {
    for (const QString& path : week().files) {
      pugi::xml_document doc;
      benchmark::DoNotOptimize(doc.load_file(QFile::encodeName(path).constData(), datafile::kReadParseOptions));
    }
  }
}

void BM_InitFileOfEveryFile(benchmark::State& state) {
  week();
  for (auto _ : state) {
    for (const QString& path : week().files) {
      QordataXMLReader reader(kKey);
      benchmark::DoNotOptimize(reader.InitFile(path));
    }
  }
}

// The scan that reads the plain files the writer gives, alone (no conversion).
void BM_ScanOfEveryFile(benchmark::State& state) {
  week();
  PlainDataFileScan scan;
  for (auto _ : state) {
    for (const QString& path : week().files) {
      if (!scan.scan(path, qint64(1) << 30)) qFatal("the scan refused a written file");
    }
  }
}

void BM_SourceWeek(benchmark::State& state) {
  week();
  double floorMs = 0, readMs = 0, sourceMs = 0;
  int64_t parses = 0;
  for (auto _ : state) {
    floorMs += bareParseOfEveryFile();
    readMs += readerReadOfEveryFile();
    const double start = threadMs();
    benchmark::DoNotOptimize(sourceWeek(&parses));
    const double ms = threadMs() - start;
    sourceMs += ms;
    state.SetIterationTime(ms / 1000);
  }
  const double n = double(state.iterations());
  state.counters["floor_ms"] = floorMs / n;
  state.counters["source_ms"] = sourceMs / n;
  state.counters["read_ms"] = readMs / n;
  state.counters["ratio"] = sourceMs / floorMs;
  state.counters["ratio_read"] = sourceMs / readMs;
  state.counters["parses"] = double(parses);
  state.counters["slots"] = double(kTags) * kDays * 24;
}

void BM_SourceWeekParts(benchmark::State& state) {
  week();
  double parseMs = 0, slotsMs = 0;
  int64_t parses = 0;
  for (auto _ : state) {
    const double start = threadMs();
    auto files = std::make_shared<ParsedFileCache>(kKey, SourceLog());
    for (const QString& path : week().files) files->get(path, FileStamp{});
    parseMs += threadMs() - start;
    // The loader asks for each file under its stamp in the folder: one untimed fill puts the
    // files in under those stamps, so the timed run below parses nothing.
    CustomSource warm(services(files));
    warm.setSourceTag(QStringLiteral("AREA1.") + tagName(0));
    warm.setSourceStatistic(QStringLiteral("AVERAGE"));
    warm.setStartDate(weekStart());
    warm.setEndDate(weekStart().addDays(kDays));
    bool executionError = false;
    if (!warm.Validate() || !warm.CacheFill(&executionError)) qFatal("cache fill failed");
    const double slotsStart = threadMs();
    benchmark::DoNotOptimize(sourceWeek(&parses, files));
    slotsMs += threadMs() - slotsStart;
  }
  const double n = double(state.iterations());
  state.counters["parse_ms"] = parseMs / n;
  state.counters["slots_ms"] = slotsMs / n;
}

BENCHMARK(BM_BareParseOfEveryFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderReadOfEveryFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderOptionsParseOfEveryFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InitFileOfEveryFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanOfEveryFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SourceWeek)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK(BM_SourceWeekParts)->Unit(benchmark::kMillisecond)->MinTime(5);

}  // namespace

BENCHMARK_MAIN();
