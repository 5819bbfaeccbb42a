/*
 * Tests SystemdServiceControl, which runs a systemctl program at a given path and reads its
 * answer, mostly through QorntSvcCM so the answer ends as a status text. FakeSystemctl writes a
 * script at that path that prints a chosen output and error text and exits with a chosen code, and
 * it records the arguments it got and whether it ran. Queries use show with three properties;
 * requests start and stop with --no-block and pause and continue through freeze and thaw. Bad
 * names and computer names never run the program, and a timeout given to the constructor cuts off
 * a systemctl that does not answer.
 */
#include "foundation/service/systemd_service_control.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "foundation/service/qornt_svc_cm.h"
#include "tests/foundation/log_test_support.h"
#include "tests/service/fake_systemctl.h"

namespace qor {
namespace {

using test::FakeSystemctl;

// Arguments of every status query; "--" ends the options, so the service name after it is never
// read as one.
const QStringList kShow = {QStringLiteral("--no-pager"), QStringLiteral("--no-ask-password"), QStringLiteral("show"),
                           QStringLiteral("--property=LoadState,ActiveState,FreezerState"), QStringLiteral("--")};

// A canned systemctl answer: standard output, error text and exit code, with the status text
// expected for it.
struct AnswerCase {
  const char* name;
  const char* out;
  const char* err;
  int code;
  QString status;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class SystemctlAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(SystemctlAnswerTest, GivesTheStatusText) {
  const AnswerCase c = GetParam();
  FakeSystemctl systemctl;
  systemctl.answer(QString::fromUtf8(c.out), QString::fromUtf8(c.err), c.code);
  SystemdServiceControl control(systemctl.path());
  QorntSvcCM manager(control);
  EXPECT_EQ(manager.ServiceStatus(QString(), QStringLiteral("m52904")), c.status);
  // Each query passes kShow followed by the service name and nothing else.
  EXPECT_EQ(systemctl.arguments(), kShow + QStringList{QStringLiteral("m52904")});
}

// ActiveState sets the state, and FreezerState frozen, freezing or thawing overrides active; a
// not-found unit counts as missing unless still active. On a nonzero exit the error text decides:
// an invalid name is not found, bus, boot and access errors mean no manager, anything else is a
// failed read, as is output without the properties.
INSTANTIATE_TEST_SUITE_P(
    Systemd, SystemctlAnswerTest,
    ::testing::Values(
        AnswerCase{"active", "LoadState=loaded\nActiveState=active\nFreezerState=running\n", "", 0, QorntSvcCM::kRunning},
        AnswerCase{"activeWithoutFreezer", "LoadState=loaded\nActiveState=active\n", "", 0, QorntSvcCM::kRunning},
        AnswerCase{"inactive", "LoadState=loaded\nActiveState=inactive\nFreezerState=running\n", "", 0,
                   QorntSvcCM::kStopped},
        AnswerCase{"failed", "LoadState=loaded\nActiveState=failed\n", "", 0, QorntSvcCM::kStopped},
        AnswerCase{"activating", "LoadState=loaded\nActiveState=activating\n", "", 0, QorntSvcCM::kStartPending},
        AnswerCase{"deactivating", "LoadState=loaded\nActiveState=deactivating\n", "", 0, QorntSvcCM::kStopPending},
        AnswerCase{"reloading", "LoadState=loaded\nActiveState=reloading\n", "", 0, QorntSvcCM::kContinuePending},
        AnswerCase{"frozen", "LoadState=loaded\nActiveState=active\nFreezerState=frozen\n", "", 0, QorntSvcCM::kPaused},
        AnswerCase{"freezing", "LoadState=loaded\nActiveState=active\nFreezerState=freezing\n", "", 0,
                   QorntSvcCM::kPausePending},
        AnswerCase{"thawing", "LoadState=loaded\nActiveState=active\nFreezerState=thawing\n", "", 0,
                   QorntSvcCM::kContinuePending},
        AnswerCase{"unknownState", "LoadState=loaded\nActiveState=maintenance\n", "", 0, QString()},
        AnswerCase{"masked", "LoadState=masked\nActiveState=inactive\n", "", 0, QorntSvcCM::kStopped},
        AnswerCase{"notFound", "LoadState=not-found\nActiveState=inactive\nFreezerState=running\n", "", 0,
                   QorntSvcCM::kNotFound},
        // The unit file went away while the service ran: it is still there until it stops.
        AnswerCase{"removedWhileRunning", "LoadState=not-found\nActiveState=active\n", "", 0, QorntSvcCM::kRunning},
        AnswerCase{"invalidName", "", "Failed to get properties: Unit name x is not valid.", 1, QorntSvcCM::kNotFound},
        AnswerCase{"noSystemd", "",
                   "System has not been booted with systemd as init system (PID 1). Can't operate.\n"
                   "Failed to connect to bus: Host is down",
                   1, QorntSvcCM::kNoManager},
        AnswerCase{"busRefused", "", "Failed to connect to bus: Connection refused", 1, QorntSvcCM::kNoManager},
        AnswerCase{"accessDenied", "", "Failed to get properties: Access denied", 1, QorntSvcCM::kNoManager},
        AnswerCase{"otherFailure", "", "Failed to get properties: Resource temporarily unavailable", 1,
                   QorntSvcCM::kStatusFailed},
        AnswerCase{"failureWithoutWords", "", "", 3, QorntSvcCM::kStatusFailed},
        AnswerCase{"unreadableAnswer", "hello\n", "", 0, QorntSvcCM::kStatusFailed},
        AnswerCase{"emptyAnswer", "", "", 0, QorntSvcCM::kStatusFailed}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(SystemctlProcessTest, MissingProgramMeansNoServiceManager) {
  // Nothing is written at this path, so there is no program to run.
  FakeSystemctl systemctl;  // never written
  SystemdServiceControl control(systemctl.path());
  QorntSvcCM manager(control);
  EXPECT_EQ(manager.ServiceStatus(QString(), QStringLiteral("m52904")), QorntSvcCM::kNoManager);
  const ServiceCommandResult start = control.send(ServiceCommand::Start, QString(), QStringLiteral("m52904"));
  EXPECT_FALSE(start.ok);
  // Requests fail as well, with a reason that says systemctl cannot be run.
  EXPECT_TRUE(start.reason.contains(QStringLiteral("cannot run"))) << start.reason.toStdString();
}

TEST(SystemctlProcessTest, ProgramThatMayNotBeRunMeansNoServiceManager) {
  FakeSystemctl systemctl;
  systemctl.answer(QStringLiteral("LoadState=loaded\nActiveState=active\n"));
  // Without execute permission the program is never started and the manager counts as unreachable.
  QFile::setPermissions(systemctl.path(), QFile::ReadOwner | QFile::WriteOwner);
  SystemdServiceControl control(systemctl.path());
  EXPECT_EQ(QorntSvcCM(control).ServiceStatus(QString(), QStringLiteral("m52904")), QorntSvcCM::kNoManager);
  EXPECT_FALSE(systemctl.ran());
}

TEST(SystemctlProcessTest, CrashIsAFailedStatusRead) {
  FakeSystemctl systemctl;
  // The script kills itself with signal 9, so it has no exit code and no answer to read.
  systemctl.write(QStringLiteral("kill -9 $$"));
  SystemdServiceControl control(systemctl.path());
  EXPECT_EQ(QorntSvcCM(control).ServiceStatus(QString(), QStringLiteral("m52904")), QorntSvcCM::kStatusFailed);
}

TEST(SystemctlProcessTest, SlowSystemctlIsCutOffAtTheTimeout) {
  FakeSystemctl systemctl;
  systemctl.write(QStringLiteral("exec sleep 30"));
  // A 300 ms timeout instead of the default keeps the sleeping script from holding the test.
  SystemdServiceControl control(systemctl.path(), 300);
  QorntSvcCM manager(control);

  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(manager.ServiceStatus(QString(), QStringLiteral("m52904")), QorntSvcCM::kStatusFailed);
  // Requests are cut off at the same timeout, with a reason naming it.
  const ServiceCommandResult stop = control.send(ServiceCommand::Stop, QString(), QStringLiteral("m52904"));
  EXPECT_LT(clock.elapsed(), 10000) << "a systemctl that does not answer must not hold the window";
  EXPECT_FALSE(stop.ok);
  EXPECT_TRUE(stop.reason.contains(QStringLiteral("no answer within 300 ms"))) << stop.reason.toStdString();
}

// ssh behind --host may leave a background master holding systemctl's output open.
TEST(SystemctlProcessTest, ChildLeftBehindDoesNotHoldTheAnswer) {
  FakeSystemctl systemctl;
  // A background sleep keeps the script's output open after the script prints its answer and
  // exits.
  systemctl.write(QStringLiteral("sleep 5 &\nprintf 'LoadState=loaded\\nActiveState=active\\n'\nexit 0"));
  SystemdServiceControl control(systemctl.path(), 2000);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(QorntSvcCM(control).ServiceStatus(QString(), QStringLiteral("m52904")), QorntSvcCM::kRunning);
  EXPECT_LT(clock.elapsed(), 10000);
}

// A request and the systemctl words expected for it between the fixed options and "--".
struct CommandCase {
  ServiceCommand command;
  QStringList verb;
};

// Prints the case by command name in gtest messages.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << serviceCommandName(c.command).toStdString(); }

class SystemctlCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(SystemctlCommandTest, QueuesTheRequestWithoutWaitingOrAskingForAPassword) {
  const CommandCase c = GetParam();
  FakeSystemctl systemctl;
  // An empty answer with exit code 0 counts as an accepted request.
  systemctl.answer(QString());
  SystemdServiceControl control(systemctl.path());
  const ServiceCommandResult result = control.send(c.command, QString(), QStringLiteral("m52904"));
  EXPECT_TRUE(result.ok) << result.reason.toStdString();
  // Every request starts with the no-pager and no-password options and ends with "--" and the
  // name.
  EXPECT_EQ(systemctl.arguments(), QStringList({QStringLiteral("--no-pager"), QStringLiteral("--no-ask-password")}) +
                                       c.verb + QStringList({QStringLiteral("--"), QStringLiteral("m52904")}));
}

// Start and stop are queued with --no-block; pause and continue map to freeze and thaw.
INSTANTIATE_TEST_SUITE_P(
    Requests, SystemctlCommandTest,
    ::testing::Values(CommandCase{ServiceCommand::Start, {QStringLiteral("--no-block"), QStringLiteral("start")}},
                      CommandCase{ServiceCommand::Stop, {QStringLiteral("--no-block"), QStringLiteral("stop")}},
                      CommandCase{ServiceCommand::Pause, {QStringLiteral("freeze")}},
                      CommandCase{ServiceCommand::Continue, {QStringLiteral("thaw")}}));

TEST(SystemctlCommandTest, RefusedRequestIsLoggedWithSystemctlsReason) {
  test::LoggerFixture f;
  FakeSystemctl systemctl;
  systemctl.answer(QString(), QStringLiteral("Failed to start m52904.service: Access denied\n"), 1);
  SystemdServiceControl control(systemctl.path());
  QorntSvcCM manager(control, &f.logger);
  manager.vbStartService(QString(), QStringLiteral("m52904"));
  // The log line carries systemctl's error text without its closing newline.
  EXPECT_EQ(f.messages(),
            QStringList{QStringLiteral("ERROR: vbStartService() m52904 : Failed to start m52904.service: Access denied")});
}

// A computer name and the arguments expected first for it.
struct ComputerCase {
  QString computer;
  QStringList leading;  // expected first arguments; empty: systemctl must not run
};

class SystemctlComputerTest : public ::testing::TestWithParam<ComputerCase> {};

TEST_P(SystemctlComputerTest, ReachesOtherComputersThroughHost) {
  const ComputerCase c = GetParam();
  FakeSystemctl systemctl;
  systemctl.answer(QStringLiteral("LoadState=loaded\nActiveState=active\n"));
  SystemdServiceControl control(systemctl.path());
  const QString status = QorntSvcCM(control).ServiceStatus(c.computer, QStringLiteral("m52904"));
  // A refused computer name must report no manager without starting systemctl.
  if (c.leading.isEmpty()) {
    EXPECT_EQ(status, QorntSvcCM::kNoManager);
    EXPECT_FALSE(systemctl.ran());
    return;
  }
  EXPECT_EQ(status, QorntSvcCM::kRunning);
  EXPECT_EQ(systemctl.arguments().mid(0, c.leading.size()), c.leading);
}

// An empty name, localhost and "." stay local; another name goes first as --host=, leading
// backslashes dropped and case kept; names that start with a dash or hold a semicolon are refused.
INSTANTIATE_TEST_SUITE_P(
    Computers, SystemctlComputerTest,
    ::testing::Values(ComputerCase{QString(), {QStringLiteral("--no-pager")}},
                      ComputerCase{QStringLiteral("localhost"), {QStringLiteral("--no-pager")}},
                      ComputerCase{QStringLiteral("."), {QStringLiteral("--no-pager")}},
                      ComputerCase{QStringLiteral("plant2"), {QStringLiteral("--host=plant2"), QStringLiteral("--no-pager")}},
                      ComputerCase{QStringLiteral("\\\\PLANT2"), {QStringLiteral("--host=PLANT2")}},
                      ComputerCase{QStringLiteral("-oProxyCommand=touch x"), {}},
                      ComputerCase{QStringLiteral("plant2;reboot"), {}}));

TEST(SystemctlNameTest, NameThatLooksLikeAnOptionIsPassedAsAName) {
  FakeSystemctl systemctl;
  systemctl.answer(QStringLiteral("LoadState=not-found\nActiveState=inactive\n"));
  SystemdServiceControl control(systemctl.path());
  // "--help" comes after "--", so systemctl takes it as a unit name and reports it not found.
  EXPECT_EQ(QorntSvcCM(control).ServiceStatus(QString(), QStringLiteral("--help")), QorntSvcCM::kNotFound);
  EXPECT_EQ(systemctl.arguments().mid(systemctl.arguments().size() - 2),
            QStringList({QStringLiteral("--"), QStringLiteral("--help")}));
}

TEST(SystemctlNameTest, PatternsPathsAndBlanksNeverReachSystemctl) {
  FakeSystemctl systemctl;
  systemctl.answer(QStringLiteral("LoadState=loaded\nActiveState=active\n"));
  SystemdServiceControl control(systemctl.path());
  QorntSvcCM manager(control);
  // Glob characters, a path, blanks and a newline are refused: queries report not found and stop
  // requests fail.
  for (const QString& name : {QStringLiteral("m*"), QStringLiteral("m5290?"), QStringLiteral("m[0-9]"),
                              QStringLiteral("/dev/sda"), QStringLiteral("   "), QStringLiteral("m52\n904")}) {
    EXPECT_EQ(manager.ServiceStatus(QString(), name), QorntSvcCM::kNotFound) << name.toStdString();
    EXPECT_FALSE(control.send(ServiceCommand::Stop, QString(), name).ok) << name.toStdString();
  }
  EXPECT_FALSE(systemctl.ran()) << "a pattern would stop every matching unit";
}

}  // namespace
}  // namespace qor
