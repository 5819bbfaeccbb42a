/*
 * Tests the dialog that offers to create a missing collector folder. FolderDialog joins three
 * things into one dialog: a utilities object whose activity callback collects error lines, and a
 * silent message box that logs its prompts. Each test sets a folder and answers Yes or No. It then
 * checks the response code, the folder on disk, the activity lines and the prompts read back from
 * the log file.
 */
#include "foundation/host/common_collector_folder_not_found.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/host/common_collector_utilities.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "tests/foundation/log_test_support.h"

namespace qor {
namespace {

// Members are built in declaration order, so activity exists before utils captures it, and utils
// and msgBox exist before dialog is built from them.
struct FolderDialog : test::LoggerFixture {
  QStringList activity;
  CommonCollectorUtilities utils{&logger, [this](const QString& line, int) { activity << line; }, folder.path()};
  QormsgBoxHandler msgBox;
  CommonCollectorFolderNotFound dialog{utils, msgBox};

  // With the log handler set and silent operation on, each prompt shows up in the log file as a
  // "PROMPT= " line, which prompts() collects.
  FolderDialog() {
    msgBox.setLogHandler(&logger);
    msgBox.setSilentOperation(true);
  }
  // Drops the eight-character "PROMPT= " prefix, so "PROMPT= abc" yields "abc"; log lines without
  // the prefix are ignored.
  QStringList prompts() const {
    QStringList result;
    for (const QString& m : messages())
      if (m.startsWith(QStringLiteral("PROMPT= "))) result << m.mid(8);
    return result;
  }
};

TEST(FolderNotFoundTest, AsksAboutTheFolder) {
  FolderDialog d;
  d.dialog.SetFolder(QStringLiteral("/data/live"));
  EXPECT_EQ(d.dialog.text(),
            QStringLiteral("The folder '/data/live' does not exist. Would you like this folder created for you?"));
  EXPECT_EQ(d.dialog.response(), CommonCollectorFolderNotFound::kNone);
}

// The target runs through a symbolic link. Only the levels live and hour are made, inside the
// linked folder, while the link stays a link and the existing file survives. Success leaves no
// activity line and no prompt.
TEST(FolderNotFoundTest, YesCreatesOnlyTheMissingLevels) {
  FolderDialog d;
  const QString existing = d.folder.filePath(QStringLiteral("plant"));
  ASSERT_TRUE(QDir().mkpath(existing));
  QFile keep(existing + QStringLiteral("/keep.txt"));
  ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
  keep.close();
  // A level reached through a link to an existing folder is used as it is.
  const QString linked = d.folder.filePath(QStringLiteral("link"));
  ASSERT_TRUE(QFile::link(existing, linked));

  // The target keeps its trailing slash; the created folder is checked without it.
  const QString target = linked + QStringLiteral("/live/hour/");
  d.dialog.SetFolder(target);
  EXPECT_TRUE(d.dialog.Yes());
  EXPECT_EQ(d.dialog.response(), CommonCollectorFolderNotFound::kCreated);
  EXPECT_TRUE(d.dialog.closed());
  EXPECT_TRUE(QFileInfo(existing + QStringLiteral("/live/hour")).isDir());
  EXPECT_TRUE(QFileInfo(linked).isSymLink());
  EXPECT_TRUE(QFile::exists(existing + QStringLiteral("/keep.txt")));
  EXPECT_TRUE(d.activity.isEmpty());
  EXPECT_TRUE(d.prompts().isEmpty());
}

// A one-character folder is refused: Yes returns false, the response is kNotCreated and one prompt
// names the folder.
TEST(FolderNotFoundTest, TooShortFolderIsRefused) {
  FolderDialog d;
  d.dialog.SetFolder(QStringLiteral("x"));
  EXPECT_FALSE(d.dialog.Yes());
  EXPECT_EQ(d.dialog.response(), CommonCollectorFolderNotFound::kNotCreated);
  EXPECT_EQ(d.prompts(), QStringList{QStringLiteral("The length of folder 'x' is too short")});
}

// A plain file stands where a folder level is needed, so creation fails. The failure appears once
// as an activity line and once as a prompt quoting the full target.
TEST(FolderNotFoundTest, FailureIsToldAndNotReportedAsCreated) {
  FolderDialog d;
  QFile blocker(d.folder.filePath(QStringLiteral("file")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString target = blocker.fileName() + QStringLiteral("/sub");
  d.dialog.SetFolder(target);
  EXPECT_FALSE(d.dialog.Yes());
  EXPECT_EQ(d.dialog.response(), CommonCollectorFolderNotFound::kNotCreated);
  ASSERT_EQ(d.activity.size(), 1);
  EXPECT_TRUE(d.activity[0].startsWith(QStringLiteral("ERROR: CreateFolder() - "))) << d.activity[0].toStdString();
  EXPECT_EQ(d.prompts(), QStringList{QStringLiteral("The Collector was not able to create the folder '") + target +
                                     QStringLiteral("'")});
}

// No returns nothing; the dialog closes with kDeclined and nothing is created on disk.
TEST(FolderNotFoundTest, NoDeclines) {
  FolderDialog d;
  const QString target = d.folder.filePath(QStringLiteral("never"));
  d.dialog.SetFolder(target);
  d.dialog.No();
  EXPECT_EQ(d.dialog.response(), CommonCollectorFolderNotFound::kDeclined);
  EXPECT_TRUE(d.dialog.closed());
  EXPECT_FALSE(QFile::exists(target));
}

}  // namespace
}  // namespace qor
