/*
 * Checks ParsedDataFile against a fresh QordataXMLReader used as the reference. Also covers the
 * ParsedFileCache parse, hit and eviction counters, DataFolderIndex listings, DataFileLoader
 * naming and listing, and SourceTagParts splitting. Data comes from the fixture's writeFile or
 * from raw XML built by rawFile and r2. Cache tests rely on get returning the same shared pointer
 * for a held path and stamp, and a new parse otherwise.
 */
#include "importer/source/cache/parsed_file_cache.h"

#include <gtest/gtest.h>

#include "importer/source/adapter/data_file_loader.h"
#include "importer/source/cache/data_folder_index.h"
#include "importer/source/cache/parsed_data_file.h"
#include "importer/source/reader/plain_data_file_scan.h"
#include "importer/source/reader/qordata_xml_reader.h"
#include "tests/source/source_fixture.h"

namespace qor {
namespace {

// The folder index test relies on writeFile naming this hour's file 20261209_14Z.xml.
DateTime hour14() { return DateTime::of(2026, 12, 9, 14); }

// Builds a whole document around the record XML. Revision 1 is used for the read error, 2 for flat
// records and 3 for nested server and tag nodes.
QByteArray rawFile(int revision, const QByteArray& data) {
  return "<?xml version=\"1.0\"?><qordataxml><spec revision=\"" + QByteArray::number(revision) +
         "\" collector=\"52904\" context=\"raw\" encrypted=\"False\" compressed=\"False\">x</spec><data>" + data +
         "</data><trace><r/></trace></qordataxml>";
}

// Builds one flat revision 2 record from server, tag, date, value and q, leaving the remaining
// elements empty.
QByteArray r2(const char* s, const char* t, const char* d, const char* v, const QByteArray& q = "") {
  return QByteArray("<r><s>") + s + "</s><t>" + t + "</t><d>" + d + "</d><v>" + v + "</v><q>" + q +
         "</q><u/><c/><a/><x/></r>";
}

class ParsedFileTest : public test::SourceFixture {
 protected:
  // Every query answers as a fresh reader does: the same found flag and the same records.
  void expectSameAsReader(const QString& path, const std::vector<std::pair<const char*, const char*>>& queries) {
    QordataXMLReader parser(test::kDataFileKey);
    PlainDataFileScan scan;
    // Each file is parsed twice, once without a scan and once with one, and both results must
    // match the reader.
    for (PlainDataFileScan* way : {static_cast<PlainDataFileScan*>(nullptr), &scan}) {
      SCOPED_TRACE(way ? "scan where it can" : "reader only");
      expectSameAsReader(path, queries, ParsedDataFile::parse(parser, path, way));
    }
  }
  void expectSameAsReader(const QString& path, const std::vector<std::pair<const char*, const char*>>& queries,
                          const std::shared_ptr<const ParsedDataFile>& parsed) {
    ASSERT_TRUE(parsed->readable()) << parsed->error().toStdString();
    for (const auto& [server, tag] : queries) {
      // A new reader per query keeps one query's state from affecting the next.
      QordataXMLReader fresh(test::kDataFileKey);
      ASSERT_TRUE(fresh.InitFile(path));
      std::vector<RecordView> views;
      const bool found = fresh.recordsOf(server, tag, &views);
      const ParsedDataFile::Lookup lookup = parsed->lookup(server, tag);
      SCOPED_TRACE(std::string("server '") + server + "' tag '" + tag + "'");
      EXPECT_EQ(lookup.found, found);
      // When the tag is not found, count must be 0 whatever the reader left in views.
      ASSERT_EQ(lookup.count, found ? views.size() : 0u);
      std::vector<QString> texts;
      for (std::size_t i = 0; i < lookup.count; ++i) {
        // Text values go into the local texts table, and expected.value holds an index that
        // text_cell::indexOf decodes.
        const ParsedDataFile::Record expected = ParsedDataFile::convert(views[i], fresh.Revision() == 2, &texts);
        const ParsedDataFile::Record& got = lookup.records[i];
        EXPECT_EQ(got.time, expected.time) << i;
        ASSERT_EQ(got.isText(), expected.isText()) << i;
        if (expected.isText()) {
          // Strings are compared rather than cells, so the test does not depend on how either
          // table numbers its texts.
          EXPECT_EQ(parsed->text(got.value), texts[text_cell::indexOf(expected.value)]) << i;
        } else {
          // NaN never equals itself, so two NaN values count as a match.
          EXPECT_TRUE(got.value == expected.value || (std::isnan(got.value) && std::isnan(expected.value))) << i;
        }
      }
    }
  }
};

TEST_F(ParsedFileTest, AnswersLikeTheReaderForRevision3Files) {
  const DateTime h = hour14();
  // AREA1 FLOW mixes a number, a text and an empty value, and AREA2 EMPTY has no records.
  const QString twoNodes =
      writeFile(h, {{"AREA1", {{"FLOW", {{h, 1.0}, {h.addMinutes(1), QString("bad")}, {h.addMinutes(2), QVariant()}}},
                               {"LEVEL", {{h, 5.0}}}}},
                    {"AREA2", {{"FLOW", {{h, 7.0}}}, {"EMPTY", {}}}}});
  // The queries cover the empty server, the empty tag and unknown servers and tags, so not-found
  // answers are compared too.
  expectSameAsReader(twoNodes, {{"AREA1", "FLOW"}, {"AREA2", "FLOW"}, {"", "FLOW"}, {"AREA3", "FLOW"},
                                {"AREA1", "NOPE"}, {"AREA2", "EMPTY"}, {"", ""}, {"AREA1", ""}});
  const QString oneNode = writeFile(h.addHours(1), {{"AREA1", {{"FLOW", {{h.addHours(1), 3.0}}}}}});
  expectSameAsReader(oneNode, {{"AREA1", "FLOW"}, {"", "FLOW"}, {"", "NOPE"}, {"AREA2", "FLOW"}});
  // A node without a name is what the empty server chooses when it comes first.
  const QString unnamed = writeRaw(
      QStringLiteral("unnamed.xml"),
      rawFile(3, "<s><s_id></s_id><s_d/><t><t_id>FLOW</t_id><t_d/><r><d>2026-12-09T14:00:00Z</d><v>1</v><x/></r></t></s>"
                 "<s><s_id>AREA1</s_id><s_d/><t><t_id>FLOW</t_id><t_d/><r><d>2026-12-09T14:00:00Z</d><v>2</v><x/></r>"
                 "<r><d>2026-12-09T14:01:00Z</d><v>3</v><x/></r></t></s>"));
  expectSameAsReader(unnamed, {{"", "FLOW"}, {"AREA1", "FLOW"}, {"", "NOPE"}});
}

TEST_F(ParsedFileTest, AnswersLikeTheReaderForRevision2Files) {
  // 256 characters is one more than the 255 allowed, so that record is counted but not usable.
  const QByteArray longQ(256, 'q');
  const QString path = writeRaw(
      QStringLiteral("rev2.xml"),
      rawFile(2, r2("AREA1", "FLOW", "2026-12-09T14:00:00Z", "1") + r2("AREA1", "FLOW", "2026-12-09T14:01:00Z", "2", longQ) +
                     r2("AREA2", "FLOW", "2026-12-09T14:00:00Z", "3") + r2("AREA1", "LEVEL", "2026-12-09T14:00:00Z", "4") +
                     r2("AREA1", "FLOW", "2026-12-09T15:00:00Z", "5") + r2("", "FLOW", "2026-12-09T16:00:00Z", "6")));
  // AREA1 FLOW records are interleaved with other pairs, and the empty server record comes last.
  expectSameAsReader(path, {{"", "FLOW"}, {"AREA1", "FLOW"}, {"AREA2", "FLOW"}, {"AREA2", "LEVEL"}, {"AREA3", "FLOW"},
                            {"", "LEVEL"}, {"AREA1", "NOPE"}, {"", "NOPE"}});
  QordataXMLReader parser(test::kDataFileKey);
  const auto parsed = ParsedDataFile::parse(parser, path);
  const ParsedDataFile::Lookup flow = parsed->lookup("AREA1", "FLOW");
  ASSERT_EQ(flow.count, 2u);
  EXPECT_FALSE(flow.records[1].usable());  // q longer than 255 characters
}

TEST_F(ParsedFileTest, AFileThatCannotBeReadKeepsTheReadersError) {
  // Revision 1 is not supported, and the parsed file keeps the reader's exact error text.
  const QString path = writeRaw(QStringLiteral("broken.xml"), rawFile(1, ""));
  QordataXMLReader parser(test::kDataFileKey);
  const auto parsed = ParsedDataFile::parse(parser, path);
  EXPECT_FALSE(parsed->readable());
  EXPECT_EQ(parsed->error(), QStringLiteral("This version does not support reading of qordataxml revision 1"));
  // An unreadable file answers not found to every lookup.
  EXPECT_FALSE(parsed->lookup("", "FLOW").found);
}

TEST_F(ParsedFileTest, CacheParsesOnceUntilTheFileChangesOrIsDropped) {
  const DateTime h = hour14();
  const QString a = writeFile(h, {{"AREA1", {{"FLOW", test::minutesOf(h, [](int m) { return m; })}}}});
  const QString b = writeFile(h.addHours(1), {{"AREA1", {{"FLOW", {{h.addHours(1), 1.0}}}}}});
  ParsedFileCache cache(test::kDataFileKey, SourceLog(logger()));
  // Only the difference between stamps matters here; any changed field counts as a new version.
  const FileStamp stampA{1, 1, 1}, stampB{2, 2, 2};
  const auto first = cache.get(a, stampA);
  EXPECT_EQ(cache.get(a, stampA), first);
  EXPECT_EQ(cache.parses(), 1);
  EXPECT_EQ(cache.hits(), 1);
  // File a holds 60 minute values, so at least 60 records are held.
  EXPECT_GE(cache.heldBytes(), 60 * sizeof(ParsedDataFile::Record));

  EXPECT_NE(cache.get(a, FileStamp{1, 5, 1}), first);  // a new version of the file
  EXPECT_EQ(cache.parses(), 2);

  // Trace with capacity 0: getting b parses it (3) and leaves one file held, then getting a parses
  // again (4).
  cache.setCapacityBytes(0);  // only the file in use stays
  cache.get(b, stampB);
  EXPECT_EQ(cache.heldFiles(), 1);
  cache.get(a, FileStamp{1, 5, 1});
  EXPECT_EQ(cache.parses(), 4);
  // The test still holds the first shared pointer, so the dropped parse keeps answering.
  EXPECT_EQ(first->lookup("AREA1", "FLOW").count, 60u);  // a dropped file stays valid for whoever holds it

  cache.setCapacityBytes(std::size_t(1) << 30);
  cache.get(b, stampB);
  // With room again, b is parsed (5) and a is a hit, so both stay held.
  cache.get(a, FileStamp{1, 5, 1});
  EXPECT_EQ(cache.parses(), 5);
  EXPECT_EQ(cache.heldFiles(), 2);
}

TEST_F(ParsedFileTest, LeastRecentlyUsedFilesAreDroppedFirst) {
  std::vector<QString> paths;
  for (int i = 0; i < 3; ++i) {
    const DateTime h = hour14().addHours(i);
    paths.push_back(writeFile(h, {{"AREA1", {{"FLOW", test::minutesOf(h, [](int m) { return m; })}}}}));
  }
  ParsedFileCache cache(test::kDataFileKey, SourceLog());
  const auto one = cache.get(paths[0], {});
  // The three files have the same shape, so 2.5 times one file's size holds two but not three.
  cache.setCapacityBytes(one->memoryBytes() * 2 + one->memoryBytes() / 2);  // room for two files
  cache.get(paths[1], {});
  cache.get(paths[0], {});  // the first is now the most recent
  // Paths[1] is now the least recently used, so it is dropped. That is why getting path 0 is still
  // a hit and getting path 1 parses a fourth time.
  cache.get(paths[2], {});  // drops the second
  EXPECT_EQ(cache.parses(), 3);
  cache.get(paths[0], {});
  EXPECT_EQ(cache.parses(), 3);
  cache.get(paths[1], {});
  EXPECT_EQ(cache.parses(), 4);
}

TEST_F(ParsedFileTest, FolderIndexSeesFilesWrittenAfterItsFirstListing) {
  DataFolderIndex index;
  const QString folder = dataFolder_ + QStringLiteral("/");
  // The first refresh lists an empty folder; the second must pick up what was written since.
  index.refresh(folder);
  EXPECT_EQ(index.find(QStringLiteral("20261209_14Z.xml")), nullptr);
  writeFile(hour14(), {{"AREA1", {{"FLOW", {{hour14(), 1.0}}}}}});
  writeRaw(QStringLiteral("notes.txt"), "not a data file");
  // A directory with a data file name is indexed, but not as a regular file.
  QDir(dataFolder_).mkdir(QStringLiteral("20261209_15Z.xml"));
  index.refresh(folder);
  const DataFolderIndex::Entry* entry = index.find(QStringLiteral("20261209_14Z.xml"));
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->regular && entry->readable);
  EXPECT_GT(entry->stamp.size, 0);
  EXPECT_EQ(index.find(QStringLiteral("notes.txt")), nullptr);
  const DataFolderIndex::Entry* folderEntry = index.find(QStringLiteral("20261209_15Z.xml"));
  ASSERT_NE(folderEntry, nullptr);
  EXPECT_FALSE(folderEntry->regular);

  // DataFileName finds the folder but DataFileExists refuses it; the legacy name is found too.
  writeRaw(QStringLiteral("20261209_16.xml"), "<x/>");
  ValueList values;
  ParsedFileCache cache(test::kDataFileKey, SourceLog());
  DataFileLoader loader(SourceLog(), clock_, cache, values);
  loader.setSettings(DataFileSettings::Read(config_, QStringLiteral("M52904")));
  // DataFileName returns the directory's path for 15 o'clock even though DataFileExists refuses
  // it.
  EXPECT_EQ(loader.DataFileName(hour14().addHours(1)), folder + QStringLiteral("20261209_15Z.xml"));
  EXPECT_FALSE(loader.DataFileExists(folder + QStringLiteral("20261209_15Z.xml")));
  EXPECT_EQ(loader.DataFileName(hour14().addHours(2)), folder + QStringLiteral("20261209_16.xml"));
  // For 17 o'clock nothing matches, and the result is the bare folder path.
  EXPECT_EQ(loader.DataFileName(hour14().addHours(3)), folder);
  EXPECT_FALSE(loader.DataFileExists(folder));
}

TEST_F(ParsedFileTest, FileListStepsByThePatternsLastLetter) {
  ValueList values;
  ParsedFileCache cache(test::kDataFileKey, SourceLog());
  DataFileLoader loader(SourceLog(logger()), clock_, cache, values);
  const DateTime from = hour14().addHours(-4);  // 10:00
  struct Case {
    const char* pattern;
    DateTime start, end;
    int tried;
  } cases[] = {
      {"YYYYMMDD_HH", from, from.addHours(2), 3},              // 10, 11 and 12 o'clock
      {"YYYYMMDD", from, from.addHours(2), 1},                 // one file per day
      {"YYYYMMDD", from, from.addDays(2), 3},
      {"YYYYMMDD_HHNN", from, from.addMinutes(5), 6},
      {"YYYYMMDD_HH", from.addMinutes(37), from.addHours(2).addMinutes(20), 3},  // 10:37 .. 12:20 needs 12 o'clock
  };
  for (const Case& c : cases) {
    set("M52904\\XML_FILE_NAME_FORMAT", QString::fromLatin1(c.pattern));
    loader.setSettings(DataFileSettings::Read(config_, QStringLiteral("M52904")));
    // The log accumulates across cases, so the count before each call is subtracted.
    const qsizetype before = log_.lines().filter(QStringLiteral("Get Filename: ")).size();
    bool noFiles = false;
    // No data files exist, so every call returns an empty list and sets noFiles. The logged names
    // show how many were tried.
    EXPECT_TRUE(loader.ListDataFiles(c.start, c.end, &noFiles).empty());
    EXPECT_TRUE(noFiles);
    EXPECT_EQ(log_.lines().filter(QStringLiteral("Get Filename: ")).size() - before, c.tried) << c.pattern;
  }
}

TEST_F(ParsedFileTest, SourceTagPartsFollowTheServerSetting) {
  struct Case {
    const char* tag;
    const char* delimiter;
    const char* containsServer;
    const char* node;
    const char* id;
  } cases[] = {
      {"AREA1.FLOW1", ".", "NO", "AREA1", "FLOW1"},      {"AREA1.FLOW1", ".", "YES", "AREA1", "AREA1.FLOW1"},
      {"AREA1.FLOW1", ".", "no", "AREA1", "AREA1.FLOW1"}, {"FLOW1", ".", "NO", "", "FLOW1"},
      {".FLOW1", ".", "NO", "", ".FLOW1"},               {"A::B::C", "::", "NO", "A", "B::C"},
      {"AREA1.FLOW1", "", "NO", "", "AREA1.FLOW1"},
  };
  // With "NO", the text before the first delimiter is the node and the rest is the tag. With
  // "YES", or with lowercase "no", the full tag is kept while the node is still taken. A tag
  // without a delimiter, with a leading delimiter or with an empty delimiter gets an empty node.
  for (const Case& c : cases) {
    const SourceTagParts parts = SourceTagParts::Of(QString::fromLatin1(c.tag), QString::fromLatin1(c.delimiter),
                                                    QString::fromLatin1(c.containsServer));
    EXPECT_EQ(parts.node, QString::fromLatin1(c.node)) << c.tag;
    EXPECT_EQ(parts.tag, QString::fromLatin1(c.id)) << c.tag;
  }
}

}  // namespace
}  // namespace qor
