#pragma once
// The subcommands of m52904ctl. Each takes the arguments after its words and returns the exit code.
#include <QList>
#include <QStringList>

#include "tools/common/ctl_command.h"
#include "tools/common/ctl_environment.h"

namespace qor::ctl {

using CommandRunner = int (*)(const QStringList& args, const CtlEnvironment& env);

struct CollectorCommand {
  const CommandInfo* info;
  CommandRunner run;
};

inline const QString kCollectorTool = QStringLiteral("m52904ctl");

extern const CommandInfo kCollectorRun;
extern const CommandInfo kCollectorHistorical;
extern const CommandInfo kCollectorTags;
extern const CommandInfo kCollectorTestConnection;
extern const CommandInfo kCollectorOutputSourceTags;
extern const CommandInfo kCollectorConfigGet;
extern const CommandInfo kCollectorConfigSet;
extern const CommandInfo kCollectorDatalogInit;
extern const CommandInfo kCollectorDatalogGenerate;

int RunCollectorRun(const QStringList& args, const CtlEnvironment& env);
int RunCollectorHistorical(const QStringList& args, const CtlEnvironment& env);
int RunCollectorTags(const QStringList& args, const CtlEnvironment& env);
int RunCollectorTestConnection(const QStringList& args, const CtlEnvironment& env);
int RunCollectorOutputSourceTags(const QStringList& args, const CtlEnvironment& env);
int RunCollectorConfigGet(const QStringList& args, const CtlEnvironment& env);
int RunCollectorConfigSet(const QStringList& args, const CtlEnvironment& env);
int RunCollectorDatalogInit(const QStringList& args, const CtlEnvironment& env);
int RunCollectorDatalogGenerate(const QStringList& args, const CtlEnvironment& env);

// Every subcommand, in the order the tool's help lists them.
QList<CollectorCommand> AllCollectorCommands();

// The whole tool: picks the subcommand by its words and runs it.
int RunM52904Ctl(const QStringList& args, const CtlEnvironment& env);

}  // namespace qor::ctl
