/*
 * Checks that PlainDataFileScan either refuses a file or gives exactly the answers
 * QordataXMLReader gives for it. Each test writes files through the fixture, either with the
 * collector's writer or as raw text, and scans them with one reused scan object. When the scan
 * accepts a file, the record count, node ids, tag ids and every record field are compared with the
 * reader's, including lookups of empty and absent names. Hand-made cases fix which layouts the
 * scan must accept and which it must leave to the reader. Random damage to a writer file and a
 * ParsedDataFile::parse run with and without the scan cover the rest.
 */
#include "importer/source/reader/plain_data_file_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "importer/source/cache/parsed_data_file.h"
#include "importer/source/reader/qordata_xml_reader.h"
#include "tests/source/source_fixture.h"

namespace qor {
namespace {

// 1 << 30 bytes is 1 GiB, far above any test file, so the size cap only matters where a test
// passes its own small limit.
constexpr qint64 kMaxFileBytes = qint64(1) << 30;

// Wraps raw data text in a complete file with a declaration, a spec element carrying the given
// attributes, and a trace element; cases swap the spec to test the header rules, or cut and
// replace parts of the result.
QByteArray fileWith(const QByteArray& data, const QByteArray& spec =
                                                "revision=\"3\" collector=\"52904\" context=\"raw\" "
                                                "encrypted=\"False\" compressed=\"False\"") {
  // The declaration and its newline take 22 bytes, so mid(22) drops both, and mid(21) keeps the
  // newline after a replacement declaration.
  return "<?xml version=\"1.0\"?>\n<qordataxml>\n  <spec " + spec + ">x</spec>\n  <data>" + data +
         "</data>\n  <trace><r><a>m52904</a></r></trace>\n</qordataxml>\n";
}

// A node element in writer layout: its id, a fixed description, then its tag elements.
QByteArray node(const QByteArray& id, const QByteArray& tags) {
  return "<s><s_id>" + id + "</s_id><s_d>Node</s_d>" + tags + "</s>";
}
// A tag element with its id, an empty description and its records.
QByteArray tag(const QByteArray& id, const QByteArray& records) {
  return "<t><t_id>" + id + "</t_id><t_d/>" + records + "</t>";
}
// One record with d, v and an empty x, in the writer's field order.
QByteArray rec(const QByteArray& d, const QByteArray& v) { return "<r><d>" + d + "</d><v>" + v + "</v><x /></r>"; }

// Two record times one minute apart, used by the hand-made cases.
const QByteArray kD0 = "2026-12-09T14:00:00Z";
const QByteArray kD1 = "2026-12-09T14:01:00Z";

class PlainDataFileScanTest : public test::SourceFixture {
 protected:
  // Every node, tag and record the scan gives is what the reader gives for the same file,
  // including the answers for the empty server and for names the file lacks.
  static void expectSameAnswers(const PlainDataFileScan& scan, QordataXMLReader& reader) {
    EXPECT_EQ(scan.RecordCount(), reader.RecordCount());
    EXPECT_EQ(scan.nodeIds(), reader.nodeIds());
    // Tag lookups are also asked of the empty and the absent server.
    std::vector<std::string> servers = reader.nodeIds();
    servers.insert(servers.end(), {"", "NOPE"});
    std::set<std::string> tags = {"", "NOPE"};
    for (const std::string& server : servers) {
      EXPECT_EQ(scan.tagIds(server), reader.tagIds(server)) << server;
      // Tags are collected from every server, so each tag is also asked of servers that do not
      // have it.
      tags.insert(reader.tagIds(server).begin(), reader.tagIds(server).end());
    }
    for (const std::string& server : servers) {
      for (const std::string& t : tags) {
        SCOPED_TRACE("server '" + server + "' tag '" + t + "'");
        std::span<const PlainDataFileScan::Fields> scanned;
        std::vector<RecordView> read;
        ASSERT_EQ(scan.recordsOf(server, t, &scanned), reader.recordsOf(server, t, &read));
        // Asserted rather than expected, because the loop below indexes both lists up to the
        // reader's size.
        ASSERT_EQ(scanned.size(), read.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
          EXPECT_EQ(scanned[i].d, read[i].d) << i;
          EXPECT_EQ(scanned[i].v, read[i].v) << i;
          EXPECT_EQ(scanned[i].x, read[i].x) << i;
        }
      }
    }
  }

  // Scans the file; when the scan reads it, the reader must read it too, with the same answers.
  bool scanAgreesWithReader(PlainDataFileScan& scan, const QString& path) {
    // A fresh reader with the fixture's key for each file, so no reader state carries over between
    // files.
    QordataXMLReader reader(test::kDataFileKey);
    const bool readable = reader.InitFile(path);
    const bool scanned = scan.scan(path, kMaxFileBytes);
    // A refused scan is not compared: refusing hands the file to the reader, which may then read
    // it or refuse it.
    if (scanned) {
      EXPECT_TRUE(readable) << "the scan read a file the reader refuses: " << reader.ErrorText().toStdString();
      // Answers are compared only when the reader read the file too; otherwise the failure is
      // already reported.
      if (readable) expectSameAnswers(scan, reader);
    }
    return scanned;
  }
};

// Writer output with a number, an empty value, a text value, a tiny negative, an empty tag and a
// non-ASCII tag name, then a one-node file and a file without nodes. The same scan object is
// reused, so anything left from the previous file would show up.
TEST_F(PlainDataFileScanTest, ReadsWriterFilesAsTheReaderDoes) {
  const DateTime h = DateTime::of(2026, 12, 9, 14);
  PlainDataFileScan scan;
  const QString path = writeFile(
      h, {{"AREA1",
           {{"FLOW",
             {{h, 1.5}, {h.addMinutes(1), QVariant()}, {h.addMinutes(2), QString("bad")}, {h.addMinutes(3), -2e-7}}},
            {"LEVEL", test::minutesOf(h, [](int m) { return m * 0.25; })},
            {"EMPTY", {}}}},
          {"AREA2", {{"FLOW", {{h, 7.0}}}, {QString::fromUtf8("TEMP_\u00b0C"), {{h, 21.0}}}}}});
  EXPECT_TRUE(scanAgreesWithReader(scan, path));
  const QString oneNode = writeFile(h.addHours(1), {{"AREA1", {{"FLOW", {{h.addHours(1), 3.0}}}}}});
  EXPECT_TRUE(scanAgreesWithReader(scan, oneNode));
  const QString noData = writeFile(h.addHours(2), {});
  EXPECT_TRUE(scanAgreesWithReader(scan, noData));
}

// Each case is a whole file; the third column says whether the scan must accept it.
TEST_F(PlainDataFileScanTest, ReadsOnlyWhatItFullyRecognises) {
  const QByteArray plain = node("AREA1", tag("FLOW", rec(kD0, "1") + rec(kD1, "2")));
  struct Case {
    const char* name;
    QByteArray text;
    bool scanned;  // false: the reader has the file to itself
  } cases[] = {
      {"compact", fileWith(plain), true},
      {"no declaration", fileWith(plain).mid(22), true},
      {"byte order mark and encoding",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + fileWith(plain).mid(21), true},
      {"line ends and tabs",
       fileWith("\r\n\t" + node("AREA1", "\r\n\t\t" + tag("FLOW", "\r\n\t\t\t" + rec(kD0, "1") + "\r\n")) + "\r\n"),
       true},
      {"short forms", fileWith(node("A", tag("F", "<r><d>" + kD0 + "</d><v/><x/></r><r><d></d><v /></r>"))), true},
      {"fields in another order and repeated",
       fileWith(node("A", tag("F", "<r><v>5</v><x>note</x><d>" + kD0 + "</d><d>" + kD1 + "</d><v>6</v></r>"))), true},
      {"padded texts", fileWith(node(" A ", tag("\tF\n", "<r><d> " + kD0 + " </d><v>  12.5 </v></r>"))), true},
      {"unnamed node first", fileWith(node("", tag("F", rec(kD0, "1"))) + node("A", tag("F", rec(kD0, "2")))), true},
      {"two unnamed nodes", fileWith(node("", tag("F", rec(kD0, "1"))) + node("", tag("G", rec(kD0, "2")))), true},
      {"repeated, missing and empty tag ids",
       fileWith(node("A", tag("F", rec(kD0, "1")) + tag("F", rec(kD0, "2")) + "<t><t_d/>" + rec(kD0, "3") + "</t>" +
                              tag("", rec(kD0, "4")))),
       true},
      {"identifiers after the records",
       fileWith("<s><t>" + rec(kD0, "1") + "<t_id>F</t_id><t_id>G</t_id></t><s_id>A</s_id><s_id>B</s_id></s>"), true},
      {"descriptions with entities",
       fileWith("<s><s_id>A</s_id><s_d>P&amp;ID &lt;1&gt;</s_d>" + tag("F", rec(kD0, "1")) + "</s>"), true},
      {"texts that are no numbers or dates", fileWith(node("A", tag("F", rec("yesterday", "bad") + rec(kD0, "1e400")))),
       true},
      {"empty data", fileWith(""), true},
      {"empty data element", fileWith("").replace("<data></data>", "<data />"), true},
      {"another layout of the header",
       fileWith(plain, "compressed='false' encrypted=\"FALSE\" context=\"Summary\" revision=\"3.0\""), true},

      {"revision 2",
       fileWith("<r><s>A</s><t>F</t><d>" + kD0 + "</d><v>1</v><q/><u/><c/><a/><x/></r>",
                "revision=\"2\" collector=\"52904\" context=\"raw\" encrypted=\"False\" compressed=\"False\""),
       false},
      {"compressed flag", fileWith(plain, "revision=\"3\" context=\"raw\" encrypted=\"False\" compressed=\"True\""),
       false},
      {"unsupported revision",
       fileWith(plain, "revision=\"4\" context=\"raw\" encrypted=\"False\" compressed=\"False\""), false},
      {"no context", fileWith(plain, "revision=\"3\" encrypted=\"False\" compressed=\"False\""), false},
      {"comment between records", fileWith(node("A", tag("F", rec(kD0, "1") + "<!-- x -->" + rec(kD1, "2")))), false},
      {"CDATA value", fileWith(node("A", tag("F", rec(kD0, "<![CDATA[1]]>")))), false},
      {"processing instruction", fileWith(node("A", tag("F", "<?pi x?>" + rec(kD0, "1")))), false},
      {"escaped tag name", fileWith(node("A", tag("F&amp;amp;G", rec(kD0, "1")))), false},
      {"character reference in a value", fileWith(node("A", tag("F", rec(kD0, "&#49;")))), false},
      {"repeated node", fileWith(node("A", tag("F", rec(kD0, "1"))) + node("A", tag("G", rec(kD0, "2")))), false},
      {"latin-1 declaration",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + fileWith(node("A", tag("T\xB0", rec(kD0, "1")))).mid(21),
       false},
      {"attribute on a record", fileWith(node("A", tag("F", "<r a=\"1\"><d>" + kD0 + "</d></r>"))), false},
      {"unknown field", fileWith(node("A", tag("F", "<r><d>" + kD0 + "</d><q>1</q></r>"))), false},
      {"empty record element", fileWith(node("A", tag("F", "<r/>"))), false},
      {"text between elements", fileWith(node("A", tag("F", "junk" + rec(kD0, "1")))), false},
      {"document type", "<!DOCTYPE qordataxml>" + fileWith(plain), false},
      {"zero byte",
       fileWith(node("A", tag("F", rec(kD0, QByteArray("1\0"
                                                       "2",
                                                       3))))),
       false},
      {"truncated", fileWith(plain).left(200), false},
      {"no trace", fileWith(plain).replace("<trace><r><a>m52904</a></r></trace>", ""), false},
      {"second root element", fileWith(plain) + "<qordataxml/>", false},
      {"mismatched end tag", fileWith(node("A", tag("F", "<r><d>" + kD0 + "</v></r>"))), false},
  };
  // One scan object, and every case overwrites case.xml at the same path, so state left from the
  // previous case cannot pass unnoticed.
  PlainDataFileScan scan;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = writeRaw(QStringLiteral("case.xml"), c.text);
    // Besides the accepted-or-refused column, every accepted case must also match the reader.
    EXPECT_EQ(scanAgreesWithReader(scan, path), c.scanned);
  }
  // UTF-16 and the packed forms the writer gives.
  const QString utf16 =
      writeRaw(QStringLiteral("utf16.xml"),
               QByteArray("\xFF\xFE", 2) +
                   QByteArray(reinterpret_cast<const char*>(QString::fromUtf8(fileWith(plain).mid(22)).utf16()),
                              fileWith(plain).mid(22).size() * 2));
  // The UTF-16 copy is the undeclared file's text after a byte order mark. Its byte length is
  // twice the UTF-8 size only because that text is all ASCII.
  EXPECT_FALSE(scanAgreesWithReader(scan, utf16));
  const DateTime h = DateTime::of(2026, 12, 9, 14);
  const test::FileContent content = {{"AREA1", {{"FLOW", {{h, 1.0}}}}}};
  // Writer files with compression on and with encryption on. Each starts at another hour, so each
  // has its own file name.
  EXPECT_FALSE(scanAgreesWithReader(scan, writeFile(h, content, QStringLiteral("NO"), QStringLiteral("YES"))));
  EXPECT_FALSE(scanAgreesWithReader(scan, writeFile(h.addHours(1), content, QStringLiteral("YES"))));
  // A missing file, an empty file, and a whole valid file over a 100-byte limit are all refused.
  // These call the scan directly because the reader has nothing to agree on.
  EXPECT_FALSE(scan.scan(dir_.filePath(QStringLiteral("missing.xml")), kMaxFileBytes));
  EXPECT_FALSE(scan.scan(writeRaw(QStringLiteral("empty.xml"), ""), kMaxFileBytes));
  EXPECT_FALSE(scan.scan(writeRaw(QStringLiteral("big.xml"), fileWith(plain)), 100));
}

// Damaged copies of a writer file: whatever the damage, the scan either refuses the file or
// gives exactly the reader's answers; it never reads a file the reader refuses.
TEST_F(PlainDataFileScanTest, DamagedFilesAreRefusedOrReadAsTheReaderReadsThem) {
  const DateTime h = DateTime::of(2026, 12, 9, 14);
  QFile written(writeFile(h, {{"AREA1",
                               {{"FLOW", {{h, 1.5}, {h.addMinutes(1), 2.5}, {h.addMinutes(2), QVariant()}}},
                                {"LEVEL", {{h, 3.0}, {h.addMinutes(1), 4.0}}}}},
                              {"AREA2", {{"FLOW", {{h, 7.0}, {h.addMinutes(1), 8.0}}}}}}));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray original = written.readAll();
  // Markup characters, letters of the field names, digits and date characters, plus the two bytes
  // at the end. sizeof - 1 drops only the terminating zero, so the embedded zero byte stays in the
  // alphabet.
  static const char kAlphabet[] = "<>/ \n\r\t&;!?=\"'dvxrstid_0123456789-:TZ.\0\xC3";
  const QByteArray alphabet(kAlphabet, sizeof kAlphabet - 1);
  // A fixed seed makes every run damage the same copies, so a reported copy number can be
  // reproduced.
  std::mt19937 random(20261212);
  PlainDataFileScan scan;
  int scanned = 0, changedAndScanned = 0;
  constexpr int kCopies = 3000;
  for (int i = 0; i < kCopies; ++i) {
    QByteArray text = original;
    const int edits = 1 + static_cast<int>(random() % 3);
    // The emptiness check keeps the modulo below from dividing by zero after removals empty the
    // text.
    for (int e = 0; e < edits && !text.isEmpty(); ++e) {
      const auto at = static_cast<qsizetype>(random() % static_cast<unsigned>(text.size()));
      const char c = alphabet[static_cast<qsizetype>(random() % static_cast<unsigned>(alphabet.size()))];
      // The edit is chosen at random: replace one byte, insert one byte, remove 1 to 8 bytes, or
      // insert a copy of 1 to 24 bytes taken from elsewhere in the text.
      switch (random() % 4) {
        case 0:
          text[at] = c;
          break;
        case 1:
          text.insert(at, c);
          break;
        case 2:
          text.remove(at, 1 + static_cast<qsizetype>(random() % 8));
          break;
        default:
          text.insert(at, text.mid(static_cast<qsizetype>(random() % static_cast<unsigned>(text.size())),
                                   1 + static_cast<qsizetype>(random() % 24)));
      }
    }
    SCOPED_TRACE("copy " + std::to_string(i));
    if (scanAgreesWithReader(scan, writeRaw(QStringLiteral("damaged.xml"), text))) {
      ++scanned;
      // Edits can leave the text unchanged, for example a byte replaced by itself, and such copies
      // do not count as damaged.
      if (text != original) ++changedAndScanned;
    }
    // Stops at the first failing copy instead of reporting thousands of repeats.
    if (HasFailure()) break;
  }
  // Enough copies are read to exercise the comparison, and enough are refused.
  EXPECT_GT(changedAndScanned, kCopies / 10);
  // With 3000 copies, more than 300 damaged copies must be accepted and fewer than 2700 copies
  // accepted in all, so at least 300 are refused.
  EXPECT_LT(scanned, kCopies * 9 / 10);
}

TEST_F(PlainDataFileScanTest, ParsedFilesAreTheSameWhicheverWayTheFileIsRead) {
  const DateTime h = DateTime::of(2026, 12, 9, 14);
  const QString path = writeFile(h, {{"AREA1",
                                      {{"FLOW", test::minutesOf(h, [](int m) { return m * 1.5; })},
                                       {"LEVEL", {{h, QVariant()}, {h.addMinutes(1), QString("bad")}}}}},
                                     {"AREA2", {{"FLOW", {{h, 7.0}}}}}});
  PlainDataFileScan scan;
  QordataXMLReader first(test::kDataFileKey), second(test::kDataFileKey);
  // Two readers, so the scanned parse and the plain parse share no reader state.
  const auto scanned = ParsedDataFile::parse(first, path, &scan);
  const auto read = ParsedDataFile::parse(second, path);
  ASSERT_TRUE(scanned->readable());
  EXPECT_EQ(scanned->recordCount(), read->recordCount());
  EXPECT_EQ(scanned->revision(), read->revision());
  // The empty server, AREA3 and NOPE check that absent lookups agree too.
  for (const char* server : {"AREA1", "AREA2", "", "AREA3"}) {
    for (const char* t : {"FLOW", "LEVEL", "NOPE"}) {
      SCOPED_TRACE(std::string(server) + "/" + t);
      const ParsedDataFile::Lookup a = scanned->lookup(server, t), b = read->lookup(server, t);
      EXPECT_EQ(a.found, b.found);
      ASSERT_EQ(a.count, b.count);
      // Values match when equal or both NaN, because NaN never compares equal to itself.
      for (std::size_t i = 0; i < a.count; ++i) {
        EXPECT_EQ(a.records[i].time, b.records[i].time);
        EXPECT_TRUE(a.records[i].value == b.records[i].value ||
                    (std::isnan(a.records[i].value) && std::isnan(b.records[i].value)));
      }
    }
  }
  // A file the scan leaves to the reader keeps the reader's error.
  const QString broken =
      writeRaw(QStringLiteral("broken.xml"),
               fileWith("", "revision=\"1\" context=\"raw\" encrypted=\"False\" compressed=\"False\""));
  // Revision 1 is refused by the scan, and parse falls back to the reader, whose error text must
  // come through unchanged.
  const auto unreadable = ParsedDataFile::parse(first, broken, &scan);
  EXPECT_FALSE(unreadable->readable());
  EXPECT_EQ(unreadable->error(), QStringLiteral("This version does not support reading of qordataxml revision 1"));
}

}  // namespace
}  // namespace qor
