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

void bareParse(benchmark::State& state, unsigned options) {
  const QByteArray path = pathOf(state).toUtf8();
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_file(path.constData(), options));
    if (state.range(0) == 1) {
      pugi::xml_node data = doc.document_element().child("data");
      const char* text = data.child_value();
      QByteArray xml;
      QString error;
      decompressFromBase64(QByteArray::fromRawData(text, qsizetype(qstrlen(text))), &xml, &error);
      benchmark::DoNotOptimize(data.append_buffer(xml.constData(), size_t(xml.size()), options));
    }
  }
  setLabelAndBytes(state);
}

// pugixml's parse with its default options: the yardstick.
void BM_BareParse(benchmark::State& state) { bareParse(state, pugi::parse_default); }
// The same with the options the reader parses with, to show where the reader's time goes.
void BM_BareParseReaderOptions(benchmark::State& state) { bareParse(state, datafile::kReadParseOptions); }

void BM_ReadAllRecords(benchmark::State& state) {
  const QString path = pathOf(state);
  const auto& tags = files().tags;
  std::vector<RecordView> records;
  for (auto _ : state) {
    QordataXMLReader reader(kKey);
    if (!reader.InitFile(path)) state.SkipWithError(reader.ErrorText().toStdString().c_str());
    size_t count = 0;
    for (const auto& [node, tag] : tags) {
      reader.recordsOf(node, tag, &records);
      count += records.size();
    }
    if (count != size_t(kTags) * kRecords) state.SkipWithError("records missing");
    benchmark::DoNotOptimize(count);
  }
  setLabelAndBytes(state);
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
BENCHMARK(BM_ReadAllRecordsAsTexts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
