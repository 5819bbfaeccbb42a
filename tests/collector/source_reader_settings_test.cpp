// The source reader's set-up and its smaller operations on the embedded datalog: tag keys and
// their grouping, loading the tag list, the last run date from the INI file, the range of a run,
// historical runs, the pre-start checks, the connection test, the data viewer hook, the tag list
// file, tag ids, encrypted output, housekeeping, and keys naming a table the datalog lacks.
#include <gtest/gtest.h>

#include <QFile>

#include "collector/source/tag_key.h"
#include "tests/collector/datalog_scenario.h"
#include "tests/foundation/scoped_time_zone.h"

namespace qor::test {
namespace {

DateTime at(int h, int mi = 0, int s = 0) { return DateTime::of(2024, 1, 31, h, mi, s); }

// Expects a key to split into a table and a name only when it has a bracketed table followed by a
// dot. Text before the bracket is dropped, as in "Pre[FloatTable].X" giving FloatTable and X. The
// first "]." ends the table, so "[StringTable].A].B" gives the name "A].B". Without that form the
// table is FloatTable and the whole key is the name, as in "[StringTable]FIT" or "x].[y". A key
// ending right after the dot gives an empty name.
TEST(TagKeys, SplitIntoTableAndName) {
  struct Case {
    QString key, table, name;
  };
  const Case cases[] = {
      {QStringLiteral("[FloatTable].FIT101"), QStringLiteral("FloatTable"), QStringLiteral("FIT101")},
      {QStringLiteral("FIT101"), QStringLiteral("FloatTable"), QStringLiteral("FIT101")},
      {QStringLiteral("[StringTable].A].B"), QStringLiteral("StringTable"), QStringLiteral("A].B")},
      {QStringLiteral("[StringTable]FIT"), QStringLiteral("FloatTable"), QStringLiteral("[StringTable]FIT")},
      {QStringLiteral("x].[y"), QStringLiteral("FloatTable"), QStringLiteral("x].[y")},
      {QStringLiteral("Pre[FloatTable].X"), QStringLiteral("FloatTable"), QStringLiteral("X")},
      {QStringLiteral("[Float[Table].X"), QStringLiteral("Float[Table"), QStringLiteral("X")},
      {QStringLiteral("[StringTable]."), QStringLiteral("StringTable"), QString()},
  };
  // Each key goes through both static splitters, and the key is printed on failure so a failing
  // row can be found.
  for (const Case& c : cases) {
    EXPECT_EQ(CustomCollectorSourceReader::GetTagTableName(c.key), c.table) << c.key.toStdString();
    EXPECT_EQ(CustomCollectorSourceReader::GetTagName(c.key), c.name) << c.key.toStdString();
  }
  // datalogTableOf matches a known table name regardless of case and returns its stored spelling.
  // A bracketed name that is not a known table gives an empty string.
  EXPECT_EQ(datalogTableOf(QStringLiteral("[stringtable].x")), QStringLiteral("StringTable"));
  EXPECT_EQ(datalogTableOf(QStringLiteral("[FloatTable;DROP].x")), QString());
}

// Expects groupTagsByTable to trim each key and drop blank ones. A key without a table counts as
// FloatTable. Groups appear in the order their table is first seen, and keys keep their relative
// order inside a group, so A, B and C stay together even though S1 comes between them.
TEST(TagKeys, AlternatingTablesAreGroupedKeepingTheirOrder) {
  const auto groups = groupTagsByTable({QStringLiteral("[FloatTable].A"), QStringLiteral(" [StringTable].S1 "),
                                        QStringLiteral("B"), QStringLiteral("  "), QStringLiteral("[StringTable].S2"),
                                        QStringLiteral("[FloatTable].C")});
  // Six entries give two groups: the blank entry adds none and "B" joins FloatTable.
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].table, QStringLiteral("FloatTable"));
  EXPECT_EQ(groups[0].keys, QStringList({QStringLiteral("[FloatTable].A"), QStringLiteral("B"), QStringLiteral("[FloatTable].C")}));
  EXPECT_EQ(groups[1].table, QStringLiteral("StringTable"));
  EXPECT_EQ(groups[1].keys, QStringList({QStringLiteral("[StringTable].S1"), QStringLiteral("[StringTable].S2")}));
}

// Each test gets a fresh embedded datalog world in UTC. Members are built in declaration order, so
// the zone is set before the world exists.
class ReaderSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.ready()) << world.error.toStdString();
    // A clock at 15:20 makes the fallback last run date 14:20, which is now minus one hour and is
    // the value the date tests expect.
    world.clock.set(at(15, 20));
  }
  // Gives the path of an hour's data file in either the live or the historical folder.
  QString file(const QString& folder, int hour) const {
    return QDir(folder).filePath(CollectorWorld::fileName(at(hour)));
  }
  ScopedTimeZone zone{"UTC"};
  CollectorWorld world{DatalogEngine::SQLite};
};

// TAGCOUNT asks for 2500 keys but only 2000 are read. Every tenth key is empty and skipped,
// leaving 2000 - 200 = 1800 in the cache. Keys are trimmed, so TAG1 is cached as "[FloatTable].T1"
// without its spaces.
TEST_F(ReaderSettings, LoadTagsReadsAtMostTwoThousandKeysAndSkipsEmptyOnes) {
  world.set("M52904\\TAGCOUNT", QStringLiteral("2500"));
  for (int i = 1; i <= 2000; ++i) {
    world.config.setItem(QStringLiteral("M52904\\TAG%1").arg(i),
                         i % 10 == 0 ? QString() : QStringLiteral(" [FloatTable].T%1 ").arg(i));
  }
  CustomCollectorSourceReader& reader = world.makeReader();
  EXPECT_EQ(reader.tagCount(), 2000);
  EXPECT_EQ(reader.cache().TagCount(), 1800);
  EXPECT_EQ(reader.cache().GetTag(0), QStringLiteral("[FloatTable].T1"));
  EXPECT_TRUE(world.logged(QStringLiteral("Tag Count = 2000")));

  // Runs LoadTags again on the same reader with other counts. An empty or negative count loads
  // nothing quietly, a non-number loads nothing and logs an error line, and 3 loads the first
  // three keys.
  struct Case {
    QString count;
    int loaded;
    bool error;
  };
  for (const Case& c : {Case{QString(), 0, false}, Case{QStringLiteral("abc"), 0, true}, Case{QStringLiteral("-4"), 0, false},
                        Case{QStringLiteral("3"), 3, false}}) {
    // Clearing the activity first makes logged() see only this reload's lines, not the error line
    // of an earlier case.
    world.activity.clear();
    world.set("M52904\\TAGCOUNT", c.count);
    reader.LoadTags();
    EXPECT_EQ(reader.cache().TagCount(), c.loaded) << c.count.toStdString();
    EXPECT_EQ(world.loggedStartingWith(QStringLiteral("ERROR: LoadTags() ")), c.error) << c.count.toStdString();
  }
}

// The reader takes the INI value if it parses, is not in the future and is no older than midnight
// five days before the current day. Midnight of that day is kept; one second before it counts as
// too old. Otherwise it uses now minus one hour. The section and key match regardless of case and
// spacing. US forms with AM/PM, a date alone (read as midnight) and a space-separated ISO form are
// accepted; the ISO form with T and Z is not. A file without the section falls back without a
// warning line.
TEST_F(ReaderSettings, TheLastRunDateComesFromTheIniFileOrIsNowMinusOneHour) {
  struct Case {
    const char* ini;  // nullptr: no INI file
    DateTime expected;
    const char* line;
  };
  const DateTime fallback = at(14, 20);
  const Case cases[] = {
      {nullptr, fallback, "Last run date not found. Setting last run date to 01/31/2024 14:20:00"},
      {"[SETTINGS]\nLASTRUNDATE=garbage\n", fallback, "The last run date is corrupted. Setting last run date to 01/31/2024 14:20:00"},
      {"[SETTINGS]\nLASTRUNDATE=13-45-2024 10:00:00\n", fallback, "The last run date is corrupted. Setting last run date to 01/31/2024 14:20:00"},
      {"[SETTINGS]\nLASTRUNDATE=01-25-2024 23:59:59\n", fallback, "The last run date is too old. Setting last run date to 01/31/2024 14:20:00"},
      {"[SETTINGS]\nLASTRUNDATE=01-26-2024 00:00:00\n", DateTime::of(2024, 1, 26), "Last Run Date = 01/26/2024 00:00:00"},
      {"[SETTINGS]\nLASTRUNDATE=02-01-2024 10:00:00\n", fallback, "The last run date is in the future. Setting last run date to 01/31/2024 14:20:00"},
      {"[SETTINGS]\nLASTRUNDATE=01-31-2024 13:00:00\n", at(13), "Last Run Date = 01/31/2024 13:00:00"},
      {"[settings]\nlastrundate = 1/31/2024 1:00:00 PM\n", at(13), "Last Run Date = 01/31/2024 13:00:00"},
      {"[SETTINGS]\nLASTRUNDATE=1/30/2024\n", DateTime::of(2024, 1, 30), "Last Run Date = 01/30/2024 00:00:00"},
      {"[SETTINGS]\nLASTRUNDATE=1/31/2024 12:30:00 AM\n", at(0, 30), "Last Run Date = 01/31/2024 00:30:00"},
      {"[SETTINGS]\nLASTRUNDATE=2024-01-31 11:00:00\n", at(11), "Last Run Date = 01/31/2024 11:00:00"},
      {"[SETTINGS]\nLASTRUNDATE=2024-01-31T11:00:00Z\n", fallback, "The last run date is corrupted. Setting last run date to 01/31/2024 14:20:00"},
      {"[OTHER]\nX=1\n", fallback, "Last Run Date = 01/31/2024 14:20:00"},
  };
  for (const Case& c : cases) {
    // Removing the INI before each case keeps one case's file from reaching the next reader.
    QFile::remove(world.iniPath());
    if (c.ini) world.writeIni(QString::fromUtf8(c.ini));
    world.activity.clear();
    const CustomCollectorSourceReader& reader = world.makeReader();
    EXPECT_EQ(reader.lastRunDate(), c.expected) << (c.ini ? c.ini : "no file");
    EXPECT_TRUE(world.logged(QString::fromUtf8(c.line))) << (c.ini ? c.ini : "no file");
  }
  // Nothing is written before a run.
  QFile::remove(world.iniPath());
  // Only a run writes the date: building a reader that fell back to now minus one hour leaves no
  // INI file.
  world.makeReader();
  EXPECT_FALSE(QFile::exists(world.iniPath()));
}

// A directory at the INI file's path makes the read fail. The reader logs an error and then treats
// the date as corrupted, falling back to 14:20.
TEST_F(ReaderSettings, AnUnreadableIniFileCountsAsCorrupted) {
  ASSERT_TRUE(QDir(world.folder.path()).mkdir(QStringLiteral("m52904.ini")));
  const CustomCollectorSourceReader& reader = world.makeReader();
  EXPECT_EQ(reader.lastRunDate(), at(14, 20));
  EXPECT_TRUE(world.loggedStartingWith(QStringLiteral("ERROR: ReadProfileSrting() ")));
  EXPECT_TRUE(world.logged(QStringLiteral("The last run date is corrupted. Setting last run date to 01/31/2024 14:20:00")));
}

// A run covers each whole hour from the hour of the last run date up to, but not including, the
// current hour, and then stores the start of the current hour. With last run 11:00 and now 11:59
// nothing is written and 11:00 stays. With last run 11:59:59 and now exactly 12:00, hour 11 is
// written and 12:00 is stored.
TEST_F(ReaderSettings, AScheduledRunCoversTheWholeHoursBeforeTheCurrentOne) {
  DatalogScenario scenario(*world.datalog);
  scenario.addKey(QStringLiteral("[FloatTable].FIT101"));
  scenario.addRow(QStringLiteral("[FloatTable].FIT101"), at(10, 30), 1.0);
  scenario.store();
  world.setTags(scenario.keys());
  struct Case {
    DateTime lastRun, now;
    QStringList files;
    QString ini;
  };
  const Case cases[] = {
      {at(10, 20), at(11, 20), {QStringLiteral("20240131_10Z.xml")}, QStringLiteral("01-31-2024 11:00:00")},
      {at(11), at(11, 59), {}, QStringLiteral("01-31-2024 11:00:00")},
      {at(11, 59, 59), at(12), {QStringLiteral("20240131_11Z.xml")}, QStringLiteral("01-31-2024 12:00:00")},
      {at(9), at(12, 1), {QStringLiteral("20240131_09Z.xml"), QStringLiteral("20240131_10Z.xml"), QStringLiteral("20240131_11Z.xml")},
       QStringLiteral("01-31-2024 12:00:00")},
  };
  for (const Case& c : cases) {
    // Clearing the live folder first makes liveFiles() list only what this case's run wrote.
    for (const QString& f : world.liveFiles()) QFile::remove(QDir(world.liveFolder()).filePath(f));
    world.clock.set(c.now);
    world.writeIni(QStringLiteral("[SETTINGS]\nLASTRUNDATE=") + c.lastRun.toText(DateFormat::Config) + u'\n');
    CustomCollectorSourceReader& reader = world.makeReader();
    const CollectorRunResult r = reader.ProcessData();
    EXPECT_TRUE(r.completed()) << r.failure.toStdString();
    EXPECT_EQ(world.liveFiles(), c.files) << c.lastRun.toText(DateFormat::Log).toStdString();
    EXPECT_EQ(world.iniValue(), c.ini);
    // Hours without rows still count as written, so with last run 09:00 and now 12:01 the count is
    // 3 though only hour 10 has a row.
    EXPECT_EQ(r.hoursWritten, c.files.size());
  }
  // The hour with the row holds it; the others hold the tag without values.
  const ReadBackFile f = readDataFile(file(world.liveFolder(), 10), kDataFileKey);
  scenario.expectFile(f, at(10));
  // Hour 9 has the FIT101 node but no records for it.
  EXPECT_EQ(readDataFile(file(world.liveFolder(), 9), kDataFileKey).of(QStringLiteral("FloatTable"), QStringLiteral("FIT101")).size(), 0u);
}

// A run from 08:30 to 10:45 writes hours 8 and 9; the hour holding the end, 10:00, is not written.
// The last run date moves to the end hour only when it lay inside the run, and otherwise the INI
// keeps its old value.
TEST_F(ReaderSettings, AHistoricalRunWritesItsHoursIntoTheHistoricalFolder) {
  DatalogScenario scenario(*world.datalog);
  scenario.addKey(QStringLiteral("[StringTable].Batch"));
  for (int h = 7; h < 12; ++h) scenario.addRow(QStringLiteral("[StringTable].Batch"), at(h, 30), QStringLiteral("B%1").arg(h));
  scenario.store();
  world.setTags(scenario.keys());
  struct Case {
    DateTime lastRun;
    DateTime lastRunAfter;
    bool saved;
  };
  const Case cases[] = {
      {at(9), at(10), true},        // the run covered the last run date: the scheduler goes on from 10:00
      {at(11), at(11), false},      // already beyond the run
      {at(7), at(7), false},        // the run began after it: the scheduler must still collect 07:00
  };
  // Each case rewrites the INI and builds a new reader. Every run rewrites the same two hours, so
  // the historical folder still holds exactly two files at the end.
  for (const Case& c : cases) {
    world.writeIni(QStringLiteral("[SETTINGS]\nLASTRUNDATE=") + c.lastRun.toText(DateFormat::Config) + u'\n');
    CustomCollectorSourceReader& reader = world.makeReader();
    const CollectorRunResult r = reader.ProcessHistoricalData(at(8, 30), at(10, 45));
    EXPECT_TRUE(r.completed()) << r.failure.toStdString();
    EXPECT_EQ(r.hoursWritten, 2);
    EXPECT_EQ(r.lastRunDate, c.lastRunAfter);
    EXPECT_EQ(r.lastRunDateSaved, c.saved);
    EXPECT_EQ(world.iniValue(), c.lastRunAfter.toText(DateFormat::Config));
  }
  EXPECT_EQ(QDir(world.historicalFolder()).entryList(QDir::Files, QDir::Name),
            QStringList({QStringLiteral("20240131_08Z.xml"), QStringLiteral("20240131_09Z.xml")}));
  EXPECT_TRUE(world.liveFiles().isEmpty());
  scenario.expectFile(readDataFile(file(world.historicalFolder(), 9), kDataFileKey), at(9));
  EXPECT_FALSE(world.loggedStartingWith(QStringLiteral("Begin import")));
}

// Records each prompt and its button flags and always answers OK, so a failing check never waits
// on a dialog.
class RecordingPresenter : public MessageBoxPresenter {
 public:
  int show(const QString& prompt, int buttons, const std::optional<QString>&, const std::optional<QString>&,
           const std::optional<int>&) override {
    prompts << prompt;
    lastButtons = buttons;
    return MsgBox::kOk;
  }
  QStringList prompts;
  int lastButtons = -1;
};

// Each case breaks one setting. StartRunning must then refuse, write the listed log lines and show
// exactly one exclamation box. The setting is restored afterwards, so each case breaks only its
// own.
TEST_F(ReaderSettings, OkToRunChecksTheLiveFolderTheDatalogAndTheTags) {
  RecordingPresenter presenter;
  // Silent operation is turned off so the failed checks reach the presenter instead of only the
  // log.
  world.msgBox.setSilentOperation(false);
  world.msgBox.setPresenter(&presenter);
  world.setTags({QStringLiteral("[FloatTable].A")});
  const QString box = QStringLiteral("The program ecountered errors that prevents it from processing data. \r\n"
                                     "Check the log file for details.");
  struct Case {
    const char* key;
    QString value;
    QStringList lines;
  };
  const QString missing = world.folder.filePath(QStringLiteral("nowhere"));
  const Case cases[] = {
      {"COLLECTOR_OPTIONS\\XML_LIVE_FILE_PATH", QStringLiteral("  "), {QStringLiteral("ERROR: Output path must not be blank")}},
      {"COLLECTOR_OPTIONS\\XML_LIVE_FILE_PATH", missing, {QStringLiteral("ERROR: Output path ") + missing + QStringLiteral(" does not exist")}},
      {"M52904\\CSR_CONNECTION_DATASOURCE", world.folder.filePath(QStringLiteral("nodatalog")),
       {QStringLiteral("Connection to database failed"),
        QStringLiteral("ERROR: Not able to connect to Rockwell FactoryTalk SE - ") + world.folder.filePath(QStringLiteral("nodatalog"))}},
      {"M52904\\CSR_CONNECTION_DBTYPE", QStringLiteral("1"), {QStringLiteral("Connection to database failed")}},
      {"M52904\\TAGCOUNT", QStringLiteral("0"), {QStringLiteral("WARNING: No tags have been defined yet.")}},
      {"M52904\\TAGCOUNT", QStringLiteral("0.0"), {QStringLiteral("WARNING: No tags have been defined yet.")}},
  };
  for (const Case& c : cases) {
    const QString saved = world.config.item(QString::fromLatin1(c.key));
    world.set(c.key, c.value);
    CustomCollectorSourceReader& reader = world.makeReader();
    // The log is cleared after the reader is built, so the checked lines must come from
    // StartRunning itself.
    world.activity.clear();
    presenter.prompts.clear();
    EXPECT_FALSE(reader.StartRunning()) << c.key;
    for (const QString& line : c.lines) EXPECT_TRUE(world.logged(line)) << line.toStdString();
    EXPECT_EQ(presenter.prompts, QStringList({box}));
    EXPECT_EQ(presenter.lastButtons, MsgBox::kExclamation);
    world.set(c.key, saved);
  }
  // With every setting back, the same checks pass and no box is shown.
  presenter.prompts.clear();
  EXPECT_TRUE(world.makeReader().StartRunning());
  EXPECT_TRUE(presenter.prompts.isEmpty());
}

// The viewer gets the tags only for the exact value "YES" and only outside service mode. They are
// pushed once by StartRunning and again by SettingsChanged, so two tags give 2 × 2 = 4 items.
TEST_F(ReaderSettings, TheDataViewerGetsTheTagsOnlyWhenShownAndNotAsAService) {
  world.setTags({QStringLiteral("[FloatTable].A"), QStringLiteral("[StringTable].B")});
  struct Case {
    QString show;
    bool service;
    int items;
  };
  for (const Case& c : {Case{QStringLiteral("YES"), false, 2}, Case{QStringLiteral("yes"), false, 0},
                        Case{QStringLiteral("YES"), true, 0}}) {
    world.set("COLLECTOR_OPTIONS\\SHOW_DATA_VIEWER", c.show);
    CustomCollectorSourceReader& reader = world.makeReader(c.service);
    QStringList items;
    reader.setDataViewerHook([&items](const QString& tag) { items << tag; });
    EXPECT_TRUE(reader.StartRunning());
    reader.SettingsChanged();
    EXPECT_EQ(items.size(), 2 * c.items) << c.show.toStdString() << c.service;
  }
}

// Only the exact value "YES" makes the whole key the tag id in both the data file and the tag list
// file. Any other value uses the bare name, such as FIT101.
TEST_F(ReaderSettings, TagIdsFollowSourcetagContainsServer) {
  DatalogScenario scenario(*world.datalog);
  scenario.addKey(QStringLiteral("[FloatTable].FIT101"));
  scenario.addKey(QStringLiteral("[StringTable].Batch"));
  scenario.addRow(QStringLiteral("[FloatTable].FIT101"), at(13, 1), 1.0);
  scenario.store();
  world.setTags(scenario.keys());
  world.writeIni(QStringLiteral("[SETTINGS]\nLASTRUNDATE=01-31-2024 13:00:00\n"));
  for (const auto& [value, whole] : {std::pair{QStringLiteral("YES"), true}, std::pair{QStringLiteral("yes"), false},
                                     std::pair{QStringLiteral("NO"), false}}) {
    world.set("M52904\\SOURCETAG_CONTAINS_SERVER", value);
    // Each run moves the INI to 14:00, so it is reset to 13:00 for the next pass to write hour 13
    // again.
    world.writeIni(QStringLiteral("[SETTINGS]\nLASTRUNDATE=01-31-2024 13:00:00\n"));
    ASSERT_TRUE(world.makeReader().ProcessData().completed());
    scenario.expectFile(readDataFile(file(world.liveFolder(), 13), kDataFileKey), at(13), whole);
    // The tag list file names the tags the same way.
    ASSERT_TRUE(world.reader->SaveSourceTagsToXML(world.folder.path(), QStringLiteral("SourceTagList.xml")));
    const ReadBackFile list = readDataFile(world.folder.filePath(QStringLiteral("SourceTagList.xml")), kDataFileKey);
    ASSERT_TRUE(list.ok) << list.error.toStdString();
    // The tag list file has a node for each table and no records.
    EXPECT_EQ(list.nodes, QStringList({QStringLiteral("FloatTable"), QStringLiteral("StringTable")}));
    EXPECT_EQ(list.tagsOfNode.at(QStringLiteral("FloatTable")),
              QStringList({whole ? QStringLiteral("[FloatTable].FIT101") : QStringLiteral("FIT101")}));
    EXPECT_EQ(list.recordCount(), 0);
  }
}

// With encryption on, the raw file carries the encrypted attribute and no tag name in plain text.
// It reads back value for value with the data file key and fails with any other key.
TEST_F(ReaderSettings, EncryptedFilesReadBackWithTheDataFileKey) {
  DatalogScenario scenario(*world.datalog);
  scenario.addKey(QStringLiteral("[FloatTable].FIT101"));
  scenario.addKey(QStringLiteral("[StringTable].Batch"));
  // A row every third minute gives 20 rows per tag. The text values mix in markup characters to
  // check the escaping after decryption.
  for (int m = 0; m < 60; m += 3) {
    scenario.addRow(QStringLiteral("[FloatTable].FIT101"), at(13, m, 7), m / 3.0);
    scenario.addRow(QStringLiteral("[StringTable].Batch"), at(13, m), QStringLiteral("<b>&'%1'").arg(m));
  }
  scenario.store();
  world.setTags(scenario.keys());
  world.set("COLLECTOR_OPTIONS\\ENCRYPT_XML", QStringLiteral("YES"));
  world.writeIni(QStringLiteral("[SETTINGS]\nLASTRUNDATE=01-31-2024 13:00:00\n"));
  ASSERT_TRUE(world.makeReader().ProcessData().completed());
  QFile raw(file(world.liveFolder(), 13));
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QByteArray bytes = raw.readAll();
  EXPECT_TRUE(bytes.contains("encrypted=\"True\""));
  EXPECT_FALSE(bytes.contains("FIT101"));
  scenario.expectFile(readDataFile(file(world.liveFolder(), 13), kDataFileKey), at(13));
  EXPECT_FALSE(readDataFile(file(world.liveFolder(), 13), QStringLiteral("wrong-key!")).ok);
}

// A key whose bracket names an unknown table still gets a node under that text in the file, with
// no values. An error line is logged, and FloatTable keeps its one row.
TEST_F(ReaderSettings, AKeyNamingAnotherTableIsWrittenWithoutValuesAndNeverQueried) {
  DatalogScenario scenario(*world.datalog);
  scenario.addKey(QStringLiteral("[FloatTable].A"));
  scenario.addRow(QStringLiteral("[FloatTable].A"), at(13, 1), 1.0);
  scenario.store();
  world.setTags({QStringLiteral("[FloatTable].A"), QStringLiteral("[TagTable; DROP TABLE FloatTable].A")});
  world.writeIni(QStringLiteral("[SETTINGS]\nLASTRUNDATE=01-31-2024 13:00:00\n"));
  const CollectorRunResult r = world.makeReader().ProcessData();
  EXPECT_TRUE(r.completed()) << r.failure.toStdString();
  const ReadBackFile f = readDataFile(file(world.liveFolder(), 13), kDataFileKey);
  ASSERT_TRUE(f.ok) << f.error.toStdString();
  EXPECT_EQ(f.nodes, QStringList({QStringLiteral("FloatTable"), QStringLiteral("TagTable; DROP TABLE FloatTable")}));
  EXPECT_EQ(f.of(QStringLiteral("FloatTable"), QStringLiteral("A")).size(), 1u);
  EXPECT_TRUE(world.loggedStartingWith(QStringLiteral("ERROR: The tag key '[TagTable; DROP TABLE FloatTable].A' names the table")));
  EXPECT_EQ(world.datalog->countRows(QStringLiteral("FloatTable")), 1);
}

// Verbosity 9 turns on the detail lines. The logged statement shows the bound name with its quote
// doubled, a half-open hour range from 13:00 to before 14:00, and ordering by time and then
// milliseconds. The detail line for the 13:05:30 row shows 13:05:00.
TEST_F(ReaderSettings, DetailLinesShowTheStatementWithItsBoundName) {
  DatalogScenario scenario(*world.datalog);
  scenario.addKey(QStringLiteral("[FloatTable].O'Brien"));
  scenario.addRow(QStringLiteral("[FloatTable].O'Brien"), at(13, 5, 30), 2.5);
  scenario.store();
  world.setTags(scenario.keys());
  world.logger.setVerbosity(9);
  world.writeIni(QStringLiteral("[SETTINGS]\nLASTRUNDATE=01-31-2024 13:00:00\n"));
  ASSERT_TRUE(world.makeReader().ProcessData().completed());
  EXPECT_TRUE(world.logged(QStringLiteral(
      "SQL Query: SELECT FloatTable.Val, FloatTable.DateAndTime FROM FloatTable, TagTable WHERE FloatTable.TagIndex = "
      "TagTable.TagIndex AND TagTable.TagName = 'O''Brien' AND FloatTable.DateAndTime >= '2024-01-31 13:00:00' AND "
      "FloatTable.DateAndTime < '2024-01-31 14:00:00' ORDER BY FloatTable.DateAndTime, FloatTable.Millitm")));
  EXPECT_TRUE(world.logged(QStringLiteral("Writing detail time: 01/31/2024 13:05:00, value: 2.5")));
  EXPECT_TRUE(world.logged(QStringLiteral("Processing Node Name (FloatTable) :: Source Tag Name ([FloatTable].O'Brien)")));
  EXPECT_TRUE(world.logged(QStringLiteral("Processing file 20240131_13Z.xml")));
  scenario.expectFile(readDataFile(file(world.liveFolder(), 13), kDataFileKey), at(13));
  // A second run over the same hour says so before it replaces the file.
  world.writeIni(QStringLiteral("[SETTINGS]\nLASTRUNDATE=01-31-2024 13:00:00\n"));
  ASSERT_TRUE(world.makeReader().ProcessData().completed());
  EXPECT_TRUE(world.logged(QStringLiteral("File (20240131_13Z.xml) already exists. Going to overwrite it.")));
}

// With a 30-day limit, only the file whose modification time is set 200 days back is removed. The
// live file just written stays.
TEST_F(ReaderSettings, CleanXmlDirRemovesOldFilesFromBothFolders) {
  const QString old = QDir(world.historicalFolder()).filePath(QStringLiteral("20230101_00Z.xml"));
  const QString recent = QDir(world.liveFolder()).filePath(QStringLiteral("20240130_00Z.xml"));
  for (const QString& path : {old, recent}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  QFile f(old);
  // The file is opened again because setFileTime works only on an open file.
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(at(0).addDays(-200).toQDateTime(), QFileDevice::FileModificationTime));
  f.close();
  world.set("COLLECTOR_OPTIONS\\KEEP_XMLFILES_FOR", QStringLiteral("30"));
  EXPECT_TRUE(world.makeReader().CleanXML_Dir());
  EXPECT_FALSE(QFile::exists(old));
  EXPECT_TRUE(QFile::exists(recent));
}

}  // namespace
}  // namespace qor::test
