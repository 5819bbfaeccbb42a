// The service view window and its service windows offscreen over an in-memory service manager: the
// service's state, the lines that explain the mode, a service that is not there, starting and
// stopping through "NT Control", the activity log window, the switch to tray mode (only once the
// service has stopped) and closing.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <algorithm>
#include <QPlainTextEdit>
#include <QPushButton>

#include "collector/ui/parts/collector_activity_list.h"
#include "collector/ui/view/common_collector_nt_service_windows.h"
#include "collector/ui/view/common_collector_nt_view_mode.h"
#include "foundation/service/qornt_svc_watcher.h"
#include "tests/collector_service/fake_run_source.h"
#include "tests/collector_ui/collector_ui_world.h"
#include "tests/importer_config_ui/window_test_support.h"
#include "tests/service/event_wait.h"

namespace qor::test {
namespace {

// Compared against the status label's statusColour property: kGreen shows up for a running service
// and kRed for a stopped or missing one, as the tests below check.
constexpr uint kRed = 255;
constexpr uint kGreen = 65280;
// The service name that the world registers with the in-memory service manager and that the view
// watches.
const QString kService = QLatin1String(CollectorUiWorld::kServiceName);

class ViewWindow : public ::testing::Test {
 protected:
  void SetUp() override { world.fakeSource = &source; }

  // Starts the world in NTCONTROL mode, the mode that the tray's switch launches. EXPECT_TRUE is
  // used because fatal assertions need a void function.
  std::unique_ptr<CommonCollectorNTViewMode> open() {
    EXPECT_TRUE(world.start(QStringLiteral("NTCONTROL")));
    return std::make_unique<CommonCollectorNTViewMode>(world.context());
  }
  static QLabel* Label(QWidget* window, const QString& name) { return window->findChild<QLabel*>(name); }
  // Reads the dynamic property the windows set on a status label; toUInt gives 0 when the property
  // is not set.
  static uint Colour(QLabel* label) { return label->property("statusColour").toUInt(); }

  CollectorUiWorld world;
  FakeRunSource source;
};

TEST_F(ViewWindow, ShowsTheServiceStateAndExplainsTheMode) {
  auto window = open();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Zintra_M52904_Collector - NTSERVICE VIEW MODE"));
  QLabel* status = Label(window.get(), QStringLiteral("lblStatus"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), QStringLiteral("Running"));
  EXPECT_EQ(Colour(status), kGreen);
  EXPECT_EQ(Label(window.get(), QStringLiteral("StatusBar1Panel1"))->text(), kService);
  const QStringList lines = window->activityList().lines();
  // Ten lines: the four product lines at 0 to 3, then the six mode lines from
  // CollectorWindowTexts::NtViewModeLines at 4 to 9.
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines[0], QStringLiteral("Product: Zintra Collector Utility to Rockwell Factory Talk SE"));
  EXPECT_EQ(lines[4], QStringLiteral("You are running in NT SERVICE VIEW/CONTROL/CONFIGURE mode."));
  EXPECT_EQ(lines[5], QStringLiteral("You are in this mode because the collector is running as an NT Service."));
  EXPECT_EQ(lines[9], QStringLiteral("To configure the collector click on the Configure button."));
  EXPECT_TRUE(world.presenter.boxes.isEmpty());

  // Changes the fake service, then asks the watcher to refresh now instead of waiting for its own
  // timer.
  world.services.setService(kService, ServiceState::kStopped);
  window->watcher().RefreshStatus();
  EXPECT_EQ(status->text(), QStringLiteral("Stopped"));
  EXPECT_EQ(Colour(status), kRed);
}

TEST_F(ViewWindow, ConfiguredToStartAsServiceSaysSo) {
  // YES selects the configured wording; the window texts test shows that lower-case yes gives the
  // running wording.
  world.proxyStartAsService = QStringLiteral("YES");
  auto window = open();
  EXPECT_TRUE(window->activityList().lines().contains(
      QStringLiteral("You are in this mode because you configured the collector to run in NT SERVICE mode.")));
}

TEST_F(ViewWindow, AServiceThatCannotBeWatchedIsReportedAfterTheLines) {
  world.services.removeService(kService);
  int linesWhenTold = -1;
  // The hook fires when the box is shown and records how many lines the sink holds at that moment;
  // 10 proves the box comes after all the explanatory lines, while a missing sink would record -1.
  world.presenter.onShow = [&](const QString&) {
    const ActivitySink* list = world.program().core().activity().sink();
    linesWhenTold = list ? list->ActivityLineCount() : -1;
  };
  auto window = open();
  EXPECT_EQ(world.presenter.boxes,
            (QList<ShownBox>{{QStringLiteral("Failed to Initialize Service Control for the following reason : \n"
                                             "Service not found (") +
                                  kService + u')',
                              MsgBox::kOkOnly, QString()}}));
  EXPECT_EQ(linesWhenTold, 10);
  QLabel* status = Label(window.get(), QStringLiteral("lblStatus"));
  // Without a service the status reads N/A and is coloured red.
  EXPECT_EQ(status->text(), QStringLiteral("N/A"));
  EXPECT_EQ(Colour(status), kRed);
}

TEST_F(ViewWindow, NtControlStartsAndStopsTheService) {
  auto window = open();
  QString caption, note;
  // Runs inside the control dialog: stop, check that the dialog's status shows Stopped, start with
  // add, stop again, then close. Each command becomes one request with an empty second field.
  ModalWatch control(QStringLiteral("CommonCollectorNTControl"), [&](QDialog* dialog) {
    caption = dialog->windowTitle();
    note = Label(dialog, QStringLiteral("lblNote"))->text();
    Press(dialog, QStringLiteral("stop"));
    EXPECT_EQ(Label(dialog, QStringLiteral("lblStatus"))->text(), QStringLiteral("Stopped"));
    Press(dialog, QStringLiteral("add"));
    Press(dialog, QStringLiteral("stop"));
    Press(dialog, QStringLiteral("Close"));
  });
  Press(window.get(), QStringLiteral("connect"));
  EXPECT_EQ(control.seen(), 1);
  EXPECT_EQ(caption, QStringLiteral("Zintra_M52904_Collector - NT Service Status and Control"));
  EXPECT_EQ(note, QStringLiteral("You must be a Windows Administrator in order to start or stop services"));
  EXPECT_EQ(world.services.requests(),
            (QList<FakeServiceControl::Request>{{ServiceCommand::Stop, QString(), kService},
                                                {ServiceCommand::Start, QString(), kService},
                                                {ServiceCommand::Stop, QString(), kService}}));
  // The view shows the state the dialog left behind without another refresh by the test.
  EXPECT_EQ(Label(window.get(), QStringLiteral("lblStatus"))->text(), QStringLiteral("Stopped"))
      << "the view shows the state the control window left";
}

TEST_F(ViewWindow, ActivityLogOpensTheServiceLogWithoutBlocking) {
  auto window = open();
  // The service's log and the handle file naming it.
  const QString log = world.collectorFolder() + QStringLiteral("/log/service.txt");
  QFile file(log);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("first\r\nsecond\r\n");
  file.close();
  QFile handle(world.collectorFolder() + QStringLiteral("/m52904.log_handle"));
  ASSERT_TRUE(handle.open(QIODevice::WriteOnly));
  handle.write(log.toUtf8() + "\r\n");
  handle.close();
  // page opens the activity window non-modally, so Press returns while the window stays open.
  Press(window.get(), QStringLiteral("page"));
  auto* activity = window->findChild<CommonCollectorNTActivity*>();
  ASSERT_NE(activity, nullptr);
  EXPECT_TRUE(activity->isVisible());
  EXPECT_FALSE(activity->isModal());
  EXPECT_EQ(activity->windowTitle(), QStringLiteral("Zintra_M52904_Collector - NT Service Activity View"));
  // The lines appear newest first: "first\r\nsecond\r\n" becomes a leading newline, then second,
  // then first, each followed by a newline.
  EXPECT_EQ(activity->findChild<QPlainTextEdit*>(QStringLiteral("txtLog"))->toPlainText(),
            QStringLiteral("\nsecond\nfirst\n"));
  EXPECT_EQ(Label(activity, QStringLiteral("StatusBar1Panel2"))->text(), QStringLiteral("Running"));
}

TEST_F(ViewWindow, SwitchToTrayModeStopsTheServiceFirst) {
  auto window = open();
  int ended = 0;
  QObject::connect(window.get(), &CommonCollectorNTViewMode::programEnded, [&ended] { ++ended; });
  // The service takes a moment to stop; time passes while the window waits.
  world.services.setPendingTransitions(true);
  int waits = 0;
  world.context().wait = [&](int) {
    if (++waits == 3) world.services.settle();
  };
  Press(window.get(), QStringLiteral("wizard"));
  EXPECT_EQ(world.services.requests(),
            (QList<FakeServiceControl::Request>{{ServiceCommand::Stop, QString(), kService}}));
  EXPECT_EQ(world.launches,
            (QList<Launch>{{QStringLiteral("/opt/zintra/collector/m52904"), {QStringLiteral("TRAYAPP")}}}));
  const QStringList lines = window->activityList().lines();
  EXPECT_TRUE(lines.contains(QStringLiteral("Shutting down Collector NT Service")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Restarting as a tray applicaiton")));
  EXPECT_EQ(ended, 1);
}

TEST_F(ViewWindow, ATrayApplicationIsNotStartedWhileTheServiceStillCollects) {
  auto window = open();
  int ended = 0;
  QObject::connect(window.get(), &CommonCollectorNTViewMode::programEnded, [&ended] { ++ended; });
  // With the refusal the service stays Running, so the switch launches nothing, shows one box
  // naming the state it found, and does not end.
  world.services.setRefusal(QStringLiteral("Access denied"));
  Press(window.get(), QStringLiteral("wizard"));
  EXPECT_TRUE(world.launches.isEmpty());
  ASSERT_EQ(world.presenter.boxes.size(), 1);
  EXPECT_TRUE(world.presenter.boxes[0].prompt.contains(QStringLiteral("has not stopped (Running)")));
  EXPECT_EQ(ended, 0);
}

TEST_F(ViewWindow, TheAlreadyRunningNoticeHidesItselfAndClosingEndsTheProgram) {
  auto window = open();
  window->show();
  auto* notice = window->findChild<QPushButton*>(QStringLiteral("cmdAlreadyRunning"));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text(), QStringLiteral("The Collector Is Already Running as a NT Service"));
  // Clicking the notice hides it; closing the view then ends the program without sending any
  // request to the service.
  notice->click();
  EXPECT_FALSE(notice->isVisible());
  int ended = 0;
  QObject::connect(window.get(), &CommonCollectorNTViewMode::programEnded, [&ended] { ++ended; });
  window->close();
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(world.services.requests().isEmpty()) << "the service keeps running";
}

// A plain TEST without the fixture, so no fake source is set: the import reads a real datalog of
// two tags, written from 08:00 up to the world clock's now.
TEST(ViewWindowImport, ClosingDuringAHistoricalImportStopsItAtTheNextTagThenEnds) {
  CollectorUiWorld world;
  world.writeDatalog({QStringLiteral("[FloatTable].A"), QStringLiteral("[FloatTable].B")}, DateTime::of(2024, 1, 31, 8, 0),
                     world.clock.now());
  ASSERT_TRUE(world.start(QStringLiteral("NTCONTROL")));
  CommonCollectorNTViewMode window(world.context());
  window.show();
  int ended = 0;
  QObject::connect(&window, &CommonCollectorNTViewMode::programEnded, [&ended] { ++ended; });
  int pumps = 0;
  // The hook runs on each event pump during the import. On the third pump it closes the window,
  // which must not end the program while the import is still on the stack.
  world.events.setHook([&] {
    if (++pumps == 3) {
      window.close();
      EXPECT_EQ(ended, 0) << "the window waits for the import to stop";
    }
  });
  ModalWatch answer(QStringLiteral("CommonCollectorFrmManual"), [](QDialog* dialog) {
    Type(dialog, QStringLiteral("txtStartDate"), QStringLiteral("01/31/2024 08:00:00"));
    Type(dialog, QStringLiteral("txtEndDate"), QStringLiteral("01/31/2024 12:00:00"));
    Click(dialog, QStringLiteral("btnRun"));
  });
  Press(&window, QStringLiteral("merge"));
  // Cleared once the press returns, because the hook holds pumps and window by reference.
  world.events.setHook({});
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(window.isVisible());
  // Closing cancels at the next tag, so only the first of the four hours from 08:00 to 12:00 is
  // written: one file in the historical folder and the line "1 of 4 hours written".
  EXPECT_EQ(QDir(world.historicalFolder()).entryList(QDir::Files).size(), 1) << "the first hour only";
  const QStringList lines = window.activityList().lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
    return line.startsWith(QStringLiteral("Historical import stopped (cancelled): 1 of 4 hours written"));
  })) << lines.join(u'\n').toStdString();
}

}  // namespace
}  // namespace qor::test
