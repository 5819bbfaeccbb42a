// The main window's commands (CommonUI): imports, saving the configuration, the host connection
// test, the About window and the help topics.
#include <QAction>

#include "importer/core/program/importer_program.h"
#include "importer/ui/main_window/activity_list.h"
#include "importer/ui/main_window/common_help_about.h"
#include "importer/ui/main_window/common_ui.h"
#include "importer/ui/main_window/definition_upload_command.h"
#include "importer/ui/main_window/host_connection_test.h"
#include "importer/ui/main_window/import_progress_panel.h"
#include "importer/ui/main_window/interactive_import.h"

namespace qor {

void CommonUI::RunImport(bool testMode, bool selectedVariables) {
  if (imports_->running()) return;  // the commands are disabled; a queued click must not start a second one
  ImportRequest request;
  request.testMode = testMode;
  request.selectedVariables = selectedVariables;
  // Run returns only after the import has ended and finished has been emitted; its result is not
  // used here.
  imports_->Run(request);
}

void CommonUI::ImportStarted(const ImportRequest& request) {
  progressPanel_->Start(request.testMode ? QStringLiteral("Test import") : QStringLiteral("Import"));
  progressPanel_->show();
  UpdateCommands();
}

void CommonUI::ImportFinished() {
  progressPanel_->hide();
  UpdateCommands();
  // When closeAfterImport_ is set, the window closes only now, after the panel is hidden and the
  // commands are updated.
  if (closeAfterImport_) close();
}

void CommonUI::SaveAllConfiguration() {
  // An unchanged configuration is only logged. The save below still runs and reports its outcome
  // either way.
  if (!program_.config().ChangeWasMade()) {
    program_.LogActivity(QStringLiteral("The configuration was not changed since it was loaded or last saved; "
                                        "there is nothing to save."),
                         0);
  }
  if (program_.SaveConfiguration()) {
    program_.msgBox().QorMsgBox(QStringLiteral("Saved successfully"), MsgBox::kInformation);
  } else {
    program_.msgBox().QorMsgBox(QStringLiteral("Unable to save configuration"), MsgBox::kExclamation);
  }
}

void CommonUI::TestConnection() { TestConnectionToZintra(program_); }

void CommonUI::UploadDefinition() { UploadDefinitionToZintra(program_, this); }

void CommonUI::ShowAbout() {
  // The About window opens links through this window's OpenUrl. It runs modally and is destroyed
  // when exec returns.
  CommonHelpAbout about(icons_, [this](const QUrl& url) { return OpenUrl(url); }, this);
  about.exec();
}

// topic is a Latin-1 C string, such as the constants in HelpTopics.
void CommonUI::ShowHelpTopic(const char* topic) { program_.ShowHelpTopic(QString::fromLatin1(topic)); }

}  // namespace qor
