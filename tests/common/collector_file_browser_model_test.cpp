// The folder and file browser: file types, where it opens, walking folders, the answers of Save
// and Cancel, and the messages for a volume or folder that cannot be read.
#include <cerrno>
#include <cstring>

#include <QFile>
#include <QFileInfo>

#include "common/collector_settings/common_collector_file_browser_model.h"
#include "tests/common/collector_settings_fixture.h"

namespace qor {
namespace {

// Builds, under the fixture's temporary folder, an out folder holding the created subfolders b and
// A and three empty files: one .xml, one .txt and one with no extension. Together they let the
// tests check sorting and filtering.
class FileBrowser : public test::CollectorSettingsFixture {
 protected:
  FileBrowser() {
    folder(QStringLiteral("out/b"), true);
    folder(QStringLiteral("out/A"), true);
    touch(QStringLiteral("out/1.xml"));
    touch(QStringLiteral("out/notes.txt"));
    touch(QStringLiteral("out/README"));
  }
  // Creates an empty file by opening it for writing. ASSERT_TRUE in a void helper returns only
  // from the helper, so a failed open fails the test while the constructor goes on.
  void touch(const QString& name) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // Built on the fixture's msgBox, so every error box the browser shows is recorded in
  // presenter.boxes.
  CommonCollectorFileBrowserModel browser{msgBox};
};

TEST_F(FileBrowser, FileTypesFilterTheFiles) {
  browser.Init();
  EXPECT_EQ(browser.fileTypes(), QStringList{QStringLiteral("*.*")});
  browser.SetFileType(QStringLiteral("*.*"));
  // Init leaves only *.* in the list; the two SetFileType calls add entries after it.
  browser.SetFileType(QStringLiteral("*.xml"));
  browser.OldFolder = dir.filePath(QStringLiteral("out"));
  browser.Open();
  EXPECT_EQ(browser.folder(), dir.filePath(QStringLiteral("out")));
  // A comes before b, and README after notes.txt, so the listings are sorted without regard to
  // case.
  EXPECT_EQ(browser.folders(), (QStringList{QStringLiteral("A"), QStringLiteral("b")}));
  EXPECT_EQ(browser.files(), (QStringList{QStringLiteral("1.xml"), QStringLiteral("notes.txt"), QStringLiteral("README")}));
  // Index 1 selects *.xml. Under *.*, every file showed, including README, which has no extension.
  browser.setFileType(1);
  EXPECT_EQ(browser.files(), QStringList{QStringLiteral("1.xml")});
}

TEST_F(FileBrowser, OpensOnTheNearestFolderThatExists) {
  browser.Init();
  // Neither missing nor deeper exists, so Open climbs to out, the nearest folder that does.
  browser.OldFolder = dir.filePath(QStringLiteral("out/missing/deeper"));
  browser.Open();
  EXPECT_EQ(browser.folder(), dir.filePath(QStringLiteral("out")));
  EXPECT_FALSE(browser.drive().isEmpty());
  EXPECT_TRUE(browser.drives().contains(browser.drive()));
}

TEST_F(FileBrowser, SaveAnswersTheChoiceAndCancelTheOldValues) {
  browser.Init();
  browser.OldFolder = dir.filePath(QStringLiteral("out"));
  browser.OldFile = QStringLiteral("old.xml");
  browser.Open();
  // Going into A, then .., then b ends in out/b, so .. returns to the parent folder.
  ASSERT_TRUE(browser.OpenSubFolder(QStringLiteral("A")));
  ASSERT_TRUE(browser.OpenSubFolder(QStringLiteral("..")));
  ASSERT_TRUE(browser.OpenSubFolder(QStringLiteral("b")));
  // The spaces around the typed name are dropped by Save.
  browser.txtFile = QStringLiteral(" typed.xml ");
  browser.Save();
  EXPECT_EQ(browser.response(), CommonCollectorFileBrowserModel::kSave);
  EXPECT_EQ(browser.NewFolder(), dir.filePath(QStringLiteral("out/b")));
  EXPECT_EQ(browser.NewFile(), QStringLiteral("typed.xml"));

  // A Cancel after a Save replaces the answer and gives back OldFolder and OldFile.
  browser.Cancel();
  EXPECT_EQ(browser.response(), CommonCollectorFileBrowserModel::kCancel);
  EXPECT_EQ(browser.NewFolder(), dir.filePath(QStringLiteral("out")));
  EXPECT_EQ(browser.NewFile(), QStringLiteral("old.xml"));

  // Init clears the previous answer and NewFolder.
  browser.Init();
  EXPECT_EQ(browser.response(), CommonCollectorFileBrowserModel::kNone);
  EXPECT_TRUE(browser.NewFolder().isEmpty());
}

TEST_F(FileBrowser, UnreadablePlacesAreToldAndThePreviousOneStays) {
  browser.Init();
  browser.OldFolder = dir.filePath(QStringLiteral("out"));
  browser.Open();
  const QString before = browser.folder();
  const QString drive = browser.drive();

  // A path to a file and a path to nothing are both refused, and the folder stays at out. Each box
  // reads "Error N", CRLF, then the system text for that error number, shown as critical with OK
  // only.
  EXPECT_FALSE(browser.ChangeFolder(dir.filePath(QStringLiteral("out/1.xml"))));
  EXPECT_FALSE(browser.ChangeFolder(dir.filePath(QStringLiteral("gone"))));
  EXPECT_EQ(browser.folder(), before);
  const QString missingVolume = dir.filePath(QStringLiteral("no-such-volume"));
  // An unknown volume gets its own device message, without the critical flag, and neither the
  // drive nor the folder changes.
  EXPECT_FALSE(browser.ChangeDrive(missingVolume));
  EXPECT_EQ(browser.drive(), drive);
  EXPECT_EQ(browser.folder(), before);
  ASSERT_EQ(presenter.boxes.size(), 3);
  EXPECT_EQ(presenter.boxes[0], (test::ShownBox{QStringLiteral("Error %1\r\n").arg(ENOTDIR) + QString::fromLocal8Bit(std::strerror(ENOTDIR)),
                                                MsgBox::kOkOnly | MsgBox::kCritical, QString()}));
  EXPECT_EQ(presenter.boxes[1], (test::ShownBox{QStringLiteral("Error %1\r\n").arg(ENOENT) + QString::fromLocal8Bit(std::strerror(ENOENT)),
                                                MsgBox::kOkOnly | MsgBox::kCritical, QString()}));
  EXPECT_EQ(presenter.boxes[2], (test::ShownBox{QStringLiteral("Error: Device ") + missingVolume +
                                                    QStringLiteral(" is unavailable."),
                                                MsgBox::kOkOnly, QString()}));

  // Returning to the previous drive succeeds and opens at the drive itself.
  EXPECT_TRUE(browser.ChangeDrive(drive));
  EXPECT_EQ(browser.folder(), drive);
}

}  // namespace
}  // namespace qor
