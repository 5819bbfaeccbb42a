// The built m30871ctl as a separate process: its program folder from M30871_HOME, its exit codes.
#include <QProcess>
#include <QProcessEnvironment>

#include "tests/ctl/ctl_fixture.h"

namespace qor::ctl::test {
namespace {

using BuiltTool = CtlTest;

// Runs the built tool with M30871_HOME set to the fixture's program folder and QOR_DEPLOY_DIR set
// to the source deploy folder, and waits up to 60 seconds.
CtlRun RunBinary(const QString& home, const QStringList& args) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("M30871_HOME"), home);
  env.insert(QStringLiteral("QOR_DEPLOY_DIR"), QStringLiteral(QOR_SOURCE_DIR "/deploy"));
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(QOR_M30871CTL_PATH), args);
  CtlRun run;
  // On timeout the failure is recorded and a default run is returned.
  if (!process.waitForFinished(60000)) {
    ADD_FAILURE() << "m30871ctl did not finish: " << process.errorString().toStdString();
    return run;
  }
  // A crashed or killed process reports -1, so it never matches an expected exit code.
  run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// Each call is a new process, so state passes between calls only through the files under home().
TEST_F(BuiltTool, WorksInItsProgramFolder) {
  CtlRun r = RunBinary(home(), {QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("M30871/PATH"),
                                QStringLiteral("/srv/data")});
  ASSERT_EQ(r.code, 0) << r.all();
  EXPECT_TRUE(ReadBytes(configPath()).contains("/srv/data"));
  r = RunBinary(home(), {QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("M30871/PATH")});
  EXPECT_EQ(r.code, 0) << r.all();
  // get prints the value followed by a newline.
  EXPECT_EQ(r.out, QStringLiteral("/srv/data\n"));
  r = RunBinary(home(), {QStringLiteral("host"), QStringLiteral("init"), QStringLiteral("--provider"),
                         QStringLiteral("SQLite"), QStringLiteral("--datasource"), hostFolder(), QStringLiteral("--facility"),
                         QStringLiteral("PLANT1"), QStringLiteral("One"), QStringLiteral("--configure")});
  EXPECT_EQ(r.code, 0) << r.all();
  r = RunBinary(home(), {QStringLiteral("import"), QStringLiteral("--service")});
  // With no collector designated, import --service exits with the usage code.
  EXPECT_EQ(r.code, Exit::kUsage) << "no collector is designated: no import runs\n" << r.all();
  // No arguments at all gives the usage code and the usage text on standard error.
  r = RunBinary(home(), {});
  EXPECT_EQ(r.code, Exit::kUsage);
  EXPECT_TRUE(r.err.contains(QStringLiteral("Usage: m30871ctl"))) << r.all();
}

}  // namespace
}  // namespace qor::ctl::test
