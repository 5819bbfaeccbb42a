/*
 * Shared tail of the dialogs' check and save commands. ReportApplied only adds a warning when
 * applying failed. SaveApplied saves the configuration only after a successful apply and then
 * reports how the save went.
 */
#include "importer/dialogs/config_dialog_commands.h"

#include "importer/core/program/importer_program.h"

namespace qor {

bool ReportApplied(ImporterProgram& program, bool applied) {
  if (!applied) program.msgBox().QorMsgBox(QStringLiteral("Unable to apply settings"), MsgBox::kExclamation);
  return applied;
}

bool SaveApplied(ImporterProgram& program, bool applied) {
  if (!applied) return false;
  if (program.SaveConfiguration()) {
    program.msgBox().QorMsgBox(QStringLiteral("Saved successfully"), MsgBox::kInformation);
    return true;
  }
  program.msgBox().QorMsgBox(QStringLiteral("Unable to save configuration"), MsgBox::kExclamation);
  return false;
}

}  // namespace qor
