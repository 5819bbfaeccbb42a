// The installed product: `cmake --install` into a temporary prefix lays out the importer's program
// folder with the collector in collector/, the deploy scripts and units pointing into the prefix;
// then the installed tools, started without any of the environment variables a developer sets,
// find their folders and scripts, and one collector run and one scheduled import carry a datalog's
// values into a host.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "foundation/db/connection.h"
#include "foundation/db/query.h"

namespace qor {
namespace {

// Checks the installed product from outside. Each test installs the build into a fresh temporary
// prefix, then reads the files laid out there or runs the installed tools as separate processes.
// ProcessRun keeps a child's exit code and both of its output streams. InstalledProduct::run
// starts a program with the developer variables removed from its environment, and importer and
// collector start the two control programs under the prefix. The first test reads the layout and
// the service units. The second builds a host, configures both tools through their config
// commands, generates a datalog, runs the collector once and the importer once, and then queries
// the stored rows.
struct ProcessRun {
  int code = -1;
  QString out, err;
  std::string text() const { return (out + err).toStdString(); }
};

// Each test gets its own temporary folder and its own install. QTemporaryDir removes the folder
// and everything written into it when the fixture is destroyed.
class InstalledProduct : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The prefix is a subfolder of the temporary folder, so the host file and the units folder can
    // sit beside the install without being inside it.
    prefix_ = dir_.filePath(QStringLiteral("plant-interface"));
    // QOR_CMAKE_COMMAND and QOR_BUILD_DIR are macros the test is compiled with. They name the
    // cmake program and the build tree to install from.
    const ProcessRun install = run(QStringLiteral(QOR_CMAKE_COMMAND),
                            {QStringLiteral("--install"), QStringLiteral(QOR_BUILD_DIR), QStringLiteral("--prefix"), prefix_});
    // A failing ASSERT in SetUp skips the test body, so neither test runs against a partial
    // install.
    ASSERT_EQ(install.code, 0) << install.text();
  }

  // A program of the install (or any program), with none of the variables that would point it at
  // the checkout or at another program folder.
  ProcessRun run(const QString& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing these four variables means a tool can find its program folder, its scripts and its
    // configuration only from where it is installed.
    for (const char* name : {"M30871_HOME", "M52904_HOME", "QOR_DEPLOY_DIR", "QOR_SOURCE_DIR"}) {
      env.remove(QString::fromLatin1(name));
    }
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir_.path());
    p.start(program, args);
    ProcessRun r;
    // Each run may take up to five minutes. On a timeout the code stays -1, the output is never
    // read, and err holds the command line that hung.
    if (!p.waitForFinished(300000)) {
      r.err = QStringLiteral("did not finish: ") + program + QLatin1Char(' ') + args.join(QLatin1Char(' '));
      return r;
    }
    // A crash also gives -1, so the code alone does not tell a crash from a timeout. The err text
    // does.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
  }
  // The importer's control program is at the top of the prefix and the collector's is in
  // collector/, the same layout the first test checks.
  ProcessRun importer(const QStringList& args) { return run(prefix_ + QStringLiteral("/m30871ctl"), args); }
  ProcessRun collector(const QStringList& args) { return run(prefix_ + QStringLiteral("/collector/m52904ctl"), args); }
  QString readText(const QString& path) {
    QFile f(path);
    // An unreadable file gives an empty text, so the contains checks that follow fail instead of
    // crashing.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  QTemporaryDir dir_;
  QString prefix_;
};

TEST_F(InstalledProduct, LaysOutTheProgramFolderAndPointsTheUnitsIntoIt) {
  for (const char* file : {"m30871", "m30871ctl", "collector/m52904", "collector/m52904ctl",
                           "deploy/host/sqlite/root.sql", "deploy/datalog/sqlite.sql", "deploy/install_services.sh",
                           "deploy/systemd/m30871.service", "deploy/systemd/m52904.service", "help/12036.html",
                           "help/style.css"}) {
    EXPECT_TRUE(QFileInfo::exists(prefix_ + u'/' + QLatin1String(file))) << file;
  }
  // Both are tested as executable because the units start the collector directly, and the
  // installer script is run as a program.
  EXPECT_TRUE(QFileInfo(prefix_ + QStringLiteral("/collector/m52904")).isExecutable());
  EXPECT_TRUE(QFileInfo(prefix_ + QStringLiteral("/deploy/install_services.sh")).isExecutable());
  const QString importerUnit = readText(prefix_ + QStringLiteral("/deploy/systemd/m30871.service"));
  const QString collectorUnit = readText(prefix_ + QStringLiteral("/deploy/systemd/m52904.service"));
  // Each expected line includes its newline, so the path must end exactly at the prefix and cannot
  // be the beginning of a longer path.
  EXPECT_TRUE(importerUnit.contains(QStringLiteral("ExecStart=") + prefix_ + QStringLiteral("/m30871 NTSERVICE\n")));
  EXPECT_TRUE(importerUnit.contains(QStringLiteral("Environment=M30871_HOME=") + prefix_ + u'\n'));
  EXPECT_TRUE(collectorUnit.contains(QStringLiteral("ExecStart=") + prefix_ + QStringLiteral("/collector/m52904 NTSERVICE\n")));
  EXPECT_TRUE(collectorUnit.contains(QStringLiteral("Environment=M52904_HOME=") + prefix_ + QStringLiteral("/collector\n")));
  // Neither unit may name /opt/m30871: every path in them has to come from the prefix passed to
  // the install.
  EXPECT_FALSE((importerUnit + collectorUnit).contains(QStringLiteral("/opt/m30871")));
  // The status windows watch the default service names: the units answer to them once enabled.
  EXPECT_TRUE(importerUnit.contains(QStringLiteral("\nAlias=Zintra_M30871_Interface.service\n")));
  EXPECT_TRUE(collectorUnit.contains(QStringLiteral("\nAlias=Zintra_M52904_Collector.service\n")));

  // The service installer shows its steps without changing anything.
  const ProcessRun dry = run(QStringLiteral("bash"), {prefix_ + QStringLiteral("/deploy/install_services.sh"), QStringLiteral("--dry-run"),
                                               QStringLiteral("--units-dir"), dir_.filePath(QStringLiteral("units"))});
  // The dry run must still exit with 0, so a failure in a step it only prints is still caught.
  ASSERT_EQ(dry.code, 0) << dry.text();
  // The installer prints each step after '+ ', and the ownership step must name this install's
  // prefix.
  EXPECT_TRUE(dry.out.contains(QStringLiteral("+ chown -R m30871:m30871 ") + prefix_)) << dry.text();
  EXPECT_TRUE(dry.out.contains(QStringLiteral("m52904.service"))) << dry.text();
  // The units folder was only passed as an argument, so finding it missing shows that the dry run
  // wrote nothing.
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("units"))));
}

TEST_F(InstalledProduct, OneCollectorRunAndOneScheduledImportFromTheInstallStoreValues) {
  const QString collectorHome = prefix_ + QStringLiteral("/collector");
  // For SQLite the data source is a path, so the host is kept as a file in the temporary folder.
  const QString host = dir_.filePath(QStringLiteral("host"));
  // The host: made from the installed scripts, found by the installed tool on its own.
  ProcessRun r = importer({QStringLiteral("host"), QStringLiteral("init"), QStringLiteral("--provider"), QStringLiteral("SQLite"),
                    QStringLiteral("--datasource"), host, QStringLiteral("--facility"), QStringLiteral("PLANT1"),
                    QStringLiteral("North Plant"), QStringLiteral("--facility"), QStringLiteral("PLANT2"),
                    QStringLiteral("South Plant"), QStringLiteral("--configure")});
  ASSERT_EQ(r.code, 0) << r.text();
  // The output names the scripts' folder, which must be the deploy folder of the install and not
  // of the checkout.
  EXPECT_TRUE(r.out.contains(QStringLiteral("from ") + prefix_ + QStringLiteral("/deploy"))) << r.text();
  // The configuration file appears in the prefix, so later config commands from either tool write
  // beside the installed programs.
  EXPECT_TRUE(QFileInfo::exists(prefix_ + QStringLiteral("/m30871.xml"))) << "the importer's folder is the install's";
  // QOR_DEMO_DATA_PATH is a program built with the tests. It seeds the new host before the tools
  // are configured.
  r = run(QStringLiteral(QOR_DEMO_DATA_PATH), {QStringLiteral("seed-host"), QStringLiteral("--host"), host});
  ASSERT_EQ(r.code, 0) << r.text();

  // The last three whole hours, in this machine's local time (the datalog's).
  const QDateTime now = QDateTime::currentDateTime();
  // firstHour is the start of the current hour, and start is three hours earlier. At 14:25, for
  // example, firstHour is 14:00 and start is 11:00, leaving the three whole hours 11, 12 and 13.
  const QDateTime firstHour(now.date(), QTime(now.time().hour(), 0));
  const QDateTime start = firstHour.addSecs(-3 * 3600);
  const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
  // The importer reads from the collector's live folder. Its last run is stored as start converted
  // to UTC, in month-day-year form, so the scheduled import begins at start.
  for (const QStringList& args : {
           QStringList{QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("M30871\\PATH"), collectorHome + QStringLiteral("/live")},
           QStringList{QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("ZINTRA\\G2_SERVER_INTERFACE_ID"), QStringLiteral("1")},
           QStringList{QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("OPTIONS\\AUTOMATED_IMPORT\\DEFAULT_LAST_RUN"),
                       start.toUTC().toString(QStringLiteral("MM-dd-yyyy HH:mm:ss"))}}) {
    r = importer(args);
    ASSERT_EQ(r.code, 0) << r.text();
  }

  // The collector shares the importer's configuration file (its default) and finds its scripts.
  r = collector({QStringLiteral("datalog"), QStringLiteral("init"), QStringLiteral("--provider"), QStringLiteral("SQLite"),
                 QStringLiteral("--datasource"), collectorHome});
  ASSERT_EQ(r.code, 0) << r.text();
  // The collector's datalog connection points at the same SQLite folder that datalog init used.
  // Two tags are read, and the live and historical folders sit under the collector's folder.
  const QList<QStringList> settings{
      {QStringLiteral("M52904\\CSR_CONNECTION_PROVIDER"), QStringLiteral("SQLite")},
      {QStringLiteral("M52904\\CSR_CONNECTION_DATASOURCE"), collectorHome},
      {QStringLiteral("M52904\\CSR_CONNECTION_CATALOG"), QStringLiteral("RSLinx")},
      {QStringLiteral("M52904\\TAGCOUNT"), QStringLiteral("2")},
      {QStringLiteral("M52904\\TAG1"), QStringLiteral("[FloatTable].LT101")},
      {QStringLiteral("M52904\\TAG2"), QStringLiteral("[StringTable].GRADE")},
      {QStringLiteral("COLLECTOR_OPTIONS\\XML_LIVE_FILE_PATH"), collectorHome + QStringLiteral("/live")},
      {QStringLiteral("COLLECTOR_OPTIONS\\XML_HISTORICAL_FILE_PATH"), collectorHome + QStringLiteral("/historical")}};
  // Each setting is written by its own process, and each one must exit with 0.
  for (const QStringList& kv : settings) {
    r = collector({QStringLiteral("config"), QStringLiteral("set"), kv[0], kv[1]});
    ASSERT_EQ(r.code, 0) << r.text();
  }
  // mkpath also returns true for a folder that already exists, so these calls do not depend on
  // what datalog init created.
  ASSERT_TRUE(QDir().mkpath(collectorHome + QStringLiteral("/live")));
  ASSERT_TRUE(QDir().mkpath(collectorHome + QStringLiteral("/historical")));
  // The datalog runs from an hour before start up to now, one row a minute, so every minute of the
  // three whole hours has data.
  r = collector({QStringLiteral("datalog"), QStringLiteral("generate"), QStringLiteral("--tags"), QStringLiteral("8"),
                 QStringLiteral("--from"), start.addSecs(-3600).toString(format), QStringLiteral("--to"), now.toString(format),
                 QStringLiteral("--step-seconds"), QStringLiteral("60")});
  ASSERT_EQ(r.code, 0) << r.text();
  QFile ini(collectorHome + QStringLiteral("/m52904.ini"));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  // LASTRUNDATE is written in local time, unlike the importer's last run above, which was
  // converted to UTC.
  ini.write(QStringLiteral("[SETTINGS]\nLASTRUNDATE=%1\n").arg(start.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss"))).toUtf8());
  ini.close();

  r = collector({QStringLiteral("run")});
  ASSERT_EQ(r.code, 0) << r.text();
  // The live folder must hold at least three files, for the three whole hours since LASTRUNDATE.
  EXPECT_GE(QDir(collectorHome + QStringLiteral("/live")).entryList(QDir::Files).size(), 3) << r.text();

  // --service runs one scheduled import, starting from the last run that was set above.
  r = importer({QStringLiteral("import"), QStringLiteral("--service")});
  ASSERT_EQ(r.code, 0) << r.text();

  // The hourly tank level and the hourly grade (a word) reached PLANT1, for each of the hours.
  db::Connection plant(QStringLiteral("Provider=SQLite;Data Source=%1;Initial Catalog=PLANT1;").arg(host));
  ASSERT_TRUE(plant.open()) << plant.lastError().text().toStdString();
  db::Query level(plant);
  // The minimum is selected as well, but only the count of non-null values is checked.
  ASSERT_TRUE(level.exec(QStringLiteral("SELECT COUNT(*), MIN(CURVALUE) FROM DATADDH WHERE VARID = 101 AND CURVALUE IS NOT NULL")));
  ASSERT_TRUE(level.next());
  EXPECT_GE(level.value(0).toInt(), 3) << r.text();
  db::Query grade(plant);
  ASSERT_TRUE(grade.exec(QStringLiteral("SELECT TEXTVALUE FROM DATADDH WHERE VARID = 107 ORDER BY DATESTAMP")));
  int words = 0;
  // A grade counts only when it is a non-empty text that does not parse as a number, so grades
  // stored as numbers or blanks would not reach three.
  while (grade.next()) {
    const QString text = grade.value(0).toString();
    bool number = false;
    text.toDouble(&number);
    if (!text.isEmpty() && !number) ++words;
  }
  EXPECT_GE(words, 3) << r.text();
}

}  // namespace
}  // namespace qor
