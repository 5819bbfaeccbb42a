/*
 * Turns the command line, the START_AS_SERVICE proxy value and a service-status query into one of
 * three run modes, and names each mode for display.
 */
#include "collector/program/collector_run_mode.h"

#include "common/config_flags.h"

namespace qor {

bool CommandLineIs(const QString& commandLine, const char* word) {
  return commandLine.toUpper() == QLatin1String(word);
}

CollectorRunMode DecideCollectorRunMode(const QString& commandLine, const QString& startAsService,
                                        const std::function<bool()>& serviceRunning) {
  if (CommandLineIs(commandLine, "TRAYAPP")) return CollectorRunMode::Tray;
  if (CommandLineIs(commandLine, "NTSERVICE")) return CollectorRunMode::Service;
  // Asked only when neither TRAYAPP nor NTSERVICE matched, and before the checks below, so its
  // status line is logged even when NTCONTROL or START_AS_SERVICE already decides the mode.
  const bool running = serviceRunning ? serviceRunning() : false;
  if (CommandLineIs(commandLine, "NTCONTROL") || IsExactlyYes(startAsService) || running) {
    return CollectorRunMode::View;
  }
  return CollectorRunMode::Tray;
}

QString CollectorRunModeName(CollectorRunMode mode) {
  switch (mode) {
    case CollectorRunMode::Service: return QStringLiteral("service");
    case CollectorRunMode::Tray: return QStringLiteral("tray");
    case CollectorRunMode::View: return QStringLiteral("view/control");
  }
  return {};
}

}  // namespace qor
