// The real program m30871 started without NTSERVICE: it opens the main window (on Qt's offscreen
// platform here), and says plainly when there is no display to open it on.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace qor::ui::test {
namespace {

// Returns the text of the first interactive log file under the folder's log subfolder that can be
// opened. When the file is not there yet or cannot be opened, it returns an empty string, so the
// caller can keep polling while the program starts.
QString InteractiveLog(const QString& folder) {
  const QDir logs(folder + QStringLiteral("/log"));
  for (const QString& name : logs.entryList({QStringLiteral("*_interactive.log")})) {
    QFile file(logs.filePath(name));
    if (file.open(QIODevice::ReadOnly)) return QString::fromUtf8(file.readAll());
  }
  return QString();
}

// Starts from the test's own environment, points M30871_HOME at the private folder and removes
// every display variable. The child therefore finds no display unless a test puts one back, as the
// offscreen test does.
QProcessEnvironment ProgramEnvironment(const QString& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("M30871_HOME"), home);
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  return env;
}

TEST(M30871Program, WithoutNtserviceItOpensTheMainWindow) {
  QTemporaryDir home;
  QProcess program;
  QProcessEnvironment env = ProgramEnvironment(home.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(QOR_M30871_PATH), {QStringLiteral("ntservice"), QStringLiteral("now")});
  ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();

  // The window's load writes its first activity line; the program then waits for the user.
  const QString loaded = QStringLiteral("Configuration loaded from ") + home.filePath(QStringLiteral("m30871.xml"));
  QElapsedTimer waited;
  waited.start();
  // Polls every 50 ms until the load line appears, 30 s pass or the child stops running. The state
  // check ends the wait at once if the program exits early, and the assertions below then report
  // its log and stderr.
  while (!InteractiveLog(home.path()).contains(loaded) && waited.elapsed() < 30000 &&
         program.state() == QProcess::Running) {
    QThread::msleep(50);
  }
  const QString log = InteractiveLog(home.path());
  EXPECT_TRUE(log.contains(loaded)) << log.toStdString() << program.readAllStandardError().toStdString();
  EXPECT_EQ(program.state(), QProcess::Running);
  // The program keeps waiting for the user, so it is killed rather than waited on.
  program.kill();
  program.waitForFinished(10000);
}

TEST(M30871Program, WithoutADisplayItSaysSoAndEnds) {
  QTemporaryDir home;
  QProcess program;
  program.setProcessEnvironment(ProgramEnvironment(home.path()));
  program.start(QStringLiteral(QOR_M30871_PATH), QStringList{});
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  // A normal exit with code 2 tells the reported lack of a display apart from a crash.
  EXPECT_EQ(program.exitCode(), 2);
  const QString err = QString::fromLocal8Bit(program.readAllStandardError());
  EXPECT_TRUE(err.contains(QStringLiteral("no display"))) << err.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral("NTSERVICE"))) << err.toStdString();
}

}  // namespace
}  // namespace qor::ui::test
