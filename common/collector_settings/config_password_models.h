#pragma once
// The logic of the two configuration password dialogs both programs show.
//
// CommonAskForConfigPasswordModel ("Configuration is password protected"): OK accepts the typed
// password (pOld) only when it equals the stored one exactly, case included; otherwise "Provided
// Current Password is invalid" titled "Invalid Password" and the dialog stays open. Cancel, and a
// dialog closed any other way, leave CancelPressed True.
//
// CommonChangeConfigPasswordModel ("Change Configuration Protection Password"): OK checks, in this
// order, the current password (pOld equal to the stored one), the two new ones (pNew1, pnew2)
// being equal, and the new one being at least 5 characters long; the first that fails is told
// ("Provided Current Password is invalid", "New passwords do not match.", "Password must be at
// least 5 characters long.", all titled "Unable to change password") and the dialog stays open.
// Accepted: CancelPressed False and NewPassword() is the new password.
#include <QString>

namespace qor {

class QormsgBoxHandler;

class CommonAskForConfigPasswordModel {
 public:
  static constexpr const char* kCaption = "Configuration is password protected";
  static constexpr const char* kHelpTopic = "12056";

  CommonAskForConfigPasswordModel(QString storedPassword, QormsgBoxHandler& msgBox)
      : stored_(std::move(storedPassword)), msgBox_(msgBox) {}

  QString pOld;

  // True (and the dialog closes) when the password is right.
  bool Ok();
  void Cancel();
  bool CancelPressed() const { return cancelPressed_; }
  bool closed() const { return closed_; }

 private:
  QString stored_;
  QormsgBoxHandler& msgBox_;
  bool cancelPressed_ = true;
  bool closed_ = false;
};

class CommonChangeConfigPasswordModel {
 public:
  static constexpr const char* kCaption = "Change Configuration Protection Password";
  static constexpr const char* kHelpTopic = "12055";
  static constexpr int kMinimumLength = 5;

  CommonChangeConfigPasswordModel(QString storedPassword, QormsgBoxHandler& msgBox)
      : stored_(std::move(storedPassword)), msgBox_(msgBox) {}

  QString pOld;
  QString pNew1;
  QString pnew2;

  bool Ok();
  void Cancel();
  bool CancelPressed() const { return cancelPressed_; }
  bool closed() const { return closed_; }
  // The accepted new password; empty until OK accepted one.
  QString NewPassword() const { return newPassword_; }

 private:
  bool Refuse(const QString& message);

  QString stored_;
  QormsgBoxHandler& msgBox_;
  bool cancelPressed_ = true;
  bool closed_ = false;
  QString newPassword_;
};

}  // namespace qor
