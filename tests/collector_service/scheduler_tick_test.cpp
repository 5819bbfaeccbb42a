// The scheduler's tick with a fake source reader: when a tick runs, what it logs, the busy flag,
// a configuration file that cannot be read, the configuration watch, the housekeeping after a
// completed run, errors escaping a run, and the service start with its timer.
#include <gtest/gtest.h>

#include "collector/service/collector_scheduler.h"
#include "foundation/core/qor_error.h"
#include "tests/collector_service/scheduler_fixture.h"

namespace qor::test {
namespace {

using Mode = CollectorSchedulerMode;

// Names the instances Service and Tray, so failures show the mode.
std::string modeName(const ::testing::TestParamInfo<Mode>& info) {
  return info.param == Mode::Service ? "Service" : "Tray";
}

class SchedulerTick : public ::testing::TestWithParam<Mode>, public SchedulerFixture {};

// Without a wake time, the first tick runs at once whatever the minute, then sets 11:01. Ticks
// before that neither run nor move the wake time, and only the tray logs the skipped ticks.
TEST_P(SchedulerTick, HourlyAtMinuteOneRunsAtOnceThenOnlyFromMinuteOne) {
  CollectorScheduler& s = make(GetParam());
  ASSERT_FALSE(s.nextWake());
  tickAt(at(10, 30, 20));
  EXPECT_EQ(source.count(QStringLiteral("ProcessData")), 1);
  ASSERT_TRUE(s.nextWake());
  EXPECT_EQ(*s.nextWake(), at(11, 1));
  const QString sleep11 = QStringLiteral("Going to Sleep mode. Will next wake up at : 01/31/2024 11:01:00");
  EXPECT_TRUE(logged(sleep11));
  // The tray writes the line as an activity line, the service straight to the log.
  EXPECT_EQ(activityLines().contains(sleep11), GetParam() == Mode::Tray);

  // Ticks at 10:31:20, 10:32:20 and so on up to 11:00:20, all short of 11:01:00.
  for (DateTime t = at(10, 31, 20); t < at(11, 1); t = t.addSeconds(60)) tickAt(t);
  tickAt(at(11, 0, 59));
  EXPECT_EQ(source.count(QStringLiteral("ProcessData")), 1);
  EXPECT_EQ(*s.nextWake(), at(11, 1));
  const QString notYet = QStringLiteral("Timer Fired but 01/31/2024 11:00:59 is not >= to 01/31/2024 11:01:00");
  EXPECT_EQ(logged(notYet), GetParam() == Mode::Tray);
  EXPECT_EQ(loggedStartingWith(QStringLiteral("Timer Fired but ")), GetParam() == Mode::Tray);

  // A tick exactly at the wake time is due, since the check is greater-or-equal.
  tickAt(at(11, 1, 0));
  EXPECT_EQ(source.count(QStringLiteral("ProcessData")), 2);
  EXPECT_EQ(*s.nextWake(), at(12, 1));
  EXPECT_TRUE(logged(QStringLiteral("Going to Sleep mode. Will next wake up at : 01/31/2024 12:01:00")));
  EXPECT_FALSE(s.busy());
}

TEST_P(SchedulerTick, MinutelyRunsAtTheFirstTickFiveMinutesAfterTheLastRun) {
  saveWith({{CollectorKeys::kScheduleHourly, QStringLiteral("NO")},
            {CollectorKeys::kScheduleMinutely, QStringLiteral("YES")},
            {CollectorKeys::kScheduleMinutelyMinute, QStringLiteral("5")}});
  make(GetParam());
  QStringList runs;
  source.duringRun = [&](const CollectorRunObserver&) { runs << clock.now().toText(DateFormat::Log); };
  // The timer drifts: one tick every 61 seconds.
  for (int k = 0; k <= 15; ++k) tickAt(at(10, 30, 20).addSeconds(61 * k));
  // The 5 minutes count from each run's own time, with the seconds kept. 10:30:20 runs and wakes
  // at 10:35:20, first passed by the tick at 10:35:25, which wakes at 10:40:25; that is met at
  // 10:40:30, then comes 10:45:35. So sixteen ticks give four runs, each five seconds later in its
  // minute.
  EXPECT_EQ(runs, QStringList({QStringLiteral("01/31/2024 10:30:20"), QStringLiteral("01/31/2024 10:35:25"),
                               QStringLiteral("01/31/2024 10:40:30"), QStringLiteral("01/31/2024 10:45:35")}));
}

// A lower-case yes is not YES, so the daily values apply. The first tick runs and sets 00:01 the
// next day; ticks at 11:01, 23:59 and 00:00:59 wait, and the 00:01 run sets the day after.
TEST_P(SchedulerTick, HourlyYesInLowerCaseFallsToTheDailySchedule) {
  saveWith({{CollectorKeys::kScheduleHourly, QStringLiteral("yes")},
            {CollectorKeys::kScheduleMinutely, QStringLiteral("NO")},
            {CollectorKeys::kScheduleDailyHour, QStringLiteral("0")},
            {CollectorKeys::kScheduleDailyMinute, QStringLiteral("1")}});
  CollectorScheduler& s = make(GetParam());
  tickAt(at(10, 30));
  EXPECT_EQ(*s.nextWake(), DateTime::of(2024, 2, 1, 0, 1));
  tickAt(at(11, 1));
  tickAt(at(23, 59));
  tickAt(DateTime::of(2024, 2, 1, 0, 0, 59));
  EXPECT_EQ(source.count(QStringLiteral("ProcessData")), 1);
  tickAt(DateTime::of(2024, 2, 1, 0, 1));
  EXPECT_EQ(source.count(QStringLiteral("ProcessData")), 2);
  EXPECT_EQ(*s.nextWake(), DateTime::of(2024, 2, 2, 0, 1));
}

// A tick arriving while a run is in progress is dropped: it neither starts a second run nor moves
// the wake time, even when two hours late.
TEST_P(SchedulerTick, ATickDuringARunIsIgnored) {
  CollectorScheduler& s = make(GetParam());
  int nested = 0;
  source.duringRun = [&](const CollectorRunObserver&) {
    // The hook fires again in the 11:01 run; the counter keeps that run from ticking.
    if (nested++ > 0) return;
    EXPECT_TRUE(s.busy());
    // A timer tick let through between tags, well past the next wake time.
    tickAt(clock.now().addSeconds(7200));
  };
  tickAt(at(10, 30, 20));
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(source.count(QStringLiteral("ProcessData")), 1);
  EXPECT_FALSE(s.busy());
  EXPECT_EQ(*s.nextWake(), at(11, 1));  // moved on once, by the tick that ran
  tickAt(at(11, 1));
  EXPECT_EQ(source.count(QStringLiteral("ProcessData")), 2);
}

// A truncated file makes the due tick skip its run and the tag reload, yet the wake time still
// moves to 12:01, so the failure is not retried every minute. Once the file is saved again, the
// 12:01 tick runs.
TEST_P(SchedulerTick, AConfigurationFileThatCannotBeReadSkipsTheRunAndKeepsTheSchedule) {
  CollectorScheduler& s = make(GetParam());
  s.Load();
  tickAt(at(10, 30, 20));
  {
    QFile file(configPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<qorconfigurationxml><data>cut off here");
  }
  tickAt(at(11, 1, 5));
  EXPECT_EQ(source.count(QStringLiteral("ProcessData")), 1);
  EXPECT_EQ(source.count(QStringLiteral("SettingsChanged")), 0);
  EXPECT_EQ(*s.nextWake(), at(12, 1));
  EXPECT_TRUE(logged(QStringLiteral("LoadXML() failed in QorConfiguration.ReadConfig().")));
  EXPECT_TRUE(logged(QStringLiteral("Going to Sleep mode. Will next wake up at : 01/31/2024 12:01:00")));
  EXPECT_FALSE(s.busy());

  ASSERT_TRUE(config.SaveConfig());  // the file is repaired
  tickAt(at(12, 1, 5));
  EXPECT_EQ(source.count(QStringLiteral("ProcessData")), 2);
}

// The value set only in memory (7) is replaced by the file's 3 when the due tick reads the file,
// and the logger takes it. Non-numeric text then sets verbosity 0, as EffectiveCollectorVerbosity
// does.
TEST_P(SchedulerTick, ADueTickReadsTheFileAgainAndAppliesItsVerbosity) {
  make(GetParam());
  saveWith({{CollectorKeys::kLogVerbosity, QStringLiteral("3")}});
  set(CollectorKeys::kLogVerbosity, QStringLiteral("7"));  // only in memory: the tick must read the file
  tickAt(at(10, 30, 20));
  EXPECT_EQ(logger.verbosity(), 3);
  EXPECT_EQ(config.item(QString::fromLatin1(CollectorKeys::kLogVerbosity)), QStringLiteral("3"));
  EXPECT_TRUE(loggedStartingWith(QStringLiteral("[Log Verbosity is set to 3, Log Date is ")));

  saveWith({{CollectorKeys::kLogVerbosity, QStringLiteral("not a number")}});
  tickAt(at(11, 1));
  EXPECT_EQ(logger.verbosity(), 0);
}

// Every status from the fake reader is run once. Only Completed is followed by CleanXML_Dir, and
// lastRunResult reports the status given.
TEST_P(SchedulerTick, HousekeepingFollowsOnlyACompletedRun) {
  const CollectorRunStatus cases[] = {CollectorRunStatus::Completed,     CollectorRunStatus::Refused,
                                      CollectorRunStatus::SourceUnavailable, CollectorRunStatus::QueryFailed,
                                      CollectorRunStatus::WriteFailed,   CollectorRunStatus::Busy};
  CollectorScheduler& s = make(GetParam());
  DateTime now = at(10, 30);
  for (const CollectorRunStatus status : cases) {
    source.calls.clear();
    source.runStatus = status;
    tickAt(now);
    EXPECT_EQ(source.count(QStringLiteral("ProcessData")), 1) << collectorRunStatusName(status);
    EXPECT_EQ(source.count(QStringLiteral("CleanXML_Dir")), status == CollectorRunStatus::Completed ? 1 : 0)
        << collectorRunStatusName(status);
    ASSERT_TRUE(s.lastRunResult());
    EXPECT_EQ(s.lastRunResult()->status, status);
    // Ticking at the wake time just set keeps every row's tick due.
    now = *s.nextWake();
  }
}

// A QorError thrown out of the run is caught by the tick and logged with its number and text, and
// the busy flag is cleared. The next due tick then runs normally with its housekeeping, while the
// failed run had none.
TEST_P(SchedulerTick, AnErrorEscapingARunIsLoggedAndTheNextTickRuns) {
  CollectorScheduler& s = make(GetParam());
  bool fail = true;
  source.duringRun = [&](const CollectorRunObserver&) {
    if (std::exchange(fail, false)) throw QorError(ErrorNumber::kKeyDoesNotExist, QStringLiteral("Key does not exist"));
  };
  tickAt(at(10, 30, 20));
  EXPECT_TRUE(logged(QStringLiteral("ERROR: MyMinuteTimer_Timer() 10781 - Key does not exist")));
  EXPECT_FALSE(s.busy());
  tickAt(at(11, 1));
  EXPECT_EQ(source.count(QStringLiteral("ProcessData")), 2);
  EXPECT_EQ(source.count(QStringLiteral("CleanXML_Dir")), 1);
}

// The timer fires every 60000 ms under an id that depends on the mode and starts disabled; raising
// it runs the same tick at the clock's time.
TEST_P(SchedulerTick, TheTimerIsTheOneMinuteSchedulerTimerAndDrivesTheTick) {
  CollectorScheduler& s = make(GetParam());
  EXPECT_EQ(s.timer().interval(), 60000);
  EXPECT_EQ(s.timer().id(), GetParam() == Mode::Service ? QStringLiteral("NTService_CollectorScheduler")
                                                        : QStringLiteral("TrayMode_CollectorScheduler"));
  EXPECT_FALSE(s.timerEnabled());
  s.setTimerEnabled(true);
  EXPECT_TRUE(s.timer().running());
  clock.set(at(10, 30, 20));
  s.timer().RaiseTimer();
  EXPECT_EQ(source.count(QStringLiteral("ProcessData")), 1);
  s.setTimerEnabled(false);
  EXPECT_FALSE(s.timer().running());
}

INSTANTIATE_TEST_SUITE_P(Modes, SchedulerTick, ::testing::Values(Mode::Service, Mode::Tray), modeName);

// ---- service window ---------------------------------------------------------------------------

class ServiceScheduler : public ::testing::Test, public SchedulerFixture {};

// okToRun set to false does not stop the service start. RunNTService starts the reader, runs once
// with housekeeping, then enables the timer; Unload disables the timer and stops the reader.
TEST_F(ServiceScheduler, StartsEvenWhenTheChecksFailRunsOnceAtOnceThenByTheTimer) {
  source.okToRun = false;
  CollectorScheduler& s = make(Mode::Service);
  clock.set(at(10, 30, 20));
  s.RunNTService();
  EXPECT_EQ(source.calls, QStringList({QStringLiteral("StartRunning"), QStringLiteral("ProcessData"),
                                       QStringLiteral("CleanXML_Dir")}));
  EXPECT_TRUE(s.timerEnabled());
  EXPECT_TRUE(s.timer().running());
  s.Unload();
  EXPECT_FALSE(s.timerEnabled());
  EXPECT_EQ(source.calls.last(), QStringLiteral("StopRunning"));
}

// Load notes the file's time, and a due tick that finds a newer one calls SettingsChanged once,
// before ProcessData. An unchanged file causes no reload. A change made before a tick that is not
// due (13:30) waits for the next due tick (14:01).
TEST_F(ServiceScheduler, AChangedConfigurationFileReloadsTheTagsOnceBeforeTheRun) {
  CollectorScheduler& s = make(Mode::Service);
  s.Load();
  ASSERT_TRUE(s.configurationTime());
  tickAt(at(10, 30, 20));
  EXPECT_EQ(source.count(QStringLiteral("SettingsChanged")), 0);

  saveWith({{"M52904\\TAGCOUNT", QStringLiteral("1")}, {"M52904\\TAG1", QStringLiteral("[FloatTable].FIT101")}});
  source.calls.clear();
  tickAt(at(11, 1));
  EXPECT_EQ(source.calls, QStringList({QStringLiteral("SettingsChanged"), QStringLiteral("ProcessData"),
                                       QStringLiteral("CleanXML_Dir")}));
  EXPECT_TRUE(logged(QStringLiteral("The configuration file has changed; the source tags are loaded again.")));

  // Not again while the file stays as it is.
  tickAt(at(12, 1));
  tickAt(at(13, 1));
  EXPECT_EQ(source.count(QStringLiteral("SettingsChanged")), 1);
  EXPECT_EQ(source.count(QStringLiteral("ProcessData")), 3);

  // A change that is not due yet is seen at the next due tick.
  touchConfiguration();
  tickAt(at(13, 30));
  EXPECT_EQ(source.count(QStringLiteral("SettingsChanged")), 1);
  tickAt(at(14, 1));
  EXPECT_EQ(source.count(QStringLiteral("SettingsChanged")), 2);
}

// The immediate run of RunNTService already compares against the time Load noted.
TEST_F(ServiceScheduler, AChangeBetweenLoadAndTheFirstTickIsSeen) {
  CollectorScheduler& s = make(Mode::Service);
  s.Load();
  touchConfiguration();
  s.RunNTService();
  EXPECT_EQ(source.count(QStringLiteral("SettingsChanged")), 1);
}

// With no file at Load there is no stored time, and a file appearing later counts as a change.
TEST_F(ServiceScheduler, ANewFileWhereNoneWasAtLoadIsAChange) {
  ASSERT_TRUE(QFile::remove(configPath()));
  CollectorScheduler& s = make(Mode::Service);
  s.Load();
  EXPECT_FALSE(s.configurationTime());
  ASSERT_TRUE(config.SaveConfig());
  tickAt(at(10, 30, 20));
  EXPECT_EQ(source.count(QStringLiteral("SettingsChanged")), 1);
  EXPECT_TRUE(s.configurationTime());
}

// The tray scheduler never calls SettingsChanged or StartRunning, yet still runs on each due tick.
TEST(TrayScheduler, DoesNotWatchTheConfigurationFile) {
  SchedulerFixture f;
  CollectorScheduler& s = f.make(Mode::Tray);
  s.Load();
  f.tickAt(at(10, 30, 20));
  f.touchConfiguration();
  f.tickAt(at(11, 1));
  EXPECT_EQ(f.source.count(QStringLiteral("SettingsChanged")), 0);
  EXPECT_EQ(f.source.count(QStringLiteral("StartRunning")), 0);  // the tray's run states start the reader
  EXPECT_EQ(f.source.count(QStringLiteral("ProcessData")), 2);
}

}  // namespace
}  // namespace qor::test
