// m52904: the collector. The whole command line, upper-cased, equal to "NTSERVICE" runs the
// service mode (headless: no display is needed); any other command line opens the tray or the
// service view/control window, as the start-up decides, which needs a display (or a Qt platform
// named by QT_QPA_PLATFORM).
#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "collector/program/collector_run_mode.h"
#include "collector/ui/ntservice_main.h"
#include "collector/ui/windowed_collector.h"

int main(int argc, char** argv) {
  QStringList words;
  for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
  const QString commandLine = words.join(QLatin1Char(' '));
  if (qor::CommandLineIs(commandLine, "NTSERVICE")) {
    QCoreApplication app(argc, argv);
    return qor::RunCollectorService(commandLine);
  }
  if (!qor::CollectorDisplayAvailable()) {
    // Qt would abort with a message about platform plugins; say what is wrong instead.
    std::fprintf(stderr,
                 "m52904: the tray and service view/control windows are not available: there is no display "
                 "(DISPLAY and WAYLAND_DISPLAY are not set). Run it on a desktop, or run \"m52904 NTSERVICE\" for the "
                 "service mode.\n");
    return 2;
  }
  QApplication app(argc, argv);
  return qor::RunWindowedCollector(commandLine);
}
