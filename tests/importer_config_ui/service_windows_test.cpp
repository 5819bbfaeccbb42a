// The service status and activity windows over an in-memory service manager: what they show, the
// start and stop buttons, the refresh timers, a service that is not there, and a systemctl that
// hangs without freezing the window.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include "common/importer_config_keys.h"
#include "common/ui/responsive_service_control.h"
#include "foundation/service/fake_service_control.h"
#include "foundation/service/systemd_service_control.h"
#include "importer/ui/config_dialogs/common_nt_activity.h"
#include "importer/ui/config_dialogs/common_nt_control.h"
#include "importer/ui/config_dialogs/config_windows.h"
#include "tests/importer_config_ui/window_test_support.h"
#include "tests/importer_dialogs/dialogs_fixture.h"
#include "tests/service/event_wait.h"
#include "tests/service/fake_systemctl.h"

namespace qor::test {
namespace {

using namespace ImporterKeys;

// Compared with the labels' statusColour property to tell the red state from the green one; the
// tests check only equality with these two values.
constexpr uint kRed = 255;
constexpr uint kGreen = 65280;

class ServiceWindows : public DialogsFixture {
 protected:
  // Every test starts with the instance service named m30871 configured and running in the
  // in-memory manager, so the windows find it with no further setup.
  ServiceWindows() {
    set(kInstanceServiceName, QStringLiteral("m30871"));
    services.setService(QStringLiteral("m30871"), ServiceState::kRunning);
  }
  static QLabel* Label(QWidget* window, const QString& name) { return window->findChild<QLabel*>(name); }
  // Reads the "statusColour" property as an unsigned number; a label without that property gives
  // 0, which matches neither constant.
  static uint Colour(QLabel* label) { return label->property("statusColour").toUInt(); }

  // The service's log with these lines and the handle file naming it.
  void WriteServiceLog(const QStringList& lines) {
    // The log goes in a log subfolder of the temporary folder. The handle file next to it holds
    // the log's full path followed by CRLF, and the activity window's "order" button later opens
    // exactly that path.
    QDir().mkpath(dir.filePath(QStringLiteral("log")));
    const QString path = dir.filePath(QStringLiteral("log/03_05_2026__06_00_00_ntservice.txt"));
    QFile log(path);
    ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Lines are joined with CRLF and the last one is terminated too; the expected view text shows
    // the same lines with plain newlines.
    log.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    log.close();
    QFile handle(dir.filePath(QStringLiteral("m30871.log_handle")));
    ASSERT_TRUE(handle.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // ASSERT inside a void helper returns only from the helper, so a failed write lets the calling
    // test carry on.
    handle.write(path.toUtf8() + "\r\n");
  }

  FakeServiceControl services;
};

TEST_F(ServiceWindows, ControlShowsTheStateAndStartsAndStopsTheService) {
  CommonNTControl window(program, services);
  window.show();
  QLabel* status = Label(&window, QStringLiteral("lblStatus"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), QStringLiteral("Running"));
  EXPECT_EQ(Colour(status), kGreen);
  EXPECT_EQ(Label(&window, QStringLiteral("StatusBar1Panel1"))->text(), QStringLiteral("m30871"));

  // With pending transitions left off, the fake changes state at once, so the label updates
  // straight after the press without waiting for a refresh.
  Press(&window, QStringLiteral("stop"));
  EXPECT_EQ(status->text(), QStringLiteral("Stopped"));
  EXPECT_EQ(Colour(status), kRed);
  Press(&window, QStringLiteral("add"));
  EXPECT_EQ(status->text(), QStringLiteral("Running"));
  // Each request records the command, an empty second field and the service name, in the order the
  // buttons sent them.
  EXPECT_EQ(services.requests(),
            (QList<FakeServiceControl::Request>{{ServiceCommand::Stop, QString(), QStringLiteral("m30871")},
                                                {ServiceCommand::Start, QString(), QStringLiteral("m30871")}}));
  EXPECT_TRUE(presenter.boxes.isEmpty());
}

TEST_F(ServiceWindows, ControlRefreshesOnItsTimer) {
  set(kRefreshStatusSeconds, QStringLiteral("0"));  // taken as 1 second
  // With pending transitions on, a stop leaves the fake in Stop Pending until settle() is called,
  // so only a timer refresh can show Stopped afterwards.
  services.setPendingTransitions(true);
  CommonNTControl window(program, services);
  window.show();
  QLabel* status = Label(&window, QStringLiteral("lblStatus"));
  Press(&window, QStringLiteral("stop"));
  EXPECT_EQ(status->text(), QStringLiteral("Stop Pending"));
  services.settle();
  // runEventsUntil spins the event loop, letting the window's refresh timer fire, until the label
  // reads Stopped or 5000 ms pass.
  EXPECT_TRUE(runEventsUntil([&] { return status->text() == QStringLiteral("Stopped"); }, 5000));
}

TEST_F(ServiceWindows, AServiceThatCannotBeWatchedShowsNotAvailableAndTheReason) {
  // Each case breaks the fake in one way and gives the reason text that has to follow the fixed
  // message prefix.
  struct Case {
    std::function<void(FakeServiceControl&)> arrange;
    QString reason;
  };
  const QList<Case> cases = {
      {[](FakeServiceControl& s) { s.removeService(QStringLiteral("m30871")); }, QStringLiteral("Service not found (m30871)")},
      {[](FakeServiceControl& s) { s.setManagerReachable(false); }, QStringLiteral("Unable to connect to service manager")},
  };
  for (const Case& c : cases) {
    // A fresh fake for each case leaves the fixture's services untouched. Clearing the boxes makes
    // each case see only its own message.
    FakeServiceControl control;
    control.setService(QStringLiteral("m30871"), ServiceState::kRunning);
    c.arrange(control);
    presenter.boxes.clear();
    CommonNTControl window(program, control);
    window.show();
    QLabel* status = Label(&window, QStringLiteral("lblStatus"));
    EXPECT_EQ(status->text(), QStringLiteral("N/A"));
    EXPECT_EQ(Colour(status), kRed);
    EXPECT_EQ(presenter.boxes,
              (QList<ShownBox>{{QStringLiteral("Failed to Initialize Service Control for the following reason : \n") + c.reason,
                                MsgBox::kExclamation, QString()}}));
    // The start button must send no request when the window could not watch the service.
    Press(&window, QStringLiteral("add"));
    EXPECT_TRUE(control.requests().isEmpty()) << "nothing is sent for a service that is not watched";
  }
}

TEST_F(ServiceWindows, ActivityShowsTheLogNewestFirstAndFollowsIt) {
  WriteServiceLog({QStringLiteral("first line"), QStringLiteral("second line")});
  set(kRefreshLogSeconds, QStringLiteral("1"));
  set(kRefreshLogSize, QStringLiteral("4096"));
  // The log is read at construction. The two-line file fits inside the 4096-byte tail, and the
  // view lists lines newest first, between a leading and a trailing newline.
  CommonNTActivity window(program, services);
  window.show();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("NT Service Activity View for 'm30871'"));
  EXPECT_EQ(Label(&window, QStringLiteral("StatusBar1Panel1"))->text(), QStringLiteral("m30871"));
  EXPECT_EQ(Label(&window, QStringLiteral("StatusBar1Panel2"))->text(), QStringLiteral("Running"));
  auto* log = window.findChild<QPlainTextEdit*>(QStringLiteral("txtLog"));
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->toPlainText(), QStringLiteral("\nsecond line\nfirst line\n"));

  WriteServiceLog({QStringLiteral("first line"), QStringLiteral("second line"), QStringLiteral("third line")});
  // Only the one-second log refresh can pick up the rewritten file here, so the third line must
  // come first within the 5-second wait.
  EXPECT_TRUE(runEventsUntil([&] { return log->toPlainText().startsWith(QStringLiteral("\nthird line")); }, 5000));

  WriteServiceLog({QStringLiteral("only line")});
  // The refresh button re-reads the log at once and replaces the view's text rather than appending
  // to it, so only the single line remains.
  Press(&window, QStringLiteral("refresh"));
  EXPECT_EQ(log->toPlainText(), QStringLiteral("\nonly line\n"));

  QStringList opened;
  // Replaces the file opener with a recorder, so the "order" button reports the path it would open
  // instead of launching anything.
  window.setFileOpener([&opened](const QString& path) {
    opened << path;
    return true;
  });
  Press(&window, QStringLiteral("order"));
  EXPECT_EQ(opened, QStringList{dir.filePath(QStringLiteral("log/03_05_2026__06_00_00_ntservice.txt"))});
}

TEST_F(ServiceWindows, ActivityReadsOnlyTheConfiguredTail) {
  // Each line is 10 characters plus CRLF, 24 bytes in all. A 12-byte tail holds exactly
  // "abcdefghij\r\n", so only the second line shows.
  WriteServiceLog({QStringLiteral("0123456789"), QStringLiteral("abcdefghij")});
  set(kRefreshLogSize, QStringLiteral("12"));
  CommonNTActivity window(program, services);
  window.show();
  EXPECT_EQ(window.findChild<QPlainTextEdit*>(QStringLiteral("txtLog"))->toPlainText(),
            QStringLiteral("\nabcdefghij\n"));
}

TEST_F(ServiceWindows, ActivityOfAMissingServiceStillShowsTheLog) {
  WriteServiceLog({QStringLiteral("a line")});
  // The status panel shows N/A in red with the reason as its tooltip, yet the log is still read
  // through the handle file.
  services.removeService(QStringLiteral("m30871"));
  CommonNTActivity window(program, services);
  window.show();
  QLabel* panel = Label(&window, QStringLiteral("StatusBar1Panel2"));
  EXPECT_EQ(panel->text(), QStringLiteral("N/A"));
  EXPECT_EQ(Colour(panel), kRed);
  EXPECT_EQ(panel->toolTip(), QStringLiteral("Service not found (m30871)"));
  EXPECT_EQ(window.findChild<QPlainTextEdit*>(QStringLiteral("txtLog"))->toPlainText(), QStringLiteral("\na line\n"));
}

TEST_F(ServiceWindows, EachActivityViewIsANewModelessWindow) {
  QWidget parent;
  // Each call has to return a distinct, shown, non-modal window under the same parent.
  QWidget* first = OpenCommonNTActivity(program, &parent, services);
  QWidget* second = OpenCommonNTActivity(program, &parent, services);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->isVisible() && second->isVisible());
  EXPECT_FALSE(first->isModal());
  // A QPointer turns null when its widget is deleted, so the wait shows that closing deletes the
  // view once events are processed, while the other view stays up.
  QPointer<QWidget> watch(first);
  Press(first, QStringLiteral("Close"));
  EXPECT_TRUE(runEventsUntil([&] { return watch.isNull(); }, 2000)) << "a closed view goes away";
  EXPECT_TRUE(second->isVisible());
}

TEST(ResponsiveServiceControlTest, AHangingSystemctlNeitherBlocksTheWindowNorHangsIt) {
  FakeSystemctl systemctl;
  // The fake systemctl sleeps 5 seconds before it answers, longer than this test allows the query
  // to take.
  systemctl.write(QStringLiteral("sleep 5"));
  auto systemd = std::make_shared<SystemdServiceControl>(systemctl.path(), 4000);
  ResponsiveServiceControl control(systemd, 600);

  int ticks = 0;
  // The 20 ms timer takes the window's place: at least 5 ticks, 100 ms of them, mean the event
  // loop kept running while the query waited.
  QTimer window;
  QObject::connect(&window, &QTimer::timeout, [&ticks] { ++ticks; });
  window.start(20);
  QElapsedTimer clock;
  clock.start();
  const ServiceQuery answer = control.query(QString(), QStringLiteral("m30871"));
  const qint64 took = clock.elapsed();
  EXPECT_EQ(answer.outcome, ServiceQueryOutcome::QueryFailed);
  EXPECT_FALSE(answer.reason.isEmpty());
  // Under 3000 ms is well short of the 5-second sleep, so the query did not wait for systemctl to
  // finish.
  EXPECT_LT(took, 3000) << "the window waited for systemctl";
  EXPECT_GE(ticks, 5) << "the event loop stood still while systemctl ran";

  const ServiceCommandResult sent = control.send(ServiceCommand::Start, QString(), QStringLiteral("m30871"));
  EXPECT_FALSE(sent.ok);
}

TEST(ResponsiveServiceControlTest, AnAnswerInTimeIsPassedOn) {
  FakeSystemctl systemctl;
  // The fake replies with systemd property lines; an active, loaded unit has to come back as
  // kRunning.
  systemctl.answer(QStringLiteral("LoadState=loaded\nActiveState=active\nFreezerState=running\n"));
  ResponsiveServiceControl control(std::make_shared<SystemdServiceControl>(systemctl.path(), 4000), 4000);
  const ServiceQuery answer = control.query(QString(), QStringLiteral("m30871"));
  EXPECT_EQ(answer.outcome, ServiceQueryOutcome::Ok) << answer.reason.toStdString();
  EXPECT_EQ(answer.state, ServiceState::kRunning);
  EXPECT_TRUE(control.send(ServiceCommand::Stop, QString(), QStringLiteral("m30871")).ok);
  // arguments() holds what the fake was called with, so the stop has to reach systemctl as a
  // "stop" argument.
  EXPECT_TRUE(systemctl.arguments().contains(QStringLiteral("stop")));
}

}  // namespace
}  // namespace qor::test
