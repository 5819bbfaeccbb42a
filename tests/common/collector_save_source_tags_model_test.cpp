// The source tag list dialog: where the list is written and what the user is told.
#include "common/collector_settings/common_collector_file_browser_model.h"
#include "common/collector_settings/common_collector_save_source_tags_model.h"
#include "tests/common/collector_settings_fixture.h"

namespace qor {
namespace {

// Each model gets the fixture's msgBox, the temporary folder as its program folder, and a writer
// that records folder|file into written and returns writes. The exact arguments can then be
// checked without writing any list to disk.
class SaveSourceTags : public test::CollectorSettingsFixture {
 protected:
  CommonCollectorSaveSourceTagsModel makeModel(bool writes = true) {
    return CommonCollectorSaveSourceTagsModel(msgBox, dir.path(), [this, writes](const QString& f, const QString& n) {
      written << f + QLatin1Char('|') + n;
      return writes;
    });
  }
  QStringList written;
};

TEST_F(SaveSourceTags, FieldsStartWithTheProgramFolderAndTheDefaultName) {
  const CommonCollectorSaveSourceTagsModel model = makeModel();
  EXPECT_EQ(model.txtLocation, dir.path());
  EXPECT_EQ(model.txtFileName, QStringLiteral("SourceTagList.xml"));
}

TEST_F(SaveSourceTags, FolderAndFileNameRules) {
  // A blank location falls back to the program folder plus a slash.
  const QString program = dir.path() + QStringLiteral("/");
  struct Case {
    QString location, fileName;
    QString folder, file;
  };
  // The location is trimmed and gets a trailing slash. The name is trimmed, a blank name gives the
  // default, and .xml is appended unless the name already ends in lowercase .xml with something
  // before it, so .xml becomes .xml.xml and Tags.XML becomes Tags.XML.xml.
  const Case cases[] = {
      {QStringLiteral("/data/tags"), QStringLiteral("Line1.xml"), QStringLiteral("/data/tags/"), QStringLiteral("Line1.xml")},
      {QStringLiteral("/data/tags/"), QStringLiteral("Line1"), QStringLiteral("/data/tags/"), QStringLiteral("Line1.xml")},
      {QStringLiteral("  "), QString(), program, QStringLiteral("SourceTagList.xml")},
      {QString(), QStringLiteral(" x "), program, QStringLiteral("x.xml")},
      {QString(), QStringLiteral(".xml"), program, QStringLiteral(".xml.xml")},
      {QString(), QStringLiteral("a.xml"), program, QStringLiteral("a.xml")},
      {QString(), QStringLiteral("Tags.XML"), program, QStringLiteral("Tags.XML.xml")},
      {QString(), QStringLiteral("tags.txt"), program, QStringLiteral("tags.txt.xml")},
  };
  for (const Case& c : cases) {
    CommonCollectorSaveSourceTagsModel model = makeModel();
    model.txtLocation = c.location;
    model.txtFileName = c.fileName;
    // written is cleared so each case is checked against its own single write.
    written.clear();
    EXPECT_TRUE(model.Save());
    EXPECT_EQ(written, QStringList{c.folder + QLatin1Char('|') + c.file}) << c.fileName.toStdString();
  }
  // Each successful Save shows one box, and the first is an information box.
  EXPECT_EQ(presenter.boxes.size(), std::size(cases));
  EXPECT_EQ(presenter.boxes.first(),
            (test::ShownBox{QStringLiteral("Saved successfully"), MsgBox::kInformation, QString()}));
}

TEST_F(SaveSourceTags, AFailedWriteIsTold) {
  // A writer that returns false makes Save fail and show an exclamation box instead of the success
  // message.
  CommonCollectorSaveSourceTagsModel model = makeModel(false);
  EXPECT_FALSE(model.Save());
  EXPECT_EQ(presenter.boxes, (QList<test::ShownBox>{{QStringLiteral("Unable to save source tags to xml"),
                                                     MsgBox::kExclamation, QString()}}));
}

TEST_F(SaveSourceTags, BrowseTakesTheChosenFolderAndFile) {
  CommonCollectorSaveSourceTagsModel model = makeModel();
  const QString target = folder(QStringLiteral("export"), true);
  CommonCollectorFileBrowserModel browser(msgBox);
  // PrepareBrowser copies the location and name into OldFolder and OldFile, and Open then puts
  // OldFile in the browser's name field.
  model.PrepareBrowser(browser);
  EXPECT_EQ(browser.OldFolder, dir.path());
  EXPECT_EQ(browser.OldFile, QStringLiteral("SourceTagList.xml"));
  browser.Open();
  EXPECT_EQ(browser.txtFile, QStringLiteral("SourceTagList.xml"));
  ASSERT_TRUE(browser.ChangeFolder(target));
  // Line2.xml is never created, so selecting a name does not require the file to exist.
  browser.SelectFile(QStringLiteral("Line2.xml"));
  browser.Save();
  // After Save, the browser's chosen folder and name become the model's fields.
  model.TakeBrowserResult(browser);
  EXPECT_EQ(model.txtLocation, target);
  EXPECT_EQ(model.txtFileName, QStringLiteral("Line2.xml"));
}

}  // namespace
}  // namespace qor
