#pragma once
// The window of CommonCollectorFolderNotFound (foundation/host): the question whether a missing
// folder should be created, with the buttons "Yes" (btnYes: creates it level by level) and "No"
// (btnNo). Either closes the window; the model's response tells the caller what happened.
#include <QDialog>

class QLabel;

namespace qor {

class CommonCollectorFolderNotFound;

class CommonCollectorFolderNotFoundDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CommonCollectorFolderNotFoundDialog(CommonCollectorFolderNotFound& model, QWidget* parent = nullptr);

 private:
  CommonCollectorFolderNotFound& model_;
};

}  // namespace qor
