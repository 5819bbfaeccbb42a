/*
 * Turns the dialog's two text fields into a target folder and an XML file name, hands them to the
 * injected writer and reports the outcome through the message box handler. Folder and FileName
 * work the target out from the fields on every call, so later edits or a browser result are picked
 * up by the next Save. PrepareBrowser copies the fields into a file browser model, and
 * TakeBrowserResult copies a saved choice back, so the two are called before and after one browser
 * session.
 */
#include "common/collector_settings/common_collector_save_source_tags_model.h"

#include "common/collector_settings/common_collector_file_browser_model.h"
#include "foundation/host/common_collector_utilities.h"
#include "foundation/msgbox/qor_msgbox_handler.h"

namespace qor {

CommonCollectorSaveSourceTagsModel::CommonCollectorSaveSourceTagsModel(QormsgBoxHandler& msgBox, QString programFolder,
                                                                       SaveSourceTags saveSourceTags)
    : txtLocation(programFolder),
      txtFileName(QLatin1String(kDefaultFileName)),
      msgBox_(msgBox),
      programFolder_(std::move(programFolder)),
      saveSourceTags_(std::move(saveSourceTags)) {}

QString CommonCollectorSaveSourceTagsModel::Folder() const {
  const QString location = txtLocation.trimmed();
  // Only a blank or all-space location falls back to the program folder. Any other text is used
  // trimmed and given a trailing separator by the utility.
  return CommonCollectorUtilities::WithTrailingBackslash(location.isEmpty() ? programFolder_ : location);
}

QString CommonCollectorSaveSourceTagsModel::FileName() const {
  QString name = txtFileName.trimmed();
  if (name.isEmpty()) name = QLatin1String(kDefaultFileName);
  // The suffix check is case-sensitive, so "tags" becomes "tags.xml", ".xml" (4 characters)
  // becomes ".xml.xml", and "A.XML" becomes "A.XML.xml".
  if (name.size() < 5 || !name.endsWith(QLatin1String(".xml"))) name += QStringLiteral(".xml");
  return name;
}

bool CommonCollectorSaveSourceTagsModel::Save() {
  // With no writer set, the short-circuit skips the call and this counts as a failed save.
  const bool saved = saveSourceTags_ && saveSourceTags_(Folder(), FileName());
  if (saved) {
    msgBox_.QorMsgBox(QStringLiteral("Saved successfully"), MsgBox::kInformation);
  } else {
    msgBox_.QorMsgBox(QStringLiteral("Unable to save source tags to xml"), MsgBox::kExclamation);
  }
  return saved;
}

void CommonCollectorSaveSourceTagsModel::PrepareBrowser(CommonCollectorFileBrowserModel& browser) const {
  browser.Init();
  browser.SetFileType(QStringLiteral("*.*"));
  browser.SetFileType(QStringLiteral("*.xml"));
  browser.OldFolder = txtLocation;
  browser.OldFile = txtFileName;
}

void CommonCollectorSaveSourceTagsModel::TakeBrowserResult(const CommonCollectorFileBrowserModel& browser) {
  if (browser.response() != CommonCollectorFileBrowserModel::kSave) return;
  txtLocation = browser.NewFolder();
  // A saved choice always replaces the folder, but an empty file choice keeps the name already
  // typed.
  if (!browser.NewFile().isEmpty()) txtFileName = browser.NewFile();
}

}  // namespace qor
