/*
 * Tests QorntSvcCM, which turns the answers of a ServiceControl into status texts and sends start,
 * stop, pause and continue requests to it. FakeServiceControl keeps a state for each name, counts
 * queries and records requests, and can be set to fail queries, lose the manager, refuse requests
 * or leave transitions pending until settle. Status comes back as QorntSvcCM's text constants,
 * while a failed request only leaves an ERROR line in the log. The logger is optional, as the last
 * test shows.
 */
#include "foundation/service/qornt_svc_cm.h"

#include <gtest/gtest.h>

#include "foundation/service/fake_service_control.h"
#include "tests/foundation/log_test_support.h"

namespace qor {
namespace {

using Request = FakeServiceControl::Request;

TEST(QorntSvcCMTest, StateTexts) {
  // States 1 to 7 each have a text; 0, 8 and -1 fall outside the table and give an empty string.
  const std::pair<int32_t, QString> table[] = {
      {1, QStringLiteral("Stopped")},      {2, QStringLiteral("Start Pending")},    {3, QStringLiteral("Stop Pending")},
      {4, QStringLiteral("Running")},      {5, QStringLiteral("Continue Pending")}, {6, QStringLiteral("Pause Pending")},
      {7, QStringLiteral("Paused")},       {0, QString()},                          {8, QString()},
      {-1, QString()},
  };
  for (const auto& [state, text] : table) EXPECT_EQ(QorntSvcCM::StateText(state), text) << state;
}

TEST(QorntSvcCMTest, FailureTexts) {
  // Each failed outcome has its own ERROR text whatever the other two fields hold.
  EXPECT_EQ(QorntSvcCM::StatusText({ServiceQueryOutcome::NotFound, 0, {}}), QStringLiteral("ERROR: Service not found!"));
  EXPECT_EQ(QorntSvcCM::StatusText({ServiceQueryOutcome::NoManager, 0, {}}),
            QStringLiteral("ERROR: Unable to connect to service manager!"));
  EXPECT_EQ(QorntSvcCM::StatusText({ServiceQueryOutcome::QueryFailed, 0, {}}), QStringLiteral("ERROR: Unable to get status!"));
}

// Verbosity 2 lets the diagnostic lines counted below reach the captured messages.
struct ManagerFixture : test::LoggerFixture {
  FakeServiceControl control;
  QorntSvcCM manager{control, &logger};
  const QString name = QStringLiteral("m52904");
  ManagerFixture() { logger.setVerbosity(2); }
};

TEST(QorntSvcCMTest, StatusOfTheFakesServices) {
  ManagerFixture f;
  f.control.setService(f.name, ServiceState::kRunning);
  EXPECT_EQ(f.manager.ServiceStatus(QString(), f.name), QorntSvcCM::kRunning);
  // Service names are matched case-sensitively, so the uppercase name is not found.
  EXPECT_EQ(f.manager.ServiceStatus(QString(), QStringLiteral("M52904")), QorntSvcCM::kNotFound);
  f.control.setQueryFails(true);
  EXPECT_EQ(f.manager.ServiceStatus(QString(), f.name), QorntSvcCM::kStatusFailed);
  f.control.setManagerReachable(false);
  // The computer name is passed on to the control as given.
  EXPECT_EQ(f.manager.ServiceStatus(QStringLiteral("plant2"), f.name), QorntSvcCM::kNoManager);
  EXPECT_EQ(f.control.lastQueriedComputer(), QStringLiteral("plant2"));
  // Each of the four calls queried the control once, the one with the manager unreachable too.
  EXPECT_EQ(f.control.queryCount(), 4);
  // Reasons go to the log as diagnostics, not as failures.
  EXPECT_EQ(f.messages().size(), 3);
  // The three lines come from the unknown name, the failed query and the missing manager, in call
  // order.
  EXPECT_EQ(f.messages().first(), QStringLiteral("ServiceStatus(M52904) : no service M52904"));
}

// ServiceInstalled is true only when a state could be read; an unknown name or an unreachable
// manager both give false.
TEST(QorntSvcCMTest, InstalledOnlyWhenTheManagerGaveItsState) {
  ManagerFixture f;
  f.control.setService(f.name, ServiceState::kStopped);
  EXPECT_TRUE(f.manager.ServiceInstalled(QString(), f.name));
  EXPECT_FALSE(f.manager.ServiceInstalled(QString(), QStringLiteral("other")));
  f.control.setManagerReachable(false);
  EXPECT_FALSE(f.manager.ServiceInstalled(QString(), f.name));
}

TEST(QorntSvcCMTest, RequestsMoveTheServiceAndReportNothing) {
  ManagerFixture f;
  f.control.setService(f.name, ServiceState::kStopped);
  // Without pending transitions the fake moves the service straight to the requested state.
  f.manager.vbStartService(QString(), f.name);
  EXPECT_EQ(f.manager.ServiceStatus(QString(), f.name), QorntSvcCM::kRunning);
  f.manager.vbPauseService(QString(), f.name);
  EXPECT_EQ(f.manager.ServiceStatus(QString(), f.name), QorntSvcCM::kPaused);
  f.manager.vbContinueService(QString(), f.name);
  EXPECT_EQ(f.manager.ServiceStatus(QString(), f.name), QorntSvcCM::kRunning);
  f.manager.vbStopService(QString(), f.name);
  EXPECT_EQ(f.manager.ServiceStatus(QString(), f.name), QorntSvcCM::kStopped);
  EXPECT_EQ(f.control.requests(),
            (QList<Request>{{ServiceCommand::Start, QString(), f.name},
                            {ServiceCommand::Pause, QString(), f.name},
                            {ServiceCommand::Continue, QString(), f.name},
                            {ServiceCommand::Stop, QString(), f.name}}));
  // Successful requests write nothing to the log.
  EXPECT_TRUE(f.messages().isEmpty());
}

TEST(QorntSvcCMTest, PendingTransitionsUntilSettled) {
  ManagerFixture f;
  f.control.setService(f.name, ServiceState::kStopped);
  // Each request now leaves the service in a pending state until settle.
  f.control.setPendingTransitions(true);
  f.manager.vbStartService(QString(), f.name);
  EXPECT_EQ(f.manager.ServiceStatus(QString(), f.name), QorntSvcCM::kStartPending);
  f.control.settle();
  EXPECT_EQ(f.manager.ServiceStatus(QString(), f.name), QorntSvcCM::kRunning);
  f.manager.vbStopService(QString(), f.name);
  EXPECT_EQ(f.manager.ServiceStatus(QString(), f.name), QorntSvcCM::kStopPending);
  f.control.settle();
  EXPECT_EQ(f.manager.ServiceStatus(QString(), f.name), QorntSvcCM::kStopped);
}

TEST(QorntSvcCMTest, FailedRequestsLeaveALogLineAndTheStateAsItWas) {
  ManagerFixture f;
  f.control.setService(f.name, ServiceState::kStopped);
  f.manager.vbPauseService(QString(), f.name);  // a stopped service cannot pause
  // From here the fake refuses every request with this reason, for an unknown name too, so the
  // stop below reports the refusal rather than a missing service.
  f.control.setRefusal(QStringLiteral("Access denied"));
  f.manager.vbStartService(QString(), f.name);
  f.manager.vbStopService(QString(), QStringLiteral("nosuch"));
  EXPECT_EQ(f.control.state(f.name), ServiceState::kStopped);
  // Each failure is logged as "ERROR: <method>() <name> : <reason>", and the service stays
  // stopped.
  EXPECT_EQ(f.messages(), (QStringList{QStringLiteral("ERROR: vbPauseService() m52904 : service is not running"),
                                       QStringLiteral("ERROR: vbStartService() m52904 : Access denied"),
                                       QStringLiteral("ERROR: vbStopService() nosuch : Access denied")}));
}

TEST(QorntSvcCMTest, WorksWithoutALogger) {
  FakeServiceControl control;
  // Built without a logger, the manager must still take a failing request and report an unknown
  // name.
  QorntSvcCM manager(control);
  manager.vbStartService(QString(), QStringLiteral("nosuch"));
  EXPECT_EQ(manager.ServiceStatus(QString(), QStringLiteral("nosuch")), QorntSvcCM::kNotFound);
}

}  // namespace
}  // namespace qor
