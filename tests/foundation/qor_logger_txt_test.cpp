/*
 * Tests QorLoggerTXT using the fixture's manual clock, so file names and line stamps are fixed.
 * The first part covers writing: verbosity filtering, the level-zero mirror, file naming,
 * buffering, day rollover, and the handle file that names the current log. The second part covers
 * housekeeping. LSM_Init sets how many days files are kept, and LSM_Run deletes older files from
 * the log folder at most once per clock hour and logs a summary.
 */
#include "foundation/log/qor_logger_txt.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QLocale>

#include "tests/foundation/log_test_support.h"

namespace qor {
namespace {

using test::LoggerFixture;
using test::logMessages;
using test::readText;

// One filter case: the logger's verbosity, the level the message is written at, and whether the
// message should reach the file.
struct FilterCase {
  int verbosity;
  int level;
  bool written;
};

class LoggerFilterTest : public ::testing::TestWithParam<FilterCase> {};

// Levels are clamped to 0..9, and a message is written when its level does not exceed the
// verbosity. The file is created even when nothing gets written to it.
TEST_P(LoggerFilterTest, LevelIsClampedAndFilteredButTheFileIsOpenedAnyway) {
  const FilterCase c = GetParam();
  LoggerFixture f;
  f.logger.setVerbosity(static_cast<int16_t>(c.verbosity));
  f.logger.WriteLog(QStringLiteral("message"), c.level);
  ASSERT_EQ(f.logFiles().size(), 1) << "a write opens the file even when its message is filtered out";
  EXPECT_EQ(f.messages(), c.written ? QStringList{QStringLiteral("message")} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Levels, LoggerFilterTest,
                         ::testing::Values(FilterCase{0, 0, true}, FilterCase{0, 1, false},
                                           FilterCase{3, 3, true}, FilterCase{3, 4, false},
                                           FilterCase{9, 12, true},   // 12 counts as 9
                                           FilterCase{8, 12, false},  //
                                           FilterCase{0, -3, true}));  // -3 counts as 0

// The mirror receives level-zero lines, including a negative level clamped to zero, whatever the
// verbosity and even with the file log disabled. Level one reaches the file but not the mirror.
TEST(LoggerTest, LevelZeroLinesReachTheMirrorEvenWithoutAFileLog) {
  LoggerFixture f;
  QStringList mirrored;
  f.logger.setLevelZeroMirror([&](const QString& line) { mirrored << line; });
  f.logger.setVerbosity(9);
  f.logger.WriteLog(QStringLiteral("zero"), 0);
  f.logger.WriteLog(QStringLiteral("one"), 1);
  f.logger.WriteLog(QStringLiteral("clamped"), -2);
  f.logger.setEnabled(false);
  f.logger.WriteLog(QStringLiteral("disabled"), 0);
  EXPECT_EQ(mirrored, QStringList({"zero", "clamped", "disabled"}));
  EXPECT_EQ(f.messages(), QStringList({"zero", "one", "clamped"}));
}

// The file is named from the clock when it opens, month_day_year__hour_minute_second plus the
// postfix. Each line is the time, " : ", the text and CRLF.
TEST(LoggerTest, FileNameAndLineFormat) {
  LoggerFixture f;
  f.logger.setPostfix(QStringLiteral("_ntservice"));
  f.logger.WriteLog(QStringLiteral("hello"), 0);
  EXPECT_EQ(f.logFiles(), QStringList{QStringLiteral("12_09_2026__14_05_07_ntservice.log")});
  EXPECT_EQ(readText(f.logger.currentFilePath()), QStringLiteral("14:05:07 : hello\r\n"));
}

// When disabled, a write creates no file and leaves the current path empty.
TEST(LoggerTest, DisabledLoggerOpensNothing) {
  LoggerFixture f;
  f.logger.setEnabled(false);
  f.logger.WriteLog(QStringLiteral("hello"), 0);
  EXPECT_TRUE(f.logFiles().isEmpty());
  EXPECT_TRUE(f.logger.currentFilePath().isEmpty());
}

// With a 1024-byte buffer the line is held back; closeLog writes it out to the file.
TEST(LoggerTest, BufferedLinesReachTheFileOnClose) {
  LoggerFixture f;
  f.logger.setBufferLength(1024);
  f.logger.WriteLog(QStringLiteral("buffered"), 0);
  const QString path = f.logger.currentFilePath();
  f.logger.closeLog();
  EXPECT_EQ(logMessages(path), QStringList{QStringLiteral("buffered")});
}

// A write on a new calendar day opens a new file named by the new time. Its first line points back
// to the previous file, before the message itself.
TEST(LoggerTest, NewDayStartsANewFileThatNamesTheOldOne) {
  LoggerFixture f;
  f.clock.set(DateTime::of(2026, 12, 9, 23, 59, 50));
  f.logger.WriteLog(QStringLiteral("before midnight"), 0);
  const QString first = f.logger.currentFilePath();
  f.clock.set(DateTime::of(2026, 12, 10, 0, 0, 5));
  f.logger.WriteLog(QStringLiteral("after midnight"), 0);
  const QString second = f.logger.currentFilePath();

  EXPECT_TRUE(second.endsWith(QStringLiteral("/12_10_2026__00_00_05.log"))) << second.toStdString();
  EXPECT_EQ(logMessages(first), QStringList{QStringLiteral("before midnight")});
  EXPECT_EQ(readText(second), QStringLiteral("00:00:05 : Previous log file for this session = ") + first +
                                  QStringLiteral("\r\n00:00:05 : after midnight\r\n"));
}

// With the assertion on, the handle file sits in the program folder under the name given to the
// logger. It is rewritten with the current path whenever a new file opens. Here the clock moves
// three seconds so the second file gets a different name.
TEST(LoggerTest, HandleFileNamesTheCurrentLogAndFollowsEveryNewFile) {
  LoggerFixture f;
  f.logger.setLogHandleAssertion(true);
  EXPECT_EQ(f.logger.handleFilePath(), f.folder.filePath(QStringLiteral("m30871.log_handle")));
  f.logger.WriteLog(QStringLiteral("one"), 0);
  EXPECT_EQ(readText(f.logger.handleFilePath()), f.logger.currentFilePath() + QStringLiteral("\r\n"));

  f.logger.closeLog();
  f.clock.advanceSeconds(3);
  f.logger.WriteLog(QStringLiteral("two"), 0);
  EXPECT_EQ(f.logFiles().size(), 2);
  EXPECT_EQ(readText(f.logger.handleFilePath()), f.logger.currentFilePath() + QStringLiteral("\r\n"));
}

TEST(LoggerTest, NoHandleFileWithoutAssertion) {
  LoggerFixture f;
  f.logger.WriteLog(QStringLiteral("one"), 0);
  EXPECT_FALSE(QFile::exists(f.logger.handleFilePath()));
}

// The date uses the default locale's short format, so the expected text is built the same way
// instead of being hard-coded.
TEST(LoggerTest, AssertVerbosityNamesLevelAndDate) {
  LoggerFixture f;
  f.logger.setVerbosity(3);
  f.logger.AssertVerbosity();
  const QString date = QLocale().toString(QDate(2026, 12, 9), QLocale::ShortFormat);
  EXPECT_EQ(f.messages(), QStringList{QStringLiteral("[Log Verbosity is set to 3, Log Date is %1]").arg(date)});
}

// The modification time is set through a separate read-write handle before the checks. A missing
// file gives size -1 and the clock's current time, and KillFileAndDiscardError reports whether a
// file was removed.
TEST(LoggerTest, FileFacts) {
  LoggerFixture f;
  const QString path = f.folder.filePath(QStringLiteral("ten.txt"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("0123456789");
  file.close();
  const QDateTime past(QDate(2020, 5, 6), QTime(7, 8, 9));
  {
    QFile touch(path);
    ASSERT_TRUE(touch.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touch.setFileTime(past, QFileDevice::FileModificationTime));
  }
  EXPECT_EQ(f.logger.GetFileSizeInBytes(path), 10);
  EXPECT_EQ(f.logger.GetLastModifiedFileTime(path), DateTime::of(2020, 5, 6, 7, 8, 9));

  const QString missing = f.folder.filePath(QStringLiteral("missing.txt"));
  EXPECT_EQ(f.logger.GetFileSizeInBytes(missing), -1);
  EXPECT_EQ(f.logger.GetLastModifiedFileTime(missing), f.clock.now()) << "an unreadable file reads as now";
  EXPECT_FALSE(QorLoggerTXT::KillFileAndDiscardError(missing));
  EXPECT_TRUE(QorLoggerTXT::KillFileAndDiscardError(path));
  EXPECT_FALSE(QFile::exists(path));
}

// ---- log-space housekeeping ----

class HousekeepingTest : public ::testing::Test {
 protected:
  // Pins the default locale to US English so summary figures use a dot and commas. TearDown
  // restores the previous locale because the default is process-wide.
  void SetUp() override {
    savedLocale_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    f.clock.set(DateTime::of(2030, 6, 15, 10, 20, 0));
  }
  void TearDown() override { QLocale::setDefault(savedLocale_); }

  // A file in the log folder of the given size, last written the given number of days before now.
  QString oldFile(const QString& name, int daysOld, int size = 0) {
    const QString path = f.logFolder() + QStringLiteral("/") + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
    file.flush();  // a later flush would stamp the file with the real time again
    // Age is measured back from the manual clock, not the real one, because housekeeping compares
    // file times with that clock.
    const QDateTime when = f.clock.now().addDays(-daysOld).toQDateTime(Qt::LocalTime);
    EXPECT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    file.close();
    return path;
  }

  LoggerFixture f;
  QLocale savedLocale_;
};

// The removed files total 1024 + 512 = 1536 bytes, shown as 1.50 kB. A file six days old stays
// under a seven-day limit.
TEST_F(HousekeepingTest, DeletesEveryFileOlderThanTheDaysAndSumsUp) {
  f.logger.LSM_Init(7);
  const QString old1 = oldFile(QStringLiteral("01_01_2030__00_00_00.log"), 8, 1024);
  const QString old2 = oldFile(QStringLiteral("notes.txt"), 30, 512);  // every name, not only logs
  const QString recent = oldFile(QStringLiteral("06_10_2030__00_00_00.log"), 6, 100);
  f.logger.LSM_Run();
  EXPECT_FALSE(QFile::exists(old1));
  EXPECT_FALSE(QFile::exists(old2));
  EXPECT_TRUE(QFile::exists(recent));
  EXPECT_TRUE(QFile::exists(f.logger.currentFilePath())) << "the open log is never removed";
  EXPECT_EQ(f.messages().last(), QStringLiteral("Removed 2 logs. Freed 1.50 kB of disk space."));
}

// Days are clamped to 7..1000, and every LSM_Init logs the value kept. A fresh fixture per case
// keeps each case's messages apart.
TEST_F(HousekeepingTest, InitClampsDaysAndSaysSo) {
  struct Case {
    int asked;
    int kept;
  };
  for (const Case c : {Case{3, 7}, Case{7, 7}, Case{30, 30}, Case{5000, 1000}}) {
    LoggerFixture g;
    g.logger.LSM_Init(c.asked);
    EXPECT_EQ(g.messages(), QStringList{QStringLiteral("Logs in '%1' will be removed after they are older than %2 days.")
                                            .arg(g.logFolder())
                                            .arg(c.kept)})
        << c.asked;
  }
  // Clamped to 7: a file five days old stays.
  f.logger.LSM_Init(3);
  const QString fiveDays = oldFile(QStringLiteral("five.log"), 5);
  const QString eightDays = oldFile(QStringLiteral("eight.log"), 8);
  f.logger.LSM_Run();
  EXPECT_TRUE(QFile::exists(fiveDays));
  EXPECT_FALSE(QFile::exists(eightDays));
}

// Runs are gated by clock hour, not elapsed time. 10:59:59 is the same hour as 10:20 and is
// skipped, while 11:00:00 is a new hour and deletes.
TEST_F(HousekeepingTest, RunsAtMostOncePerClockHour) {
  f.logger.LSM_Init(7);
  f.logger.LSM_Run();
  const QString late = oldFile(QStringLiteral("late.log"), 10);
  f.clock.set(DateTime::of(2030, 6, 15, 10, 59, 59));
  f.logger.LSM_Run();
  EXPECT_TRUE(QFile::exists(late)) << "second run in the same hour does nothing";
  f.clock.set(DateTime::of(2030, 6, 15, 11, 0, 0));
  f.logger.LSM_Run();
  EXPECT_FALSE(QFile::exists(late));
}

// Exactly one message is expected, the LSM_Init notice, because nothing old remains to remove.
TEST_F(HousekeepingTest, NothingWithoutInitAndNoSummaryWhenNothingDeleted) {
  const QString old = oldFile(QStringLiteral("old.log"), 100);
  f.logger.LSM_Run();
  EXPECT_TRUE(QFile::exists(old)) << "LSM_Run before LSM_Init does nothing";

  QFile::remove(old);
  f.logger.LSM_Init(7);
  f.logger.LSM_Run();
  EXPECT_EQ(f.messages().size(), 1) << f.messages().join(QLatin1Char('|')).toStdString();
}

// Verbosity -1 blocks normal lines, yet the summary still reaches the open log. Once that log is
// closed, a later run adds no new file for its summary, so the folder ends up empty.
TEST_F(HousekeepingTest, SummaryIgnoresVerbosityButNeverOpensALog) {
  f.logger.setVerbosity(-1);  // filters even level 0
  f.logger.LSM_Init(7);       // opens the log, writes nothing
  oldFile(QStringLiteral("a.log"), 10, 2048);
  f.logger.LSM_Run();
  EXPECT_EQ(f.messages(), QStringList{QStringLiteral("Removed 1 logs. Freed 2.00 kB of disk space.")});

  f.logger.closeLog();
  f.clock.advanceSeconds(3600);
  oldFile(QStringLiteral("b.log"), 10, 2048);
  f.logger.LSM_Run();  // the closed log is old by this clock and goes as well
  EXPECT_TRUE(f.logFiles().isEmpty()) << "no file opened just for the summary";
  EXPECT_TRUE(f.logger.currentFilePath().isEmpty());
}

// Bytes are divided by 1024 and shown with two decimals and the locale's separators, while zero or
// less prints a bare 0. 1264128 bytes is 1234.5 kB, and 64-bit sizes do not overflow.
TEST(LoggerFormatTest, KiloBytes) {
  struct Case {
    int64_t bytes;
    const char* english;
  };
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  for (const Case c : {Case{0, "0"}, Case{-5, "0"}, Case{1, "0.00"}, Case{1536, "1.50"},
                       Case{1264128, "1,234.50"},
                       Case{int64_t{5} << 30, "5,242,880.00"},  // beyond 32 bits
                       Case{(int64_t{3} << 40) + 512, "3,221,225,472.50"}}) {
    EXPECT_EQ(QorLoggerTXT::FormatKiloBytes(c.bytes, english), QLatin1String(c.english)) << c.bytes;
  }
  // The German locale swaps the separators, and the C locale groups thousands with commas like
  // English.
  EXPECT_EQ(QorLoggerTXT::FormatKiloBytes(1264128, QLocale(QLocale::German, QLocale::Germany)),
            QStringLiteral("1.234,50"));
  EXPECT_EQ(QorLoggerTXT::FormatKiloBytes(1264128, QLocale::c()), QStringLiteral("1,234.50"));
}

}  // namespace
}  // namespace qor
