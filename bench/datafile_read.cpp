// Reading a full collector hour: 2000 tags of 60 records, every record of every tag, plain and
// compressed, beside pugixml's bare parse of the same file. The reader is held to within 1.5x
// of the bare parse (the bytes/s figures of BM_ReadAllRecords against BM_BareParse).
// For the compressed file the bare figure is the least any reader must do: parse the file,
// decode and inflate the data text, parse what it holds. BM_BareParseReaderOptions and
// BM_InitFile show where the reader's time goes (its parse, then opening with validation and the
// node and tag index); the rest of BM_ReadAllRecords is the walk over the records.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <ctime>
#include <string>
#include <vector>

#include "collector/writer/qor_xml_writer.h"
#include "foundation/core/clock.h"
#include "foundation/core/payload_codec.h"
#include "foundation/datafile/data_payload.h"
#include "importer/source/reader/qordata_xml_reader.h"

namespace {

using namespace qor;

const QString kKey = QStringLiteral("bench-key!");
constexpr int kTags = 2000;
constexpr int kRecords = 60;

struct Files {
  QTemporaryDir dir;
  QString plain;
  QString compressed;
  std::vector<std::pair<std::string, std::string>> tags;  // node, tag
};

QString writeHour(const QString& folder, const QString& name, const char* compress,
                  std::vector<std::pair<std::string, std::string>>* tags) {
  ManualClock clock(DateTime::of(2026, 12, 9, 15));
  QorXMLWriter writer(nullptr, [](const QString&, int) {}, clock, kKey, folder);
  QorXMLWriterSettings settings;
  settings.compressXml = QString::fromLatin1(compress);
  settings.utcTime = QStringLiteral("YES");
  writer.setSettings(settings);
  writer.CreateFile(name, folder);
  writer.WriteSpec(QStringLiteral("52904"));
  writer.BeginWriteData();
  QRandomGenerator random(42);
  const DateTime hour = DateTime::of(2026, 12, 9, 14);
  tags->clear();
  for (int i = 0; i < kTags; ++i) {
    const bool text = i >= kTags - 100;  // the last hundred tags log text values
    const QString node = text ? QStringLiteral("StringTable") : QStringLiteral("FloatTable");
    if (i == 0 || i == kTags - 100) writer.WriteNodeDescription(node, QStringLiteral("FactoryTalk SE datalog"));
    const QString tag = QStringLiteral("AREA%1.FIT%2_PV").arg(i % 7).arg(i, 4, 10, QLatin1Char('0'));
    writer.WriteTagDescription(tag, QStringLiteral("Source tag"));
    tags->emplace_back(node.toStdString(), tag.toStdString());
    for (int m = 0; m < kRecords; ++m) {
      const QVariant value = text ? QVariant(QStringLiteral("RUNNING")) : QVariant(random.bounded(10000.0));
      writer.WriteDataDetails(hour.addMinutes(m), value);
    }
  }
  writer.EndWriteData();
  writer.WriteTrace();
  writer.CloseFile();
  return writer.filePath();
}

Files& files() {
  static Files f = [] {
    Files out;
    out.plain = writeHour(out.dir.path(), QStringLiteral("plainZ.xml"), "NO", &out.tags);
    out.compressed = writeHour(out.dir.path(), QStringLiteral("compressedZ.xml"), "YES", &out.tags);
    return out;
  }();
  return f;
}

const QString& pathOf(const benchmark::State& state) {
  return state.range(0) == 0 ? files().plain : files().compressed;
}

void setLabelAndBytes(benchmark::State& state) {
  state.SetLabel(state.range(0) == 0 ? "plain" : "compressed");
  state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(pathOf(state)).size());
}

// One bare parse of the file (and of its packed data).
void parseOnce(const QByteArray& path, bool packed, unsigned options) {
  pugi::xml_document doc;
  benchmark::DoNotOptimize(doc.load_file(path.constData(), options));
  if (packed) {
    pugi::xml_node data = doc.document_element().child("data");
    const char* text = data.child_value();
    QByteArray xml;
    QString error;
    decompressFromBase64(QByteArray::fromRawData(text, qsizetype(qstrlen(text))), &xml, &error);
    benchmark::DoNotOptimize(data.append_buffer(xml.constData(), size_t(xml.size()), options));
  }
}

// One reader opening the file and reading every record of every tag; false when records are missing.
bool readAllOnce(const QString& path, std::vector<RecordView>* records) {
  QordataXMLReader reader(kKey);
  if (!reader.InitFile(path)) return false;
  size_t count = 0;
  for (const auto& [node, tag] : files().tags) {
    reader.recordsOf(node, tag, records);
    count += records->size();
  }
  return count == size_t(kTags) * kRecords;
}

void bareParse(benchmark::State& state, unsigned options) {
  const QByteArray path = pathOf(state).toUtf8();
  for (auto _ : state) parseOnce(path, state.range(0) == 1, options);
  setLabelAndBytes(state);
}

// pugixml's parse with its default options: the yardstick.
void BM_BareParse(benchmark::State& state) { bareParse(state, pugi::parse_default); }
// The same with the options the reader parses with, to show where the reader's time goes.
void BM_BareParseReaderOptions(benchmark::State& state) { bareParse(state, datafile::kReadParseOptions); }

void BM_ReadAllRecords(benchmark::State& state) {
  const QString path = pathOf(state);
  std::vector<RecordView> records;
  for (auto _ : state) {
    if (!readAllOnce(path, &records)) state.SkipWithError("the file cannot be read whole");
  }
  setLabelAndBytes(state);
}

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The yardstick and the reader in turn, in the same iterations, so a busy machine weighs on both
// alike: the counter "ratio" is the reader's time over the bare parse's (to stay at or below 1.5).
void BM_ReaderAgainstBareParse(benchmark::State& state) {
  const QString path = pathOf(state);
  const QByteArray path8 = path.toUtf8();
  const bool packed = state.range(0) == 1;
  std::vector<RecordView> records;
  double bare = 0, reader = 0;
  for (auto _ : state) {
    const double t0 = threadSeconds();
    parseOnce(path8, packed, pugi::parse_default);
    const double t1 = threadSeconds();
    if (!readAllOnce(path, &records)) state.SkipWithError("the file cannot be read whole");
    reader += threadSeconds() - t1;
    bare += t1 - t0;
  }
  const double megabytes = double(QFileInfo(path).size()) * double(state.iterations()) / 1e6;
  state.counters["bare_MBps"] = megabytes / bare;
  state.counters["reader_MBps"] = megabytes / reader;
  state.counters["ratio"] = reader / bare;
  state.SetLabel(packed ? "compressed" : "plain");
}

// Opening alone (parse, validation, node and tag index), to show where the reader's time goes.
void BM_InitFile(benchmark::State& state) {
  const QString path = pathOf(state);
  for (auto _ : state) {
    QordataXMLReader reader(kKey);
    benchmark::DoNotOptimize(reader.InitFile(path));
  }
  setLabelAndBytes(state);
}

// The same through the owned-text interface (a QString per field), for comparison.
void BM_ReadAllRecordsAsTexts(benchmark::State& state) {
  const QString path = pathOf(state);
  std::vector<std::pair<QString, QString>> tags;
  for (const auto& [node, tag] : files().tags) tags.emplace_back(QString::fromStdString(node), QString::fromStdString(tag));
  std::vector<DataFileRecord> records;
  for (auto _ : state) {
    QordataXMLReader reader(kKey);
    reader.InitFile(path);
    size_t count = 0;
    for (const auto& [node, tag] : tags) {
      reader.GetDataByTag(node, tag, &records);
      count += records.size();
    }
    benchmark::DoNotOptimize(count);
  }
  setLabelAndBytes(state);
}

BENCHMARK(BM_BareParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParseReaderOptions)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InitFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderAgainstBareParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllRecordsAsTexts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
