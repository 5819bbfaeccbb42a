// m52904ctl's subcommands in-process on a temporary collector folder with an embedded datalog
// made by "datalog init": what each prints, its exit code, and the files "run" writes read back
// with the importer's reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "common/collector_config_keys.h"
#include "foundation/core/clock.h"
#include "foundation/core/ini_profile.h"
#include "foundation/db/connection.h"
#include "importer/source/reader/qordata_xml_reader.h"
#include "tools/m52904ctl/collector_ctl_commands.h"

namespace qor::ctl {
namespace {

// Runs m52904ctl's subcommands in-process through RunM52904Ctl, using a ManualClock fixed at
// 2024-01-31 14:20 and a stop flag the tests can raise. Each test checks exit codes, printed text
// and the files written. SetUp creates live and historical folders under a temporary collector
// home and saves a proxy file with USE_INTERFACE_CONFIG set to NO. tool gathers stdout and stderr
// into strings, set goes through "config set" and asserts success, and makeDatalog fills an
// embedded SQLite datalog and points the configuration at it. Malformed command lines are expected
// to exit 2, and operations that cannot be done to exit 1.
struct ToolRun {
  int code = -1;
  QString out, err;
};

class Ctl52904Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("collector/live")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("collector/historical")));
    // The collector's own file: no importer's file beside it.
    QorConfiguration proxy;
    proxy.setPath(home() + QStringLiteral("/m52904.proxy.xml"));
    DefineCollectorProxyKeys(proxy);
    ASSERT_TRUE(proxy.ReadConfig());
    // With NO, settings go to the collector's own m52904.xml, which the config test finds named in
    // set's output.
    proxy.setItem(QStringLiteral("OPTIONS\\USE_INTERFACE_CONFIG"), QStringLiteral("NO"));
    ASSERT_TRUE(proxy.SaveConfig());
  }

  QString home() const { return root.filePath(QStringLiteral("collector")); }

  ToolRun tool(const QStringList& args) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    CtlEnvironment env;
    env.out = &outStream;
    env.err = &errStream;
    // Home and tool folder are the same temporary folder, so everything the tool reads or writes
    // stays under root.
    env.home = home();
    env.toolFolder = home();
    env.deployFolder = QStringLiteral(QOR_SOURCE_DIR "/deploy");
    env.clock = &clock;
    // The flag is read when the tool asks, so raising stop between calls makes the next command
    // see a stop request.
    env.stopRequested = [this] { return stop; };
    ToolRun r;
    r.code = RunM52904Ctl(args, env);
    // QTextStream buffers its writes. Without the flush, text could be missing from out and err
    // when they are copied.
    outStream.flush();
    errStream.flush();
    r.out = out;
    r.err = err;
    return r;
  }

  void set(const QString& key, const QString& value) {
    const ToolRun r = tool({QStringLiteral("config"), QStringLiteral("set"), key, value});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
  }

  // A datalog with two tags of FloatTable, values every ten minutes on 2024-01-31 from 10:00 to
  // 13:59 local time, and the collector configured for it.
  void makeDatalog() {
    const ToolRun init = tool({QStringLiteral("datalog"), QStringLiteral("init"), QStringLiteral("--provider"),
                               QStringLiteral("SQLite"), QStringLiteral("--datasource"), home()});
    ASSERT_EQ(init.code, 0) << init.err.toStdString();
    ASSERT_TRUE(init.out.contains(QStringLiteral("Datalog created: ")));
    // The data source is the folder and Initial Catalog the datalog name, as "datalog init"
    // created them under home().
    db::Connection c(QStringLiteral("Provider=SQLite;Data Source=%1;Initial Catalog=RSLinx;").arg(home()));
    ASSERT_TRUE(c.open()) << c.lastError().text().toStdString();
    // The TagIndex values link the FloatTable rows inserted below to these names.
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO TagTable (TagIndex, TagName) VALUES (1, 'Tank1\\Level'), "
                                         "(2, 'Tank2\\Level')")));
    // This gives 24 timestamps, 10:00 to 13:50, with two rows each: 48 rows. Each Val is
    // tag*1000+minutes, so tag 2 at 10:30 holds 2030 and every value differs.
    for (int minutes = 0; minutes < 240; minutes += 10) {
      const DateTime at = DateTime::of(2024, 1, 31, 10).addSeconds(60 * minutes);
      for (int tag = 1; tag <= 2; ++tag) {
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO FloatTable (DateAndTime, Millitm, TagIndex, Val, Status, "
                                             "Marker) VALUES (?, 0, ?, ?, ' ', ' ')"),
                              {at.toText(DateFormat::Sql), tag, tag * 1000 + minutes}))
            << c.lastError().text().toStdString();
      }
    }
    set(QStringLiteral("M52904/CSR_CONNECTION_PROVIDER"), QStringLiteral("SQLite"));
    set(QStringLiteral("M52904/CSR_CONNECTION_DATASOURCE"), home());
    set(QStringLiteral("M52904/CSR_CONNECTION_CATALOG"), QStringLiteral("RSLinx"));
    set(QStringLiteral("M52904/TAGCOUNT"), QStringLiteral("2"));
    set(QStringLiteral("M52904/TAG1"), QStringLiteral("[FloatTable].Tank1\\Level"));
    set(QStringLiteral("M52904/TAG2"), QStringLiteral("[FloatTable].Tank2\\Level"));
    set(QStringLiteral("COLLECTOR_OPTIONS/XML_LIVE_FILE_PATH"), home() + QStringLiteral("/live"));
    set(QStringLiteral("COLLECTOR_OPTIONS/XML_HISTORICAL_FILE_PATH"), home() + QStringLiteral("/historical"));
  }

  QString iniDate() const {
    // value_or turns a missing key into an empty string, so a date never written compares unequal
    // to any expected date.
    return IniProfile(home() + QStringLiteral("/m52904.ini"))
        .readString(QStringLiteral("SETTINGS"), QStringLiteral("LASTRUNDATE"))
        .value_or(QString());
  }

  QStringList files(const char* folder) const {
    // QDir::Hidden counts dot files too, and name order keeps the listing stable.
    return QDir(home() + u'/' + QLatin1String(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  QTemporaryDir root;
  // At 14:20 the hours up to 13:00 are complete, and the 14:00 hour is not.
  ManualClock clock{DateTime::of(2024, 1, 31, 14, 20)};
  bool stop = false;
};

TEST_F(Ctl52904Test, HelpForTheToolAndEverySubcommand) {
  const ToolRun all = tool({QStringLiteral("--help")});
  EXPECT_EQ(all.code, 0);
  // Each subcommand's words must appear in the general help, and those words plus --help must
  // reach that subcommand's own usage text.
  for (const CollectorCommand& c : AllCollectorCommands()) {
    EXPECT_TRUE(all.out.contains(c.info->words)) << c.info->words.toStdString();
    QStringList args = c.info->words.split(u' ');
    args << QStringLiteral("--help");
    const ToolRun one = tool(args);
    EXPECT_EQ(one.code, 0) << c.info->words.toStdString();
    EXPECT_TRUE(one.out.startsWith(QStringLiteral("Usage: m52904ctl ") + c.info->words)) << one.out.toStdString();
  }
  // No arguments and an unknown command both exit 2.
  EXPECT_EQ(tool({}).code, 2);
  const ToolRun unknown = tool({QStringLiteral("collect")});
  EXPECT_EQ(unknown.code, 2);
  EXPECT_TRUE(unknown.err.contains(QStringLiteral("unknown command")));
}

TEST_F(Ctl52904Test, ConfigGetAndSetThroughTheCollectorsOwnFile) {
  const ToolRun set = tool({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("COLLECTOR_OPTIONS/UTCTIME"),
                            QStringLiteral("YES")});
  ASSERT_EQ(set.code, 0) << set.err.toStdString();
  // set reports the file it saved, which is the collector's own m52904.xml.
  EXPECT_TRUE(set.out.contains(home() + QStringLiteral("/m52904.xml"))) << set.out.toStdString();
  // The key is given in lower case and with a backslash, yet it finds the value set with upper
  // case and a slash.
  const ToolRun get = tool({QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("collector_options\\utctime")});
  EXPECT_EQ(get.code, 0);
  EXPECT_EQ(get.out, QStringLiteral("YES\n"));
  const ToolRun secret = tool({QStringLiteral("config"), QStringLiteral("get"),
                               QStringLiteral("M52904/CSR_CONNECTION_PASSWORD")});
  // The password key prints masked.
  EXPECT_EQ(secret.out, QStringLiteral("*****\n"));
  const ToolRun undeclared = tool({QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("NO/SUCH")});
  // An undeclared key fails with exit 1, and the message carries 10781.
  EXPECT_EQ(undeclared.code, 1);
  EXPECT_TRUE(undeclared.err.contains(QStringLiteral("10781")));
  // set with a key but no value is a usage error.
  EXPECT_EQ(tool({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("A")}).code, 2);
  const ToolRun node = tool({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("COLLECTOR_OPTIONS"),
                             QStringLiteral("x")});
  // COLLECTOR_OPTIONS is a section holding keys, so setting it as a value fails with exit 1.
  EXPECT_EQ(node.code, 1);
  EXPECT_TRUE(node.err.contains(QStringLiteral("tree node")));
}

TEST_F(Ctl52904Test, TagsTestConnectionAndSourceTags) {
  makeDatalog();
  const ToolRun tags = tool({QStringLiteral("tags")});
  ASSERT_EQ(tags.code, 0) << tags.err.toStdString();
  // Each tag name prints on its own line.
  EXPECT_TRUE(tags.out.contains(QStringLiteral("Tank1\\Level\n"))) << tags.out.toStdString();
  EXPECT_TRUE(tags.out.contains(QStringLiteral("2 tag(s) in the datalog.")));
  const ToolRun test = tool({QStringLiteral("test-connection")});
  EXPECT_EQ(test.code, 0) << test.err.toStdString();
  EXPECT_TRUE(test.out.contains(QStringLiteral("succeeded")));
  // Writes the datalog's tag list into home()/tags.xml.
  const ToolRun list = tool({QStringLiteral("output-source-tags"), QStringLiteral("--folder"), home(),
                             QStringLiteral("--file"), QStringLiteral("tags.xml")});
  ASSERT_EQ(list.code, 0) << list.err.toStdString();
  EXPECT_TRUE(list.out.contains(QStringLiteral("2 tag(s) written to ")));
  EXPECT_TRUE(QFile::exists(home() + QStringLiteral("/tags.xml")));

  set(QStringLiteral("M52904/CSR_CONNECTION_CATALOG"), QStringLiteral("Missing"));
  // Once the catalog names a datalog that does not exist, both the connection test and the tag
  // listing fail with 1.
  EXPECT_EQ(tool({QStringLiteral("test-connection")}).code, 1);
  EXPECT_EQ(tool({QStringLiteral("tags")}).code, 1);
}

TEST_F(Ctl52904Test, RunWritesTheHoursSinceTheLastRunDateAndMovesIt) {
  makeDatalog();
  // The date is written in the ini's month-day-year form. With 11:00 as the last run and the clock
  // at 14:20, the hours 11, 12 and 13 are complete.
  ASSERT_TRUE(IniProfile(home() + QStringLiteral("/m52904.ini"))
                  .writeString(QStringLiteral("SETTINGS"), QStringLiteral("LASTRUNDATE"),
                               QStringLiteral("01-31-2024 11:00:00")));
  const ToolRun run = tool({QStringLiteral("run")});
  ASSERT_EQ(run.code, 0) << run.err.toStdString() << run.out.toStdString();
  // 3 of 3: each complete hour since the last run date gets a file.
  EXPECT_TRUE(run.out.contains(QStringLiteral("3 of 3 hour file(s) written"))) << run.out.toStdString();
  // The date moves to the start of the first hour not yet complete.
  EXPECT_EQ(iniDate(), QStringLiteral("01-31-2024 14:00:00"));
  const QStringList written = files("live");
  ASSERT_EQ(written.size(), 3) << written.join(u' ').toStdString();
  // Every file reads back with the importer's reader, six values per tag and hour.
  for (const QString& name : written) {
    QordataXMLReader reader{QString()};
    ASSERT_TRUE(reader.InitFile(home() + QStringLiteral("/live/") + name)) << reader.ErrorText().toStdString();
    ASSERT_EQ(reader.nodes(), QStringList{QStringLiteral("FloatTable")});
    // Each hour holds six rows per tag, at minutes 00, 10, 20, 30, 40 and 50.
    for (const QString& tag : {QStringLiteral("Tank1\\Level"), QStringLiteral("Tank2\\Level")}) {
      std::vector<DataFileRecord> records;
      ASSERT_TRUE(reader.GetDataByTag(QStringLiteral("FloatTable"), tag, &records)) << tag.toStdString();
      EXPECT_EQ(records.size(), 6u) << name.toStdString() << " " << tag.toStdString();
    }
  }
  // Nothing new is due within the same hour.
  const ToolRun again = tool({QStringLiteral("run")});
  EXPECT_EQ(again.code, 0);
  EXPECT_TRUE(again.out.contains(QStringLiteral("0 of 0 hour file(s)"))) << again.out.toStdString();
  EXPECT_EQ(files("live").size(), 3);
}

TEST_F(Ctl52904Test, HistoricalWritesTheRangeAndStopsWhenAsked) {
  makeDatalog();
  const ToolRun run = tool({QStringLiteral("historical"), QStringLiteral("--from"), QStringLiteral("2024-01-31 10:30:00"),
                            QStringLiteral("--to"), QStringLiteral("2024-01-31 12:59:59")});
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("2 of 2 hour file(s) written"))) << run.out.toStdString();
  EXPECT_EQ(files("historical").size(), 2);

  stop = true;  // Ctrl+C: stops before the first tag, nothing written
  const ToolRun stopped = tool({QStringLiteral("historical"), QStringLiteral("--from"),
                                QStringLiteral("2024-01-30 10:00:00"), QStringLiteral("--to"),
                                QStringLiteral("2024-01-30 12:00:00")});
  // A stopped command exits 1 and prints Cancelled, and the folder keeps only the two files from
  // before.
  EXPECT_EQ(stopped.code, 1);
  EXPECT_TRUE(stopped.out.contains(QStringLiteral("Cancelled"))) << stopped.out.toStdString();
  EXPECT_EQ(files("historical").size(), 2);

  // The three refused cases are a date without a time, a day-first date, and 12:10 to 12:50, which
  // lies inside a single hour. Each is expected as a usage error.
  const QList<QStringList> bad{
      {QStringLiteral("--from"), QStringLiteral("2024-01-31")},
      {QStringLiteral("--from"), QStringLiteral("31/01/2024 10:00"), QStringLiteral("--to"),
       QStringLiteral("2024-01-31 12:00:00")},
      {QStringLiteral("--from"), QStringLiteral("2024-01-31 12:10:00"), QStringLiteral("--to"),
       QStringLiteral("2024-01-31 12:50:00")}};
  for (const QStringList& c : bad) {
    const QStringList args = QStringList{QStringLiteral("historical")} + c;
    EXPECT_EQ(tool(args).code, 2) << args.join(u' ').toStdString();
  }
}

TEST_F(Ctl52904Test, DatalogInitRefusesBadNamesAndNeverOverwrites) {
  const QStringList base{QStringLiteral("datalog"), QStringLiteral("init"), QStringLiteral("--provider"),
                         QStringLiteral("SQLite"), QStringLiteral("--datasource"), home()};
  // The first init creates the datalog.
  EXPECT_EQ(tool(base).code, 0);
  const ToolRun again = tool(base);
  // A second init on the same data source fails with 1 and a message, rather than overwriting the
  // datalog.
  EXPECT_EQ(again.code, 1);
  EXPECT_FALSE(again.err.isEmpty());
  // A catalog name with a parent-folder step is refused as usage.
  EXPECT_EQ(tool(base + QStringList{QStringLiteral("--catalog"), QStringLiteral("../x")}).code, 2);
  // Oracle is not an accepted provider for init.
  EXPECT_EQ(tool({QStringLiteral("datalog"), QStringLiteral("init"), QStringLiteral("--provider"), QStringLiteral("Oracle"),
                  QStringLiteral("--datasource"), home()})
                .code,
            2);
}

TEST_F(Ctl52904Test, TheBuiltToolAnswersAsAProcess) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The built tool finds its home through M52904_HOME instead of a CtlEnvironment.
  env.insert(QStringLiteral("M52904_HOME"), home());
  process.setProcessEnvironment(env);
  // QOR_M52904CTL_PATH is the built executable's path, given at compile time.
  process.start(QStringLiteral(QOR_M52904CTL_PATH), {QStringLiteral("config"), QStringLiteral("get"),
                                                     QStringLiteral("COLLECTOR_OPTIONS/LOG_VERBOSITY")});
  // The 30 s limit makes a hung tool fail the assertion instead of blocking the suite.
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  // LOG_VERBOSITY was never set in this home, so this is the value a fresh configuration gives.
  EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), QStringLiteral("0\n"));
  process.start(QStringLiteral(QOR_M52904CTL_PATH), {QStringLiteral("nonsense")});
  ASSERT_TRUE(process.waitForFinished(30000));
  // The usage exit code 2 for an unknown command comes through as the process exit too.
  EXPECT_EQ(process.exitCode(), 2);
}

}  // namespace
}  // namespace qor::ctl
