// A revision-2 file, written by hand from the format, read by node and tag.
#include <gtest/gtest.h>

#include <QDir>

#include "datafile_fixture.h"
#include "foundation/datafile/data_payload.h"
#include "foundation/datafile/xml_bytes.h"

namespace qor::testing_datafile {
namespace {

QString fixture() { return QDir(QOR_SOURCE_DIR).filePath("tests/fixtures/datafile/rev2_two_nodes.xml"); }

// One query against the fixture and what it must give: the node and tag asked for, the flag
// GetDataByTag must return, and the nine fields of each expected record in the order the records
// comment lists.
struct Expect {
  const char* node;
  const char* tag;
  bool found;
  std::vector<std::vector<const char*>> records;  // s, t, d, v, q, u, c, a, x
};

// An ASSERT inside this void helper returns only from the helper, so a count mismatch in one case
// does not stop the later cases. The node/tag pair goes into every failure message so a failing
// case can be told apart.
void expectRecords(QordataXMLReader& reader, const Expect& e) {
  std::vector<DataFileRecord> records;
  EXPECT_EQ(reader.GetDataByTag(QString::fromUtf8(e.node), QString::fromUtf8(e.tag), &records), e.found)
      << e.node << "/" << e.tag;
  ASSERT_EQ(records.size(), e.records.size()) << e.node << "/" << e.tag;
  for (size_t i = 0; i < records.size(); ++i) {
    const DataFileRecord& r = records[i];
    QStringList want;
    for (const char* f : e.records[i]) want << QString::fromUtf8(f);
    // The nine fields are packed into one QStringList in the same order as Expect::records, so a
    // whole record is compared in one check and one message.
    EXPECT_EQ((QStringList{r.s, r.t, r.d, r.v, r.q, r.u, r.c, r.a, r.x}), want) << e.node << "/" << e.tag << " " << i;
  }
}

const std::vector<Expect>& expectations() {
  // The table is built once on first use and shared by both tests, so a packed file must give
  // exactly the answers the plain fixture gives.
  static const std::vector<Expect> cases = {
      {"AREA1", "FLOW1", true,
       {{"AREA1", "FLOW1", "2026-12-09T14:00:00Z", "10.5", "GOOD", "m3/h", "first", "ignored", ""},
        {"AREA1", "FLOW1", "2026-12-09T14:01:00Z", "", "", "m3/h", "", "", "reserved"},
        {"AREA1", "FLOW1", "2026-12-09T14:02:00Z", "11.25", "GOOD", "m3/h", "", "", ""}}},
      {"AREA2", "FLOW1", true,  // the first run of the node and tag; the later run is not joined
       {{"AREA2", "FLOW1", "2026-12-09T14:00:00Z", "20", "BAD", "m3/h", "", "", ""},
        {"AREA2", "FLOW1", "2026-12-09T14:01:00Z", "21", "", "", "", "", ""}}},
      {"", "FLOW1", true,  // no node asked: the records that follow while the tag stays the same
       {{"AREA1", "FLOW1", "2026-12-09T14:00:00Z", "10.5", "GOOD", "m3/h", "first", "ignored", ""},
        {"AREA1", "FLOW1", "2026-12-09T14:01:00Z", "", "", "m3/h", "", "", "reserved"},
        {"AREA1", "FLOW1", "2026-12-09T14:02:00Z", "11.25", "GOOD", "m3/h", "", "", ""},
        {"AREA2", "FLOW1", "2026-12-09T14:00:00Z", "20", "BAD", "m3/h", "", "", ""},
        {"AREA2", "FLOW1", "2026-12-09T14:01:00Z", "21", "", "", "", "", ""}}},
      {"AREA1", "LEVEL", true,
       {{"AREA1", "LEVEL", "2026-12-09T14:00:00Z", "n/a", "", "%", "not a number", "", ""},
        {"AREA1", "LEVEL", "2026-12-09 14:01:00Z", "55", "", "%", "bad time", "", ""}}},
      {"AREA1", "R&D <1>", true,
       {{"AREA1", "R&D <1>", "2026-12-09T14:00:00Z", "a & b", "", "", "\"quoted\"", "", ""}}},
      {"AREA2", "LEVEL", false, {}},  // the tag exists, but not for this node
      {"AREA3", "FLOW1", false, {}},
      {"AREA1", "TEMP", true, {}},  // a tag the file lacks: no records
  };
  return cases;
}

class Revision2Test : public DataFileTest {};

TEST_F(Revision2Test, RecordsAreFoundByNodeAndTag) {
  QordataXMLReader reader(kKey);
  ASSERT_TRUE(reader.InitFile(fixture())) << reader.ErrorText().toStdString();
  EXPECT_EQ(reader.Revision(), 2);
  EXPECT_EQ(reader.context(), datafile::Context::Summary);
  EXPECT_EQ(reader.mode(), datafile::Mode::Plain);
  // The record count is fixed by the fixture file.
  EXPECT_EQ(reader.RecordCount(), 9);
  EXPECT_EQ(reader.nodes(), (QStringList{"AREA1", "AREA2"}));
  // Tag ids are listed and looked up by their plain text, here with a raw ampersand and angle
  // brackets.
  EXPECT_EQ(reader.tags("AREA1"), (QStringList{"FLOW1", "LEVEL", "R&D <1>"}));
  for (const Expect& e : expectations()) expectRecords(reader, e);
  // A second run of every query on the same reader shows that a lookup leaves no state behind that
  // would change the next one.
  for (const Expect& e : expectations()) expectRecords(reader, e);  // reading again changes nothing
  bool ok = false;
  // convXML2Date takes the UTC stamp form, with a T separator and a trailing Z, and reports
  // success through ok.
  EXPECT_EQ(reader.convXML2Date("2026-12-09T14:02:00Z", &ok), DateTime::of(2026, 12, 9, 14, 2));
  EXPECT_TRUE(ok);
  EXPECT_EQ(reader.Trace().apptitle, "Collector");
}

// Each round packs the fixture's data element in memory, rewrites the two spec flags, saves the
// document to bytes and reads those back. The same table of expectations must then hold.
TEST_F(Revision2Test, CompressedAndEncryptedRevision2FilesReadTheSame) {
  for (const bool encrypt : {false, true}) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(fixture().toUtf8().constData()));
    QString error;
    ASSERT_TRUE(datafile::packDataElement(doc.document_element().child("data"), encrypt, kKey, &error));
    pugi::xml_node spec = doc.document_element().child("spec");
    // The unencrypted round spells the flag "TRUE" in upper case, and the reader must still pick
    // Compressed mode from it.
    spec.attribute("compressed").set_value(encrypt ? "False" : "TRUE");  // encrypted decides, whatever compressed says
    spec.attribute("encrypted").set_value(encrypt ? "true" : "False");
    datafile::ByteArrayXmlWriter out;
    doc.save(out);
    QordataXMLReader reader(kKey);
    ASSERT_TRUE(reader.InitFile(writeBytes("packed.xml", out.bytes))) << reader.ErrorText().toStdString();
    // The mode shows which spec flag the reader followed, not just that the data could be read.
    EXPECT_EQ(reader.mode(), encrypt ? datafile::Mode::Encrypted : datafile::Mode::Compressed);
    EXPECT_EQ(reader.RecordCount(), 9);
    for (const Expect& e : expectations()) expectRecords(reader, e);
  }
}

}  // namespace
}  // namespace qor::testing_datafile
