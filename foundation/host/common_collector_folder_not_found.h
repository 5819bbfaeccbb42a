#pragma once
// CommonCollectorFolderNotFound: the logic of the dialog that offers to create a missing folder.
// SetFolder names the folder, text() is the question the dialog shows, Yes() creates the folder
// level by level (only the levels that are missing; an absolute path starts at "/") and No()
// declines. Either closes the dialog; response() tells the caller what happened. Problems are
// told through the message box handler and the activity log. The window is a thin view over it.
#include <QString>

namespace qor {

class CommonCollectorUtilities;
class QormsgBoxHandler;

class CommonCollectorFolderNotFound {
 public:
  enum Response { kNone = 0, kCreated = 1, kDeclined = 2, kNotCreated = 3 };

  CommonCollectorFolderNotFound(const CommonCollectorUtilities& utilities, QormsgBoxHandler& msgBox);

  void SetFolder(const QString& folder);
  QString folder() const { return folder_; }
  // "The folder '<folder>' does not exist. Would you like this folder created for you?"
  QString text() const;

  // Creates the folder: response kCreated, or kNotCreated when it could not be made (the user
  // has been told why). Returns whether the folder exists now.
  bool Yes();
  void No();  // response kDeclined

  int response() const { return response_; }
  bool closed() const { return closed_; }

 private:
  bool CreateFolder();

  const CommonCollectorUtilities& utilities_;
  QormsgBoxHandler& msgBox_;
  QString folder_;
  int response_ = kNone;
  bool closed_ = false;
};

}  // namespace qor
