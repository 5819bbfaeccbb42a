// The format rules both sides share: file names, time stamps, the escaping rule, the trace record.
#include <gtest/gtest.h>

#include "foundation/core/clock.h"
#include "foundation/datafile/datafile_date.h"
#include "foundation/datafile/datafile_text.h"
#include "foundation/datafile/file_name_pattern.h"
#include "foundation/datafile/trace_record.h"
#include "foundation/host/net_info.h"

namespace qor::datafile {
namespace {

// Each case checks three results of one pattern: the name it gives for the UTC time t, its period,
// and the next start a reader steps to. For example, "YYYYMMDD_HH" at 14:05 gives
// "20261209_14Z.xml" with an hourly period, so next(t) is 15:05. Lower-case letters work the same
// as upper case. An empty pattern gives only the suffix and steps by day.
TEST(DataFileNameTest, PatternsFormatTheUtcStartAndFixTheReadersStep) {
  const DateTime t = DateTime::of(2026, 12, 9, 14, 5, 0);
  struct Case {
    const char* pattern;
    const char* name;
    FilePeriod period;
    DateTime next;
  } cases[] = {
      {"YYYYMMDD_HH", "20261209_14Z.xml", FilePeriod::Hour, t.addHours(1)},
      {"yyyymmdd_hh", "20261209_14Z.xml", FilePeriod::Hour, t.addHours(1)},
      {"YYYYMMDD", "20261209Z.xml", FilePeriod::Day, t.addDays(1)},
      {"YYYY-MM-DD HH.NN", "2026-12-09 14.05Z.xml", FilePeriod::Minute, t.addMinutes(1)},
      {"data_YYYYMMDDHHNN", "data_202612091405Z.xml", FilePeriod::Minute, t.addMinutes(1)},
      {"Y-M-D-H", "Y-M-D-HZ.xml", FilePeriod::Hour, t.addHours(1)},  // single letters are copied
      {"", "Z.xml", FilePeriod::Day, t.addDays(1)},
  };
  for (const Case& c : cases) {
    const DataFileNamePattern p(QString::fromUtf8(c.pattern));
    EXPECT_EQ(p.fileName(t), QString::fromUtf8(c.name)) << c.pattern;
    EXPECT_EQ(p.period(), c.period) << c.pattern;
    EXPECT_EQ(p.next(t), c.next) << c.pattern;
  }
  // A default-constructed pattern names files in the "YYYYMMDD_HH" form. candidateNames lists the
  // name with the Z suffix before the same name without it.
  const DataFileNamePattern byDefault;
  EXPECT_EQ(byDefault.candidateNames(DateTime::of(2024, 1, 31, 13)),
            (QStringList{"20240131_13Z.xml", "20240131_13.xml"}));
}

TEST(DataFileNameTest, AReaderSteppingThroughARangeTriesOneNamePerPeriod) {
  const auto names = [](const char* pattern) {
    const DataFileNamePattern p{QString::fromUtf8(pattern)};
    QStringList out;
    // The loop runs from 10:00 to 12:00 inclusive and moves forward only through next(). The
    // hourly pattern gives 10, 11 and 12. The daily pattern jumps from 10:00 to 10:00 on the next
    // day, which is past the bound, so it yields a single name.
    for (DateTime d = DateTime::of(2026, 12, 9, 10); d <= DateTime::of(2026, 12, 9, 12); d = p.next(d)) {
      out << p.fileName(d);
    }
    return out;
  };
  EXPECT_EQ(names("YYYYMMDD_HH"), (QStringList{"20261209_10Z.xml", "20261209_11Z.xml", "20261209_12Z.xml"}));
  EXPECT_EQ(names("YYYYMMDD"), (QStringList{"20261209Z.xml"}));
}

// Fields that run over their range carry into the next field instead of failing. Month 13 becomes
// January of the next year. Day 0 of March is 28 February 2026. Month 0 is December of the year
// before. In 2024, 30 February is 1 March; hour 24 moves that to 2 March 00:00, and 61 seconds
// then gives 00:01:01. Only the exact digit layout with a literal T and an upper-case Z is
// accepted, and surrounding whitespace is ignored.
TEST(DataFileTimeStampTest, ParsesTheFixedFormAndCarriesOverflowingFields) {
  struct Case {
    const char* text;
    bool ok;
    DateTime date;
    const char* fields;
  } cases[] = {
      {"2026-12-09T14:05:00Z", true, DateTime::of(2026, 12, 9, 14, 5, 0), "2026_12_09_14_05_00"},
      {"  2026-12-09T14:05:00Z\n", true, DateTime::of(2026, 12, 9, 14, 5, 0), "2026_12_09_14_05_00"},
      {"2026-13-01T00:00:00Z", true, DateTime::of(2027, 1, 1), "2026_13_01_00_00_00"},
      {"2026-12-31T23:60:00Z", true, DateTime::of(2027, 1, 1), "2026_12_31_23_60_00"},
      {"2026-03-00T00:00:00Z", true, DateTime::of(2026, 2, 28), "2026_03_00_00_00_00"},
      {"2024-02-30T24:00:61Z", true, DateTime::of(2024, 3, 2, 0, 1, 1), "2024_02_30_24_00_61"},
      {"2026-00-10T00:00:00Z", true, DateTime::of(2025, 12, 10), "2026_00_10_00_00_00"},
      {"2026-12-01 00:00:00Z", false, DateTime(), ""},  // a blank in place of T
      {"2026-12-01T00:00:00", false, DateTime(), ""},
      {"2026-12-01T00:00:00z", false, DateTime(), ""},
      {"2026-1-01T00:00:00ZZ", false, DateTime(), ""},
      {"2026/12/01T00:00:00Z", false, DateTime(), ""},
      {"2026-12-0xT00:00:00Z", false, DateTime(), ""},
      {"12/09/2026 14:05:00", false, DateTime(), ""},
      {"", false, DateTime(), ""},
  };
  for (const Case& c : cases) {
    // ok starts as the opposite of the expected result, so each check proves the call wrote the
    // flag on success and on failure alike.
    bool ok = !c.ok;
    EXPECT_EQ(parseTimeStamp(QString::fromUtf8(c.text), &ok), c.date) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
    // timeStampFields returns the six numbers exactly as written, joined by underscores and before
    // any carry. On rejection it returns an empty string.
    EXPECT_EQ(timeStampFields(QString::fromUtf8(c.text), &ok), QString::fromUtf8(c.fields)) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  EXPECT_EQ(formatTimeStamp(DateTime::of(2009, 3, 1, 14, 5, 9)), "2009-03-01T14:05:09Z");
  // The test expects a default DateTime(), a leap-day last second and the year 9999 to each match
  // DateTime's UtcStamp text and to survive a round trip through formatting and parsing.
  for (const DateTime& t : {DateTime(), DateTime::of(2024, 2, 29, 23, 59, 59), DateTime::of(9999, 12, 31)}) {
    EXPECT_EQ(formatTimeStamp(t), t.toText(DateFormat::UtcStamp));
    bool ok = false;
    EXPECT_EQ(parseTimeStamp(formatTimeStamp(t), &ok), t);
    EXPECT_TRUE(ok);
  }
}

// The writer replaces each of the five characters & < > " ' with its entity and leaves all other
// characters as they are, including non-ASCII ones. Because & is replaced too, an entity already
// in the caller's text, such as "&amp;", becomes "&amp;amp;". Both unescapeText and readerText
// must give back the original text.
TEST(DataFileTextTest, TheReaderUndoesExactlyTheWritersEscaping) {
  struct Case {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"a&<b>", "a&amp;&lt;b&gt;"},
      {"\"quoted\" 'single'", "&quot;quoted&quot; &apos;single&apos;"},
      {"&amp;", "&amp;amp;"},  // an entity in the caller's text stays an entity
      {"&lt;&gt;&quot;&apos;&", "&amp;lt;&amp;gt;&amp;quot;&amp;apos;&amp;"},
      {"Grüße 温度 ✓", "Grüße 温度 ✓"},
      {"", ""},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(escapeText(text), QString::fromUtf8(c.escaped)) << c.text;
    EXPECT_EQ(unescapeText(escapeText(text)), text) << c.text;
    const QByteArray escaped = escapeText(text).toUtf8();
    // readerText works on raw UTF-8 bytes instead of a QString, so this line checks the same round
    // trip on the encoded form.
    EXPECT_EQ(readerText(std::string_view(escaped.constData(), size_t(escaped.size()))), text) << c.text;
  }
  // Text of a writer that did not escape: an "&" that starts no entity is kept.
  EXPECT_EQ(unescapeText("R&D &copy; a&b &amp"), "R&D &copy; a&b &amp");
  // readerText also trims outer spaces, tabs and line breaks, so "  \t a&amp;b \r\n" reads as
  // "a&b".
  EXPECT_EQ(readerText("  \t a&amp;b \r\n"), "a&b");
}

TEST(TraceRecordTest, DescribesTheWriterAndRoundTripsThroughTheElement) {
  NetInfo host;
  host.GetNetInfo();
  const ManualClock clock(DateTime::of(2026, 12, 9, 14, 5, 7));
  const ProgramIdentity program{"Collector <m52904> & co", "m52904", "1.2.3", "/opt/qor/collector"};
  // describe takes the title, executable name, version and path from the program identity, the
  // user, addresses and system version from the host, and the time from the clock. audituser is
  // filled with the program title.
  const TraceRecord trace = TraceRecord::describe(program, &host, clock);
  EXPECT_EQ(trace.audituser, program.title);
  EXPECT_EQ(trace.apptitle, program.title);
  EXPECT_EQ(trace.appexename, "m52904");
  EXPECT_EQ(trace.appversion, "1.2.3");
  EXPECT_EQ(trace.apppath, "/opt/qor/collector");
  // The stamp is the clock's local time converted to UTC and then formatted.
  EXPECT_EQ(trace.audittimestamp, formatTimeStamp(clock.now().localToUtc()));
  EXPECT_EQ(trace.netuser, host.NetUser());
  EXPECT_EQ(trace.ip, host.IPAddrs());
  EXPECT_EQ(trace.winversion, host.WinVersion() + " " + host.WinBuild());

  pugi::xml_document doc;
  // writeTo adds one <r> element under the given node, holding nine fields in the order listed
  // below.
  trace.writeTo(doc.append_child("trace"));
  const pugi::xml_node r = doc.child("trace").child("r");
  const char* order[] = {"audituser", "audittimestamp", "apptitle", "appexename", "appversion",
                         "apppath",   "netuser",        "ip",       "winversion"};
  pugi::xml_node field = r.first_child();
  for (const char* name : order) {
    ASSERT_TRUE(field) << name;
    EXPECT_STREQ(field.name(), name);
    field = field.next_sibling();
  }
  // child_value returns the stored text with its entities still present, so TraceRecord escapes
  // the title itself instead of leaving that to the XML layer. readFrom must then undo it for the
  // equality on the next line to hold.
  EXPECT_STREQ(r.child_value("apptitle"), "Collector &lt;m52904&gt; &amp; co");  // escaped before the XML layer
  EXPECT_EQ(TraceRecord::readFrom(doc.child("trace")), trace);
}

}  // namespace
}  // namespace qor::datafile
