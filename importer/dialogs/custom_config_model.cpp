/*
 * Binds the source folder field to its configuration key. Load reads it, Apply writes it trimmed,
 * and Check reports a refused write. Save runs Check first, so nothing is saved after a failed
 * apply.
 */
#include "importer/dialogs/custom_config_model.h"

#include "common/importer_config_keys.h"
#include "foundation/core/qor_error.h"
#include "importer/core/program/importer_program.h"
#include "importer/dialogs/config_dialog_commands.h"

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
  return ReportApplied(program_, Apply());
}

bool CustomConfigModel::Save() {
  return SaveApplied(program_, Check());
}

QString CustomConfigModel::HelpTopic() const {
  try {
    return program_.config().item(QString::fromLatin1(kM30871SourceHelpId));
  } catch (const QorError&) {
    // A help id that cannot be read falls back to the fixed topic "12463".
    return QStringLiteral("12463");
  }
}

}  // namespace qor
