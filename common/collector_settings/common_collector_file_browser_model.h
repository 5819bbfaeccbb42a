#pragma once
// CommonCollectorFileBrowserModel: the logic of the folder and file browser CommonCollectorFileBrowser
// the other collector dialogs open. The caller resets it (Init), adds file types (SetFileType; none
// shows "*.*"), sets the caption and OldFolder/OldFile, and opens it. The browser then walks the
// mounted volumes (the "drives"), the folders of the current volume and the files of the current
// folder that match the chosen type. Save answers the typed file name and the current folder
// (response 1); Cancel answers the old folder and file (response 2).
// A volume that cannot be read shows "Error: Device <drive> is unavailable." and the previous
// volume stays; a folder that cannot be opened shows "Error <number>" CR LF <description> (error
// icon) and the previous folder stays.
#include <QString>
#include <QStringList>

namespace qor {

class QormsgBoxHandler;

class CommonCollectorFileBrowserModel {
 public:
  enum Response { kNone = 0, kSave = 1, kCancel = 2 };

  explicit CommonCollectorFileBrowserModel(QormsgBoxHandler& msgBox);

  QString caption;
  QString OldFolder;
  QString OldFile;
  QString txtFile;  // the file name typed or picked

  // Empties the types, the old and new folder and file, the typed name and the response.
  void Init();
  void SetFileType(const QString& pattern);
  QStringList fileTypes() const;  // the added types; "*.*" when none was added
  int fileType() const { return fileType_; }
  void setFileType(int index);  // the chosen entry of fileTypes()

  // Opens on OldFolder, or on its nearest existing parent, or on the root folder.
  void Open();

  QStringList drives() const;  // the mount points, sorted
  QString drive() const { return drive_; }
  bool ChangeDrive(const QString& drive);
  QString folder() const { return folder_; }
  // The sub-folders of the current folder (names, sorted) and its files matching the chosen type.
  QStringList folders() const;
  QStringList files() const;
  bool ChangeFolder(const QString& path);
  bool OpenSubFolder(const QString& name);  // ".." goes up one level
  void SelectFile(const QString& name) { txtFile = name; }

  void Save();
  void Cancel();
  QString NewFolder() const { return newFolder_; }
  QString NewFile() const { return newFile_; }
  int response() const { return response_; }

 private:
  QormsgBoxHandler& msgBox_;
  QStringList types_;
  int fileType_ = 0;
  QString drive_;
  QString folder_;
  QString newFolder_;
  QString newFile_;
  int response_ = kNone;
};

}  // namespace qor
