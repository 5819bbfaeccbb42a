// m52904: the collector. The whole command line, upper-cased, equal to "NTSERVICE" runs the
// service mode (headless: no display is needed); the tray and view/control windows are not in
// this build.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "collector/program/collector_run_mode.h"
#include "collector/ui/ntservice_main.h"

int main(int argc, char** argv) {
  QStringList words;
  for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
  const QString commandLine = words.join(QLatin1Char(' '));
  if (qor::CommandLineIs(commandLine, "NTSERVICE")) {
    QCoreApplication app(argc, argv);
    return qor::RunCollectorService(commandLine);
  }
  std::fprintf(stderr,
               "m52904: the tray and service view/control windows are not available in this build; "
               "run \"m52904 NTSERVICE\" for the service mode.\n");
  return 2;
}
