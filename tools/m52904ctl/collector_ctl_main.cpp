/*
 * Entry point of m52904ctl. It prints the tool help or finds the subcommand whose words begin the
 * arguments in AllCollectorCommands. It then runs that command with the remaining arguments, and
 * an unmatched command gets a list of the known ones. The one list drives the help, the dispatch
 * and the error message.
 */
#include <QTextStream>

#include "tools/m52904ctl/collector_ctl_commands.h"

namespace qor::ctl {
namespace {

QString ToolHelp() {
  QString text = QStringLiteral(
      "Usage: m52904ctl COMMAND [ARGUMENTS]\n\n"
      "The collector m52904 without its windows. It works in the collector's program folder (M52904_HOME,\n"
      "else the tool's own folder) with its proxy file m52904.proxy.xml, the main configuration it names\n"
      "(the importer's m*.xml in the parent folder, or m52904.xml), its INI file m52904.ini and its log.\n\n"
      "Commands:\n");
  for (const CollectorCommand& c : AllCollectorCommands()) {
    // mid(10) drops the first ten characters, the length of "m52904ctl " with its space, so each
    // entry starts at the command words.
    text += QStringLiteral("  %1\n      %2\n").arg(UsageLine(*c.info).mid(10), c.info->summary);
  }
  text += QStringLiteral("\nEvery command takes --help. Exit status: 0 success, 1 failure, 2 bad command line.\n");
  return text;
}

}  // namespace

QList<CollectorCommand> AllCollectorCommands() {
  return {
      {&kCollectorRun, &RunCollectorRun},
      {&kCollectorHistorical, &RunCollectorHistorical},
      {&kCollectorTags, &RunCollectorTags},
      {&kCollectorTestConnection, &RunCollectorTestConnection},
      {&kCollectorOutputSourceTags, &RunCollectorOutputSourceTags},
      {&kCollectorConfigGet, &RunCollectorConfigGet},
      {&kCollectorConfigSet, &RunCollectorConfigSet},
      {&kCollectorDatalogInit, &RunCollectorDatalogInit},
      {&kCollectorDatalogGenerate, &RunCollectorDatalogGenerate},
  };
}

int RunM52904Ctl(const QStringList& args, const CtlEnvironment& env) {
  // With no arguments the help goes to standard error and the exit code is a usage error; an
  // explicit help request prints it to standard output and succeeds.
  if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h") ||
      args[0] == QLatin1String("help")) {
    (args.isEmpty() ? *env.err : *env.out) << ToolHelp();
    return args.isEmpty() ? Exit::kUsage : Exit::kOk;
  }
  // The first command in list order whose words all match wins; with fewer arguments than words,
  // mid returns a shorter list that cannot be equal.
  for (const CollectorCommand& c : AllCollectorCommands()) {
    const QStringList words = c.info->words.split(QLatin1Char(' '));
    if (args.mid(0, words.size()) == words) return c.run(args.mid(words.size()), env);
  }
  QString known;
  for (const CollectorCommand& c : AllCollectorCommands()) {
    known += (known.isEmpty() ? QString() : QStringLiteral(", ")) + c.info->words;
  }
  *env.err << "m52904ctl: unknown command '" << args.mid(0, 2).join(QLatin1Char(' ')) << "'. Commands: " << known
           << ".\nTry 'm52904ctl --help'." << Qt::endl;
  return Exit::kUsage;
}

}  // namespace qor::ctl
