// What the writer writes, the reader reads back value for value, in every storage mode.
#include <gtest/gtest.h>

#include "common/numeric_text.h"
#include "datafile_fixture.h"

namespace qor::testing_datafile {
namespace {

// A function, not a constant: the date type's own constants may not be set up yet at static start-up.
DateTime hour() { return DateTime::of(2026, 12, 9, 14, 0, 0); }

// Two nodes built so that ids, descriptions and values carry XML markup characters, non-ASCII
// text, a tag without values and several QVariant types. Only exact storage and escaping let every
// field come back.
std::vector<SampleNode> awkwardFile() {
  SampleTag flow{"AREA1.FLOW&1", "Flow <m3/h>", {}};
  // The list covers a null QVariant, an empty string, a tiny negative, a large double, markup
  // characters, non-ASCII text, an int and a text that already looks like an entity, which must
  // come back literally as "&amp;".
  const QVariant values[] = {QVariant(3.5), QVariant(), QVariant(QString()), QVariant(-0.000125),
                             QVariant(QStringLiteral("a & b < c > d \" e ' f")), QVariant(1e21),
                             QVariant(QStringLiteral("Grüße 温度")), QVariant(42), QVariant(QStringLiteral("&amp;"))};
  // Value i is stamped i minutes after the hour, so all nine records get distinct, ascending
  // times.
  for (int i = 0; i < int(std::size(values)); ++i) flow.values.push_back({hour().addMinutes(i), values[i]});
  SampleTag quote{"it's \"quoted\" <tag>", "", {{hour(), QVariant(1.0)}}};
  // A tag without values must still be listed by tags() and give an empty record list.
  SampleTag empty{"no values", "none", {}};
  return {
      {"[FloatTable]&<>\"'", "Node & description", {flow, quote, empty}},
      {"Ström", "Knoten", {{"Temperatur °C", "ü", {{hour(), QVariant(21.25)}, {hour().addMinutes(1), QVariant(21.5)}}}}},
  };
}

// The parameter is the pair of encrypt and compress setting strings. The same class also serves
// the TEST_F cases, which need only the fixture.
class RoundTripTest : public DataFileTest, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(RoundTripTest, EveryTextAndValueComesBackExactly) {
  setMode(GetParam().first, GetParam().second);
  const std::vector<SampleNode> nodes = awkwardFile();
  const QString path = write(nodes);

  QordataXMLReader reader(kKey);
  ASSERT_TRUE(reader.InitFile(path)) << reader.ErrorText().toStdString();
  // Writer files carry revision 3, while the hand-written fixture in the revision-2 test carries
  // 2.
  EXPECT_EQ(reader.Revision(), 3);
  // Here RecordCount equals the number of nodes in awkwardFile, which is two.
  EXPECT_EQ(reader.RecordCount(), 2);
  // The collector id read back is the one the writer puts in the spec, the same string later tests
  // pass to WriteSpec.
  EXPECT_EQ(reader.collector(), "52904");
  EXPECT_EQ(reader.nodes(), (QStringList{nodes[0].id, nodes[1].id}));
  EXPECT_EQ(reader.tags(nodes[0].id), (QStringList{nodes[0].tags[0].id, nodes[0].tags[1].id, nodes[0].tags[2].id}));
  for (const SampleNode& n : nodes) {
    for (const SampleTag& t : n.tags) {
      // Twice: the second read must not unescape again.
      for (int pass = 0; pass < 2; ++pass) {
        std::vector<DataFileRecord> records;
        ASSERT_TRUE(reader.GetDataByTag(n.id, t.id, &records)) << t.id.toStdString();
        ASSERT_EQ(records.size(), t.values.size()) << t.id.toStdString();
        for (size_t i = 0; i < records.size(); ++i) {
          // The stored time is compared as UtcStamp text. convXML2Date must then turn that text
          // back into exactly the DateTime that was written.
          EXPECT_EQ(records[i].d, t.values[i].first.toText(DateFormat::UtcStamp));
          // Values are compared with the writer's own valueText, so this checks that the text
          // survives storage. How each type is formatted is checked by the tests below.
          EXPECT_EQ(records[i].v, QorXMLWriter::valueText(t.values[i].second)) << t.id.toStdString() << " " << i;
          // The x field of a written record always reads back as an empty string.
          EXPECT_EQ(records[i].x, "");
          bool ok = false;
          EXPECT_EQ(reader.convXML2Date(records[i].d, &ok), t.values[i].first);
          EXPECT_TRUE(ok);
        }
      }
    }
  }
  const TraceRecord trace = reader.Trace();
  EXPECT_EQ(trace.apptitle, "Collector");
  // The audit stamp must be the fixture clock's now, converted from local time to UTC, so the
  // trace takes its time from the injected clock.
  EXPECT_EQ(trace.audittimestamp, clock.now().localToUtc().toText(DateFormat::UtcStamp));
}

// The four instances cover every combination of the two YES/NO settings. The naming lambda turns
// ("NO","YES") into encrypt_NO_compress_YES, so a failure names its mode.
INSTANTIATE_TEST_SUITE_P(Modes, RoundTripTest,
                         ::testing::Values(std::make_pair("NO", "NO"), std::make_pair("NO", "YES"),
                                           std::make_pair("YES", "NO"), std::make_pair("YES", "YES")),
                         [](const auto& info) {
                           return std::string("encrypt_") + info.param.first + "_compress_" + info.param.second;
                         });

// Doubles get the shortest text that reads back exactly. For example 0.1+0.2 needs seventeen
// significant digits, and 100.0 gives "100" with no point or fraction.
TEST_F(RoundTripTest, ValueTextsAreShortestWithAPoint) {
  EXPECT_EQ(QorXMLWriter::valueText(QVariant(3.5)), "3.5");
  EXPECT_EQ(QorXMLWriter::valueText(QVariant(0.1 + 0.2)), "0.30000000000000004");
  EXPECT_EQ(QorXMLWriter::valueText(QVariant(100.0)), "100");
  EXPECT_EQ(QorXMLWriter::valueText(QVariant(float(2.5f))), "2.5");
  EXPECT_EQ(QorXMLWriter::valueText(QVariant(qint64(-7))), "-7");
  // A bool gives "True", capitalised. A null QVariant and a nullptr QVariant both give an empty
  // text.
  EXPECT_EQ(QorXMLWriter::valueText(QVariant(true)), "True");
  EXPECT_EQ(QorXMLWriter::valueText(QVariant()), "");
  EXPECT_EQ(QorXMLWriter::valueText(QVariant::fromValue(nullptr)), "");
}

TEST_F(RoundTripTest, NumbersAreWrittenAsTheImporterReadsThem) {
  // The writer's number text is the shared one: zero of either sign is "0", every other number
  // its shortest text, which reads back bit for bit.
  for (double x : {0.0, -0.0, 3.5, -0.000125, 1e21, 0.1 + 0.2, 5e-324, -1.7976931348623157e308}) {
    // The list holds both zeros, the smallest subnormal, the most negative finite double and a
    // value needing seventeen digits. Each text must equal formatNumber and parse back to the same
    // double.
    const QString text = QorXMLWriter::valueText(QVariant(x));
    EXPECT_EQ(text, formatNumber(x)) << x;
    double back = -999;
    ASSERT_TRUE(parseNumericText(text, &back)) << text.toStdString();
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign of zero is checked only through the
    // text: both give "0".
    EXPECT_EQ(back, x) << text.toStdString();
  }
  EXPECT_EQ(QorXMLWriter::valueText(QVariant(-0.0)), "0");
  // A float negative zero also gives "0", not "-0".
  EXPECT_EQ(QorXMLWriter::valueText(QVariant(float(-0.0f))), "0");
}

// An empty node name is accepted only when the file holds exactly one node, which is then used.
// With two nodes the call returns false.
TEST_F(RoundTripTest, ChoosingTheNodeFollowsTheFilesNodeCount) {
  const QString twoNodes = write(awkwardFile(), "two.xml");
  const QString oneNode = write({{"FloatTable", "", {{"FIT101", "", {{hour(), QVariant(1.5)}}}}}}, "one.xml");
  QordataXMLReader reader(kKey);
  std::vector<DataFileRecord> records;

  ASSERT_TRUE(reader.InitFile(oneNode));
  EXPECT_TRUE(reader.GetDataByTag("", "FIT101", &records));  // the only node
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].v, "1.5");
  // An unknown node returns false, while an unknown tag under a known node returns true with an
  // empty list. Callers must check both the flag and the list.
  EXPECT_FALSE(reader.GetDataByTag("StringTable", "FIT101", &records));  // no such node
  EXPECT_TRUE(reader.GetDataByTag("FloatTable", "FIT999", &records));    // no such tag: no records
  EXPECT_TRUE(records.empty());

  ASSERT_TRUE(reader.InitFile(twoNodes));
  EXPECT_FALSE(reader.GetDataByTag("", "Temperatur °C", &records));  // which node? none is chosen
  EXPECT_TRUE(records.empty());
  EXPECT_TRUE(reader.GetDataByTag("Ström", "Temperatur °C", &records));
  EXPECT_EQ(records.size(), 2u);
  // The node is matched by its plain text. The entity-escaped spelling of the same id finds
  // nothing, so callers must not escape names themselves.
  EXPECT_FALSE(reader.GetDataByTag("[FloatTable]&amp;&lt;&gt;&quot;&apos;", "AREA1.FLOW&1", &records))
      << "a node is found by its own text, not by its escaped form";
}

// 75 values 48 seconds apart reach 74 × 48 = 3552 s after the hour, that is 59 min 12 s past it.
// So every record of the tag must be returned, with no cap on the count.
TEST_F(RoundTripTest, AFileHoldsEveryRecordOfATagHoweverMany) {
  SampleTag tag{"T", "", {}};
  for (int i = 0; i < 75; ++i) tag.values.push_back({hour().addSeconds(i * 48), QVariant(i)});
  QordataXMLReader reader(kKey);
  ASSERT_TRUE(reader.InitFile(write({{"N", "", {tag}}})));
  std::vector<RecordView> views;
  // recordsOf fills RecordView entries whose d and v compare directly with text.
  ASSERT_TRUE(reader.recordsOf("N", "T", &views));
  ASSERT_EQ(views.size(), 75u);
  EXPECT_EQ(views[74].v, "74");
  EXPECT_EQ(views[74].d, "2026-12-09T14:59:12Z");
}

TEST_F(RoundTripTest, ANodeStaysOneReadableNodeAndNoTagLandsUnderAnotherNode) {
  // The file is made as the calls come, so a node's tags follow it together: the node just
  // written may be named again, one named again after another node is refused with its tags.
  for (const auto& [encrypt, compress] : {std::pair{"NO", "NO"}, {"NO", "YES"}, {"YES", "NO"}}) {
    // The loop covers the plain, compressed and encrypted modes, each on a freshly created file.
    SCOPED_TRACE(std::string("encrypt ") + encrypt + " compress " + compress);
    setMode(encrypt, compress);
    // activity collects the writer's error messages. It is cleared for each mode so the exact list
    // below holds in each one.
    activity.clear();
    ASSERT_TRUE(writer.CreateFile("n.xml", dir.path()));
    writer.WriteSpec("52904");
    writer.BeginWriteData();
    EXPECT_TRUE(writer.WriteNodeDescription("FloatTable", "first"));
    EXPECT_TRUE(writer.WriteTagDescription("A", ""));
    EXPECT_TRUE(writer.WriteDataDetails(hour(), 1.0));
    // Naming the open node again continues it but closes its current tag. The next value then has
    // no tag and is refused.
    EXPECT_TRUE(writer.WriteNodeDescription("FloatTable", "again"));  // the node just written continues
    EXPECT_FALSE(writer.WriteDataDetails(hour(), 9.0));               // but its tag A is closed
    EXPECT_TRUE(writer.WriteTagDescription("A2", ""));
    EXPECT_TRUE(writer.WriteDataDetails(hour(), 1.5));
    EXPECT_TRUE(writer.WriteNodeDescription("StringTable", ""));
    EXPECT_TRUE(writer.WriteTagDescription("S", ""));
    EXPECT_TRUE(writer.WriteDataDetails(hour(), QStringLiteral("on")));
    // Going back to FloatTable after StringTable is refused. While that refusal stands, its tag B
    // and the value are refused too, so nothing lands under StringTable.
    EXPECT_FALSE(writer.WriteNodeDescription("FloatTable", "again"));  // an unsorted tag list
    EXPECT_FALSE(writer.WriteTagDescription("B", ""));
    EXPECT_FALSE(writer.WriteDataDetails(hour(), 2.0));
    // After the refusal StringTable is still the open node, so naming it again continues it.
    EXPECT_TRUE(writer.WriteNodeDescription("StringTable", ""));  // still the open node: it continues
    EXPECT_TRUE(writer.WriteTagDescription("S2", ""));
    EXPECT_TRUE(writer.WriteDataDetails(hour(), QStringLiteral("off")));
    EXPECT_TRUE(writer.EndWriteData());
    EXPECT_TRUE(writer.WriteTrace());
    ASSERT_TRUE(writer.CloseFile());
    // There are four messages, in call order: the value after the continued node, the refused
    // node, the refused tag and the refused value. Tag refusals are logged under the
    // WriteDataDescription name.
    EXPECT_EQ(activity, (QStringList{
                            "ERROR: WriteDataDetails() no tag has been written before the value",
                            "ERROR: WriteDataDescription() the node 'FloatTable' was already written before another "
                            "node of this file; the tags of a node must follow it together",
                            "ERROR: WriteDataDescription() the tag 'B' is not written: its node 'FloatTable' was refused",
                            "ERROR: WriteDataDetails() no tag has been written before the value",
                        }));

    QordataXMLReader reader(kKey);
    ASSERT_TRUE(reader.InitFile(dir.filePath("n.xml"))) << reader.ErrorText().toStdString();
    // Only the accepted tags appear, A and A2 under FloatTable and S and S2 under StringTable. The
    // refused value 9.0 is not among A's records.
    EXPECT_EQ(reader.RecordCount(), 2);
    EXPECT_EQ(reader.tags("FloatTable"), (QStringList{"A", "A2"}));
    EXPECT_EQ(reader.tags("StringTable"), (QStringList{"S", "S2"}));
    std::vector<DataFileRecord> records;
    ASSERT_TRUE(reader.GetDataByTag("FloatTable", "A", &records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].v, "1");
    ASSERT_TRUE(reader.GetDataByTag("StringTable", "S2", &records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].v, "off");
  }
}

TEST_F(RoundTripTest, LocalTimeStampsAreStoredInUtcUnlessTheSourceIsUtc) {
  // EST5EDT is on standard time in January, UTC-5, so local 09:30 is stored as 14:30Z. Only the
  // exact string "YES" makes the writer take the time as UTC and store 09:30Z. "yes" is treated
  // like "NO".
  qputenv("TZ", "EST5EDT");
  QorXMLWriterSettings s = writer.settings();
  const DateTime local = DateTime::of(2026, 1, 15, 9, 30, 0);
  for (const char* utcTime : {"NO", "yes", "YES"}) {
    s.utcTime = QString::fromUtf8(utcTime);
    writer.setSettings(s);
    QordataXMLReader reader(kKey);
    ASSERT_TRUE(reader.InitFile(write({{"N", "", {{"T", "", {{local, QVariant(1)}}}}}})));
    std::vector<DataFileRecord> records;
    ASSERT_TRUE(reader.GetDataByTag("N", "T", &records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].d, QString(utcTime) == "YES" ? "2026-01-15T09:30:00Z" : "2026-01-15T14:30:00Z") << utcTime;
  }
  qunsetenv("TZ");
}

}  // namespace
}  // namespace qor::testing_datafile
