/*
 * Tests CommonNTSERVICE's import scheduling against a settable clock. The fixture builds the
 * scheduler with a callback that records each import time, starts it with Load and RunNTService,
 * and then calls the minute timer handler by hand after moving the clock 60 seconds each time.
 * Schedule settings are written both to memory and to the configuration file, because the
 * scheduler reads the file again before each due import. The tests cover the daily, hourly and
 * every-N-minutes modes, how flag values and bad numbers are read, a tick that arrives during an
 * import, an unreadable file, and Stop.
 */
#include "importer/core/import_scheduler.h"

#include <vector>

#include "tests/importer_core/core_fixture.h"

namespace qor {
namespace {

class CommonNTServiceTest : public CoreFixture {
 protected:
  // The callback goes through OnImport, so every import is timed by the clock; keys are declared
  // and the file is read before any test starts the scheduler.
  CommonNTServiceTest() : scheduler(clock, config, log, [this] { OnImport(); }) {
    DeclareAll();
    EXPECT_TRUE(config.ReadConfig());
  }

  // Stores schedule values in the file the scheduler re-reads and in memory.
  void Schedule(std::initializer_list<std::pair<const char*, const char*>> values) {
    // Sets each value in memory and then saves the file; ASSERT in this void helper ends only the
    // helper.
    for (const auto& [key, value] : values) config.setItem(key, value);
    ASSERT_TRUE(config.SaveConfig());
  }

  void OnImport() {
    // The time is recorded before the test hook runs, so a tick nested in the hook finds this
    // import already counted.
    imports.push_back(clock.now());
    if (onImport) onImport();
  }

  // Ticks once a minute (at second 0) up to and including `until`.
  void TickEveryMinuteUntil(const DateTime& until) {
    // Ticks only while now is before until, each 60 seconds after the last. A start at 08:00:20
    // therefore ticks at 08:01:20, 08:02:20 and so on, keeping its seconds.
    while (clock.now() < until) {
      clock.advanceSeconds(60);
      scheduler.MyMinuteTimer_Timer();
    }
  }

  void StartAt(const DateTime& start) {
    // The clock is set first, so Load and RunNTService see the start time; RunNTService may import
    // immediately, as the daily test shows when the time of day has already passed.
    clock.set(start);
    scheduler.Load();
    scheduler.RunNTService();
  }

  CommonNTSERVICE scheduler;
  std::vector<DateTime> imports;
  std::function<void()> onImport;
};

DateTime Mar(int day, int h, int m, int s = 0) { return DateTime::of(2026, 3, day, h, m, s); }

TEST_F(CommonNTServiceTest, DailyTimeAlreadyPassedImportsAtTheFirstTickThenTomorrow) {
  StartAt(Mar(5, 8, 0));  // the default schedule: daily at 00:01
  EXPECT_EQ(imports, std::vector<DateTime>{Mar(5, 8, 0)});
  // Today's 00:01 has already passed, so the wake-up moves to the same time on the next day.
  EXPECT_EQ(scheduler.nextWakeUp(), Mar(6, 0, 1));
  EXPECT_TRUE(scheduler.timerEnabled());
  TickEveryMinuteUntil(Mar(6, 0, 0));
  EXPECT_EQ(imports.size(), 1u);
  TickEveryMinuteUntil(Mar(6, 0, 1));
  EXPECT_EQ(imports.back(), Mar(6, 0, 1));
  EXPECT_EQ(scheduler.nextWakeUp(), Mar(7, 0, 1));
  EXPECT_TRUE(LogText().contains("Going to Sleep mode. Will next wake up at : 03/07/2026 00:01:00"));
}

TEST_F(CommonNTServiceTest, DailyTimeStillAheadWaitsForIt) {
  Schedule({{"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\DAILY_HOUR", "9"},
            {"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\DAILY_MINUTE", "30"}});
  // 08:00:20 is before 09:30, so nothing imports at start and the wake-up is today's 09:30:00. The
  // ticks keep the :20 seconds, so the import falls on the first tick past it, 09:30:20.
  StartAt(Mar(5, 8, 0, 20));
  EXPECT_TRUE(imports.empty());
  EXPECT_EQ(scheduler.nextWakeUp(), Mar(5, 9, 30));
  TickEveryMinuteUntil(Mar(5, 9, 29, 20));
  EXPECT_TRUE(imports.empty());
  TickEveryMinuteUntil(Mar(5, 9, 30, 20));
  EXPECT_EQ(imports, std::vector<DateTime>{Mar(5, 9, 30, 20)});
  EXPECT_EQ(scheduler.nextWakeUp(), Mar(6, 9, 30));
}

TEST_F(CommonNTServiceTest, HourlyImportsAtOnceThenAtTheMinutePastEachHour) {
  Schedule({{"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\DAILY", "NO"},
            {"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\HOURLY", "YES"},
            {"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\HOURLY_MINUTE", "5"}});
  // Hourly at minute 5 started at 10:20: it imports at once and wakes at 11:05, and the ticks up
  // to 13:00 add imports at 11:05 and 12:05.
  StartAt(Mar(5, 10, 20));
  EXPECT_EQ(imports, std::vector<DateTime>{Mar(5, 10, 20)});
  EXPECT_EQ(scheduler.nextWakeUp(), Mar(5, 11, 5));
  TickEveryMinuteUntil(Mar(5, 13, 0));
  EXPECT_EQ(imports, (std::vector<DateTime>{Mar(5, 10, 20), Mar(5, 11, 5), Mar(5, 12, 5)}));
  EXPECT_EQ(scheduler.nextWakeUp(), Mar(5, 13, 5));
}

TEST_F(CommonNTServiceTest, EveryNMinutesImportsAtOnceThenEveryN) {
  Schedule({{"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\DAILY", "NO"},
            {"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\MINUTELY", "YES"},
            {"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\MINUTELY_MINUTE", "10"}});
  // Every 10 minutes from 10:00:30: one import at start, then one every tenth tick, all keeping
  // the :30 seconds.
  StartAt(Mar(5, 10, 0, 30));
  TickEveryMinuteUntil(Mar(5, 10, 30, 30));
  EXPECT_EQ(imports, (std::vector<DateTime>{Mar(5, 10, 0, 30), Mar(5, 10, 10, 30), Mar(5, 10, 20, 30),
                                            Mar(5, 10, 30, 30)}));
}

TEST_F(CommonNTServiceTest, ScheduleFlagsAreComparedExactly) {
  Schedule({{"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\DAILY", "NO"},
            {"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\HOURLY", "yes"}});
  clock.set(Mar(5, 10, 20));
  // Lower-case "yes" does not count as set, so no mode flag is on and the computation falls back
  // to the daily time.
  EXPECT_EQ(scheduler.ComputeNextWakeUp(true), Mar(5, 0, 1));  // falls back to daily
  Schedule({{"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\HOURLY", "YES"},
            {"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\MINUTELY", "YES"}});
  EXPECT_EQ(scheduler.ComputeNextWakeUp(false), Mar(5, 11, 1));  // hourly is tested first
  // Unusable stored numbers take the key's default; out-of-range ones are limited.
  Schedule({{"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\HOURLY_MINUTE", "abc"}});
  // "abc" cannot be read as a number, so the key's default minute is used; the expected 10:01
  // reflects that default.
  EXPECT_EQ(scheduler.ComputeNextWakeUp(true), Mar(5, 10, 1));
  Schedule({{"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\HOURLY", "NO"},
            {"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\MINUTELY_MINUTE", "-3"}});
  // -3 is brought into range before use, and the expected 10:30 from 10:20 follows from the
  // limited value.
  EXPECT_EQ(scheduler.ComputeNextWakeUp(false), Mar(5, 10, 30));
}

TEST_F(CommonNTServiceTest, ATickDuringARunningImportReturnsAtOnce) {
  Schedule({{"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\DAILY", "NO"},
            {"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\MINUTELY", "YES"},
            {"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\MINUTELY_MINUTE", "1"}});
  int nested = 0;
  // The hook runs inside the import. It moves the clock 10 minutes and ticks, and the busy
  // scheduler must return without starting a second import.
  onImport = [&] {
    EXPECT_TRUE(scheduler.busy());
    // The import lets window events through; a timer tick arrives well past the wake-up time.
    clock.advanceSeconds(600);
    scheduler.MyMinuteTimer_Timer();
    ++nested;
  };
  StartAt(Mar(5, 10, 0));
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(imports.size(), 1u);
  EXPECT_FALSE(scheduler.busy());
  // The wake-up was set to 10:01 before the import ran and the nested tick did not move it, so the
  // later tick at 10:10 is past it and imports.
  EXPECT_EQ(scheduler.nextWakeUp(), Mar(5, 10, 1));  // computed before the import ran
  onImport = nullptr;
  scheduler.MyMinuteTimer_Timer();
  EXPECT_EQ(imports.size(), 2u);
}

TEST_F(CommonNTServiceTest, TheFileIsReReadBeforeEveryDueImport) {
  StartAt(Mar(5, 8, 0));
  ASSERT_EQ(imports.size(), 1u);
  // Another program saves new settings; the in-memory store still has the old ones.
  QorConfiguration other(QStringLiteral("0123456789"));
  DefineAllImporterKeys(other, clock.now(), dir.path());
  other.setPath(ConfigPath());
  ASSERT_TRUE(other.ReadConfig());
  other.setItem("OPTIONS\\LOG_VERBOSITY", "3");
  other.setItem("OPTIONS\\NOIU\\LIMITFACILITY", "PLANT2");
  ASSERT_TRUE(other.SaveConfig());
  TickEveryMinuteUntil(Mar(5, 23, 0));
  // 23:00 is before the 00:01 wake-up, so no import is due and the file has not been read again.
  EXPECT_EQ(config.item("OPTIONS\\NOIU\\LIMITFACILITY"), "");  // not due: not re-read
  TickEveryMinuteUntil(Mar(6, 0, 1));
  EXPECT_EQ(imports.size(), 2u);
  EXPECT_EQ(config.item("OPTIONS\\NOIU\\LIMITFACILITY"), "PLANT2");
  // The re-read also applies the new verbosity to the log.
  EXPECT_EQ(log.verbosity(), 3);
}

TEST_F(CommonNTServiceTest, AnUnreadableFileSkipsTheImportButAdvancesTheWakeUp) {
  StartAt(Mar(5, 8, 0));
  QFile f(ConfigPath());
  // The file now holds text that cannot be parsed. At the due tick the re-read fails and the
  // import is skipped, yet the wake-up still moves on to the next day instead of staying due.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("broken");
  f.close();
  TickEveryMinuteUntil(Mar(6, 0, 1));
  EXPECT_EQ(imports.size(), 1u);
  EXPECT_EQ(scheduler.nextWakeUp(), Mar(7, 0, 1));
}

TEST_F(CommonNTServiceTest, ANegativeVerbosityInTheFileDoesNotSilenceTheLog) {
  StartAt(Mar(5, 8, 0));
  // -3 picked up at the due re-read is raised to 0, and the wake-up line is still written to the
  // log.
  Schedule({{"OPTIONS\\LOG_VERBOSITY", "-3"}});
  TickEveryMinuteUntil(Mar(6, 0, 1));
  EXPECT_EQ(log.verbosity(), 0);
  EXPECT_TRUE(LogText().contains("Will next wake up at : 03/07/2026 00:01:00"));
}

TEST_F(CommonNTServiceTest, StopEndsScheduling) {
  StartAt(Mar(5, 8, 0));
  // Stop disables the timer; the handler, called by hand after that, imports nothing even past the
  // next 00:01.
  scheduler.Stop();
  EXPECT_FALSE(scheduler.timerEnabled());
  TickEveryMinuteUntil(Mar(6, 1, 0));
  EXPECT_EQ(imports.size(), 1u);
  // The timer's id and its 60000 ms interval, which matches the 60-second steps the fixture ticks
  // with.
  EXPECT_EQ(std::string(CommonNTSERVICE::kTimerId), "NTService_Scheduler");
  EXPECT_EQ(CommonNTSERVICE::kTimerIntervalMs, 60000);
}

}  // namespace
}  // namespace qor
