/*
 * Dispatches the tool's command line to one of its subcommands, and prints the tool-wide help.
 * RunM30871Ctl compares the leading arguments with each Command's words, in AllCommands order. It
 * passes the remaining arguments to the runner of the first command that matches. With no match,
 * it lists every command's words on standard error and returns the usage exit code.
 */
#include <QTextStream>

#include "tools/m30871ctl/ctl_commands.h"

namespace qor::ctl {
namespace {

QString ToolHelp() {
  QString text = QStringLiteral(
      "Usage: m30871ctl COMMAND [ARGUMENTS]\n\n"
      "The importer m30871 without its windows. It works in the importer's program folder (M30871_HOME,\n"
      "else the tool's own folder) with its configuration file m30871.xml, its log folder and its secrets.\n\n"
      "Commands:\n");
  for (const Command& c : AllCommands()) {
    // Each command contributes two lines: its usage line with the first 10 characters dropped,
    // then its summary indented beneath it.
    text += QStringLiteral("  %1\n      %2\n").arg(UsageLine(*c.info).mid(10), c.info->summary);
  }
  text += QStringLiteral("\nEvery command takes --help. Exit status: 0 success, 1 failure, 2 bad command line\n"
                         "(import: 0 successful, 1 terminated with errors, 2 no import ran).\n");
  return text;
}

}  // namespace

QList<Command> AllCommands() {
  return {
      {&kImport, &RunImport},
      {&kConfigGet, &RunConfigGet},
      {&kConfigSet, &RunConfigSet},
      {&kTestConnection, &RunTestConnection},
      {&kLastRuns, &RunLastRuns},
      {&kSourceTest, &RunSourceTest},
      {&kHostInit, &RunHostInit},
      {&kUploadDefinition, &RunUploadDefinition},
  };
}

int RunM30871Ctl(const QStringList& args, const CtlEnvironment& env) {
  if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h") ||
      args[0] == QLatin1String("help")) {
    (args.isEmpty() ? *env.err : *env.out) << ToolHelp();
    return args.isEmpty() ? Exit::kUsage : Exit::kOk;
  }
  // The longest command whose words start the command line wins ("config set" before "config").
  for (const Command& c : AllCommands()) {
    const QStringList words = c.info->words.split(QLatin1Char(' '));
    // When fewer arguments are given than the command has words, args.mid returns a shorter list,
    // so the comparison fails instead of reading past the end.
    if (args.mid(0, words.size()) == words) return c.run(args.mid(words.size()), env);
  }
  QString known;
  for (const Command& c : AllCommands()) known += (known.isEmpty() ? QString() : QStringLiteral(", ")) + c.info->words;
  *env.err << "m30871ctl: unknown command '" << args.mid(0, 2).join(QLatin1Char(' ')) << "'. Commands: " << known
           << ".\nTry 'm30871ctl --help'." << Qt::endl;
  return Exit::kUsage;
}

}  // namespace qor::ctl
