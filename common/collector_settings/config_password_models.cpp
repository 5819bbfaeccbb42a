/*
 * Implements the OK and Cancel buttons of the two password dialogs. Each OK compares the typed
 * text against the stored password given at construction, then either shows a message and leaves
 * the dialog open or marks it closed and not cancelled. Cancel always closes and marks cancelled.
 */
#include "common/collector_settings/config_password_models.h"

#include "foundation/msgbox/qor_msgbox_handler.h"

namespace qor {
namespace {

const QString kInvalidCurrent = QStringLiteral("Provided Current Password is invalid");

}  // namespace

bool CommonAskForConfigPasswordModel::Ok() {
  // QString equality is exact and case-sensitive. A refused OK leaves closed_ false and
  // cancelPressed_ at its earlier value, true by default.
  if (pOld != stored_) {
    msgBox_.QorMsgBox(kInvalidCurrent, MsgBox::kOkOnly | MsgBox::kExclamation, QStringLiteral("Invalid Password"));
    return false;
  }
  cancelPressed_ = false;
  closed_ = true;
  return true;
}

void CommonAskForConfigPasswordModel::Cancel() {
  cancelPressed_ = true;
  closed_ = true;
}

// Always returns false, so each check in Ok can return its result directly.
bool CommonChangeConfigPasswordModel::Refuse(const QString& message) {
  msgBox_.QorMsgBox(message, MsgBox::kOkOnly | MsgBox::kExclamation, QStringLiteral("Unable to change password"));
  return false;
}

bool CommonChangeConfigPasswordModel::Ok() {
  if (pOld != stored_) return Refuse(kInvalidCurrent);
  if (pNew1 != pnew2) return Refuse(QStringLiteral("New passwords do not match."));
  // Length counts UTF-16 units: "abcd" (4) is refused and "abcde" (5) is accepted.
  if (pNew1.size() < kMinimumLength) return Refuse(QStringLiteral("Password must be at least 5 characters long."));
  // The new password is recorded only after all three checks pass, so NewPassword stays empty on
  // any refusal.
  newPassword_ = pNew1;
  cancelPressed_ = false;
  closed_ = true;
  return true;
}

void CommonChangeConfigPasswordModel::Cancel() {
  cancelPressed_ = true;
  closed_ = true;
}

}  // namespace qor
