// The service scheduler on the real source reader and an embedded datalog: a stop request during
// a scheduled run leaves only whole files, the last run date at the first hour not written, and
// the next start fills the rest; a completed run is followed by the output folders' housekeeping.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "collector/service/collector_run_source.h"
#include "collector/service/collector_scheduler.h"
#include "tests/collector/datalog_scenario.h"
#include "tests/foundation/scoped_time_zone.h"

namespace qor::test {
namespace {

DateTime utc(int h, int mi = 0, int s = 0) { return DateTime::of(2024, 1, 31, h, mi, s); }

const QString kFloat = QStringLiteral("[FloatTable].FIT101");
const QString kText = QStringLiteral("[StringTable].Batch\\State");
const QString kOther = QStringLiteral("[FloatTable].TT200");

class SchedulerOnDatalog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.ready()) << world.error.toStdString();
    for (const QString& key : {kFloat, kText, kOther}) scenario.addKey(key);
    for (int m = 0; m < 180; ++m) {
      const DateTime t = utc(10).addMinutes(m);
      scenario.addRow(kFloat, t.addSeconds(15), m + 0.5);
      scenario.addRow(kText, t, QStringLiteral("S%1").arg(m));
      if (m % 7 != 0) scenario.addRow(kOther, t.addSeconds(59), -m * 1.25);
    }
    scenario.store();
    world.setTags(scenario.keys());
    world.clock.set(utc(13, 5));
    world.writeIni(QStringLiteral("[SETTINGS]\nLASTRUNDATE=01-31-2024 10:00:00\n"));
    // The scheduler reads the file at every due tick.
    world.config.setPath(world.folder.filePath(QStringLiteral("m52904.xml")));
    ASSERT_TRUE(world.config.SaveConfig());
  }

  QString livePath(int hour) const { return QDir(world.liveFolder()).filePath(CollectorWorld::fileName(utc(hour))); }
  void expectHour(int hour) const { scenario.expectFile(readDataFile(livePath(hour), kDataFileKey), utc(hour)); }
  // Every entry of the live folder, hidden and temporary ones included.
  QStringList liveEntries() const {
    return QDir(world.liveFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name);
  }

  CollectorWorld world{DatalogEngine::SQLite};
  ScopedTimeZone zone{"UTC"};
  DatalogScenario scenario{*world.datalog};
};

TEST_F(SchedulerOnDatalog, AStopDuringARunLeavesWholeFilesAndTheFirstUnwrittenHourForTheNextStart) {
  CustomCollectorSourceReader& reader = world.makeReader(true);
  SourceReaderRunSource source(reader);
  CollectorScheduler scheduler(CollectorSchedulerMode::Service, source, world.config, world.logger, world.clock);
  int finished = 0;
  scheduler.setFinishedCallback([&] { ++finished; });
  // Events are let through after each tag: the stop signal arrives after the first tag of the
  // second hour.
  int pumps = 0;
  world.events.setHook([&] {
    if (++pumps == 4) scheduler.requestStop();
  });
  scheduler.Load();
  scheduler.RunNTService();

  ASSERT_TRUE(scheduler.lastRunResult());
  const CollectorRunResult& run = *scheduler.lastRunResult();
  EXPECT_EQ(run.status, CollectorRunStatus::Cancelled) << collectorRunStatusName(run.status) << "\n"
                                                       << world.activityText();
  EXPECT_EQ(run.hoursWritten, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(scheduler.timerEnabled());
  EXPECT_EQ(liveEntries(), QStringList({CollectorWorld::fileName(utc(10))}));
  expectHour(10);
  EXPECT_EQ(world.iniValue(), QStringLiteral("01-31-2024 11:00:00"));

  // The next start of the service collects the hours from there.
  world.events.setHook({});
  CustomCollectorSourceReader& again = world.makeReader(true);
  SourceReaderRunSource nextSource(again);
  CollectorScheduler next(CollectorSchedulerMode::Service, nextSource, world.config, world.logger, world.clock);
  next.Load();
  next.RunNTService();
  ASSERT_TRUE(next.lastRunResult());
  EXPECT_TRUE(next.lastRunResult()->completed()) << next.lastRunResult()->failure.toStdString();
  EXPECT_EQ(next.lastRunResult()->hoursWritten, 2);
  for (int hour : {10, 11, 12}) expectHour(hour);
  EXPECT_EQ(liveEntries().size(), 3);
  EXPECT_EQ(world.iniValue(), QStringLiteral("01-31-2024 13:00:00"));
  next.requestStop();
}

TEST_F(SchedulerOnDatalog, HousekeepingRunsAfterACompletedRunOnly) {
  // A data file far older than KEEP_XMLFILES_FOR in the historical folder.
  const QString old = QDir(world.historicalFolder()).filePath(QStringLiteral("20230101_00Z.xml"));
  {
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<qordataxml/>");
    ASSERT_TRUE(f.flush());  // before the time is set: a later flush would set it again
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2023, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime));
  }
  CustomCollectorSourceReader& reader = world.makeReader(true);
  SourceReaderRunSource source(reader);
  CollectorScheduler scheduler(CollectorSchedulerMode::Service, source, world.config, world.logger, world.clock);
  world.events.setHook([&] { scheduler.requestStop(); });
  scheduler.RunNTService();
  ASSERT_TRUE(scheduler.lastRunResult());
  EXPECT_EQ(scheduler.lastRunResult()->status, CollectorRunStatus::Cancelled);
  EXPECT_TRUE(QFile::exists(old));

  world.events.setHook({});
  CollectorScheduler next(CollectorSchedulerMode::Service, source, world.config, world.logger, world.clock);
  next.RunNTService();
  ASSERT_TRUE(next.lastRunResult());
  EXPECT_TRUE(next.lastRunResult()->completed()) << next.lastRunResult()->failure.toStdString();
  EXPECT_FALSE(QFile::exists(old));
  next.requestStop();
}

// A tag added to the configuration file while the service runs is in the files of the very next
// scheduled run, not only of the run after it.
TEST_F(SchedulerOnDatalog, ATagAddedToTheFileIsCollectedByTheNextRun) {
  world.setTags({kFloat});
  ASSERT_TRUE(world.config.SaveConfig());
  CustomCollectorSourceReader& reader = world.makeReader(true);
  SourceReaderRunSource source(reader);
  CollectorScheduler scheduler(CollectorSchedulerMode::Service, source, world.config, world.logger, world.clock);
  scheduler.Load();
  world.clock.set(utc(12, 5));
  scheduler.RunNTService();
  ASSERT_TRUE(scheduler.lastRunResult() && scheduler.lastRunResult()->completed());
  const ReadBackFile before = readDataFile(livePath(11), kDataFileKey);
  ASSERT_TRUE(before.ok) << before.error.toStdString();
  EXPECT_EQ(before.nodes, QStringList({QStringLiteral("FloatTable")}));

  world.setTags(scenario.keys());
  ASSERT_TRUE(world.config.SaveConfig());
  {
    QFile file(world.config.path());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
  }
  world.clock.set(utc(13, 1, 10));
  scheduler.MyMinuteTimer_Timer();
  ASSERT_TRUE(scheduler.lastRunResult());
  EXPECT_TRUE(scheduler.lastRunResult()->completed()) << scheduler.lastRunResult()->failure.toStdString();
  EXPECT_EQ(scheduler.lastRunResult()->hoursWritten, 1);
  expectHour(12);  // every key of the scenario, both tables
  scheduler.requestStop();
}

}  // namespace
}  // namespace qor::test
