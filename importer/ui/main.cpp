// m30871: the importer. The whole command line, upper-cased, equal to "NTSERVICE" runs the
// service mode (headless: no display is needed); anything else opens the main window, which
// needs a display (or a Qt platform named by QT_QPA_PLATFORM).
#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "importer/core/program/importer_startup.h"
#include "importer/core/service/ntservice_program.h"
#include "importer/ui/main_window/start_interactive.h"

int main(int argc, char** argv) {
  QStringList words;
  for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
  const QString commandLine = words.join(QLatin1Char(' '));
  if (qor::ImporterStartup::RunModeOf(commandLine) == qor::ImporterRunMode::Service) {
    QCoreApplication app(argc, argv);
    return qor::NtServiceProgram().run(commandLine);
  }
  if (!qor::DisplayAvailable()) {
    // Qt would abort with a message about platform plugins; say what is wrong instead.
    std::fprintf(stderr,
                 "m30871: the main window is not available: there is no display (DISPLAY and WAYLAND_DISPLAY are "
                 "not set). Run it on a desktop, or run \"m30871 NTSERVICE\" for the service mode.\n");
    return 2;
  }
  QApplication app(argc, argv);
  return qor::RunInteractiveImporter(commandLine);
}
