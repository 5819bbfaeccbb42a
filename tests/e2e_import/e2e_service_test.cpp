// The service mode: the scheduler's due ticks running real imports (with a settable clock), and
// the real program "m30871 NTSERVICE" stopped by SIGTERM in the middle of an import.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "importer/core/import_scheduler.h"
#include "tests/e2e_import/e2e_scenario.h"
#include "tests/e2e_import/e2e_signals.h"
#include "tests/e2e_import/e2e_world.h"
#include "tests/foundation/scoped_time_zone.h"

namespace qor::e2e {
namespace {

class E2eService : public ::testing::Test {
 protected:
  void SetUp() override {
    world_ = std::make_unique<ImportWorld>(HostEngine::SQLite, DateTime::of(2026, 3, 10, 4, 30, 0),
                                           /*serviceProcess=*/true);
    ASSERT_TRUE(world_->error().isEmpty()) << world_->error().toStdString();
    ASSERT_TRUE(world_->Provision(Collector(), Plant())) << world_->error().toStdString();
    ASSERT_TRUE(world_->WriteData(DataStart(), kDataHours)) << world_->error().toStdString();
    world_->Set("OPTIONS\\AUTOMATED_IMPORT\\DEFAULT_LAST_RUN", QStringLiteral("03-09-2026 00:00:00"));
  }

  test::ScopedTimeZone utc_{"UTC"};
  std::unique_ptr<ImportWorld> world_;
};

TEST_F(E2eService, DueTicksReReadTheConfigurationAndImportFromTheLastRun) {
  ImportWorld& w = *world_;
  w.Set("OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\DAILY", QStringLiteral("NO"));
  w.Set("OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\HOURLY", QStringLiteral("YES"));
  w.Set("OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\HOURLY_MINUTE", QStringLiteral("5"));
  ASSERT_TRUE(w.Save());
  // A value changed in memory only: the due tick re-reads the file, so the import still works.
  w.Set("ZINTRA\\G2_SERVER_INTERFACE_ID", QStringLiteral("99"));

  int imports = 0;
  ImportRequest request;
  request.serviceLike = true;
  CommonNTSERVICE scheduler(w.clock(), w.config(), w.log(), [&] {
    ++imports;
    EXPECT_EQ(w.Run(request).outcome, ImportOutcome::Successful);
  });
  scheduler.Load();
  scheduler.RunNTService();  // 04:30, hourly at minute 5: this hour's time has passed, so import now
  EXPECT_EQ(imports, 1);
  EXPECT_EQ(w.Get("ZINTRA\\G2_SERVER_INTERFACE_ID"), QStringLiteral("7"));
  EXPECT_TRUE(w.LogHas(QStringLiteral("Going to Sleep mode. Will next wake up at : 03/10/2026 05:05:00")));
  EXPECT_EQ(w.Rows("PLANT2", "DATADDH", 103).size(), 24);

  w.clock().set(DateTime::of(2026, 3, 10, 5, 0, 0));
  scheduler.MyMinuteTimer_Timer();
  EXPECT_EQ(imports, 1) << "not due yet";

  w.clock().set(DateTime::of(2026, 3, 10, 5, 6, 0));
  scheduler.MyMinuteTimer_Timer();
  EXPECT_EQ(imports, 2);
  // The second import ran from the stored last run (04:00 UTC) to 05:00: one more hour.
  EXPECT_TRUE(w.LogHas(QStringLiteral("Date Range for import into PLANT2 is set to 03/10/2026 04:00:00 to "
                                      "03/10/2026 05:00:00")));
  EXPECT_EQ(w.Rows("PLANT2", "DATADDH", 103).size(), 25);
  EXPECT_EQ(w.RootRows(QStringLiteral("SELECT FileName, LASTRUN FROM g2_server_run ORDER BY FileName")),
            QStringList({QStringLiteral("PLANT1|2026-03-10 05:00:00"), QStringLiteral("PLANT2|2026-03-10 05:00:00")}));
  EXPECT_TRUE(w.LogHas(QStringLiteral("Going to Sleep mode. Will next wake up at : 03/10/2026 06:05:00")));
  scheduler.Stop();
}

// The log of the service process (not the test's own, which lies in the same folder).
QString ServiceLog(const QString& folder, const QString& ownLog) {
  const QDir logs(folder + QStringLiteral("/log"));
  for (const QString& name : logs.entryList({QStringLiteral("*_ntservice.log")})) {
    if (logs.filePath(name) == ownLog) continue;
    QFile file(logs.filePath(name));
    if (file.open(QIODevice::ReadOnly)) return QString::fromUtf8(file.readAll());
  }
  return QString();
}

// Starts the program on the world's folder, with the given arguments.
void StartProgram(QProcess& program, const ImportWorld& w, const QStringList& arguments) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("M30871_HOME"), w.programFolder());
  env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(QOR_M30871_PATH), arguments);
}

// Waits up to 30 seconds for a text in the service's log.
bool WaitForLog(ImportWorld& w, const QString& text) {
  QElapsedTimer waited;
  waited.start();
  while (!ServiceLog(w.programFolder(), w.log().currentFilePath()).contains(text)) {
    if (waited.elapsed() > 30000) return false;
    QThread::msleep(50);
  }
  return true;
}

TEST_F(E2eService, SigtermWhileIdleEndsTheServiceAtOnce) {
  ImportWorld& w = *world_;
  w.Set("OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\DAILY", QStringLiteral("NO"));
  w.Set("OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\MINUTELY", QStringLiteral("YES"));
  w.Set("ZINTRA\\G2_SERVER_INTERFACE_ID", QStringLiteral("99"));  // no such collector: nothing to import
  ASSERT_TRUE(w.Save());
  QProcess service;
  StartProgram(service, w, {QStringLiteral("ntservice")});
  ASSERT_TRUE(service.waitForStarted(10000));
  ASSERT_TRUE(WaitForLog(w, QStringLiteral("Going to Sleep mode. Will next wake up at : ")));
  service.terminate();
  ASSERT_TRUE(service.waitForFinished(10000));
  EXPECT_EQ(service.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(service.exitCode(), 0);
  const QString log = ServiceLog(w.programFolder(), w.log().currentFilePath());
  EXPECT_TRUE(log.contains(QStringLiteral("Collector (id=99) does not exist or has been deleted.")));
  EXPECT_TRUE(log.contains(QStringLiteral("Service stop requested (SIGTERM).")));
  EXPECT_TRUE(log.contains(QStringLiteral("Service stopped.")));
  // The level-0 lines also reach standard error, which systemd keeps in the journal.
  const QString journal = QString::fromLocal8Bit(service.readAllStandardError());
  EXPECT_TRUE(journal.contains(QStringLiteral("m30871: Service stop requested (SIGTERM).\n"))) << journal.toStdString();
  EXPECT_TRUE(journal.contains(QStringLiteral("m30871: Service stopped.\n"))) << journal.toStdString();
}

TEST_F(E2eService, WithoutNtserviceTheProgramSaysTheWindowsAreMissing) {
  QProcess program;
  StartProgram(program, *world_, {});
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitCode(), 2);
  EXPECT_TRUE(QString::fromLocal8Bit(program.readAllStandardError()).contains(QStringLiteral("not available")));
}

TEST_F(E2eService, SigtermStopsTheRunningImportAtASlotBoundaryAndExitsZero) {
  ImportWorld& w = *world_;
  // Every N minutes: the service imports at its first tick. Slow it down so the signal lands mid-import.
  w.Set("OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\DAILY", QStringLiteral("NO"));
  w.Set("OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\MINUTELY", QStringLiteral("YES"));
  w.Set("OPTIONS\\PERFORMANCE\\THROTTLE", QStringLiteral("TRUE"));
  // A long pause after every slot: once the first value is stored, the import cannot finish
  // before the signal arrives, however loaded the machine is.
  w.Set("OPTIONS\\PERFORMANCE\\POLL_WAIT", QStringLiteral("500"));
  ASSERT_TRUE(w.Save());

  QProcess service;
  StartProgram(service, w, {QStringLiteral("NTSERVICE")});
  ASSERT_TRUE(service.waitForStarted(10000)) << service.errorString().toStdString();
  ASSERT_TRUE(WaitForLog(w, QStringLiteral("Date Range for import into")))
      << ServiceLog(w.programFolder(), w.log().currentFilePath()).toStdString();
  // The first stored value is the sign that the import is under way.
  ASSERT_TRUE(WaitForLog(w, QStringLiteral("Wrote "))) << ServiceLog(w.programFolder(), w.log().currentFilePath()).toStdString();
  service.terminate();  // SIGTERM
  ASSERT_TRUE(service.waitForFinished(20000));
  EXPECT_EQ(service.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(service.exitCode(), 0);

  const QString log = ServiceLog(w.programFolder(), w.log().currentFilePath());
  EXPECT_TRUE(log.contains(QStringLiteral("Service stop requested (SIGTERM).")));
  EXPECT_TRUE(log.contains(QStringLiteral("Service stopped.")));
  const qsizetype at = log.indexOf(QStringLiteral("Import stopped on request before facility '"));
  ASSERT_GE(at, 0) << log.toStdString();
  const QString unfinished = log.mid(at).section(QLatin1Char('\''), 1, 1);
  const QStringList stored = w.RootRows(QStringLiteral("SELECT FileName FROM g2_server_run"));
  EXPECT_FALSE(stored.contains(unfinished)) << unfinished.toStdString();
}

}  // namespace
}  // namespace qor::e2e
