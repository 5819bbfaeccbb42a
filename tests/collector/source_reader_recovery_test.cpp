// A run that cannot finish: the datalog going away in the middle of a run and coming back, a
// session lost between runs, a datalog away at the start, a cancelled run, a run started inside
// a run, settings changed during a run, and output that cannot be written. No hour is lost: an
// hour that was not read whole is not written (an older file of it stays as it was), the last run
// date stays at it and the next run fills it.
#include <gtest/gtest.h>

#include <QFile>

#include "tests/collector/datalog_scenario.h"
#include "tests/foundation/scoped_time_zone.h"

namespace qor::test {
namespace {

DateTime utc(int h, int mi = 0, int s = 0) { return DateTime::of(2024, 1, 31, h, mi, s); }

const QString kFloat = QStringLiteral("[FloatTable].FIT101");
const QString kText = QStringLiteral("[StringTable].Batch\\State");
const QString kOther = QStringLiteral("[FloatTable].TT200");

class Recovery : public ::testing::TestWithParam<DatalogEngine> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.ready()) << world.error.toStdString();
    for (const QString& key : {kFloat, kText, kOther}) scenario.addKey(key);
    // A value every minute of 10:00 to 13:00 UTC, and one more in each minute for the text tag.
    for (int m = 0; m < 180; ++m) {
      const DateTime t = utc(10).addMinutes(m);
      scenario.addRow(kFloat, t.addSeconds(15), m + 0.5);
      scenario.addRow(kText, t, QStringLiteral("S%1").arg(m));
      scenario.addRow(kText, t.addSeconds(30), QStringLiteral("T%1").arg(m));
      if (m % 7 != 0) scenario.addRow(kOther, t.addSeconds(59), -m * 1.25);  // some minutes stay empty
    }
    scenario.store();
    world.setTags(scenario.keys());
    world.clock.set(utc(13, 5));
    world.writeIni(QStringLiteral("[SETTINGS]\nLASTRUNDATE=01-31-2024 10:00:00\n"));
  }

  QString livePath(int hour) const { return QDir(world.liveFolder()).filePath(CollectorWorld::fileName(utc(hour))); }
  void expectHour(int hour) const { scenario.expectFile(readDataFile(livePath(hour), kDataFileKey), utc(hour)); }

  CollectorWorld world{GetParam()};
  ScopedTimeZone zone{"UTC"};
  DatalogScenario scenario{*world.datalog};
};

TEST_P(Recovery, AnHourWhoseQueryFailedIsNotWrittenAndTheNextRunFillsIt) {
  const QByteArray old("an older file of the hour, kept until a whole hour replaces it");
  {
    QFile f(livePath(11));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
  }
  CustomCollectorSourceReader& reader = world.makeReader();
  bool broken = false;
  CollectorRunObserver observer;
  observer.progress = [&](const CollectorRunProgress& p) {
    if (p.hourIndex == 2 && p.tagIndex == 2 && !broken) {
      world.datalog->goAway();
      broken = true;
    }
  };
  const CollectorRunResult failed = reader.ProcessData(observer);
  EXPECT_EQ(failed.status, CollectorRunStatus::QueryFailed) << collectorRunStatusName(failed.status);
  EXPECT_EQ(failed.hoursWritten, 1);
  ASSERT_TRUE(failed.stoppedAtUtc);
  EXPECT_EQ(*failed.stoppedAtUtc, utc(11));
  EXPECT_FALSE(failed.failure.isEmpty());
  expectHour(10);
  QFile kept(livePath(11));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), old);
  EXPECT_FALSE(QFile::exists(livePath(12)));
  EXPECT_EQ(world.iniValue(), QStringLiteral("01-31-2024 11:00:00"));
  EXPECT_TRUE(world.loggedStartingWith(QStringLiteral("Error in GetValues from source: ")));
  EXPECT_TRUE(world.loggedStartingWith(QStringLiteral("The file 20240131_11Z.xml was not written: ")));

  world.datalog->comeBack();
  world.clock.set(utc(13, 6));
  const CollectorRunResult next = reader.ProcessData();
  EXPECT_TRUE(next.completed()) << next.failure.toStdString();
  EXPECT_EQ(next.hoursWritten, 2);
  for (int hour : {10, 11, 12}) expectHour(hour);
  EXPECT_EQ(world.iniValue(), QStringLiteral("01-31-2024 13:00:00"));
  EXPECT_TRUE(world.logged(QStringLiteral("The source connection was reopened.")));
}

TEST_P(Recovery, ADatalogAwayAtTheStartOfARunLeavesEverythingForTheNextRun) {
  CustomCollectorSourceReader& reader = world.makeReader();
  world.datalog->goAway();
  const CollectorRunResult away = reader.ProcessData();
  if (GetParam() == DatalogEngine::PostgreSQL) {
    EXPECT_EQ(away.status, CollectorRunStatus::SourceUnavailable);
    EXPECT_TRUE(world.liveFiles().isEmpty());
    EXPECT_EQ(world.iniValue(), QStringLiteral("01-31-2024 10:00:00"));
  } else {
    // The embedded file still opens; its tables are what is missing.
    EXPECT_EQ(away.status, CollectorRunStatus::QueryFailed);
    EXPECT_EQ(away.hoursWritten, 0);
  }
  EXPECT_EQ(away.hoursWritten, 0);
  world.datalog->comeBack();
  const CollectorRunResult back = reader.ProcessData();
  EXPECT_TRUE(back.completed()) << back.failure.toStdString();
  EXPECT_EQ(back.hoursWritten, 3);
  for (int hour : {10, 11, 12}) expectHour(hour);
}

TEST_P(Recovery, ACancelledRunWritesNoPartOfTheHourInProgress) {
  CustomCollectorSourceReader& reader = world.makeReader();
  CollectorRunObserver observer;
  int asked = 0;
  observer.progress = [&](const CollectorRunProgress& p) {
    EXPECT_EQ(p.hourCount, 3);
    EXPECT_EQ(p.tagCount, 3);
  };
  observer.cancelRequested = [&] { return ++asked == 5; };  // before the second tag of the second hour
  const CollectorRunResult result = reader.ProcessData(observer);
  EXPECT_EQ(result.status, CollectorRunStatus::Cancelled);
  EXPECT_EQ(result.hoursWritten, 1);
  expectHour(10);
  EXPECT_FALSE(QFile::exists(livePath(11)));
  EXPECT_EQ(world.iniValue(), QStringLiteral("01-31-2024 11:00:00"));
  EXPECT_TRUE(reader.ProcessData().completed());
  for (int hour : {10, 11, 12}) expectHour(hour);
}

TEST_P(Recovery, ARunStartedDuringARunIsRefusedAndTheFirstGoesOn) {
  CustomCollectorSourceReader& reader = world.makeReader();
  std::optional<CollectorRunResult> inner;
  // A timer tick let through between tags starts another run on the same reader.
  world.events.setHook([&] {
    if (!inner) inner = reader.ProcessHistoricalData(utc(10), utc(12));
  });
  const CollectorRunResult outer = reader.ProcessData();
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->status, CollectorRunStatus::Busy);
  EXPECT_TRUE(outer.completed()) << outer.failure.toStdString();
  EXPECT_TRUE(QDir(world.historicalFolder()).isEmpty());
  for (int hour : {10, 11, 12}) expectHour(hour);
}

TEST_P(Recovery, SettingsChangedDuringARunApplyToTheNextRun) {
  CustomCollectorSourceReader& reader = world.makeReader();
  CollectorRunObserver observer;
  observer.progress = [&](const CollectorRunProgress& p) {
    if (p.hourIndex == 1 && p.tagIndex == 1) {
      world.setTags({kFloat});
      reader.SettingsChanged();
    }
  };
  const CollectorRunResult result = reader.ProcessData(observer);
  EXPECT_TRUE(result.completed()) << result.failure.toStdString();
  for (int hour : {10, 11, 12}) expectHour(hour);  // the run keeps the tags it started with
  EXPECT_FALSE(reader.hasSourceConnection());     // the next run connects with the new settings
  EXPECT_EQ(reader.cache().TagCount(), 1);
}

TEST_P(Recovery, OutputThatCannotBeWrittenStopsBeforeAnything) {
  struct Case {
    const char* key;
    QString value;
    CollectorRunStatus status;
  };
  const Case cases[] = {
      {"COLLECTOR_OPTIONS\\XML_LIVE_FILE_PATH", world.folder.filePath(QStringLiteral("absent")),
       CollectorRunStatus::WriteFailed},
      {"M52904\\XML_FILE_NAME_FORMAT", QStringLiteral("YYYYMMDD"), CollectorRunStatus::Refused},
      {"M52904\\XML_FILE_NAME_FORMAT", QStringLiteral("MMDD_HH"), CollectorRunStatus::Refused},
  };
  for (const Case& c : cases) {
    CollectorWorld& w = world;
    const QString saved = w.config.item(QString::fromLatin1(c.key));
    w.set(c.key, c.value);
    CustomCollectorSourceReader& reader = w.makeReader();
    const CollectorRunResult result = reader.ProcessData();
    EXPECT_EQ(result.status, c.status) << c.key << " " << collectorRunStatusName(result.status);
    EXPECT_FALSE(result.failure.isEmpty());
    EXPECT_TRUE(w.liveFiles().isEmpty());
    EXPECT_EQ(w.iniValue(), QStringLiteral("01-31-2024 10:00:00"));
    w.set(c.key, saved);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, Recovery, ::testing::Values(DatalogEngine::SQLite, DatalogEngine::PostgreSQL),
                         [](const auto& info) { return std::string(datalogEngineName(info.param)); });

// A server restart between runs ends the collector's session; the next run finds it gone and
// opens a new one instead of failing every query from then on.
TEST(RecoveryPostgreSQL, ASessionLostBetweenRunsIsReopened) {
  CollectorWorld world(DatalogEngine::PostgreSQL);
  ScopedTimeZone zone("UTC");
  ASSERT_TRUE(world.ready()) << world.error.toStdString();
  DatalogScenario scenario(*world.datalog);
  scenario.addKey(kFloat);
  for (int m = 0; m < 120; ++m) scenario.addRow(kFloat, utc(10).addMinutes(m), m * 1.0);
  scenario.store();
  world.setTags(scenario.keys());
  world.clock.set(utc(11, 5));
  world.writeIni(QStringLiteral("[SETTINGS]\nLASTRUNDATE=01-31-2024 10:00:00\n"));
  CustomCollectorSourceReader& reader = world.makeReader();
  ASSERT_TRUE(reader.ProcessData().completed());
  world.datalog->dropSessions();
  world.clock.set(utc(12, 5));
  const CollectorRunResult result = reader.ProcessData();
  EXPECT_TRUE(result.completed()) << result.failure.toStdString();
  EXPECT_EQ(result.hoursWritten, 1);
  scenario.expectFile(readDataFile(QDir(world.liveFolder()).filePath(CollectorWorld::fileName(utc(11))), kDataFileKey),
                      utc(11));
  EXPECT_TRUE(world.logged(QStringLiteral("The source connection was lost. Reopening it.")));
  EXPECT_TRUE(world.logged(QStringLiteral("The source connection was reopened.")));
}

}  // namespace
}  // namespace qor::test
