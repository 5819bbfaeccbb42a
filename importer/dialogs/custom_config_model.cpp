#include "importer/dialogs/custom_config_model.h"

#include "common/importer_config_keys.h"
#include "foundation/core/qor_error.h"
#include "importer/core/program/importer_program.h"

namespace qor {

using namespace ImporterKeys;

bool CustomConfigModel::Load() {
  try {
    txtPath = program_.config().item(QString::fromLatin1(kM30871Path));
    return true;
  } catch (const QorError&) {
    program_.msgBox().QorMsgBox(QStringLiteral("Failed to refresh UI from CONFIG"));
    return false;
  }
}

bool CustomConfigModel::Apply() {
  try {
    program_.config().setItem(QString::fromLatin1(kM30871Path), txtPath.trimmed());
    return true;
  } catch (const QorError&) {
    return false;
  }
}

bool CustomConfigModel::Check() {
  if (Apply()) return true;
  program_.msgBox().QorMsgBox(QStringLiteral("Unable to apply settings"), MsgBox::kExclamation);
  return false;
}

bool CustomConfigModel::Save() {
  if (!Check()) return false;
  if (program_.SaveConfiguration()) {
    program_.msgBox().QorMsgBox(QStringLiteral("Saved successfully"), MsgBox::kInformation);
    return true;
  }
  program_.msgBox().QorMsgBox(QStringLiteral("Unable to save configuration"), MsgBox::kExclamation);
  return false;
}

QString CustomConfigModel::HelpTopic() const {
  try {
    return program_.config().item(QString::fromLatin1(kM30871SourceHelpId));
  } catch (const QorError&) {
    return QStringLiteral("12463");
  }
}

}  // namespace qor
