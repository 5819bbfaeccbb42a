// Files a reader must refuse: each fails with its text, never a crash or a hang.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "datafile_fixture.h"
#include "foundation/core/payload_codec.h"

namespace qor::testing_datafile {
namespace {

// Appended by failed() to every validation message.
const QByteArray kAddress = "https://support.example.invalid/instantkb/article.aspx?id=10745";
// Spec attributes of a valid revision 3 file whose data is neither encrypted nor compressed.
const QByteArray kGoodSpec = R"(revision="3" collector="52904" context="raw" encrypted="False" compressed="False")";
// One node N with one tag T and one record; the default data of every built file.
const QByteArray kGoodData = "<data><s><s_id>N</s_id><s_d/><t><t_id>T</t_id><t_d/><r><d>2026-12-09T14:00:00Z</d><v>1</v><x/></r></t></s></data>";

// Builds a whole file from its parts. Passing an empty data or trace argument drops that element,
// so each case can remove exactly one tree.
QByteArray file(const QByteArray& spec, const QByteArray& data = kGoodData,
                const QByteArray& trace = "<trace><r/></trace>") {
  return "<?xml version=\"1.0\"?>\n<qordataxml><spec " + spec + ">address</spec>" + data + trace + "</qordataxml>";
}

QByteArray packedData(const QByteArray& text) { return "<data>" + text + "</data>"; }

// Attribute values are passed as text, so cases can give a revision that is not a number, is
// padded with blanks, or is fractional.
QByteArray specWith(const char* encrypted, const char* compressed, const char* revision = "3") {
  return QByteArray("revision=\"") + revision + R"(" context="raw" encrypted=")" + encrypted +
         R"(" compressed=")" + compressed + "\"";
}

// The exact LastError text for a validation failure: the reason followed by kAddress.
QString failed(const char* what) { return QString("Validation Failed due to %1. See %2").arg(what, kAddress); }

struct Case {
  const char* name;
  QByteArray bytes;
  QString error;           // LastError() exactly
  const char* detail;      // a part of ErrorDetail(), or nullptr for none
};

// Payload failures report only "Revision 3 Init Failed" (or the revision 2 text) in LastError,
// with the cause in ErrorDetail. A second <spec> or <data> element gets the same message as a
// missing one. " 4 " is reported trimmed, while "2.5" is reported as written. Node ids are
// compared after trimming, so " N " repeats "N". For the text that is not XML, offset 30 is the
// text's full length.
std::vector<Case> cases() {
  const QByteArray packedGood = compressToBase64(
      "<s><s_id>N</s_id><t><t_id>T</t_id><r><d>2026-12-09T14:00:00Z</d><v>1</v><x/></r></t></s>");
  // A fixed seed makes the 4096 bytes the same on every run, so a failure can be reproduced.
  QRandomGenerator random(20261209);
  QByteArray garbage(4096, '\0');
  for (char& c : garbage) c = char(random.bounded(256));
  // Dropping the last 40 bytes of this file cuts it inside its closing tags.
  const QByteArray good = file(kGoodSpec);
  const QString loadFailed = "LoadXmlFile failed due to ";
  return {
      {"empty file", "", "File is empty.", nullptr},
      {"not XML", "hello, this is not a data file", loadFailed + "No document element found at offset 30", nullptr},
      {"truncated", good.left(good.size() - 40), loadFailed + "Error parsing end element tag at offset 240", nullptr},
      {"binary garbage", garbage, "", nullptr},  // the exact text depends on the bytes: checked below
      {"other root", "<qorconfigurationxml><spec/><data/><trace/></qorconfigurationxml>", "",
       "root element is <qorconfigurationxml>"},
      {"no spec", "<qordataxml>" + kGoodData + "<trace/></qordataxml>", failed("no <spec> tree"), nullptr},
      {"two specs", "<qordataxml><spec/><spec/>" + kGoodData + "<trace/></qordataxml>", failed("no <spec> tree"), nullptr},
      {"no data", file(kGoodSpec, ""), failed("no <data> tree"), nullptr},
      {"two data", file(kGoodSpec, kGoodData + kGoodData), failed("no <data> tree"), nullptr},
      {"no trace", file(kGoodSpec, kGoodData, ""), failed("no <trace> tree"), nullptr},
      {"no revision", file(R"(context="raw" encrypted="False" compressed="False")"),
       failed("no/invalid 'revision' in <spec> tree"), nullptr},
      {"revision not numeric", file(specWith("False", "False", "three")), failed("no/invalid 'revision' in <spec> tree"),
       nullptr},
      {"no context", file(R"(revision="3" encrypted="False" compressed="False")"), failed("no 'context' in <spec> tree"),
       nullptr},
      {"blank context", file(R"(revision="3" context="  " encrypted="False" compressed="False")"),
       failed("no 'context' in <spec> tree"), nullptr},
      {"unsupported context", file(R"(revision="3" context="cooked" encrypted="False" compressed="False")"),
       failed("unsupported 'context' in <spec> tree"), nullptr},
      {"no compressed", file(R"(revision="3" context="raw" encrypted="False")"), failed("no 'compressed' in <spec> tree"),
       nullptr},
      {"no encrypted", file(R"(revision="3" context="raw" compressed="False")"), failed("no 'encrypted' in <spec> tree"),
       nullptr},
      {"revision 1", file(specWith("False", "False", "1")),
       "This version does not support reading of qordataxml revision 1", nullptr},
      {"revision 4", file(specWith("False", "False", " 4 ")),
       "This version does not support reading of qordataxml revision 4", nullptr},
      {"revision 2.5", file(specWith("False", "False", "2.5")),
       "This version does not support reading of qordataxml revision 2.5", nullptr},
      {"data not base64", file(specWith("False", "True"), packedData("@@not base64@@")), "Revision 3 Init Failed",
       "not valid base64"},
      {"data not zlib", file(specWith("False", "True"), packedData("aGVsbG8gd29ybGQ=")), "Revision 3 Init Failed",
       "damaged"},
      {"compressed but empty", file(specWith("False", "True"), "<data/>"), "Revision 3 Init Failed", "damaged"},
      {"truncated compressed data", file(specWith("False", "True"), packedData(packedGood.left(packedGood.size() / 2))),
       "Revision 3 Init Failed", nullptr},
      {"unpacked data not XML", file(specWith("False", "True"), packedData(compressToBase64("<s><s_id>N</s_id>"))),
       "Revision 3 Init Failed", "not well-formed XML"},
      {"encrypted text not base64", file(specWith("True", "True"), packedData("%%%")), "Revision 3 Init Failed",
       "not valid base64"},
      {"encrypted with another key", file(specWith("True", "True"), packedData(encryptToBase64(packedGood, "other key"))),
       "Revision 3 Init Failed", "wrong key"},
      {"encrypted but only compressed", file(specWith("True", "False"), packedData(packedGood)),
       "Revision 3 Init Failed", nullptr},
      {"a node twice", file(kGoodSpec, "<data><s><s_id>N</s_id></s><s><s_id> N </s_id></s></data>"),
       "Revision 3 Init Failed", "the node 'N' appears more than once"},
      {"revision 2 damaged", file(specWith("False", "TRUE", "2"), packedData("AAAA")), "Revision 2 Init Failed",
       "damaged"},
  };
}

// Gives each test the temporary folder and writeBytes; every case reuses "case.xml", which a
// write-only open truncates.
class MalformedFileTest : public DataFileTest {};

TEST_F(MalformedFileTest, EachFailsWithItsText) {
  for (const Case& c : cases()) {
    // A new reader for each case keeps one case's state out of the next.
    QordataXMLReader reader(kKey);
    const QString path = writeBytes(QString("case.xml"), c.bytes);
    EXPECT_FALSE(reader.InitFile(path)) << c.name;
    // The message for random bytes depends on where parsing stops, so only its presence is
    // checked.
    if (QString(c.name) == "binary garbage") {
      EXPECT_FALSE(reader.ErrorText().isEmpty()) << c.name;
    } else {
      EXPECT_EQ(reader.LastError(), c.error) << c.name << ": " << reader.ErrorText().toStdString();
    }
    if (c.detail) {
      EXPECT_TRUE(reader.ErrorDetail().contains(c.detail)) << c.name << ": " << reader.ErrorText().toStdString();
    }
    // Nothing of the failed file stays loaded.
    std::vector<DataFileRecord> records;
    EXPECT_FALSE(reader.GetDataByTag("N", "T", &records)) << c.name;
    EXPECT_EQ(reader.RecordCount(), 0) << c.name;
    EXPECT_EQ(reader.Revision(), 0) << c.name;
    bool ok = true;
    reader.convXML2Date("2026-12-09T14:00:00Z", &ok);
    EXPECT_FALSE(ok) << c.name;
  }
}

TEST_F(MalformedFileTest, AMissingPathIsRefusedAndAGoodFileStillReadsAfterABadOne) {
  QordataXMLReader reader(kKey);
  // A missing file, a folder and a blank path all get the same message. The same reader then loads
  // a good file, and that load clears both LastError and ErrorText.
  for (const QString& path : {dir.filePath("missing.xml"), dir.path(), QString("   ")}) {
    EXPECT_FALSE(reader.InitFile(path));
    EXPECT_EQ(reader.LastError(), "Invalid path or file does not exist.");
  }
  ASSERT_TRUE(reader.InitFile(writeBytes("good.xml", file(kGoodSpec)))) << reader.ErrorText().toStdString();
  EXPECT_EQ(reader.LastError(), "");
  std::vector<DataFileRecord> records;
  ASSERT_TRUE(reader.GetDataByTag("N", "T", &records));
  EXPECT_EQ(records.size(), 1u);
  EXPECT_EQ(reader.ErrorText(), "");
}

TEST_F(MalformedFileTest, SizeLimitsStopOversizedFilesAndPayloads) {
  QordataXMLReader::Limits limits;
  limits.maxFileBytes = 1000;
  QordataXMLReader small(kKey, limits);
  QByteArray big = file(kGoodSpec);
  // Inserting 2000 blanks before <trace> keeps the XML valid but puts the file above the 1000-byte
  // limit. The message names the file's actual size.
  big.insert(big.indexOf("<trace>"), QByteArray(2000, ' '));
  EXPECT_FALSE(small.InitFile(writeBytes("big.xml", big)));
  EXPECT_EQ(small.LastError(),
            QString("LoadXmlFile failed due to the file's size of %1 bytes is above the limit of 1000 bytes").arg(big.size()));

  // A small compressed text that would expand far beyond the payload limit.
  limits = QordataXMLReader::Limits();
  // 1 << 20 is 1,048,576 bytes.
  limits.maxDataBytes = 1 << 20;
  QordataXMLReader bounded(kKey, limits);
  // 64 << 20 repeated characters (67,108,864 bytes) compress to a small text. The reader must stop
  // once the output passes 1,048,576 bytes and report "expands beyond".
  const QByteArray bomb = compressToBase64(QByteArray(64 << 20, '<'));
  EXPECT_FALSE(bounded.InitFile(writeBytes("bomb.xml", file(specWith("False", "True"), packedData(bomb)))));
  EXPECT_EQ(bounded.LastError(), "Revision 3 Init Failed");
  EXPECT_TRUE(bounded.ErrorDetail().contains("expands beyond")) << bounded.ErrorText().toStdString();
}

TEST_F(MalformedFileTest, HugeAndDeeplyNestedElementsAreReadWithoutHarm) {
  QByteArray hugeValue(32 << 20, 'x');
  // The value starts with "&amp;z" followed by x characters. Unescaping turns the 5-byte entity
  // into a single "&", so the value read back is 4 bytes shorter than 32 << 20 and starts "&zx".
  hugeValue.replace(0, 6, "&amp;z");
  const QByteArray data = "<data><s><s_id>N</s_id><t><t_id>T</t_id><r><d>2026-12-09T14:00:00Z</d><v>" + hugeValue +
                          "</v><x/></r></t></s></data>";
  QordataXMLReader reader(kKey);
  ASSERT_TRUE(reader.InitFile(writeBytes("huge.xml", file(kGoodSpec, data)))) << reader.ErrorText().toStdString();
  std::vector<RecordView> views;
  ASSERT_TRUE(reader.recordsOf("N", "T", &views));
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].v.size(), size_t(32 << 20) - 4);
  EXPECT_EQ(views[0].v.substr(0, 3), "&zx");

  // 200000 nested <v> elements sit inside <r>, and the same reader loads this file in place of the
  // last one. Loading must succeed. The value reads as empty because the outer <v> holds only
  // elements and no text.
  const int depth = 200000;
  QByteArray nested;
  for (int i = 0; i < depth; ++i) nested += "<v>";
  for (int i = 0; i < depth; ++i) nested += "</v>";
  ASSERT_TRUE(reader.InitFile(writeBytes("deep.xml", file(kGoodSpec, "<data><s><s_id>N</s_id><t><t_id>T</t_id><r>" +
                                                                          nested + "</r></t></s></data>"))));
  ASSERT_TRUE(reader.recordsOf("N", "T", &views));
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].v, "");
}

}  // namespace
}  // namespace qor::testing_datafile
