#pragma once
// CommonCollectorFileBrowser: the folder and file browser of the collector dialogs, a thin view
// over CommonCollectorFileBrowserModel. The caller prepares the model (Init, SetFileType, caption,
// OldFolder, OldFile), shows this window modally and reads the model's response and NewFolder /
// NewFile afterwards. Controls: cboDrive (mounted volumes), lblFolder (the current folder),
// lstFolders (".." and the sub-folders; a double click opens one), lstFiles (the files of the
// chosen type; a click takes the name), cboFileType, txtFile, btnSave and btnCancel. Closing the
// window any other way counts as Cancel.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace qor {

class CommonCollectorFileBrowserModel;

class CommonCollectorFileBrowser : public QDialog {
  Q_OBJECT

 public:
  explicit CommonCollectorFileBrowser(CommonCollectorFileBrowserModel& model, QWidget* parent = nullptr);

  void reject() override;

 private:
  void showFolder();

  CommonCollectorFileBrowserModel& model_;
  QComboBox* drives_;
  QLabel* folder_;
  QListWidget* folders_;
  QListWidget* files_;
  QComboBox* types_;
  QLineEdit* file_;
  bool filling_ = false;
};

}  // namespace qor
