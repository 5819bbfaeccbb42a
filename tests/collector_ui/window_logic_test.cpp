// The logic under the collector's windows, without a window: the single-instance lock, the XDG
// autostart entry, the live data viewer's lines, the tray menu's rules, the service windows'
// refresh settings and the lines the windows write.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include "collector/cache/common_collector_data_in_memory_cache.h"
#include "collector/windows/collector_window_texts.h"
#include "collector/windows/custom_collector_viewer_model.h"
#include "collector/windows/single_instance_lock.h"
#include "collector/windows/startup_shortcut.h"
#include "collector/windows/tray_menu_state.h"
#include "common/collector_config_keys.h"
#include "foundation/config/qor_configuration.h"
#include "tests/foundation/scoped_time_zone.h"

namespace qor::test {
namespace {

// ---- single-instance lock -----------------------------------------------------------------------

TEST(SingleInstanceLockTest, ASecondInstanceOfTheSameCaptionIsRefusedAnotherCaptionIsNot) {
  QTemporaryDir runtime;
  SingleInstanceLock first(QStringLiteral("Plant A - Interactive Mode"), runtime.path());
  // Locking the same caption twice gives HeldByAnother the second time. Another caption locks
  // independently, so the lock is kept per caption.
  ASSERT_EQ(first.tryLock(), SingleInstanceLock::Outcome::Acquired) << first.errorText().toStdString();
  SingleInstanceLock second(QStringLiteral("Plant A - Interactive Mode"), runtime.path());
  EXPECT_EQ(second.tryLock(), SingleInstanceLock::Outcome::HeldByAnother);
  SingleInstanceLock other(QStringLiteral("Plant B - Interactive Mode"), runtime.path());
  EXPECT_EQ(other.tryLock(), SingleInstanceLock::Outcome::Acquired);
}

TEST(SingleInstanceLockTest, TheLockEndsWithItsHolder) {
  QTemporaryDir runtime;
  QString path;
  {
    // The lock file exists while its holder lives and is removed when the holder is destroyed,
    // after which the same caption can be locked again.
    SingleInstanceLock first(QStringLiteral("Tray - Interactive Mode"), runtime.path());
    ASSERT_EQ(first.tryLock(), SingleInstanceLock::Outcome::Acquired);
    path = first.path();
    EXPECT_TRUE(QFile::exists(path));
  }
  EXPECT_FALSE(QFile::exists(path));
  SingleInstanceLock again(QStringLiteral("Tray - Interactive Mode"), runtime.path());
  EXPECT_EQ(again.tryLock(), SingleInstanceLock::Outcome::Acquired);
}

TEST(SingleInstanceLockTest, ALockLeftByAProcessThatDiedIsTakenOverHoweverOld) {
  QTemporaryDir runtime;
  const QString caption = QStringLiteral("Tray - Interactive Mode");
  // lockFileName gives exactly the file that SingleInstanceLock will look for.
  const QString path = QDir(runtime.path()).filePath(SingleInstanceLock::lockFileName(caption));
  // A lock file written the way a holder writes it, naming a process that has ended.
  QByteArray content;
  {
    // QLockFile writes its own format, with the holder's process id on the first line and more
    // lines after it, so the test takes that content as a template.
    QLockFile holder(path);
    ASSERT_TRUE(holder.tryLock(0));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    content = f.readAll();
  }
  QProcess ended;
  // Runs true and waits for it to end, to get a process id that no longer runs. processId() can
  // read 0 once the process has finished, hence the fallback.
  ended.start(QStringLiteral("true"), {});
  ASSERT_TRUE(ended.waitForFinished(10000));
  const qint64 deadPid = ended.processId() ? ended.processId() : 999999;
  // Only the first line, the process id, is replaced; everything from the first newline on is
  // kept, so the rest matches what a real holder writes.
  content = QByteArray::number(deadPid) + content.mid(content.indexOf('\n'));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  SingleInstanceLock lock(caption, runtime.path());
  // The lock is taken over because the named process is gone, whatever the age of the file.
  EXPECT_EQ(lock.tryLock(), SingleInstanceLock::Outcome::Acquired);
}

TEST(SingleInstanceLockTest, TheFileNameStaysInsideTheRuntimeFolderWhateverTheCaption) {
  const QString hostile = QStringLiteral("../../etc/passwd \"x\" $HOME\n - Interactive Mode");
  // The caption contains slashes, dot-dots, quotes, a dollar sign and a newline; none of them may
  // take the name out of the runtime folder.
  const QString name = SingleInstanceLock::lockFileName(hostile);
  EXPECT_FALSE(name.contains(u'/'));
  EXPECT_FALSE(name.contains(QStringLiteral("..")) && name.contains(u'/'));
  EXPECT_TRUE(name.startsWith(QStringLiteral("m52904-")));
  EXPECT_TRUE(name.endsWith(QStringLiteral(".lock")));
  // a/b and a_b give different names, so the name is not simply the caption with its slashes
  // replaced.
  EXPECT_NE(SingleInstanceLock::lockFileName(QStringLiteral("a/b")), SingleInstanceLock::lockFileName(QStringLiteral("a_b")));
  // Long captions keep a bounded name and stay apart.
  const QString longA = QString(300, u'A') + u'1';
  const QString longB = QString(300, u'A') + u'2';
  EXPECT_LE(SingleInstanceLock::lockFileName(longA).size(), 210);
  EXPECT_NE(SingleInstanceLock::lockFileName(longA), SingleInstanceLock::lockFileName(longB));
  QTemporaryDir runtime;
  SingleInstanceLock lock(hostile, runtime.path());
  // The lock file sits directly in the runtime folder, and even this caption can be locked.
  EXPECT_EQ(QFileInfo(lock.path()).absolutePath(), QDir(runtime.path()).absolutePath());
  EXPECT_EQ(lock.tryLock(), SingleInstanceLock::Outcome::Acquired);
}

// ---- autostart entry ----------------------------------------------------------------------------

class StartupShortcutTest : public ::testing::Test {
 protected:
  // Saves XDG_CONFIG_HOME and puts it back after each test. A variable that was unset is restored
  // as an empty value, which autostartFolder treats as missing.
  StartupShortcutTest() : saved_(qgetenv("XDG_CONFIG_HOME")) {}
  ~StartupShortcutTest() override { qputenv("XDG_CONFIG_HOME", saved_); }
  QTemporaryDir home;
  QByteArray saved_;
};

TEST_F(StartupShortcutTest, WritesTheEntryIntoTheAutostartFolderOfXdgConfigHome) {
  qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("cfg")).toLocal8Bit());
  const StartupShortcutResult result = StartupShortcut::add(
      QStringLiteral("m52904"), QStringLiteral("/opt/z/collector/m52904"), QStringLiteral("/opt/z/collector"));
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  // The entry is written to autostart/<name>.desktop under XDG_CONFIG_HOME.
  EXPECT_EQ(result.path, home.filePath(QStringLiteral("cfg/autostart/m52904.desktop")));
  QFile f(result.path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("\nType=Application\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("\nName=m52904\n")));
  // When the program folder is the program file's own folder, Exec holds only the quoted program
  // path, and Path holds the folder.
  EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/z/collector/m52904\"\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\nPath=/opt/z/collector\n")));

  // Adding it again replaces the entry.
  const StartupShortcutResult again = StartupShortcut::add(QStringLiteral("m52904"), QStringLiteral("/srv/m52904"),
                                                           QStringLiteral("/srv"));
  // Adding again under the same name overwrites the file: the new Exec is there and the folder
  // still holds one file.
  ASSERT_TRUE(again.ok);
  QFile g(again.path);
  ASSERT_TRUE(g.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(g.readAll()).contains(QStringLiteral("\nExec=\"/srv/m52904\"\n")));
  EXPECT_EQ(QDir(home.filePath(QStringLiteral("cfg/autostart"))).entryList(QDir::Files).size(), 1);
}

TEST_F(StartupShortcutTest, ARelativeOrMissingXdgConfigHomeMeansDotConfigInTheHomeFolder) {
  for (const QByteArray& value : {QByteArray(), QByteArray("relative/cfg")}) {
    qputenv("XDG_CONFIG_HOME", value);
    // Both an empty value and a relative one fall back to .config under the home folder.
    EXPECT_EQ(StartupShortcut::autostartFolder(), QDir::homePath() + QStringLiteral("/.config/autostart"));
  }
}

TEST_F(StartupShortcutTest, ThePathSurvivesBlanksQuotesDollarsPercentsAndBackslashes) {
  struct Case {
    QString path;
    QString execLine;
  };
  // The expected Exec lines as they appear in the file, where the C++ literals double each
  // backslash. A blank stays inside the quotes; a double quote, $ or backtick gets a doubled
  // backslash, because the escape inside the quoted argument is escaped once more as a string; %
  // becomes %%; one backslash becomes four.
  const QList<Case> cases = {
      {QStringLiteral("/opt/My Plant/m52904"), QStringLiteral("Exec=\"/opt/My Plant/m52904\"")},
      {QStringLiteral("/opt/a\"b/m52904"), QStringLiteral("Exec=\"/opt/a\\\\\"b/m52904\"")},
      {QStringLiteral("/opt/$HOME/m52904"), QStringLiteral("Exec=\"/opt/\\\\$HOME/m52904\"")},
      {QStringLiteral("/opt/100%/m52904"), QStringLiteral("Exec=\"/opt/100%%/m52904\"")},
      {QStringLiteral("/opt/back\\slash/m52904"), QStringLiteral("Exec=\"/opt/back\\\\\\\\slash/m52904\"")},
      {QStringLiteral("/opt/`cmd`/m52904"), QStringLiteral("Exec=\"/opt/\\\\`cmd\\\\`/m52904\"")},
  };
  for (const Case& c : cases) {
    const QString text =
        StartupShortcut::entryText(QStringLiteral("m52904"), c.path, QFileInfo(c.path).absolutePath());
    EXPECT_TRUE(text.contains(u'\n' + c.execLine + u'\n')) << c.path.toStdString() << "\n" << text.toStdString();
  }
  // A line break in a folder name cannot start a new key.
  const QString text = StartupShortcut::entryText(QStringLiteral("m52904"), QStringLiteral("/opt/a\nExec=evil/m52904"),
                                                  QStringLiteral("/opt/a\nExec=evil"));
  // A newline in the folder name is written as a backslash and n, so the Path value stays on one
  // line and no second Exec key appears.
  EXPECT_FALSE(text.contains(QStringLiteral("\nExec=evil")));
  EXPECT_TRUE(text.contains(QStringLiteral("\nPath=/opt/a\\nExec=evil\n")));
}

TEST_F(StartupShortcutTest, AProgramFolderApartFromTheProgramFileIsPassedOn) {
  // The folder differs from the program file's folder, so Exec sets M52904_HOME through env, with
  // the blank kept inside the quoted assignment.
  const QString text = StartupShortcut::entryText(QStringLiteral("m52904"), QStringLiteral("/opt/z/bin/m52904"),
                                                  QStringLiteral("/srv/plant 1/collector"));
  EXPECT_TRUE(text.contains(QStringLiteral("\nExec=env \"M52904_HOME=/srv/plant 1/collector\" \"/opt/z/bin/m52904\"\n")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\nPath=/srv/plant 1/collector\n")));
}

TEST_F(StartupShortcutTest, AnAutostartFolderThatCannotBeMadeIsReported) {
  // A plain file named cfg stands where the config folder has to go, so the autostart folder
  // cannot be created and add reports failure with a non-empty error.
  QFile blocker(home.filePath(QStringLiteral("cfg")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
  blocker.close();
  qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("cfg")).toLocal8Bit());
  const StartupShortcutResult result =
      StartupShortcut::add(QStringLiteral("m52904"), QStringLiteral("/opt/m52904"), QStringLiteral("/opt"));
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.isEmpty());
}

// ---- live data viewer lines -----------------------------------------------------------------------

TEST(CustomCollectorViewerModelTest, OneLinePerTagInTheOrderAddedFollowingTheValues) {
  // CST6CDT is UTC-6 in January, so 20:59 UTC is shown as 14:59 local time.
  ScopedTimeZone zone("CST6CDT,M3.2.0,M11.1.0");
  CustomCollectorViewerModel viewer;
  EXPECT_TRUE(viewer.AddItem(QStringLiteral("[FloatTable].B")));
  EXPECT_TRUE(viewer.AddItem(QStringLiteral("[FloatTable].A")));
  EXPECT_FALSE(viewer.AddItem(QStringLiteral("[FloatTable].B")));  // a repeated start adds nothing
  EXPECT_TRUE(viewer.AddItem(QStringLiteral("[FloatTable].b")));   // tags are case-sensitive
  // Three lines in the order they were added: the exact duplicate was refused, while a tag
  // differing only in case counts as new.
  ASSERT_EQ(viewer.lineCount(), 3);
  EXPECT_EQ(viewer.line(0).tag, QStringLiteral("[FloatTable].B"));
  EXPECT_EQ(viewer.line(1).tag, QStringLiteral("[FloatTable].A"));

  // UpdateValue returns the index of the tag's line; A was added second, so it returns 1. 0.1 +
  // 0.2 is shown with all the digits needed to read back the same double.
  EXPECT_EQ(viewer.UpdateValue(QStringLiteral("[FloatTable].A"), 0.1 + 0.2, DateTime::of(2024, 1, 31, 20, 59)), 1);
  EXPECT_EQ(viewer.line(1).value, QStringLiteral("0.30000000000000004"));
  EXPECT_EQ(viewer.line(1).time, QStringLiteral("01/31/2024 14:59:00"));  // local time (UTC-6)
  EXPECT_TRUE(viewer.line(1).numeric);
  // A text value is stored as non-numeric, and a missing time leaves the time empty. An unknown
  // tag returns -1.
  EXPECT_EQ(viewer.UpdateValue(QStringLiteral("[FloatTable].B"), QStringLiteral("RUN"), std::nullopt), 0);
  EXPECT_EQ(viewer.line(0).value, QStringLiteral("RUN"));
  EXPECT_EQ(viewer.line(0).time, QString());
  EXPECT_FALSE(viewer.line(0).numeric);
  EXPECT_EQ(viewer.UpdateValue(QStringLiteral("[FloatTable].C"), 1, std::nullopt), -1);

  // Clear drops the lines and the lookup by tag, so indexOf returns -1 afterwards.
  viewer.Clear();
  EXPECT_EQ(viewer.lineCount(), 0);
  EXPECT_EQ(viewer.indexOf(QStringLiteral("[FloatTable].A")), -1);
}

TEST(CustomCollectorViewerModelTest, FillsFromTheCacheWithoutWritingLines) {
  int lines = 0;
  // The cache reports its activity lines through this callback; counting them shows that FillFrom
  // writes none.
  CommonCollectorDataInMemoryCache cache([&lines](const QString&, int) { ++lines; });
  cache.AddSourceTag(QStringLiteral("A"));
  cache.AddSourceTag(QStringLiteral("B"));
  cache.UpdateSourceTagValue(QStringLiteral("A"), 7.5, DateTime::of(2024, 1, 31, 14, 0));
  CustomCollectorViewerModel viewer;
  viewer.AddItem(QStringLiteral("A"));
  viewer.AddItem(QStringLiteral("B"));
  viewer.AddItem(QStringLiteral("gone"));
  // FillFrom copies the value and time for tags the cache holds a value for. B has no value and
  // gone is not in the cache, so both stay blank.
  viewer.FillFrom(cache);
  EXPECT_EQ(viewer.line(0).value, QStringLiteral("7.5"));
  EXPECT_FALSE(viewer.line(0).time.isEmpty());
  EXPECT_EQ(viewer.line(1).value, QString());
  EXPECT_EQ(viewer.line(2).value, QString());
  EXPECT_EQ(lines, 0);
}

// ---- tray menu -------------------------------------------------------------------------------------

TEST(TrayMenuStateTest, EntriesFollowHowTheWindowStands) {
  struct Case {
    TrayWindowShow show;
    TrayMenuState expected;
  };
  // The pair reads as Restore and Minimise enabled: Hidden gives {true, false}, matching what the
  // tray window test sees on its menu for a hidden window. Normal offers only Minimise and
  // Maximised offers both.
  const QList<Case> cases = {{TrayWindowShow::Normal, {false, true}},
                             {TrayWindowShow::Minimised, {true, false}},
                             {TrayWindowShow::Maximised, {true, true}},
                             {TrayWindowShow::Hidden, {true, false}}};
  for (const Case& c : cases) EXPECT_EQ(TrayMenuStateFor(c.show), c.expected) << static_cast<int>(c.show);
}

// ---- service window settings and window lines -------------------------------------------------------

TEST(CollectorServiceWindowSettingsTest, RefreshSettingsAreLimitedOrDefaulted) {
  struct Case {
    QString status, logSeconds, logSize;
    int32_t expectedStatus, expectedSeconds, expectedSize;
  };
  // Status seconds are kept within 1 to 99: 0 becomes 1, 500 becomes 99, text that is not a number
  // gives 99, and 7.6 rounds to 8. Log seconds and log size fall back to 2 and 4096 when the value
  // is zero, negative or unreadable.
  const QList<Case> cases = {
      {QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("4096"), 5, 2, 4096},
      {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), 1, 2, 4096},
      {QStringLiteral("500"), QStringLiteral("-3"), QStringLiteral("-1"), 99, 2, 4096},
      {QStringLiteral("abc"), QStringLiteral("x"), QStringLiteral(""), 99, 2, 4096},
      {QStringLiteral("7.6"), QStringLiteral("10"), QStringLiteral("65536"), 8, 10, 65536},
  };
  for (const Case& c : cases) {
    // A fresh configuration for each case, with both sets of definitions in place before the three
    // keys are set, so read sees only this case's values.
    QorConfiguration config;
    DefineCommonCollectorSettings(config, QStringLiteral("/tmp"));
    DefineCustomCollectorSettings(config);
    config.setItem(QLatin1String(CollectorKeys::kRefreshStatusSeconds), c.status);
    config.setItem(QLatin1String(CollectorKeys::kRefreshLogSeconds), c.logSeconds);
    config.setItem(QLatin1String(CollectorKeys::kRefreshLogSize), c.logSize);
    const CollectorServiceWindowSettings s = CollectorServiceWindowSettings::read(config);
    EXPECT_EQ(s.statusSeconds, c.expectedStatus) << c.status.toStdString();
    EXPECT_EQ(s.logSeconds, c.expectedSeconds) << c.logSeconds.toStdString();
    EXPECT_EQ(s.logSize, c.expectedSize) << c.logSize.toStdString();
  }
}

TEST(CollectorWindowTextsTest, TheViewWindowSaysWhyItIsOpen) {
  // The argument is compared case-sensitively: only YES selects the configured wording, and the
  // list has six lines either way.
  const QStringList configured = CollectorWindowTexts::NtViewModeLines(QStringLiteral("YES"));
  const QStringList running = CollectorWindowTexts::NtViewModeLines(QStringLiteral("yes"));
  ASSERT_EQ(configured.size(), 6);
  EXPECT_EQ(configured[1],
            QStringLiteral("You are in this mode because you configured the collector to run in NT SERVICE mode."));
  EXPECT_EQ(running[1], QStringLiteral("You are in this mode because the collector is running as an NT Service."));
  EXPECT_EQ(CollectorWindowTexts::ProductLines(),
            (QStringList{QStringLiteral("Product: Zintra Collector Utility to Rockwell Factory Talk SE"),
                         QStringLiteral("Version: 1.0.1"), QStringLiteral("Build: 10 (Application)  "),
                         QStringLiteral("Identifier: 52904")}));
}

TEST(CollectorWindowTextsTest, ARunThatStoppedEarlySaysWhyAndWhichHourIsMissing) {
  CollectorRunResult done;
  done.hoursInRange = 3;
  done.hoursWritten = 3;
  EXPECT_EQ(CollectorWindowTexts::RunOutcomeLine(QStringLiteral("Historical import"), done),
            QStringLiteral("Historical import completed: 3 of 3 hours written."));
  // A cancelled run names its status, the count of hours written against the hours in range, the
  // first hour not written in ISO UTC form, and then the failure text.
  CollectorRunResult cancelled;
  cancelled.status = CollectorRunStatus::Cancelled;
  cancelled.hoursInRange = 24;
  cancelled.hoursWritten = 6;
  cancelled.stoppedAtUtc = DateTime::of(2024, 1, 30, 6);
  cancelled.failure = QStringLiteral("Stopped on request");
  EXPECT_EQ(CollectorWindowTexts::RunOutcomeLine(QStringLiteral("Historical import"), cancelled),
            QStringLiteral("Historical import stopped (cancelled): 6 of 24 hours written; the hour "
                           "2024-01-30T06:00:00Z was not written. Stopped on request."));
}

}  // namespace
}  // namespace qor::test
