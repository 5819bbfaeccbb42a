/*
 * Checks the typed user name and password against the host's USER table on the connection given by
 * setCon, and accepts only a matching super user. Refusals the user should see go through Refuse,
 * which shows an exclamation box and returns False. Query failures and unreadable stored passwords
 * go through RefuseSilently, which writes a level-0 log line and returns False.
 */
#include "importer/core/login/common_ui_super_user_login_model.h"

#include "common/value_conversions.h"
#include "foundation/db/query.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/core/login/stored_password.h"

namespace qor {

bool CommonUISuperUserLoginModel::Refuse(const char* message) {
  boxes_.QorMsgBox(QString::fromLatin1(message), MsgBox::kExclamation);
  return false;
}

bool CommonUISuperUserLoginModel::RefuseSilently(const QString& why) {
  if (log_) log_(QStringLiteral("ERROR: ValidateCredentials() ") + why, 0);
  return false;
}

bool CommonUISuperUserLoginModel::ValidateCredentials() {
  // Both sides are trimmed and upper-cased, so " admin " and "ADMIN" look up the same row and the
  // password comparison further down ignores case.
  const QString user = username.trimmed().toUpper();
  const QString typed = password.trimmed().toUpper();
  if (user.isEmpty() || typed.isEmpty()) return Refuse(kInvalidCredentials);
  if (!con_) return RefuseSilently(QStringLiteral("no connection to Zintra"));

  db::Query q(*con_);
  if (!q.exec(QStringLiteral("select * from \"USER\" WHERE USERNAME=?"), {user})) {
    return RefuseSilently(q.lastError().text());
  }
  if (!q.next()) return Refuse(kInvalidCredentials);
  const std::optional<QString> stored = UnscrambleStoredPassword(TextOf(q.value(QStringLiteral("Password"))));
  if (!stored) {
    return RefuseSilently(QStringLiteral("the stored password of user '") + user +
                          QStringLiteral("' is not in the form Zintra stores passwords"));
  }
  if (stored->trimmed().toUpper() != typed) return Refuse(kInvalidCredentials);
  if (TextOf(q.value(QStringLiteral("usertype"))) != QLatin1String(kSuperUserType)) return Refuse(kNotSuperUser);
  // Only this path clears the flag; every refusal leaves it as it was.
  cancelPressed_ = false;
  return true;
}

}  // namespace qor
