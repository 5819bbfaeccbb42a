#pragma once
// What every subcommand of the command-line tools (m30871ctl, m52904ctl) shares: its description (words, synopsis, options, help),
// the exit codes, and the parsing of its command line with "--help" and usage errors handled.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "tools/common/cli_arguments.h"
#include "tools/common/ctl_environment.h"

namespace qor::ctl {

namespace Exit {
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;  // the operation failed (import: "Import terminated with error(s).")
inline constexpr int kUsage = 2;   // bad command line; for import also: no import ran
}  // namespace Exit

struct CommandInfo {
  QString words;     // "config set"
  QString synopsis;  // "KEY VALUE [--config-password-file FILE]"
  QString summary;   // one line for the tool's own help
  QString details;   // paragraphs for the subcommand's --help
  QList<cli::CliOption> options;
  int positionalCount = 0;  // exact number of positional arguments
  QString tool = QStringLiteral("m30871ctl");  // the tool the subcommand belongs to
};

// Parses a subcommand's arguments. nullopt when the run ends here: help printed (*exitCode 0) or a
// usage error printed (*exitCode kUsage).
std::optional<cli::CliArguments> ParseCommand(const CommandInfo& info, const QStringList& args,
                                              const CtlEnvironment& env, int* exitCode);
QString CommandHelp(const CommandInfo& info);
// "<tool> <words> <synopsis>"
QString UsageLine(const CommandInfo& info);
// "<tool> <words>: <message>" on standard error; returns code.
int Fail(const CtlEnvironment& env, const CommandInfo& info, const QString& message, int code = Exit::kFailed);
// The command line as the log records it: "<tool> config set KEY VALUE".
QString CommandLineForLog(const CommandInfo& info, const QStringList& args);

}  // namespace qor::ctl
