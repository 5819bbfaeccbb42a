/*
 * Tests QorntSvcWatcher, which shows a service's status as a caption and colour for a window,
 * sends start and stop requests and feeds the log view. Init with a window comes first;
 * InitServiceControl then trims and checks the name with one status query, and only after both do
 * timers, refreshes and requests act. Status texts become labels through labelFor, and
 * statusChanged is not raised again while the caption stays the same. Both timers end with the
 * window given to Init, and exceptions thrown by the control come back as the error text.
 */
#include "foundation/service/qornt_svc_watcher.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <limits>
#include <stdexcept>

#include "foundation/core/qor_error.h"
#include "foundation/service/fake_service_control.h"
#include "tests/service/event_wait.h"

namespace qor {
namespace {

using Label = QorntSvcWatcher::StatusLabel;
// Only these two colours appear in the expected labels: green for Running, red for the other
// states and for errors.
constexpr uint32_t kRed = QorntSvcWatcher::kRed;
constexpr uint32_t kGreen = QorntSvcWatcher::kGreen;

struct WatcherFixture {
  QTemporaryDir folder;
  FakeServiceControl control;
  QObject window;
  QorntSvcWatcher watcher{control, folder.path(), QStringLiteral("m52904")};
  QStringList shown;  // every caption the label was changed to
  const QString name = QStringLiteral("m52904");

  // The service runs from the start, so a successful attach shows "Running".
  WatcherFixture() {
    control.setService(name, ServiceState::kRunning);
    QObject::connect(&watcher, &QorntSvcWatcher::statusChanged, [this](const QString& c) { shown << c; });
  }
  bool attach() {
    QString error;
    // The && skips InitServiceControl when Init fails.
    return watcher.Init(&window) && watcher.InitServiceControl(name, &error);
  }
};

TEST(QorntSvcWatcherTest, EverythingWaitsForInit) {
  WatcherFixture f;
  QString error;
  EXPECT_FALSE(f.watcher.InitServiceControl(f.name, &error));
  // InitLogView gives this same message when Init has not run.
  EXPECT_EQ(error, QStringLiteral("General Init must be performed before calling InitServiceControl()"));
  error.clear();
  EXPECT_FALSE(f.watcher.InitLogView(&error));
  EXPECT_EQ(error, QStringLiteral("General Init must be performed before calling InitServiceControl()"));
  f.watcher.EnableStatusAutoRefresh(5);
  f.watcher.EnableLogAutoRefresh(2, 4096);
  f.watcher.StartNTservice();
  EXPECT_FALSE(f.watcher.statusTimer().enabled());
  EXPECT_FALSE(f.watcher.logTimer().enabled());
  // The log buffer keeps its default of 1024 bytes because EnableLogAutoRefresh did nothing before
  // Init.
  EXPECT_EQ(f.watcher.logBufferSize(), 1024);
  EXPECT_TRUE(f.control.requests().isEmpty());
  EXPECT_EQ(f.control.queryCount(), 0);
}

// One InitServiceControl call: name labels the test, reachable sets the fake's manager, and ok and
// error are the expected result and message.
struct InitCase {
  const char* name;
  QString serviceName;
  bool reachable;
  bool ok;
  QString error;
};

// Lets gtest print a case by its label instead of its raw bytes.
void PrintTo(const InitCase& c, std::ostream* os) { *os << c.name; }

class InitServiceControlTest : public ::testing::TestWithParam<InitCase> {};

TEST_P(InitServiceControlTest, TellsWhyItCannotWatch) {
  const InitCase c = GetParam();
  WatcherFixture f;
  f.control.setManagerReachable(c.reachable);
  ASSERT_TRUE(f.watcher.Init(&f.window));
  // The preset shows the error is overwritten, and cleared on success.
  QString error = QStringLiteral("stale");
  EXPECT_EQ(f.watcher.InitServiceControl(c.serviceName, &error), c.ok);
  EXPECT_EQ(error, c.error);
  // The name is kept, trimmed, only when InitServiceControl succeeds.
  EXPECT_EQ(f.watcher.NTserviceNAME(), c.ok ? f.name : QString());
  EXPECT_EQ(f.watcher.statusCaption(), c.ok ? QStringLiteral("Running") : QString());
}

// Blank and empty names fail alike; " nosuch " is trimmed before it appears in the message; an
// unreachable manager fails; a padded valid name succeeds. The lambda names each instance after
// its label.
INSTANTIATE_TEST_SUITE_P(
    Names, InitServiceControlTest,
    ::testing::Values(InitCase{"blanks", QStringLiteral("   "), true, false, QStringLiteral("Empty service name provided")},
                      InitCase{"empty", QString(), true, false, QStringLiteral("Empty service name provided")},
                      InitCase{"unknown", QStringLiteral(" nosuch "), true, false,
                               QStringLiteral("Service not found (nosuch)")},
                      InitCase{"noManager", QStringLiteral("m52904"), false, false,
                               QStringLiteral("Unable to connect to service manager")},
                      InitCase{"trimmed", QStringLiteral("  m52904 "), true, true, QString()}),
    [](const ::testing::TestParamInfo<InitCase>& info) { return std::string(info.param.name); });

TEST(QorntSvcWatcherTest, UnreadableStatusStillAttachesAndShowsNotAvailable) {
  WatcherFixture f;
  f.control.setQueryFails(true);
  // A failed status query still lets the watcher attach; the label shows N/A in red until a
  // refresh can read the state.
  ASSERT_TRUE(f.attach());
  EXPECT_EQ(f.watcher.statusCaption(), QStringLiteral("N/A"));
  EXPECT_EQ(f.watcher.statusColour(), kRed);
  f.control.setQueryFails(false);
  f.watcher.RefreshStatus();
  EXPECT_EQ(f.watcher.statusCaption(), QStringLiteral("Running"));
  EXPECT_EQ(f.watcher.statusColour(), kGreen);
}

// A control whose every query throws, either a QorError with a code or a std::runtime_error; send
// returns a default result and is not used here.
class ThrowingControl final : public ServiceControl {
 public:
  explicit ThrowingControl(bool qorError) : qorError_(qorError) {}
  ServiceQuery query(const QString&, const QString&) override {
    if (qorError_) throw QorError(10781, QStringLiteral("Key does not exist"));
    throw std::runtime_error("boom");
  }
  ServiceCommandResult send(ServiceCommand, const QString&, const QString&) override { return {}; }

 private:
  bool qorError_;
};

TEST(QorntSvcWatcherTest, UnexpectedErrorsBecomeTheErrorText) {
  for (const bool qorError : {true, false}) {
    ThrowingControl control(qorError);
    QorntSvcWatcher watcher(control, QString(), QStringLiteral("m52904"));
    // Init is given no window here, and InitServiceControl still gets as far as the query.
    watcher.Init(nullptr);
    QString error;
    EXPECT_FALSE(watcher.InitServiceControl(QStringLiteral("m52904"), &error));
    // Exceptions are reported as "{Unhandled Exception} : <code> - <message>"; the runtime_error
    // comes back with code 5 and its what() text.
    EXPECT_EQ(error, qorError ? QStringLiteral("{Unhandled Exception} : 10781 - Key does not exist")
                              : QStringLiteral("{Unhandled Exception} : 5 - boom"));
  }
}

// A status text and the label labelFor should give for it.
struct LabelCase {
  QString text;
  Label expected;  // from a label that was green with caption "Running"
};

// Only "Running" turns green; every other state is red, an empty text keeps the caption empty in
// the previous colour, and each ERROR text becomes "N/A" in red.
TEST(QorntSvcWatcherTest, LabelOfEveryStatusText) {
  const Label before{QStringLiteral("Running"), kGreen};
  const LabelCase table[] = {
      {QStringLiteral("Stopped"), {QStringLiteral("Stopped"), kRed}},
      {QStringLiteral("Start Pending"), {QStringLiteral("Start Pending"), kRed}},
      {QStringLiteral("Stop Pending"), {QStringLiteral("Stop Pending"), kRed}},
      {QStringLiteral("Running"), {QStringLiteral("Running"), kGreen}},
      {QStringLiteral("Continue Pending"), {QStringLiteral("Continue Pending"), kRed}},
      {QStringLiteral("Pause Pending"), {QStringLiteral("Pause Pending"), kRed}},
      {QStringLiteral("Paused"), {QStringLiteral("Paused"), kRed}},
      {QString(), {QString(), kGreen}},  // a state outside the table keeps the colour
      {QStringLiteral("ERROR: Unable to get status!"), {QStringLiteral("N/A"), kRed}},
      {QStringLiteral("ERROR: Service not found!"), {QStringLiteral("N/A"), kRed}},
      {QStringLiteral("ERROR: Unable to connect to service manager!"), {QStringLiteral("N/A"), kRed}},
  };
  for (const LabelCase& c : table) {
    const Label got = QorntSvcWatcher::labelFor(c.text, before);
    EXPECT_EQ(got.caption, c.expected.caption) << c.text.toStdString();
    EXPECT_EQ(got.colour, c.expected.colour) << c.text.toStdString();
  }
  // With no colour before, an empty text leaves the colour unset.
  EXPECT_EQ(QorntSvcWatcher::labelFor(QString(), Label{}).colour, std::nullopt);
}

TEST(QorntSvcWatcherTest, UnknownStateShowsAnEmptyCaptionInTheColourItHad) {
  WatcherFixture f;
  ASSERT_TRUE(f.attach());
  // State 9 is outside the state table, so the caption empties while the green stays.
  f.control.setService(f.name, 9);
  f.watcher.RefreshStatus();
  EXPECT_EQ(f.watcher.statusCaption(), QString());
  EXPECT_EQ(f.watcher.statusColour(), kGreen);
}

TEST(QorntSvcWatcherTest, StatusTimerFollowsTheService) {
  WatcherFixture f;
  ASSERT_TRUE(f.attach());
  f.watcher.EnableStatusAutoRefresh(7);
  EXPECT_EQ(f.watcher.statusTimer().id(), QStringLiteral("SVCCOM_Status_Timer"));
  // The interval is the seconds times 1000.
  EXPECT_EQ(f.watcher.statusTimer().interval(), 7000);
  EXPECT_TRUE(f.watcher.statusTimer().running());

  f.control.setService(f.name, ServiceState::kStopped);
  // RaiseTimer runs the refresh at once, so the new state shows without an event loop.
  f.watcher.statusTimer().RaiseTimer();
  EXPECT_EQ(f.watcher.statusCaption(), QStringLiteral("Stopped"));
  f.watcher.statusTimer().RaiseTimer();  // nothing new: no repaint asked for
  f.control.setManagerReachable(false);
  f.watcher.statusTimer().RaiseTimer();
  // "Running" comes from attach; the repeated "Stopped" is missing because an unchanged caption
  // emits nothing.
  EXPECT_EQ(f.shown, (QStringList{QStringLiteral("Running"), QStringLiteral("Stopped"), QStringLiteral("N/A")}));
}

TEST(QorntSvcWatcherTest, StatusTimerTicksOnItsOwn) {
  WatcherFixture f;
  ASSERT_TRUE(f.attach());
  f.control.setService(f.name, ServiceState::kStopped);
  // A one-second timer left to tick on its own must pick up the stopped state within 5000 ms.
  f.watcher.EnableStatusAutoRefresh(1);
  EXPECT_TRUE(test::runEventsUntil([&] { return f.watcher.statusCaption() == QStringLiteral("Stopped"); }, 5000));
}

TEST(QorntSvcWatcherTest, StatusRefreshNeedsAServiceName) {
  WatcherFixture f;
  f.watcher.Init(&f.window);
  QString error;
  // InitServiceControl fails for an unknown name, so no service name is kept.
  f.watcher.InitServiceControl(QStringLiteral("nosuch"), &error);
  f.watcher.EnableStatusAutoRefresh(5);
  EXPECT_FALSE(f.watcher.statusTimer().enabled());
  f.watcher.statusTimer().RaiseTimer();
  f.watcher.StopNTservice();
  // Neither the raised timer nor the stop request reached the control.
  EXPECT_EQ(f.control.queryCount(), 1);  // the one of InitServiceControl
  EXPECT_TRUE(f.control.requests().isEmpty());
}

TEST(QorntSvcWatcherTest, RefreshIntervalsStayWithinTheTimersRange) {
  // secondsToInterval multiplies by 1000 and clamps to the int32 range: 3000000 s would be
  // 3000000000 ms, above 2147483647, so it gives the maximum, and the negative value gives the
  // minimum.
  EXPECT_EQ(QorntSvcWatcher::secondsToInterval(2), 2000);
  EXPECT_EQ(QorntSvcWatcher::secondsToInterval(3000000), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(QorntSvcWatcher::secondsToInterval(-3000000), std::numeric_limits<int32_t>::min());

  WatcherFixture f;
  ASSERT_TRUE(f.attach());
  f.watcher.EnableLogAutoRefresh(-2, 4096);  // a negative interval is ignored: the timer has none
  // The timer is enabled yet not running, because it has no interval.
  EXPECT_TRUE(f.watcher.logTimer().enabled());
  EXPECT_EQ(f.watcher.logTimer().interval(), 0);
  EXPECT_FALSE(f.watcher.logTimer().running());
  f.watcher.EnableLogAutoRefresh(2, 4096);
  EXPECT_EQ(f.watcher.logTimer().id(), QStringLiteral("SVCCOM_Log_Timer"));
  EXPECT_EQ(f.watcher.logTimer().interval(), 2000);
  EXPECT_TRUE(f.watcher.logTimer().running());
  // The buffer size given with the interval is stored as well.
  EXPECT_EQ(f.watcher.logBufferSize(), 4096);
}

TEST(QorntSvcWatcherTest, StartAndStopShowThePendingStateAtOnce) {
  WatcherFixture f;
  f.control.setService(f.name, ServiceState::kStopped);
  f.control.setPendingTransitions(true);
  ASSERT_TRUE(f.attach());
  // Start queries the state straight after its request, so the pending state shows without a
  // refresh.
  f.watcher.StartNTservice();
  EXPECT_EQ(f.watcher.statusCaption(), QStringLiteral("Start Pending"));
  EXPECT_EQ(f.watcher.statusColour(), kRed);
  f.control.settle();
  f.watcher.RefreshStatus();
  EXPECT_EQ(f.watcher.statusCaption(), QStringLiteral("Running"));
  EXPECT_EQ(f.watcher.statusColour(), kGreen);
  f.watcher.StopNTservice();
  EXPECT_EQ(f.watcher.statusCaption(), QStringLiteral("Stop Pending"));
  using Request = FakeServiceControl::Request;
  // Each of Start and Stop sends one request, for the local computer.
  EXPECT_EQ(f.control.requests(), (QList<Request>{{ServiceCommand::Start, QString(), f.name},
                                                  {ServiceCommand::Stop, QString(), f.name}}));
}

TEST(QorntSvcWatcherTest, TimersEndWithTheirWindow) {
  FakeServiceControl control;
  control.setService(QStringLiteral("m52904"), ServiceState::kRunning);
  QorntSvcWatcher watcher(control, QString(), QStringLiteral("m52904"));
  {
    QObject window;
    QString error;
    // The timers are tied to this window, which is destroyed at the end of the block.
    watcher.Init(&window);
    ASSERT_TRUE(watcher.InitServiceControl(QStringLiteral("m52904"), &error));
    watcher.EnableStatusAutoRefresh(5);
    watcher.EnableLogAutoRefresh(2, 1024);
    ASSERT_TRUE(watcher.statusTimer().running());
  }
  // Destroying the window stopped both timers while the watcher itself lives on.
  EXPECT_FALSE(watcher.statusTimer().running());
  EXPECT_FALSE(watcher.logTimer().running());
}

}  // namespace
}  // namespace qor
