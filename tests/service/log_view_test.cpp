/*
 * Tests the log view: helpers that read the last bytes of a file, drop a partial character at its
 * front and reverse CR LF lines so the newest comes first, and a watcher that finds the service's
 * current log through a handle file in the program folder. The fixture pairs a text logger under a
 * manual clock with a watcher on the same folder and name, so each WriteLog lands in a file the
 * watcher can find. The watcher shows a log only after Init and then InitLogView. RefreshLog reads
 * the handle and the file's tail again, and counting logChanged shows whether a repaint was asked
 * for.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/core/clock.h"
#include "foundation/log/qor_logger_txt.h"
#include "foundation/service/fake_service_control.h"
#include "foundation/service/log_tail.h"
#include "foundation/service/qornt_svc_watcher.h"
#include "tests/service/event_wait.h"

namespace qor {
namespace {

// Views start with this break because the logger ends every line with CR LF, so the reversed text
// opens with an empty line.
const QString kCrLf = QStringLiteral("\r\n");

// Truncates, so rewriting a handle file replaces its old contents; a failed ASSERT here leaves
// only this helper, and the calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

TEST(LogTailTest, NewestLineFirst) {
  // Each pair is an input text and its expected view; every line comes back followed by CR LF, so
  // "a\r\nb\r\n" splits into "a", "b" and "" and reverses to "", "b", "a".
  const std::pair<QString, QString> table[] = {
      {QString(), QString()},
      {QStringLiteral("a"), QStringLiteral("a\r\n")},
      {QStringLiteral("a\r\nb"), QStringLiteral("b\r\na\r\n")},
      {QStringLiteral("a\r\nb\r\n"), QStringLiteral("\r\nb\r\na\r\n")},  // a closing break: an empty first line
      {QStringLiteral("a\nb\r\nc"), QStringLiteral("c\r\na\nb\r\n")},    // only CR LF splits
  };
  // Streaming the input into the failure message shows which row failed.
  for (const auto& [text, view] : table) EXPECT_EQ(newestLinesFirst(text), view) << text.toStdString();
}

// A byte that cannot begin a character at the front of a tail is dropped, a complete two-byte
// character is kept, and an empty tail gives an empty string.
TEST(LogTailTest, CharacterCutAtTheFrontIsDropped) {
  EXPECT_EQ(decodeTail(QByteArray("\xA9x\r\n")), QStringLiteral("x\r\n"));
  EXPECT_EQ(decodeTail(QByteArray("\xC3\xA9x")), QStringLiteral("\u00E9x"));
  EXPECT_EQ(decodeTail(QByteArray()), QString());
}

// One read: fileSize bytes are written, and buffer is the byte count passed to readFileTail.
struct TailCase {
  int fileSize;
  int buffer;
  int shown;  // bytes of the file's end that are shown
};

class ReadFileTailTest : public ::testing::TestWithParam<TailCase> {};

TEST_P(ReadFileTailTest, ReadsTheEndOfTheFile) {
  const TailCase c = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.log"));
  QByteArray bytes;
  // A repeating alphabet makes a slice taken from the wrong end of the file compare unequal.
  for (int i = 0; i < c.fileSize; ++i) bytes.append(static_cast<char>('a' + i % 26));
  writeBytes(path, bytes);
  // The preset text shows that readFileTail replaces its output rather than appending to it.
  QByteArray tail("stale");
  ASSERT_TRUE(readFileTail(path, c.buffer, &tail));
  EXPECT_EQ(tail, bytes.right(c.shown));
}

// A short file comes back whole, a long one only its last 4096 bytes; an empty file, a zero buffer
// and a negative buffer all still succeed with nothing.
INSTANTIATE_TEST_SUITE_P(Sizes, ReadFileTailTest,
                         ::testing::Values(TailCase{10, 4096, 10}, TailCase{10000, 4096, 4096}, TailCase{4096, 4096, 4096},
                                           TailCase{0, 4096, 0}, TailCase{10, 0, 0}, TailCase{10, -1, 0}));

TEST(LogTailTest, MissingFileCannotBeRead) {
  QByteArray tail("stale");
  EXPECT_FALSE(readFileTail(QStringLiteral("/nonexistent/x.log"), 10, &tail));
  // A failed read also clears the output, so no earlier tail survives.
  EXPECT_TRUE(tail.isEmpty());
}

// readLogHandle takes the first line with blanks and CR LF trimmed, resolves a relative path
// against the handle file's folder, and gives an empty string for a missing file or a blank line.
TEST(LogTailTest, HandleFileGivesItsFirstLineTrimmed) {
  QTemporaryDir dir;
  const QString handle = dir.filePath(QStringLiteral("m52904.log_handle"));
  EXPECT_EQ(readLogHandle(handle), QString()) << "no handle file";
  writeBytes(handle, "  /opt/m52904/log/12_09_2026__14_05_07_Zintra_M52904_Collector_.log \r\nsecond line\r\n");
  EXPECT_EQ(readLogHandle(handle), QStringLiteral("/opt/m52904/log/12_09_2026__14_05_07_Zintra_M52904_Collector_.log"));
  writeBytes(handle, "log/a.log");
  EXPECT_EQ(readLogHandle(handle), dir.filePath(QStringLiteral("log/a.log")));
  writeBytes(handle, "   \r\n");
  EXPECT_EQ(readLogHandle(handle), QString());
}

// A service's logger and a watcher of its log in the same program folder.
struct LogViewFixture {
  // Logger and watcher share this folder, so the handle file the logger writes is the one the
  // watcher reads.
  QTemporaryDir folder;
  // A fixed clock makes every logged line start with a known time, such as "14:05:07 : first".
  ManualClock clock{DateTime::of(2026, 12, 9, 14, 5, 7)};
  QorLoggerTXT service{clock, folder.path(), QStringLiteral("m52904")};
  FakeServiceControl control;
  QObject window;
  QorntSvcWatcher watcher{control, folder.path(), QStringLiteral("m52904")};
  // Counts logChanged emissions, so tests can tell whether a refresh asked for a repaint.
  int changes = 0;

  LogViewFixture() {
    // The settings make each WriteLog readable at once under "log" and keep a handle file naming
    // the current log, which the view tests depend on.
    service.setLogPath(folder.filePath(QStringLiteral("log")));
    service.setEnabled(true);
    service.setBufferLength(1);
    service.setLogHandleAssertion(true);
    watcher.Init(&window);
    QObject::connect(&watcher, &QorntSvcWatcher::logChanged, [this] { ++changes; });
  }
  void attach() {
    // The preset error checks that a successful InitLogView clears it.
    QString error = QStringLiteral("stale");
    ASSERT_TRUE(watcher.InitLogView(&error));
    EXPECT_EQ(error, QString());
  }
  // Handle files are named after the program name with ".log_handle", the same form readLogHandle
  // is tested with.
  QString handlePath() const { return folder.filePath(QStringLiteral("m52904.log_handle")); }
};

TEST(LogViewTest, NoHandleFileShowsNothing) {
  LogViewFixture f;
  f.attach();
  EXPECT_EQ(f.watcher.LastLogFilePath(), QString());
  EXPECT_EQ(f.watcher.logText(), QString());
}

TEST(LogViewTest, FollowsTheServicesLogAsItGrows) {
  LogViewFixture f;
  f.service.WriteLog(QStringLiteral("first"), 0);
  // The watcher already finds the log path through the handle file before the log view is
  // attached.
  EXPECT_EQ(f.watcher.LastLogFilePath(), f.service.currentFilePath());
  f.attach();
  // attach reads the log at once; a single line gives break, line, break.
  EXPECT_EQ(f.watcher.logText(), kCrLf + QStringLiteral("14:05:07 : first") + kCrLf);

  // One second later the new line carries 14:05:08 and is listed above the older one.
  f.clock.advanceSeconds(1);
  f.service.WriteLog(QStringLiteral("second"), 0);
  f.watcher.RefreshLog();
  EXPECT_EQ(f.watcher.logText(), kCrLf + QStringLiteral("14:05:08 : second\r\n14:05:07 : first") + kCrLf);
  // A second refresh with nothing new must not emit logChanged.
  const int changes = f.changes;
  f.watcher.RefreshLog();
  EXPECT_EQ(f.changes, changes) << "an unchanged log asks for no repaint";
}

TEST(LogViewTest, ShowsOnlyTheLastBufferfulNewestFirst) {
  LogViewFixture f;
  f.service.WriteLog(QStringLiteral("old line that falls out of the buffer"), 0);
  f.service.WriteLog(QStringLiteral("newest"), 0);
  f.attach();
  // The 30-byte buffer set here limits how much of the file's end the next refresh reads.
  f.watcher.EnableLogAutoRefresh(2, 30);
  f.watcher.RefreshLog();
  // The last 30 bytes cut the older line: "he buffer\r\n14:05:07 : newest\r\n".
  EXPECT_EQ(f.watcher.logText(), QStringLiteral("\r\n14:05:07 : newest\r\nhe buffer\r\n"));
}

TEST(LogViewTest, MovesToTheNewLogWhenTheServiceOpensOne) {
  LogViewFixture f;
  f.service.WriteLog(QStringLiteral("before midnight"), 0);
  const QString first = f.service.currentFilePath();
  f.attach();
  // Moving the clock to the next day makes the logger open a new file whose first line names the
  // previous one.
  f.clock.set(DateTime::of(2026, 12, 10, 0, 0, 5));
  f.service.WriteLog(QStringLiteral("after midnight"), 0);
  ASSERT_NE(f.service.currentFilePath(), first);
  f.watcher.RefreshLog();
  // The watcher follows the handle file to the new log, so the old file's lines are gone from the
  // view.
  EXPECT_EQ(f.watcher.LastLogFilePath(), f.service.currentFilePath());
  EXPECT_EQ(f.watcher.logText(),
            kCrLf + QStringLiteral("00:00:05 : after midnight\r\n00:00:05 : Previous log file for this session = ") +
                first + kCrLf);
}

TEST(LogViewTest, MissingLogKeepsTheViewAndMissingHandleEmptiesIt) {
  LogViewFixture f;
  f.service.WriteLog(QStringLiteral("line"), 0);
  f.attach();
  const QString shown = f.watcher.logText();
  ASSERT_FALSE(shown.isEmpty());
  // The logger is closed first, so it holds no open file while the log is removed.
  f.service.closeLog();
  ASSERT_TRUE(QFile::remove(f.watcher.LastLogFilePath()));
  f.watcher.RefreshLog();
  // A log file that cannot be read leaves the last text on screen.
  EXPECT_EQ(f.watcher.logText(), shown);
  ASSERT_TRUE(QFile::remove(f.handlePath()));
  f.watcher.RefreshLog();
  // Without a handle file there is no log to show, so the view is emptied.
  EXPECT_EQ(f.watcher.logText(), QString());
}

TEST(LogViewTest, InitLogViewStopsTheTimerAndRefreshWaitsForIt) {
  LogViewFixture f;
  f.service.WriteLog(QStringLiteral("line"), 0);
  // Before InitLogView, RefreshLog leaves the view empty.
  f.watcher.RefreshLog();
  EXPECT_EQ(f.watcher.logText(), QString()) << "no log view yet";
  // Init already ran in the fixture, so the timer can start before the view exists.
  f.watcher.EnableLogAutoRefresh(2, 4096);
  ASSERT_TRUE(f.watcher.logTimer().running());
  f.attach();
  // InitLogView disables the log timer and fills the view itself.
  EXPECT_FALSE(f.watcher.logTimer().enabled());
  EXPECT_FALSE(f.watcher.logText().isEmpty());
}

TEST(LogViewTest, LogTimerRefreshesTheView) {
  LogViewFixture f;
  f.service.WriteLog(QStringLiteral("first"), 0);
  f.attach();
  f.watcher.EnableLogAutoRefresh(1, 4096);
  f.service.WriteLog(QStringLiteral("second"), 0);
  // The event loop runs until the one-second timer has shown the new line or 5000 ms pass; both
  // lines carry 14:05:07 because the clock was not moved.
  EXPECT_TRUE(test::runEventsUntil(
      [&] { return f.watcher.logText().startsWith(QStringLiteral("\r\n14:05:07 : second")); }, 5000));
}

}  // namespace
}  // namespace qor
