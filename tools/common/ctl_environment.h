#pragma once
// CtlEnvironment: what one run of a command-line tool (m30871ctl, m52904ctl) gets from outside. main() fills it from the process
// (environment variables, terminal, signals); tests fill it with their own folders and streams and
// run the tool in-process.
#include <QString>
#include <QTextStream>
#include <functional>
#include <optional>

namespace qor {
class Clock;
}

namespace qor::ctl {

struct CtlEnvironment {
  QTextStream* out = nullptr;  // what the tool did, results
  QTextStream* err = nullptr;  // errors, message boxes, the progress bar
  // The program folder: M30871_HOME (m30871ctl) or M52904_HOME (m52904ctl), else the tool's own folder.
  QString home;
  // The tool's own folder; deploy/ is looked for beside it and in its parent folders.
  QString toolFolder;
  // QOR_DEPLOY_DIR: the deploy folder named from outside (an option overrides it).
  QString deployFolder;
  // Standard error is a terminal: imports and runs draw a progress bar there.
  bool stderrIsTerminal = false;
  // Asks for a secret without echo (the configuration password); nullopt when nobody can answer.
  std::function<std::optional<QString>(const QString& prompt)> askSecret;
  // The configuration password given from outside (M30871_CONFIG_PASSWORD, M52904_CONFIG_PASSWORD);
  // empty when not given.
  QString configPassword;
  // True once the user asked the tool to stop (Ctrl+C, SIGTERM): an import stops at the next slot.
  std::function<bool()> stopRequested;
  // Where "now" comes from; nullptr: the system clock.
  const Clock* clock = nullptr;
};

}  // namespace qor::ctl
