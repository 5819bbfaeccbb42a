/*
 * Builds and runs the interactive importer. RunInteractiveImporter creates the program object and
 * attaches a message box presenter, a help opener and an event pump to it. It then runs start-up
 * and hands over to StartInteractive, which shows the main window. The Qt event loop runs until
 * the window reports that the program ended. The presenter and pump are attached before Start, and
 * the window is destroyed before the log is closed. DisplayAvailable reads only environment
 * variables.
 */
#include "importer/ui/main_window/start_interactive.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include "common/program_identity.h"
#include "foundation/core/event_pump.h"
#include "foundation/core/program_folder.h"
#include "importer/core/program/importer_program.h"
#include "importer/core/program/importer_startup.h"
#include "common/ui/icon_manager.h"
#include "common/ui/qt_message_box_presenter.h"

namespace qor {

std::unique_ptr<CommonUI> StartInteractive(ImporterProgram& program, const IconManager& icons,
                                           CommonUIOptions options) {
  auto window = std::make_unique<CommonUI>(program, icons, std::move(options));
  window->setWindowTitle(ImporterStartup::InteractiveCaption());
  window->show();
  return window;
}

bool DisplayAvailable() {
  // One non-empty variable is enough. With only WAYLAND_DISPLAY set, the loop returns true on its
  // third pass.
  for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    if (!qEnvironmentVariableIsEmpty(variable)) return true;
  }
  return false;
}

int RunInteractiveImporter(const QString& commandLine) {
  ProgramOptions options;
  options.programFolder = programFolder("M30871_HOME");
  ImporterProgram program(std::move(options));

  IconManager icons;
  QtMessageBoxPresenter presenter(QString::fromLatin1(ImporterIdentity::kApplicationTitle),
                                  [&program](const QString& topic) { program.ShowHelpTopic(topic); });
  // Only the presenter's address is handed over, so the presenter lives on this frame for as long
  // as exec runs.
  program.core().setMessageBoxPresenter(&presenter);
  program.setHelpOpener([](const QString& page) { QDesktopServices::openUrl(QUrl::fromLocalFile(page)); });
  // Long work (retry waits, throttle pauses) lets the window's events through.
  EventPump events;
  // Each time long work calls the pump, the hook drains the pending Qt events so the window keeps
  // repainting and reacting.
  events.setHook([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
  program.setEventPump(&events);

  IconManager::InstallIconTheme();
  QApplication::setWindowIcon(icons.icon(QStringLiteral("zintra")));
  // A failed start-up ends with 1 before any window exists.
  if (!program.Start(commandLine)) return 1;

  std::unique_ptr<CommonUI> window = StartInteractive(program, icons);
  // The connection is queued, so quit is posted and only runs after the programEnded emission has
  // returned.
  QObject::connect(window.get(), &CommonUI::programEnded, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  const int code = QApplication::exec();
  // The window is destroyed before the log is closed; exec's result is returned unchanged.
  window.reset();
  program.log().closeLog();
  return code;
}

}  // namespace qor
