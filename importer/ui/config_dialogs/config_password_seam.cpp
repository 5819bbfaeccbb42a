/*
 * A configuration password prompt that registers itself with the program when constructed and
 * unregisters when destroyed. Ask shows CommonAskForConfigPassword modally and reports whether the
 * user did not cancel.
 */
#include "importer/ui/config_dialogs/config_password_seam.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "importer/core/program/importer_program.h"
#include "importer/ui/config_dialogs/window_parts.h"

namespace qor {

ConfigPasswordSeam::ConfigPasswordSeam(ImporterProgram& program, QWidget* parent) : program_(program), parent_(parent) {
  program_.setConfigPasswordPrompt(this);
}

ConfigPasswordSeam::~ConfigPasswordSeam() {
  // It clears the registration only if it is still the registered prompt. This way a prompt
  // registered later is not removed.
  if (program_.seams().configPassword == this) program_.setConfigPasswordPrompt(nullptr);
}

bool ConfigPasswordSeam::Ask(const QString& expectedPassword) {
  // The window is placed over the modal window in front when there is one, else over the parent
  // given at construction.
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = parent_;
  CommonAskForConfigPassword window(expectedPassword, program_.msgBox(), HelpOf(program_), owner);
  window.exec();
  // The result is true unless Cancel was pressed; checking the password is left to the window.
  return !window.CancelPressed();
}

}  // namespace qor
