// The writer makes its files as the calls come: the bytes are those of the document the XML layer
// writes for the same content, a file given up half-way leaves the old one, and memory stays flat
// however many records a file holds.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <pugixml.hpp>

#include "datafile_fixture.h"
#include "foundation/core/payload_codec.h"
#include "foundation/datafile/datafile_date.h"
#include "foundation/datafile/datafile_text.h"
#include "importer/source/reader/plain_data_file_scan.h"
#include "tests/foundation/scoped_time_zone.h"

namespace qor::testing_datafile {
namespace {

// The base time of every record in this file. The tests stamp values at whole-second offsets from
// it.
DateTime hour() { return DateTime::of(2026, 12, 9, 14, 0, 0); }

// One pair of writer setting strings. packed() is true when either string is exactly "YES", that
// is, when the data section is stored as a packed text instead of elements.
struct Mode {
  const char* encrypt;
  const char* compress;
  bool packed() const { return QByteArray(encrypt) == "YES" || QByteArray(compress) == "YES"; }
};
// Plain, compressed and encrypted. Encryption with compression also set is not among them.
constexpr Mode kModes[] = {{"NO", "NO"}, {"NO", "YES"}, {"YES", "NO"}};

std::string modeName(const Mode& m) { return std::string("encrypt ") + m.encrypt + " compress " + m.compress; }

// A pugixml sink that appends every chunk pugixml emits to bytes, so saved documents and printed
// nodes can be compared byte for byte.
struct ByteWriter final : pugi::xml_writer {
  QByteArray bytes;
  void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), qsizetype(size)); }
};

// The text is stored in UTF-8 as the element's text, and pugixml escapes it once more when saving.
void appendText(pugi::xml_node parent, const char* name, const QString& text) {
  parent.append_child(name).text().set(text.toUtf8().constData());
}

// What a file of these nodes must hold, built as a document in the XML layer, the way the
// writer's files were always made: escaped texts in elements, saved indented by two blanks. A
// packed file's data text cannot be foreseen (encryption draws a nonce), so *rawData receives
// the data section the text must unpack to, and packedText stands in its place.
QByteArray expectedFile(const std::vector<SampleNode>& nodes, const std::function<QString(const DateTime&)>& timeText,
                        const Mode& mode, const TraceRecord& trace, const QByteArray& packedText, QByteArray* rawData) {
  const bool encrypted = QByteArray(mode.encrypt) == "YES";
  // Encryption implies compression: the compressed flag is True whenever encrypted is, which
  // matches the writer test's YES/NO case giving True/True.
  const bool compressed = encrypted || QByteArray(mode.compress) == "YES";
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("qordataxml");
  pugi::xml_node spec = root.append_child("spec");
  spec.text().set("https://support.example.invalid/instantkb/Article.aspx?id=13154");
  spec.append_attribute("revision").set_value(3);
  spec.append_attribute("collector").set_value("52904");
  // Writer files always carry context "raw" and revision 3.
  spec.append_attribute("context").set_value("raw");
  spec.append_attribute("encrypted").set_value(encrypted ? "True" : "False");
  spec.append_attribute("compressed").set_value(compressed ? "True" : "False");
  pugi::xml_node data = root.append_child("data");
  for (const SampleNode& n : nodes) {
    pugi::xml_node s = data.append_child("s");
    // Every text goes through datafile::escapeText first, and pugixml escapes the result again on
    // save. This gives the double-escaped form the writer test checks.
    appendText(s, "s_id", datafile::escapeText(n.id));
    appendText(s, "s_d", datafile::escapeText(n.description));
    for (const SampleTag& t : n.tags) {
      pugi::xml_node tag = s.append_child("t");
      appendText(tag, "t_id", datafile::escapeText(t.id));
      appendText(tag, "t_d", datafile::escapeText(t.description));
      for (const auto& [time, value] : t.values) {
        pugi::xml_node r = tag.append_child("r");
        // Time text comes from the caller's function, so the UTC and the local-conversion tests
        // share this builder. Times are not escaped, values are.
        appendText(r, "d", timeText(time));
        appendText(r, "v", datafile::escapeText(QorXMLWriter::valueText(value)));
        // Every record ends in an empty x element.
        r.append_child("x");
      }
    }
  }
  // For packed modes the node elements are printed with format_raw, with no indentation or
  // newlines. Those bytes are what the packed text must unpack to, and the elements are then
  // replaced by the text taken from the real file.
  if (compressed) {
    ByteWriter raw;
    for (pugi::xml_node c = data.first_child(); c; c = c.next_sibling()) {
      c.print(raw, "", pugi::format_raw, pugi::encoding_utf8);
    }
    *rawData = raw.bytes;
    while (data.first_child()) data.remove_child(data.first_child());
    // Because the packed text is copied from the written file, comparing files checks everything
    // except the payload. The payload is checked separately through rawData.
    data.text().set(packedText.constData());
  }
  trace.writeTo(root.append_child("trace"));
  ByteWriter out;
  // The document is saved with two blanks of indentation, the default format and UTF-8. The
  // writer's streamed output must match this layout byte for byte.
  document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.bytes;
}

// The data text of a packed file, and what it unpacks to.
QByteArray packedTextOf(const QByteArray& file, const Mode& mode, QByteArray* raw) {
  // 6 is the length of "<data>". When the tag is missing, indexOf gives -1 and begin becomes 5,
  // which the check below rejects. It also rejects a missing closing tag.
  const qsizetype begin = file.indexOf("<data>") + 6;
  const qsizetype end = file.indexOf("</data>");
  // An empty result leaves the packed text out of the expected file, so the whole-file comparison
  // then fails.
  if (begin < 6 || end < begin) return {};
  const QByteArray text = file.mid(begin, end - begin);
  QByteArray compressed = text;
  QString error;
  // An encrypted text is first decrypted into its compressed Base64 text. In both packed modes
  // that text is then decompressed into raw.
  if (QByteArray(mode.encrypt) == "YES") {
    EXPECT_TRUE(decryptFromBase64(text, kKey, &compressed, &error)) << error.toStdString();
  }
  EXPECT_TRUE(decompressFromBase64(compressed, raw, &error)) << error.toStdString();
  return text;
}

double sampleValue(int tag, int second) {
  // For example, sampleValue(1, 61) = (7919 + 61 × 104729) % 1000000 / 100 = 6396388 % 1000000 /
  // 100 = 3963.88. Results lie in [0, 10000) with at most two decimals, and the qint64 products do
  // not overflow int.
  return static_cast<double>((qint64(tag) * 7919 + qint64(second) * 104729) % 1000000) / 100.0;
}

// A tag with a value for every second of the hour, one time stamp per minute as the collector
// gives them.
SampleTag hourOfValues(const QString& id, int tag) {
  SampleTag t{id, "Source Tag Name", {}};
  // n - n % 60 rounds each second down to its minute, so 60 values share each stamp. For example,
  // n = 61 gives an offset of 60 s, one minute past the hour.
  for (int n = 0; n < 3600; ++n) t.values.push_back({hour().addSeconds(n - n % 60), QVariant(sampleValue(tag, n))});
  return t;
}

class WriterStreamTest : public DataFileTest {
 protected:
  // The trace the writer is expected to emit, built from the same application fields, folder and
  // fixture clock the writer uses.
  TraceRecord trace() const { return TraceRecord::describe({"Collector", "m52904", "1.0.0", dir.path()}, nullptr, clock); }
  QStringList folderEntries() const {
    // Hidden and system entries are listed too, so a leftover temporary file is found even if
    // hidden.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  }
};

TEST_F(WriterStreamTest, TheFileHoldsTheBytesTheXmlLayerWritesForTheSameDocument) {
  // An embedded NUL character in the middle of a node id and of a value.
  const QString withNul = QStringLiteral("before") + QChar(0) + QStringLiteral("after");
  // Control characters \x01 and \x1f, tab, newline and carriage return, along with every markup
  // character.
  SampleTag awkward{"t&<>\"'\x01\x1f\t\n\r", "Grüße 温度 & <x>", {}};
  const QVariant values[] = {QVariant(3.5),
                             QVariant(),
                             QVariant(QString()),
                             QVariant(-0.0),
                             QVariant(1e21),
                             QVariant(5e-324),
                             QVariant(std::numeric_limits<double>::infinity()),
                             QVariant(std::nan("")),
                             QVariant(float(2.5f)),
                             QVariant(qint64(-7)),
                             QVariant(true),
                             QVariant(QStringLiteral("a & b < c > d \" e ' f")),
                             QVariant(QStringLiteral("&amp; \x02\x0b\x7f \t\r\n ")),
                             QVariant(withNul),
                             QVariant(QStringLiteral("  ")),
                             QVariant(QStringLiteral("温度 °C"))};
  // Value i is stamped 7·i seconds after the hour.
  for (int i = 0; i < int(std::size(values)); ++i) awkward.values.push_back({hour().addSeconds(i * 7), values[i]});
  SampleTag many{"many", "", {}};
  // 40000 values whose stamps cycle through the hour's seconds, enough to spread the records over
  // many chunks.
  for (int n = 0; n < 40000; ++n) many.values.push_back({hour().addSeconds(n % 3600), QVariant(sampleValue(3, n))});
  struct Case {
    const char* name;
    std::vector<SampleNode> nodes;
  } cases[] = {
      {"awkward texts", {{"[FloatTable]&<>\"'", "Node & description", {awkward}}, {withNul, "", {{"", "", {}}}}}},
      {"no node", {}},
      {"a node without tags, a tag without values", {{"A", "", {}}, {"B", "b", {{"T", "", {}}}}}},
      {"records over many chunks", {{"FloatTable", "Node Name", {many, hourOfValues("hour", 1)}}}},
  };
  // formatTimeStamp gives the UTC stamp text of the time as it stands, for the default settings of
  // these files.
  auto utc = [](const DateTime& t) { return datafile::formatTimeStamp(t); };
  for (const Mode& mode : kModes) {
    setMode(mode.encrypt, mode.compress);
    for (const Case& c : cases) {
      SCOPED_TRACE(modeName(mode) + ": " + c.name);
      const QByteArray file = readBytes(write(c.nodes));
      QByteArray rawData, expectedRaw;
      // In plain mode packedText and rawData stay empty and only the whole file is compared.
      const QByteArray packedText = mode.packed() ? packedTextOf(file, mode, &rawData) : QByteArray();
      const QByteArray expected = expectedFile(c.nodes, utc, mode, trace(), packedText, &expectedRaw);
      EXPECT_EQ(file.size(), expected.size());
      // On a mismatch, std::mismatch gives the offset of the first differing byte, which goes into
      // the message.
      EXPECT_TRUE(file == expected) << "first difference at byte "
                                    << std::mismatch(file.begin(), file.end(), expected.begin(), expected.end()).first -
                                           file.begin();
      if (mode.packed()) {
        EXPECT_EQ(rawData.size(), expectedRaw.size());
        EXPECT_TRUE(rawData == expectedRaw);
      }
    }
  }
}

TEST_F(WriterStreamTest, ATimeThatCannotBeConvertedLeavesItsRecordsTimeEmptyEveryTime) {
  test::ScopedTimeZone zone("EST5EDT");
  QorXMLWriterSettings s = writer.settings();
  s.utcTime = "NO";
  writer.setSettings(s);
  // Two days past the last hour of year 9999, so the time text would need more than four year
  // digits and conversion fails.
  const DateTime beyond = DateTime::of(9999, 12, 31, 23, 0, 0).addDays(2);  // no four-digit year
  const std::vector<SampleNode> nodes = {
      {"N", "", {{"T", "", {{hour(), 1.0}, {beyond, 2.0}, {beyond, 3.0}, {hour(), 4.0}, {hour().addMinutes(1), 5.0}}}}}};
  const QByteArray file = readBytes(write(nodes));
  // The expected text is empty for the unconvertible time, for each of its two records. Every
  // other record is converted from local time to UTC as usual.
  auto local = [&](const DateTime& t) {
    return t == beyond ? QString() : t.localToUtc().toText(DateFormat::UtcStamp);
  };
  QByteArray raw;
  // kModes[0] is the plain mode, so no packed text is expected and raw stays unused.
  EXPECT_EQ(file, expectedFile(nodes, local, kModes[0], trace(), {}, &raw));
  // Each record of the time logs its failure, as each always did.
  EXPECT_EQ(activity.filter("ERROR: ConvertDateTime()").size(), 2) << activity.join('\n').toStdString();
}

// utcTime is read at each WriteDataDetails call, not when the file is created. The same time is
// stored first as 14:00Z and then, in EST (UTC-5) in December, as 19:00Z.
TEST_F(WriterStreamTest, EachTimeTextFollowsTheSettingsAndTheZoneInForce) {
  test::ScopedTimeZone zone("EST5EDT");
  QorXMLWriterSettings s = writer.settings();
  ASSERT_TRUE(writer.CreateFile("t.xml", dir.path()));
  writer.WriteSpec("52904");
  writer.BeginWriteData();
  writer.WriteNodeDescription("N", "");
  writer.WriteTagDescription("T", "");
  writer.WriteDataDetails(hour(), 1.0);  // as UTC
  s.utcTime = "NO";
  writer.setSettings(s);
  writer.WriteDataDetails(hour(), 2.0);  // the same time, now converted from local time
  writer.EndWriteData();
  writer.WriteTrace();
  ASSERT_TRUE(writer.CloseFile());
  QordataXMLReader reader(kKey);
  ASSERT_TRUE(reader.InitFile(dir.filePath("t.xml")));
  std::vector<DataFileRecord> records;
  ASSERT_TRUE(reader.GetDataByTag("N", "T", &records));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].d, "2026-12-09T14:00:00Z");
  EXPECT_EQ(records[1].d, "2026-12-09T19:00:00Z");

  // A new file takes the zone in force then.
  {
    // CET-1 is UTC+1 and utcTime is still "NO", so 14:00 local is stored as 13:00Z. The writer
    // picks up the zone change for the new file.
    test::ScopedTimeZone other("CET-1");
    QordataXMLReader again(kKey);
    ASSERT_TRUE(again.InitFile(write({{"N", "", {{"T", "", {{hour(), 3.0}}}}}}, "u.xml")));
    ASSERT_TRUE(again.GetDataByTag("N", "T", &records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].d, "2026-12-09T13:00:00Z");
  }
}

// The importer's scan of a plain file must find records by node and tag in the writer's output. It
// hands back v as a byte span.
TEST_F(WriterStreamTest, PlainFilesStillTakeTheImportersFastScan) {
  const QString path = write({{"FloatTable", "Node Name", {hourOfValues("AREA1.FIT0001_PV", 1)}},
                              {"StringTable", "Node Name", {{"AREA2.STEP", "", {{hour(), QStringLiteral("STEP 3")}}}}}});
  PlainDataFileScan scan;
  ASSERT_TRUE(scan.scan(path, qint64(1) << 30));
  std::span<const PlainDataFileScan::Fields> records;
  ASSERT_TRUE(scan.recordsOf("FloatTable", "AREA1.FIT0001_PV", &records));
  ASSERT_EQ(records.size(), 3600u);
  // Record 61 falls in the second minute, so it is stamped one minute past the hour. Its value
  // bytes are decoded from UTF-8 before being compared with valueText.
  EXPECT_EQ(records[61].d, "2026-12-09T14:01:00Z");
  EXPECT_EQ(QString::fromUtf8(records[61].v.data(), qsizetype(records[61].v.size())),
            QorXMLWriter::valueText(sampleValue(1, 61)));
  ASSERT_TRUE(scan.recordsOf("StringTable", "AREA2.STEP", &records));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].v, "STEP 3");
}

// Three ways to abandon a file half-way, in each mode. Afterwards the target keeps its old bytes
// and is the only entry in the folder.
TEST_F(WriterStreamTest, AFileGivenUpHalfWayLeavesTheOldFileAndNoTemporaryFile) {
  const QString path = write({{"N", "", {{"T", "", {{hour(), 1.0}}}}}});
  const QByteArray old = readBytes(path);
  enum class GiveUp { DestroyWriter, CreateAnotherFile, CloseIncomplete };
  for (const Mode& mode : kModes) {
    for (const GiveUp how : {GiveUp::DestroyWriter, GiveUp::CreateAnotherFile, GiveUp::CloseIncomplete}) {
      SCOPED_TRACE(modeName(mode) + " way " + std::to_string(int(how)));
      // Each case uses a fresh writer with a null first argument and a callback that ignores every
      // message, so only files are checked here.
      auto w = std::make_unique<QorXMLWriter>(nullptr, [](const QString&, int) {}, clock, kKey, dir.path());
      QorXMLWriterSettings s;
      s.utcTime = "YES";
      s.encryptXml = mode.encrypt;
      s.compressXml = mode.compress;
      w->setSettings(s);
      ASSERT_TRUE(w->CreateFile(QFileInfo(path).fileName(), dir.path()));
      w->WriteSpec("52904");
      w->BeginWriteData();
      w->WriteNodeDescription("N", "");
      // Several megabytes: the temporary file has been written to.
      for (int t = 0; t < 12; ++t) {
        w->WriteTagDescription(QStringLiteral("T%1").arg(t), "");
        for (int n = 0; n < 3600; ++n) w->WriteDataDetails(hour().addSeconds(n - n % 60), sampleValue(t, n));
      }
      // While a file is being written the target still holds its old bytes. It changes only on a
      // successful CloseFile.
      EXPECT_EQ(readBytes(path), old);
      switch (how) {
        case GiveUp::DestroyWriter:
          w.reset();
          break;
        case GiveUp::CreateAnotherFile:
          // Creating another file abandons the first. Destroying the writer then leaves neither
          // other.xml nor any temporary file.
          ASSERT_TRUE(w->CreateFile("other.xml", dir.path()));
          w.reset();
          break;
        case GiveUp::CloseIncomplete:
          // Without WriteTrace the document is incomplete, so CloseFile returns false and leaves
          // the old file in place.
          w->EndWriteData();  // no trace yet
          EXPECT_FALSE(w->CloseFile());
          break;
      }
      EXPECT_EQ(readBytes(path), old);
      EXPECT_EQ(folderEntries(), QStringList{QFileInfo(path).fileName()});
    }
  }
}

// Resident memory of this process, from the kernel's count of its pages.
qint64 residentBytes() {
  // The second field of /proc/self/statm is the resident page count, multiplied by the page size.
  // -1 is returned when it cannot be read, which ASSERT_GT(before, 0) catches.
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

TEST_F(WriterStreamTest, MemoryStaysFlatHoweverManyRecordsAFileHolds) {
  // 120 tags of an hour at one value a second: a plain file of about 45 MB, and a document of
  // several hundred megabytes had the writer built one. The writer may hold its chunk buffers
  // and a packed file's compressed text, nothing that grows with the records.
  constexpr int kTags = 120;
  // The limit is 32 MiB of growth in resident memory.
  constexpr qint64 kAllowedGrowth = qint64(32) << 20;
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer keeps freed blocks in quarantine and pads every block: allow for that, still
  // far below the 196 MB a writer that builds a document grows by here.
  constexpr qint64 kAllowedMeasuredGrowth = 2 * kAllowedGrowth;
#else
  constexpr qint64 kAllowedMeasuredGrowth = kAllowedGrowth;
#endif
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(modeName(mode));
    setMode(mode.encrypt, mode.compress);
    // The baseline is taken before CreateFile. The peak is sampled after each tag of 3600 values
    // and again after EndWriteData, when a packed file's text is finished.
    const qint64 before = residentBytes();
    ASSERT_GT(before, 0);
    qint64 peak = before;
    ASSERT_TRUE(writer.CreateFile("big.xml", dir.path()));
    writer.WriteSpec("52904");
    writer.BeginWriteData();
    writer.WriteNodeDescription("FloatTable", "Node Name");
    for (int t = 0; t < kTags; ++t) {
      writer.WriteTagDescription(QStringLiteral("AREA%1.FIT%2_PV").arg(t % 7).arg(t, 4, 10, QLatin1Char('0')), "");
      for (int n = 0; n < 3600; ++n) writer.WriteDataDetails(hour().addSeconds(n - n % 60), sampleValue(t, n));
      peak = std::max(peak, residentBytes());
    }
    ASSERT_TRUE(writer.EndWriteData());
    peak = std::max(peak, residentBytes());
    writer.WriteTrace();
    ASSERT_TRUE(writer.CloseFile());
    // The growth is reported in kB when over the limit.
    EXPECT_LT(peak - before, kAllowedMeasuredGrowth) << "grew by " << (peak - before) / 1024 << " kB";
    if (!mode.packed()) {
      // 4 × 32 / 3 ≈ 42.7 MiB, so the plain file is larger than the allowed growth. Memory could
      // not have held it whole.
      EXPECT_GT(QFileInfo(dir.filePath("big.xml")).size(), 4 * kAllowedGrowth / 3);
    }

    QordataXMLReader reader(kKey);
    ASSERT_TRUE(reader.InitFile(dir.filePath("big.xml"))) << reader.ErrorText().toStdString();
    std::vector<RecordView> records;
    // t = 85 gives 85 % 7 = 1 and the zero-padded number 0085, hence AREA1.FIT0085_PV. Its last
    // record, n = 3599, is stamped at 3599 - 59 = 3540 s, 59 minutes past the hour.
    ASSERT_TRUE(reader.recordsOf("FloatTable", "AREA1.FIT0085_PV", &records));
    ASSERT_EQ(records.size(), 3600u);
    EXPECT_EQ(records[3599].v, QorXMLWriter::valueText(sampleValue(85, 3599)).toStdString());
    EXPECT_EQ(records[3599].d, "2026-12-09T14:59:00Z");
  }
}

}  // namespace
}  // namespace qor::testing_datafile
