// The tray window's run states without widgets: what each state does to the source reader and
// the timer, the texts the window shows, the "run" button, and a historical import entering
// MANUAL until "run" is pressed.
#include <gtest/gtest.h>

#include "collector/service/collector_tray_run_state.h"
#include "collector/service/historical_import.h"
#include "tests/collector_service/scheduler_fixture.h"

namespace qor::test {
namespace {

using State = CollectorRunState;

// Fixture over SchedulerFixture, which supplies the fake source, the scheduler, the activity list
// and its helpers; tray stays null until model() first builds it.
class TrayRunState : public ::testing::Test, public SchedulerFixture {
 protected:
  // Builds the Tray-mode scheduler and the run-state model on the first call only. A test can
  // therefore reset tray, change the source's flags and get a fresh model built against them. The
  // model's activity lines land in activity with their level, and each change notification adds
  // one to changes.
  CollectorTrayRunState& model() {
    if (!tray) {
      make(CollectorSchedulerMode::Tray);
      tray = std::make_unique<CollectorTrayRunState>(source, *scheduler, [this](const QString& line, int level) {
        activity.emplace_back(line, level);
      });
      tray->setChangedCallback([this] { ++changes; });
    }
    return *tray;
  }
  // Requires model() to have run, since it dereferences tray. The icon must follow the run state,
  // and both the scheduler's timer flag and its timer must equal timer.
  void expectShows(State state, const char* caption, const char* status, bool timer) {
    EXPECT_EQ(tray->runState(), state);
    EXPECT_EQ(tray->icon(), state);
    EXPECT_EQ(tray->runCaption(), QString::fromLatin1(caption));
    EXPECT_EQ(tray->statusText(), QString::fromLatin1(status));
    EXPECT_EQ(scheduler->timerEnabled(), timer);
    EXPECT_EQ(scheduler->timer().running(), timer);
  }

  std::unique_ptr<CollectorTrayRunState> tray;
  // Not reset along with tray, so it counts across every model one test builds.
  int changes = 0;
};

TEST_F(TrayRunState, LoadStartsRunningOrPausedWhenTheChecksFail) {
  struct Case {
    bool okToRun, startRunning;
    State state;
    const char* caption;
    const char* status;
    QStringList calls;
    QStringList lines;
  };
  // OkToRun is asked first and StartRunning only when it passes; a failure at either step ends in
  // StopRunning and Paused.
  const Case cases[] = {
      {true, true, State::Running, "PAUSE", "RUNNING", {"OkToRun", "StartRunning"}, {"RUNNING"}},
      {false, true, State::Paused, "START", "PAUSED", {"OkToRun", "StopRunning"}, {"PAUSED"}},
      {true, false, State::Paused, "START", "PAUSED", {"OkToRun", "StartRunning", "StopRunning"}, {"PAUSED"}},
  };
  for (const Case& c : cases) {
    // Clearing tray, calls and activity first keeps each row's expectations to this Load alone;
    // the flags are set before model() rebuilds.
    tray.reset();
    activity.clear();
    source.calls.clear();
    source.okToRun = c.okToRun;
    source.startRunning = c.startRunning;
    model().Load();
    expectShows(c.state, c.caption, c.status, c.state == State::Running);
    EXPECT_EQ(source.calls, c.calls) << c.okToRun << c.startRunning;
    EXPECT_EQ(activityLines(), c.lines);
    // Each outcome line is logged at level 0.
    EXPECT_EQ(activity.back().second, 0);
  }
}

TEST_F(TrayRunState, TheRunButtonTogglesRunningAndPausedAndLeavesManualForRunning) {
  CollectorTrayRunState& t = model();
  t.Load();
  t.RunButton_Click();
  expectShows(State::Paused, "START", "PAUSED", false);
  t.RunButton_Click();
  expectShows(State::Running, "PAUSE", "RUNNING", true);
  t.SetRunState(State::Manual);
  expectShows(State::Manual, "START", "MANUAL MODE", false);
  t.RunButton_Click();
  expectShows(State::Running, "PAUSE", "RUNNING", true);
  // Load's RUNNING counts too: five transitions give five lines and five change notifications.
  EXPECT_EQ(activityLines(), QStringList({"RUNNING", "PAUSED", "RUNNING", "MANUAL RUN", "RUNNING"}));
  EXPECT_EQ(changes, 5);
}

TEST_F(TrayRunState, AHistoricalImportEntersManualAndNoScheduledRunHappensUntilRun) {
  CollectorTrayRunState& t = model();
  t.Load();
  // The callback handed to the import puts the model in Manual, which must switch the timer off.
  const auto result = RunHistoricalImport(
      source, [this](const QString& line, int level) { activity.emplace_back(line, level); }, at(8, 30), at(10, 45),
      [&] { t.SetRunState(State::Manual); });
  ASSERT_TRUE(result);
  expectShows(State::Manual, "START", "MANUAL MODE", false);
  EXPECT_EQ(source.count(QStringLiteral("ProcessHistoricalData")), 1);
  // The timer is off: a tick the window does not get cannot run. Pressing "run" brings it back.
  t.RunButton_Click();
  expectShows(State::Running, "PAUSE", "RUNNING", true);
}

TEST_F(TrayRunState, TheWindowIsHiddenWhileRunningUnlessAskedToShow) {
  struct Case {
    bool checksPass;
    const char* commandLine;
    bool shown;
  };
  // When the checks fail the window shows whatever the command line is; when they pass, only
  // TRAYAPP and visible show it.
  const Case cases[] = {{true, "", false},        {true, "TRAYAPP", true}, {true, "visible", true},
                        {true, "NTCONTROL", false}, {false, "", true},       {false, "TRAYAPP", true}};
  for (const Case& c : cases) {
    tray.reset();
    source.okToRun = c.checksPass;
    model().Load();
    EXPECT_EQ(tray->showWindowAfterLoad(QString::fromLatin1(c.commandLine)), c.shown) << c.commandLine;
  }
}

}  // namespace
}  // namespace qor::test
