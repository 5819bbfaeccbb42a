// The real m52904 process. "m52904 NTSERVICE", stopped by SIGTERM while its first run writes hours from
// an embedded datalog: it ends with 0, leaves only whole hour files and its last run date at the
// first hour it did not write, so the next start collects exactly the rest.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <iostream>

#include "collector/source/hour_windows.h"
#include "collector/source/last_run_date_text.h"
#include "common/collector_config_keys.h"
#include "foundation/core/date_time.h"
#include "foundation/core/ini_profile.h"
#include "foundation/db/connection.h"
#include "foundation/db/datalog_provisioner.h"
#include "tests/collector_program/program_world.h"

namespace qor::test {
namespace {

// There are 300 tags in the datalog and in the configuration. The last run date is set 30 hours
// back, so the first run has about 30 hours to write and is still busy when it is stopped.
constexpr int kTags = 300;
constexpr int kHoursBack = 30;

// All files in the log folder are joined in directory order. Files that cannot be opened are
// skipped.
QString logOf(const QString& folder) {
  QString text;
  for (const QString& name : QDir(folder + QStringLiteral("/log")).entryList(QDir::Files)) {
    QFile f(folder + QStringLiteral("/log/") + name);
    if (f.open(QIODevice::ReadOnly)) text += QString::fromUtf8(f.readAll());
  }
  return text;
}

// The condition is polled every 20 ms until the deadline passes. One last check after the deadline
// lets a condition that turned true at the very end still count.
bool waitFor(const std::function<bool()>& condition, int milliseconds) {
  QDeadlineTimer deadline(milliseconds);
  while (!deadline.hasExpired()) {
    if (condition()) return true;
    QThread::msleep(20);
  }
  return condition();
}

// The UTC hour a data file is named by ("20240131_15Z.xml").
std::optional<DateTime> hourOfFile(const QString& name) {
  // A valid name has exactly 16 characters: eight date digits, an underscore, two hour digits and
  // "Z.xml". Any other name gives nullopt.
  if (!name.endsWith(QStringLiteral("Z.xml")) || name.size() != 16) return std::nullopt;
  // Dashes are inserted at 6 and then at 4, so the positions of the earlier digits are not moved.
  // The result has the form "YYYY-MM-DD HH:00:00" and is parsed as Sql text.
  return DateTime::fromText(name.left(8).insert(6, u'-').insert(4, u'-') + u' ' + name.mid(9, 2) +
                                QStringLiteral(":00:00"),
                            DateFormat::Sql);
}

TEST(CollectorServiceStop, SigtermDuringARunLeavesWholeHoursAndTheLastRunDateAtTheFirstUnwritten) {
  ProgramWorld world;
  const QString folder = world.collectorFolder();
  const QString live = folder + QStringLiteral("/live");
  ASSERT_TRUE(QDir().mkpath(live));
  world.writeProxy(QStringLiteral("NO"));

  const QString datalogFile = folder + QStringLiteral("/RSLinx.sqlite");
  // The provisioner builds the SQLite datalog from the deploy folder of the source tree. Its last
  // error is printed if the creation fails.
  db::DatalogProvisioner provisioner(QStringLiteral(QOR_SOURCE_DIR "/deploy"));
  ASSERT_TRUE(provisioner.createSqliteDatalog(datalogFile)) << provisioner.lastError().text().toStdString();
  // These keys point the collector at the SQLite datalog in its own folder and at the live folder
  // it writes into. Verbosity 1 keeps the log small.
  std::map<QString, QString> values{
      {QStringLiteral("M52904\\CSR_CONNECTION_PROVIDER"), QStringLiteral("SQLite")},
      {QStringLiteral("M52904\\CSR_CONNECTION_DATASOURCE"), folder},
      {QStringLiteral("M52904\\CSR_CONNECTION_CATALOG"), QStringLiteral("RSLinx")},
      {QStringLiteral("M52904\\TAGCOUNT"), QString::number(kTags)},
      {QStringLiteral("COLLECTOR_OPTIONS\\XML_LIVE_FILE_PATH"), live},
      {QStringLiteral("COLLECTOR_OPTIONS\\LOG_VERBOSITY"), QStringLiteral("1")}};
  {
    // The connection names the same provider, folder and catalog as the configuration above, so
    // the process reads the tags inserted here.
    db::Connection c(QStringLiteral("Provider=SQLite;Data Source=%1;Initial Catalog=RSLinx;").arg(folder));
    ASSERT_TRUE(c.open()) << c.lastError().text().toStdString();
    // All 300 inserts run in one transaction and are committed together.
    ASSERT_TRUE(c.beginTransaction());
    for (int i = 1; i <= kTags; ++i) {
      ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO TagTable (TagIndex, TagName) VALUES (?, ?)"),
                            {i, QStringLiteral("Tank%1\\Level").arg(i)}));
      // Each tag n gets a configuration entry TAGn that refers to the tag of the same name, read
      // from the float table.
      values[QStringLiteral("M52904\\TAG%1").arg(i)] = QStringLiteral("[FloatTable].Tank%1\\Level").arg(i);
    }
    ASSERT_TRUE(c.commit());
  }
  ProgramWorld::writeConfig(folder + QStringLiteral("/m52904.xml"), folder, values);
  // The real process runs on the system clock, not on the world's manual clock, so the start must
  // be counted back from the real current time.
  const DateTime start = SystemClock().now().addSeconds(-3600 * kHoursBack);
  // LASTRUNDATE in the ini file is where the process starts collecting, so the first run begins 30
  // hours back.
  ASSERT_TRUE(IniProfile(folder + QStringLiteral("/m52904.ini"))
                  .writeString(QStringLiteral("SETTINGS"), QStringLiteral("LASTRUNDATE"), lastRunDateText(start)));

  QProcess service;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // M52904_HOME points the process at the temporary collector folder.
  env.insert(QStringLiteral("M52904_HOME"), folder);
  service.setProcessEnvironment(env);
  service.start(QStringLiteral(QOR_M52904_PATH), {QStringLiteral("NTSERVICE")});
  ASSERT_TRUE(service.waitForStarted(10000)) << service.errorString().toStdString();
  // The sign that a run is under way: the first file of an hour appears in the live folder.
  ASSERT_TRUE(waitFor([&] { return !QDir(live).entryList(QDir::Files | QDir::Hidden).isEmpty(); }, 60000))
      << logOf(folder).toStdString();
  service.terminate();  // SIGTERM
  ASSERT_TRUE(service.waitForFinished(60000));
  // A normal exit with code 0 shows the signal was handled as a stop request and did not kill the
  // process.
  EXPECT_EQ(service.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(service.exitCode(), 0);
  const QString log = logOf(folder);
  EXPECT_TRUE(log.contains(QStringLiteral("Service stop requested (SIGTERM)."))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Service stopped."))) << log.toStdString();
  // The level-0 lines also reach standard error, which systemd keeps in the journal.
  const QString journal = QString::fromLocal8Bit(service.readAllStandardError());
  // The journal check looks for each line prefixed with "m52904: " and ended by a newline.
  EXPECT_TRUE(journal.contains(QStringLiteral("m52904: Service stop requested (SIGTERM).\n"))) << journal.toStdString();
  EXPECT_TRUE(journal.contains(QStringLiteral("m52904: Service stopped.\n"))) << journal.toStdString();

  // Only whole hour files (none when the stop came during the first hour), one after the other
  // from the start hour; no file of the hour in progress.
  const QStringList files = QDir(live).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  // The expected first hour is the start in UTC, floored to the hour. For example, if
  // secondsSinceZero % 3600 is 1234, then 1234 seconds are taken off to reach the full hour.
  DateTime expected = earliestUtcOf(start).addSeconds(-(earliestUtcOf(start).secondsSinceZero() % 3600));
  for (const QString& name : files) {
    const auto hour = hourOfFile(name);
    // Any file in the live folder that is not named by an hour fails the test at once, because it
    // is taken to be a partial or stray file.
    ASSERT_TRUE(hour.has_value()) << "not an hour file: " << name.toStdString();
    EXPECT_EQ(hour->toText(DateFormat::Sql), expected.toText(DateFormat::Sql));
    EXPECT_GT(QFileInfo(live + u'/' + name).size(), 0);
    // Each file must be the hour right after the one before, so a gap or a repeated hour fails the
    // test.
    expected = expected.addSeconds(3600);
  }
  // The count is only printed, because how many hours fit before the stop depends on the machine's
  // speed.
  std::cout << "hour files written before the stop: " << files.size() << " of about " << kHoursBack << "\n";
  // The last run date: the first hour not written.
  const auto stored = IniProfile(folder + QStringLiteral("/m52904.ini"))
                          .readString(QStringLiteral("SETTINGS"), QStringLiteral("LASTRUNDATE"));
  ASSERT_TRUE(stored.has_value());
  const auto lastRun = parseLastRunDateText(*stored);
  ASSERT_TRUE(lastRun.has_value()) << stored->toStdString();
  // The stored date is taken to UTC and floored to the hour. It must equal expected, which the
  // loop has left one hour past the last file written, so the next start resumes with no gap and
  // no repeat.
  const DateTime lastRunUtc = earliestUtcOf(*lastRun);
  EXPECT_EQ(lastRunUtc.addSeconds(-(lastRunUtc.secondsSinceZero() % 3600)).toText(DateFormat::Sql),
            expected.toText(DateFormat::Sql))
      << stored->toStdString();
}

// With no tags configured, the process finishes its run and logs that it is going to sleep. A
// SIGTERM during that sleep must also end it with code 0 and the stop line.
TEST(CollectorServiceStop, SigtermWhileAsleepEndsWithZero) {
  ProgramWorld world;
  world.writeProxy(QStringLiteral("NO"));
  QProcess service;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("M52904_HOME"), world.collectorFolder());
  service.setProcessEnvironment(env);
  // The lowercase "ntservice" argument checks that the real program accepts the word in any case.
  service.start(QStringLiteral(QOR_M52904_PATH), {QStringLiteral("ntservice")});
  ASSERT_TRUE(service.waitForStarted(10000)) << service.errorString().toStdString();
  ASSERT_TRUE(waitFor([&] { return logOf(world.collectorFolder()).contains(QStringLiteral("Going to Sleep mode.")); },
                      60000))
      << logOf(world.collectorFolder()).toStdString();
  service.terminate();
  ASSERT_TRUE(service.waitForFinished(30000));
  EXPECT_EQ(service.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(service.exitCode(), 0);
  EXPECT_TRUE(logOf(world.collectorFolder()).contains(QStringLiteral("Service stopped.")));
}

// All display variables are removed, so a windowed mode has no display to use. The program must
// say so on standard error and exit with code 2.
TEST(CollectorWindowedModes, WithoutADisplayTheProgramSaysSoAndEndsWith2) {
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(name));
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(QOR_M52904_PATH), {QStringLiteral("TRAYAPP")});
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitCode(), 2);
  EXPECT_TRUE(QString::fromUtf8(program.readAllStandardError()).contains(QStringLiteral("there is no display")));
}

// The real program opens the window of its mode: the tray window writes its product lines and
// starts running; the view window explains its mode. Both keep running until they are ended.
TEST(CollectorWindowedModes, TheRealProgramOpensTheWindowOfItsMode) {
  // Each case pairs a command-line argument with a log line that shows its window has opened.
  struct Case {
    QString argument;
    QString line;
  };
  const QList<Case> cases = {
      {QStringLiteral("TRAYAPP"), QStringLiteral("Product: Zintra Collector Utility to Rockwell Factory Talk SE")},
      {QStringLiteral("NTCONTROL"), QStringLiteral("You are running in NT SERVICE VIEW/CONTROL/CONFIGURE mode.")},
  };
  for (const Case& c : cases) {
    ProgramWorld world;
    world.writeProxy(QStringLiteral("NO"));
    QTemporaryDir runtime;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("M52904_HOME"), world.collectorFolder());
    // The offscreen platform lets the window open without a display. The runtime folder is a new
    // temporary one for each case.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QOR_M52904_PATH), {c.argument});
    ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
    EXPECT_TRUE(waitFor([&] { return logOf(world.collectorFolder()).contains(c.line); }, 60000))
        << c.argument.toStdString() << "\n" << logOf(world.collectorFolder()).toStdString();
    // The process is still running after its line appears, which shows that the open window keeps
    // it alive.
    EXPECT_EQ(program.state(), QProcess::Running) << "the window keeps the program alive";
    // The process is killed and awaited inside the loop, so it is gone before this case's world
    // and runtime folders are deleted.
    program.kill();
    program.waitForFinished(10000);
  }
}

}  // namespace
}  // namespace qor::test
