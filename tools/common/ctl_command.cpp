/*
 * Builds each subcommand's usage line, help text and log line from its CommandInfo, and runs the
 * shared parse step. That step is CliArguments::Parse followed by the positional count check. Help
 * or the usage error is written to the environment's streams, so a caller only acts when a value
 * comes back.
 */
#include "tools/common/ctl_command.h"

namespace qor::ctl {

QString UsageLine(const CommandInfo& info) {
  // trimmed drops the space left over when synopsis is empty, so the line never ends in a blank.
  return (info.tool + QLatin1Char(' ') + info.words + QLatin1Char(' ') + info.synopsis).trimmed();
}

QString CommandHelp(const CommandInfo& info) {
  QString text = QStringLiteral("Usage: %1\n\n%2\n").arg(UsageLine(info), info.summary);
  if (!info.details.isEmpty()) text += QLatin1Char('\n') + info.details + QLatin1Char('\n');
  if (!info.options.isEmpty()) text += QStringLiteral("\nOptions:\n") + cli::OptionsHelp(info.options);
  return text;
}

std::optional<cli::CliArguments> ParseCommand(const CommandInfo& info, const QStringList& args,
                                              const CtlEnvironment& env, int* exitCode) {
  QString error;
  auto parsed = cli::CliArguments::Parse(args, info.options, &error);
  // Help is answered before the positional check, so "--help" with arguments missing still prints
  // help and exits with 0.
  if (parsed && parsed->helpRequested()) {
    *env.out << CommandHelp(info);
    *exitCode = Exit::kOk;
    return std::nullopt;
  }
  if (parsed && parsed->positional().size() != info.positionalCount) {
    error = parsed->positional().size() < info.positionalCount
                ? QStringLiteral("missing arguments")
                : QStringLiteral("unexpected argument '%1'").arg(parsed->positional().value(info.positionalCount));
    // Resetting sends this case down the same path as a parse error, so both print the same usage
    // block.
    parsed.reset();
  }
  if (!parsed) {
    *env.err << info.tool << ' ' << info.words << ": " << error << "\nUsage: " << UsageLine(info) << "\nTry '" << info.tool
             << ' ' << info.words << " --help'." << Qt::endl;
    *exitCode = Exit::kUsage;
    return std::nullopt;
  }
  return parsed;
}

int Fail(const CtlEnvironment& env, const CommandInfo& info, const QString& message, int code) {
  *env.err << info.tool << ' ' << info.words << ": " << message << Qt::endl;
  return code;
}

QString CommandLineForLog(const CommandInfo& info, const QStringList& args) {
  QStringList quoted;
  // Only spaces cause quoting; an argument holding a quote or a tab is kept as it stands.
  for (const QString& a : args) quoted.append(a.contains(QLatin1Char(' ')) ? QLatin1Char('"') + a + QLatin1Char('"') : a);
  return (info.tool + QLatin1Char(' ') + info.words + QLatin1Char(' ') + quoted.join(QLatin1Char(' '))).trimmed();
}

}  // namespace qor::ctl
