/*
 * Runs m30871ctl in-process for each test, capturing its stdout and stderr in strings. Each run
 * uses the test's temporary folder as both home and tool folder, and a manual clock the test
 * controls. The constructor forces TZ to UTC and the destructor restores the earlier value or
 * unsets it, calling tzset after each change so the C library rereads it. MakeDemoPlant is built
 * on Run: it writes the demo data files, creates and seeds the embedded host through the tool's
 * own host init, then points the configuration at it with config set. CountRows opens a host
 * database directly to check what the commands stored.
 */
#include "tests/ctl/ctl_fixture.h"

#include <QDir>
#include <ctime>

#include "foundation/db/connection.h"
#include "foundation/db/query.h"
#include "tools/demo_data/demo_data_files.h"
#include "tools/demo_data/demo_plant.h"

namespace qor::ctl::test {

// clock_ starts at 00:30 on the day after DemoDay, that is 2026-03-05 00:30. A service import
// therefore sees the whole demo day as past.
CtlTest::CtlTest() : clock_(DemoDay().addDays(1).addMinutes(30)) {
  // Data files are stamped in UTC and the collector of the demo plant is in UTC: so is the test.
  hadTz_ = qEnvironmentVariableIsSet("TZ");
  savedTz_ = qgetenv("TZ");
  qputenv("TZ", "UTC");
  tzset();
}

CtlTest::~CtlTest() {
  if (hadTz_) {
    qputenv("TZ", savedTz_);
  } else {
    qunsetenv("TZ");
  }
  tzset();
}

// Each call builds a fresh CtlEnvironment, so changes to configPassword_ or stopRequested_ between
// calls apply from the next run on. Both streams are flushed before returning because QTextStream
// buffers, and without the flush out or err could lack their tail.
CtlRun CtlTest::Run(const QStringList& args) {
  CtlRun run;
  QTextStream out(&run.out);
  QTextStream err(&run.err);
  CtlEnvironment env;
  env.out = &out;
  env.err = &err;
  env.home = home();
  env.toolFolder = home();
  env.deployFolder = QStringLiteral(QOR_SOURCE_DIR "/deploy");
  env.configPassword = configPassword_;
  env.clock = &clock_;
  env.stopRequested = stopRequested_;
  run.code = RunM30871Ctl(args, env);
  out.flush();
  err.flush();
  return run;
}

// A missing or unreadable file yields an empty array rather than a test failure, so callers can
// compare against "no file".
QByteArray CtlTest::ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper only returns from this function: the calling test keeps running and
// the bytes are not written.
void CtlTest::WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  f.write(bytes);
}

void CtlTest::MakeDemoPlant() {
  demo::DemoFiles files;
  files.folder = dataFolder();
  files.firstHourUtc = DemoDay();
  files.hours = 24;
  files.series = demo::DemoSignals();
  QString error;
  // The count returned must equal files.hours, 24.
  ASSERT_EQ(demo::WriteDemoFiles(files, clock_, &error), 24) << error.toStdString();

  CtlRun r = Run({QStringLiteral("host"), QStringLiteral("init"), QStringLiteral("--provider"), QStringLiteral("SQLite"),
                  QStringLiteral("--datasource"), hostFolder(), QStringLiteral("--facility"), QStringLiteral("PLANT1"),
                  QStringLiteral("North Plant"), QStringLiteral("--facility"), QStringLiteral("PLANT2"),
                  QStringLiteral("South Plant"), QStringLiteral("--configure")});
  ASSERT_EQ(r.code, 0) << r.all();
  ASSERT_TRUE(demo::SeedDemoHost(hostFolder(), &error)) << error.toStdString();
  // Keys use "/" separators, which config set accepts like "\". DEFAULT_LAST_RUN is written
  // month-day-year and is the start of DemoDay.
  for (const auto& [key, value] : QList<std::pair<QString, QString>>{
           {QStringLiteral("M30871/PATH"), dataFolder()},
           {QStringLiteral("ZINTRA/G2_SERVER_INTERFACE_ID"), QString::number(demo::kDemoCollectorId)},
           {QStringLiteral("OPTIONS/AUTOMATED_IMPORT/DEFAULT_LAST_RUN"), QStringLiteral("03-04-2026 00:00:00")},
           // Retries would wait 10 s each: the tests want the failure at once.
           {QStringLiteral("SOURCE/RECOVERY/SECONDS"), QStringLiteral("0")},
           {QStringLiteral("TARGET/RECOVERY/SECONDS"), QStringLiteral("0")}}) {
    r = Run({QStringLiteral("config"), QStringLiteral("set"), key, value});
    ASSERT_EQ(r.code, 0) << r.all();
  }
}

int CtlTest::CountRows(const QString& schema, const QString& sql, const QVariantList& params) {
  db::Connection c(demo::EmbeddedConnectionString(hostFolder(), schema));
  db::Query q(c);
  // Both error texts are reported and -1 is returned. No test expects a count of -1, so the
  // calling assertion fails as well.
  if (!c.open() || !q.exec(sql, params) || !q.next()) {
    ADD_FAILURE() << "cannot count in " << schema.toStdString() << ": " << q.lastError().text().toStdString()
                  << c.lastError().text().toStdString();
    return -1;
  }
  return q.value(0).toInt();
}

}  // namespace qor::ctl::test
