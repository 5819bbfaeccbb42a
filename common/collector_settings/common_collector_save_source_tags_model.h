#pragma once
// CommonCollectorSaveSourceTagsModel: the logic of the source tag list dialog
// CommonCollectorSaveSourceTags ("Output Source Tags"), which writes a data file naming the
// configured tags without values, for the Zintra client's browser.
// Save: the folder is the location field, or the program folder when it is blank, with "/"
// appended when missing; the file name is the name field, or "SourceTagList.xml" when it is blank,
// with ".xml" appended when it is shorter than 5 characters or does not end in ".xml". The program's
// writer (the collector's SaveSourceTagsToXML) then writes it: "Saved successfully" or "Unable
// to save source tags to xml".
#include <QString>
#include <functional>

namespace qor {

class CommonCollectorFileBrowserModel;
class QormsgBoxHandler;

class CommonCollectorSaveSourceTagsModel {
 public:
  using SaveSourceTags = std::function<bool(const QString& folder, const QString& fileName)>;
  static constexpr const char* kDefaultFileName = "SourceTagList.xml";
  static constexpr const char* kCaption = "Generate Example QORDATAXML to use with Browser in Zintra Client";

  CommonCollectorSaveSourceTagsModel(QormsgBoxHandler& msgBox, QString programFolder, SaveSourceTags saveSourceTags);

  QString txtLocation;  // the program folder at first
  QString txtFileName;  // "SourceTagList.xml" at first

  // The folder and file name Save writes to, from the fields as they stand.
  QString Folder() const;
  QString FileName() const;

  bool Save();

  // "Browse": the browser opens on the location; a saved choice becomes the location (and the
  // file name, when one was picked).
  void PrepareBrowser(CommonCollectorFileBrowserModel& browser) const;
  void TakeBrowserResult(const CommonCollectorFileBrowserModel& browser);

 private:
  QormsgBoxHandler& msgBox_;
  QString programFolder_;
  SaveSourceTags saveSourceTags_;
};

}  // namespace qor
