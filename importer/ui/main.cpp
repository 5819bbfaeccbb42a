// m30871: the importer. The whole command line, upper-cased, equal to "NTSERVICE" runs the
// service mode (headless: no display is needed); anything else would open the interactive
// windows, which this build does not contain yet.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "importer/core/program/importer_startup.h"
#include "importer/core/service/ntservice_program.h"

int main(int argc, char** argv) {
  QStringList words;
  for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
  const QString commandLine = words.join(QLatin1Char(' '));
  if (qor::ImporterStartup::RunModeOf(commandLine) == qor::ImporterRunMode::Service) {
    QCoreApplication app(argc, argv);
    return qor::NtServiceProgram().run(commandLine);
  }
  std::fprintf(stderr,
               "m30871: the interactive windows are not available in this build; "
               "run \"m30871 NTSERVICE\" for the service mode.\n");
  return 2;
}
