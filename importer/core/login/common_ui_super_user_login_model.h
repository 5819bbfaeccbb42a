#pragma once
// CommonUISuperUserLoginModel: the super-user login that guards interactive imports ("Must
// Provide Zintra Super User Credentials") without its window. OK runs ValidateCredentials on the
// open root-schema connection (Con):
//   1. user name or password empty (blanks alone count as empty):
//        "Access Denied - Invalid Username or Password"
//   2. the "USER" row of the user name trimmed and upper-cased (bound as a parameter); none:
//        the same message
//   3. the stored password unscrambled (stored_password.h), trimmed and upper-cased, against the
//      typed one trimmed and upper-cased; different: the same message
//   4. usertype must be exactly "Super":
//        "Access Denied - You need to have Super User priviledges"
//   5. accepted: CancelPressed False
// A query failure or a stored password not in the host's form refuses without a box (a level-0 log
// line says why, never with the password). Boxes carry the exclamation icon and go through the
// message box handler. After a refusal the window stays open. CancelPressed is True until OK is
// accepted, so a window closed any other way counts as cancelled.
#include <QString>

#include "foundation/log/activity_line.h"

namespace qor {

class QormsgBoxHandler;

namespace db {
class Connection;
}

class CommonUISuperUserLoginModel {
 public:
  static constexpr const char* kCaption = "Must Provide Zintra Super User Credentials";
  static constexpr const char* kInvalidCredentials = "Access Denied - Invalid Username or Password";
  static constexpr const char* kNotSuperUser = "Access Denied - You need to have Super User priviledges";
  static constexpr const char* kSuperUserType = "Super";
  static constexpr int kHelpTopic = 12057;

  // log: the program log's line writer (failures that show no box).
  CommonUISuperUserLoginModel(QormsgBoxHandler& boxes, ActivityLine log) : boxes_(boxes), log_(std::move(log)) {}

  void setCon(db::Connection* connection) { con_ = connection; }

  QString username;
  QString password;

  // The OK button: True when the credentials are accepted.
  bool ValidateCredentials();
  void Cancel() { cancelPressed_ = true; }
  bool CancelPressed() const { return cancelPressed_; }

 private:
  bool Refuse(const char* message);
  bool RefuseSilently(const QString& why);

  QormsgBoxHandler& boxes_;
  ActivityLine log_;
  db::Connection* con_ = nullptr;
  bool cancelPressed_ = true;
};

}  // namespace qor
