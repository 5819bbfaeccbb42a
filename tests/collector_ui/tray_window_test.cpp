// The tray window offscreen, found by object names, over a source that answers what the test sets:
// its run states and what shows them, whether it is shown after loading, what closing it means,
// the historical import (MANUAL, Cancel between tags, refused during a run), the autostart entry
// and the switch to service mode.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "collector/ui/parts/collector_activity_list.h"
#include "collector/ui/parts/run_progress_panel.h"
#include "collector/ui/tray/common_collector_sys_tray.h"
#include "collector/ui/tray/common_collector_ui.h"
#include "foundation/service/qor_timer.h"
#include "tests/collector_service/fake_run_source.h"
#include "tests/collector_ui/collector_ui_world.h"
#include "tests/importer_config_ui/window_test_support.h"
#include "tests/service/event_wait.h"

namespace qor::test {
namespace {

class TrayWindow : public ::testing::Test {
 protected:
  // The world reads its run source through this pointer, so it must be set before open() starts
  // the world; each test steers the collector by setting fields of source before opening.
  void SetUp() override { world.fakeSource = &source; }

  // EXPECT_TRUE instead of ASSERT_TRUE because gtest's fatal assertions only work in functions
  // returning void. The default TRAYAPP is one of the command lines that, per the case table
  // below, shows the window after loading.
  std::unique_ptr<CommonCollectorUI> open(const QString& commandLine = QStringLiteral("TRAYAPP")) {
    EXPECT_TRUE(world.start(commandLine));
    return std::make_unique<CommonCollectorUI>(world.context());
  }
  // A missing label gives the text "<no name>" instead of a null dereference, so the failing
  // comparison names the label that was not found.
  static QString Text(QWidget* window, const QString& name) {
    auto* label = window->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<no %1>").arg(name);
  }
  static QAction* Action(QWidget* window, const QString& name) { return window->findChild<QAction*>(name); }
  static QStringList Lines(CommonCollectorUI& window) { return window.activityList().lines(); }

  // Answers the historical import dialog: the two dates, then Run.
  std::unique_ptr<ModalWatch> AnswerHistorical(const QString& start, const QString& end) {
    // The watch answers the dialog with this object name when it appears. start and end are
    // captured by value because the callback runs later, after the test's press has opened the
    // dialog.
    return std::make_unique<ModalWatch>(QStringLiteral("CommonCollectorFrmManual"), [start, end](QDialog* dialog) {
      Type(dialog, QStringLiteral("txtStartDate"), start);
      Type(dialog, QStringLiteral("txtEndDate"), end);
      Click(dialog, QStringLiteral("btnRun"));
    });
  }

  // world keeps a pointer to source, set in SetUp; both outlive the windows the tests create as
  // locals.
  CollectorUiWorld world;
  FakeRunSource source;
};

TEST_F(TrayWindow, LoadsRunningWhenTheChecksPass) {
  auto window = open();
  // With TRAYAPP and okToRun left true, loading ends in Running. The run action shows the opposite
  // of the state: PAUSE while running.
  EXPECT_EQ(window->runState().runState(), CollectorRunState::Running);
  EXPECT_EQ(Action(window.get(), QStringLiteral("run"))->iconText(), QStringLiteral("PAUSE"));
  EXPECT_EQ(Text(window.get(), QStringLiteral("StatusBar1Panel1")), QStringLiteral("RUNNING"));
  EXPECT_TRUE(window->scheduler().timerEnabled());
  // 60000 ms is one minute; the scheduler's timer carries the tray-mode id checked next.
  EXPECT_EQ(window->scheduler().timer().interval(), 60000);
  EXPECT_EQ(window->scheduler().timer().id(), QStringLiteral("TrayMode_CollectorScheduler"));
  // Loading asks the source whether it may run and only then starts it, in exactly this order and
  // with no other calls.
  EXPECT_EQ(source.calls, (QStringList{QStringLiteral("OkToRun"), QStringLiteral("StartRunning")}));
  // The activity list starts with the four product lines, the same ones
  // CollectorWindowTexts::ProductLines gives, followed by the state word.
  EXPECT_EQ(Lines(*window),
            (QStringList{QStringLiteral("Product: Zintra Collector Utility to Rockwell Factory Talk SE"),
                         QStringLiteral("Version: 1.0.1"), QStringLiteral("Build: 10 (Application)  "),
                         QStringLiteral("Identifier: 52904"), QStringLiteral("RUNNING")}));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Zintra_M52904_Collector - Interactive Mode"));
  EXPECT_FALSE(window->trayIcon().trayIcon().isNull());
}

TEST_F(TrayWindow, FailingChecksLeaveItPausedAndShown) {
  // With failing checks the collector stays Paused, offers START and has no scheduler. An empty
  // command line alone keeps the window hidden (see the case table), yet ShowAfterLoad shows it
  // here.
  source.okToRun = false;
  auto window = open(QString());
  EXPECT_EQ(window->runState().runState(), CollectorRunState::Paused);
  EXPECT_EQ(Action(window.get(), QStringLiteral("run"))->iconText(), QStringLiteral("START"));
  EXPECT_EQ(Text(window.get(), QStringLiteral("StatusBar1Panel1")), QStringLiteral("PAUSED"));
  EXPECT_FALSE(window->scheduler().timerEnabled());
  window->ShowAfterLoad();
  EXPECT_TRUE(window->isVisible());
}

TEST_F(TrayWindow, ShownAfterLoadingOnlyWhenAskedOrWithoutANotificationArea) {
  struct Case {
    QString commandLine;
    bool trayAvailable;
    bool shown;
  };
  // Read off the table: with a notification area, the window shows after loading only for TRAYAPP
  // or visible, and stays hidden for an empty line or OTHER; without one it always shows.
  const QList<Case> cases = {{QString(), true, false},
                             {QStringLiteral("TRAYAPP"), true, true},
                             {QStringLiteral("visible"), true, true},
                             {QStringLiteral("OTHER"), true, false},
                             {QString(), false, true}};
  for (const Case& c : cases) {
    // A fresh world and source for each case, so nothing from an earlier case carries over.
    CollectorUiWorld w;
    FakeRunSource s;
    w.fakeSource = &s;
    w.trayAvailable = c.trayAvailable;
    ASSERT_TRUE(w.start(c.commandLine));
    CommonCollectorUI window(w.context());
    window.ShowAfterLoad();
    EXPECT_EQ(window.isVisible(), c.shown) << c.commandLine.toStdString() << " tray " << c.trayAvailable;
    // isVisibleTo(&window) judges the label relative to the window, which may itself be hidden.
    // The label and the exit action appear only when there is no notification area.
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblNoTray"))->isVisibleTo(&window), !c.trayAvailable);
    EXPECT_EQ(Action(&window, QStringLiteral("exit"))->isVisible(), !c.trayAvailable);
  }
}

TEST_F(TrayWindow, RunTogglesRunningAndPausedAndLeavesManual) {
  auto window = open();
  // Pressing run while running pauses: StopRunning is called once, the scheduler stops and PAUSED
  // is the last line written. A second press resumes.
  Press(window.get(), QStringLiteral("run"));
  EXPECT_EQ(window->runState().runState(), CollectorRunState::Paused);
  EXPECT_FALSE(window->scheduler().timerEnabled());
  EXPECT_EQ(source.count(QStringLiteral("StopRunning")), 1);
  EXPECT_EQ(Lines(*window).last(), QStringLiteral("PAUSED"));
  Press(window.get(), QStringLiteral("run"));
  EXPECT_EQ(window->runState().runState(), CollectorRunState::Running);
  EXPECT_TRUE(window->scheduler().timerEnabled());
  EXPECT_EQ(Action(window.get(), QStringLiteral("run"))->iconText(), QStringLiteral("PAUSE"));
}

TEST_F(TrayWindow, AHistoricalImportEntersManualModeUntilRunIsPressed) {
  auto window = open();
  window->show();
  // A six-hour range typed as text in the dialog's date format; the source receives it as DateTime
  // values at hours 6 and 12.
  auto answer = AnswerHistorical(QStringLiteral("01/30/2024 06:00:00"), QStringLiteral("01/30/2024 12:00:00"));
  // merge opens the dialog, the watch answers it, and the import has finished by the time Press
  // returns, since the results are checked straight after.
  Press(window.get(), QStringLiteral("merge"));
  EXPECT_EQ(answer->seen(), 1);
  ASSERT_TRUE(source.historicalRange.has_value());
  EXPECT_EQ(source.historicalRange->first, DateTime::of(2024, 1, 30, 6));
  EXPECT_EQ(source.historicalRange->second, DateTime::of(2024, 1, 30, 12));
  // After the import the collector stays in Manual: the scheduler is off, so no minute tick starts
  // a run, and run offers START. The progress panel is hidden again at the end.
  EXPECT_EQ(window->runState().runState(), CollectorRunState::Manual);
  EXPECT_EQ(Text(window.get(), QStringLiteral("StatusBar1Panel1")), QStringLiteral("MANUAL MODE"));
  EXPECT_EQ(Action(window.get(), QStringLiteral("run"))->iconText(), QStringLiteral("START"));
  EXPECT_FALSE(window->scheduler().timerEnabled()) << "no scheduled run in MANUAL MODE";
  const QStringList lines = Lines(*window);
  EXPECT_TRUE(lines.contains(QStringLiteral("MANUAL RUN")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Manually processing data from 01/30/2024 06:00:00 to 01/30/2024 12:00:00")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Finished Manual Processing")));
  EXPECT_FALSE(window->progress().isVisible());

  // Only pressing run leaves Manual; it restores Running together with its scheduler.
  Press(window.get(), QStringLiteral("run"));
  EXPECT_EQ(window->runState().runState(), CollectorRunState::Running);
  EXPECT_TRUE(window->scheduler().timerEnabled());
}

TEST_F(TrayWindow, TheHistoricalDialogClosedWithoutRunChangesNothing) {
  auto window = open();
  // btnClose dismisses the dialog without a range, so the source never gets a historical range and
  // the state stays Running.
  ModalWatch answer(QStringLiteral("CommonCollectorFrmManual"),
                    [](QDialog* dialog) { Click(dialog, QStringLiteral("btnClose")); });
  Press(window.get(), QStringLiteral("merge"));
  EXPECT_EQ(answer.seen(), 1);
  EXPECT_FALSE(source.historicalRange.has_value());
  EXPECT_EQ(window->runState().runState(), CollectorRunState::Running);
}

TEST_F(TrayWindow, ARunInProgressRefusesAHistoricalImportAndTheSwitch) {
  auto window = open();
  QStringList refused;
  // duringRun is called while the fake's run is under way, so both presses land during a run. Each
  // is refused with its own prompt, in the order pressed.
  source.duringRun = [&](const CollectorRunObserver&) {
    Press(window.get(), QStringLiteral("merge"));
    Press(window.get(), QStringLiteral("wizard"));
    refused = world.presenter.prompts();
  };
  // Calls the minute tick directly instead of waiting for the timer, so the whole run takes place
  // inside this call.
  window->scheduler().MyMinuteTimer_Timer();
  EXPECT_EQ(refused,
            (QStringList{QStringLiteral("A collector run is in progress. The historical import can be started when it "
                                        "has finished."),
                         QStringLiteral("A collector run is in progress. The switch to service mode can be started "
                                        "when it has finished.")}));
  // No range reached the source, nothing was launched and the window did not unload, so both
  // refusals left everything as it was.
  EXPECT_FALSE(source.historicalRange.has_value());
  EXPECT_TRUE(world.launches.isEmpty());
  EXPECT_FALSE(window->unloaded());
}

TEST_F(TrayWindow, ClosingFromTheFrameKeepsTheCollectorRunningInTheTray) {
  auto window = open();
  window->show();
  int endedCount = 0;
  QObject::connect(window.get(), &CommonCollectorUI::programEnded, [&endedCount] { ++endedCount; });
  window->close();
  // Closing from the frame hides the window rather than ending the program. The wait of up to 2000
  // ms allows for the hide to happen after close() returns. The scheduler keeps running,
  // programEnded is not emitted and StopRunning is not called.
  EXPECT_TRUE(runEventsUntil([&] { return !window->isVisible(); }, 2000)) << "hidden into the tray";
  EXPECT_FALSE(window->unloaded());
  EXPECT_TRUE(window->scheduler().timerEnabled());
  EXPECT_EQ(endedCount, 0);
  EXPECT_EQ(source.count(QStringLiteral("StopRunning")), 0);

  // The tray menu brings it back, then Exit ends the program.
  QMenu* menu = window->trayIcon().menu();
  // UpdateMenu recomputes which entries are enabled from how the window stands now; for a hidden
  // window Restore is on and Minimise is off.
  window->trayIcon().UpdateMenu();
  EXPECT_TRUE(Action(menu, QStringLiteral("mRestore"))->isEnabled());
  EXPECT_FALSE(Action(menu, QStringLiteral("mMinimize"))->isEnabled());
  Action(menu, QStringLiteral("mRestore"))->trigger();
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isMinimized());
  // Exit is the path that ends the program: one programEnded, unloaded, hidden, scheduler off and
  // StopRunning called once.
  Action(menu, QStringLiteral("mExit"))->trigger();
  EXPECT_EQ(endedCount, 1);
  EXPECT_TRUE(window->unloaded());
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->scheduler().timerEnabled());
  EXPECT_EQ(source.count(QStringLiteral("StopRunning")), 1);
}

TEST_F(TrayWindow, WithoutANotificationAreaClosingMinimisesAndTheWindowStaysReachable) {
  world.trayAvailable = false;
  auto window = open();
  window->ShowAfterLoad();
  // Without a notification area there is nowhere to hide to, so close minimises instead.
  // processEvents lets the minimise take effect before the checks. The exit action, shown only in
  // this case, then ends the program.
  window->close();
  QCoreApplication::processEvents();
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->isMinimized());
  EXPECT_FALSE(window->unloaded());
  int endedCount = 0;
  QObject::connect(window.get(), &CommonCollectorUI::programEnded, [&endedCount] { ++endedCount; });
  Press(window.get(), QStringLiteral("exit"));
  EXPECT_EQ(endedCount, 1);
}

TEST_F(TrayWindow, ExitDuringARunStopsItAtTheNextTagThenEnds) {
  auto window = open();
  int endedCount = 0;
  QObject::connect(window.get(), &CommonCollectorUI::programEnded, [&endedCount] { ++endedCount; });
  source.duringRun = [&](const CollectorRunObserver& observer) {
    EXPECT_FALSE(observer.cancelled());
    // ExitProgram is called while the run is still on the stack. It only asks the run to stop,
    // which the source sees as cancelled at the end; the window ends once the minute tick returns,
    // giving one programEnded.
    window->ExitProgram();
    EXPECT_EQ(endedCount, 0) << "the window does not go while the run is on the stack";
  };
  window->scheduler().MyMinuteTimer_Timer();
  EXPECT_EQ(source.cancelledAtEnd, std::optional<bool>(true));
  EXPECT_EQ(endedCount, 1);
  EXPECT_TRUE(window->unloaded());
}

TEST_F(TrayWindow, ClearEmptiesTheActivityList) {
  auto window = open();
  // The list is never empty after loading, because of the product and state lines.
  ASSERT_GT(window->activityList().count(), 0);
  Press(window.get(), QStringLiteral("erase"));
  EXPECT_EQ(window->activityList().count(), 0);
}

TEST_F(TrayWindow, AddToStartupFolderWritesTheAutostartEntry) {
  auto window = open();
  Press(window.get(), QStringLiteral("open"));
  // The entry lands in the autostart folder under the world's config home, named after the
  // program. Because the collector folder differs from the program file's folder, Exec sets
  // M52904_HOME through env before the quoted program path, and one OK-only box confirms.
  const QString entry = world.configHome() + QStringLiteral("/autostart/m52904.desktop");
  QFile f(entry);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << entry.toStdString();
  // The program file lies apart from the program folder here: the entry names the folder.
  EXPECT_TRUE(QString::fromUtf8(f.readAll())
                  .contains(QStringLiteral("\nExec=env \"M52904_HOME=") + world.collectorFolder() +
                            QStringLiteral("\" \"/opt/zintra/collector/m52904\"\n")));
  EXPECT_EQ(world.presenter.boxes,
            (QList<ShownBox>{{QStringLiteral("Added program shortcut to startup folder."), MsgBox::kOkOnly, QString()}}));
}

TEST_F(TrayWindow, SwitchToServiceModeStartsTheViewModeAndEnds) {
  auto window = open();
  int endedCount = 0;
  QObject::connect(window.get(), &CommonCollectorUI::programEnded, [&endedCount] { ++endedCount; });
  // wizard launches the same program with NTCONTROL, writes the shutdown line directly followed by
  // the restart line, and ends the program once.
  Press(window.get(), QStringLiteral("wizard"));
  EXPECT_EQ(world.launches,
            (QList<Launch>{{QStringLiteral("/opt/zintra/collector/m52904"), {QStringLiteral("NTCONTROL")}}}));
  const QStringList lines = Lines(*window);
  const qsizetype shutdown = lines.indexOf(QStringLiteral("Shutting down Collector Tray App"));
  ASSERT_GE(shutdown, 0);
  EXPECT_EQ(lines.value(shutdown + 1), QStringLiteral("Restarting in NT Control Mode"));
  EXPECT_EQ(endedCount, 1);
}

TEST_F(TrayWindow, AProgramThatCannotBeStartedIsReportedAndTheTrayGoesOn) {
  world.launchSucceeds = false;
  auto window = open();
  int endedCount = 0;
  QObject::connect(window.get(), &CommonCollectorUI::programEnded, [&endedCount] { ++endedCount; });
  // With the launch failing, the prompt names the program, its argument and the system's error
  // text, and the tray neither ends nor unloads.
  Press(window.get(), QStringLiteral("wizard"));
  EXPECT_EQ(world.presenter.prompts(),
            QStringList{QStringLiteral("Unable to start /opt/zintra/collector/m52904 NTCONTROL: No such file or directory")});
  EXPECT_EQ(endedCount, 0);
  EXPECT_FALSE(window->unloaded());
}

}  // namespace
}  // namespace qor::test
