// m30871: the importer. The whole command line, upper-cased, equal to "NTSERVICE" runs the
// service mode (headless: no display is needed); anything else opens the main window.
#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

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
  QApplication app(argc, argv);
  return qor::RunInteractiveImporter(commandLine);
}
