// Stopping the scheduler (SIGTERM in service mode): at once when idle, at the next tag when a run
// is in progress, the finished callback once and only after the run, and nothing afterwards.
#include <gtest/gtest.h>

#include "collector/service/collector_scheduler.h"
#include "tests/collector_service/scheduler_fixture.h"

namespace qor::test {
namespace {

using Mode = CollectorSchedulerMode;

// Each test builds a service-mode scheduler through start(). Its finished callback counts its
// calls and notes whether a run was still marked busy at that moment.
class SchedulerStop : public ::testing::Test, public SchedulerFixture {
 protected:
  CollectorScheduler& start() {
    CollectorScheduler& s = make(Mode::Service);
    s.setFinishedCallback([this] {
      ++finishedCalls;
      busyWhenFinished = scheduler->busy();
    });
    return s;
  }
  int finishedCalls = 0;
  bool busyWhenFinished = false;
};

// An idle stop finishes inside requestStop itself: one callback, the timer off, and StopRunning as
// the reader's only call. Afterwards a tick, a raised timer, re-enabling the timer and a new
// service start all leave ProcessData uncalled and the callback count at one.
TEST_F(SchedulerStop, WhenIdleItFinishesAtOnceAndNothingRunsAfterwards) {
  CollectorScheduler& s = start();
  s.RunNTService();
  ASSERT_TRUE(s.timerEnabled());
  // Cleared after the start's own run, so that only the calls caused by the stop remain.
  source.calls.clear();

  s.requestStop();
  EXPECT_EQ(finishedCalls, 1);
  EXPECT_TRUE(s.finished());
  EXPECT_FALSE(s.timerEnabled());
  EXPECT_FALSE(s.timer().running());
  EXPECT_EQ(source.calls, QStringList({QStringLiteral("StopRunning")}));
  EXPECT_TRUE(logged(QStringLiteral("The collector scheduler has stopped.")));

  tickAt(at(15, 0));
  s.timer().RaiseTimer();
  s.setTimerEnabled(true);
  s.RunNTService();
  s.requestStop();
  EXPECT_FALSE(s.timerEnabled());
  EXPECT_EQ(source.count(QStringLiteral("ProcessData")), 0);
  EXPECT_EQ(finishedCalls, 1);
}

// A stop before RunNTService still counts as the single finish, and the later start runs nothing.
TEST_F(SchedulerStop, BeforeTheServiceStartsNothingRuns) {
  CollectorScheduler& s = start();
  s.requestStop();
  s.RunNTService();
  EXPECT_EQ(source.count(QStringLiteral("ProcessData")), 0);
  EXPECT_FALSE(s.timerEnabled());
  EXPECT_EQ(finishedCalls, 1);
}

TEST_F(SchedulerStop, DuringARunTheRunIsCancelledAndTheSchedulerFinishesAfterIt) {
  CollectorScheduler& s = start();
  // The hook runs inside the run. The stop marks the observer cancelled at once, but the callback
  // waits until the run returns.
  source.duringRun = [&](const CollectorRunObserver& observer) {
    EXPECT_FALSE(observer.cancelled());
    s.requestStop();  // the stop signal arrives while events are let through between tags
    EXPECT_TRUE(observer.cancelled());
    EXPECT_EQ(finishedCalls, 0);
    EXPECT_FALSE(s.timerEnabled());
  };
  s.RunNTService();
  ASSERT_TRUE(source.cancelledAtEnd);
  EXPECT_TRUE(*source.cancelledAtEnd);
  EXPECT_EQ(finishedCalls, 1);
  EXPECT_FALSE(busyWhenFinished);
  EXPECT_FALSE(s.timerEnabled());
  // A cancelled run is not followed by the output folders' housekeeping, and StopRunning comes
  // last.
  EXPECT_EQ(source.count(QStringLiteral("CleanXML_Dir")), 0);
  EXPECT_EQ(source.calls.last(), QStringLiteral("StopRunning"));
  EXPECT_TRUE(loggedStartingWith(QStringLiteral("Stop requested: the run in progress stops at the next tag")));
  EXPECT_FALSE(loggedStartingWith(QStringLiteral("Going to Sleep mode.")));
  ASSERT_TRUE(s.lastRunResult());
  EXPECT_EQ(s.lastRunResult()->status, CollectorRunStatus::Cancelled);
}

// In tray mode, turning the timer off mid-run only pauses: the run ends uncancelled, housekeeping
// follows, and the scheduler is not finished.
TEST_F(SchedulerStop, PausingTheTrayDoesNotCancelTheRunInProgress) {
  CollectorScheduler& s = make(Mode::Tray);
  s.setTimerEnabled(true);
  source.duringRun = [&](const CollectorRunObserver&) { s.setTimerEnabled(false); };
  tickAt(at(10, 30, 20));
  ASSERT_TRUE(source.cancelledAtEnd);
  EXPECT_FALSE(*source.cancelledAtEnd);
  EXPECT_EQ(source.count(QStringLiteral("CleanXML_Dir")), 1);
  EXPECT_FALSE(s.finished());
}

}  // namespace
}  // namespace qor::test
