#pragma once
// The subcommands of m30871ctl. Each takes the arguments after its words and returns the exit code.
#include <QList>
#include <QStringList>

#include "tools/common/ctl_command.h"
#include "tools/common/ctl_environment.h"

namespace qor::ctl {

using CommandRunner = int (*)(const QStringList& args, const CtlEnvironment& env);

struct Command {
  const CommandInfo* info;
  CommandRunner run;
};

extern const CommandInfo kConfigGet;
extern const CommandInfo kConfigSet;
extern const CommandInfo kHostInit;
extern const CommandInfo kTestConnection;
extern const CommandInfo kLastRuns;
extern const CommandInfo kSourceTest;
extern const CommandInfo kImport;
extern const CommandInfo kUploadDefinition;

int RunConfigGet(const QStringList& args, const CtlEnvironment& env);
int RunConfigSet(const QStringList& args, const CtlEnvironment& env);
int RunHostInit(const QStringList& args, const CtlEnvironment& env);
int RunTestConnection(const QStringList& args, const CtlEnvironment& env);
int RunLastRuns(const QStringList& args, const CtlEnvironment& env);
int RunSourceTest(const QStringList& args, const CtlEnvironment& env);
int RunImport(const QStringList& args, const CtlEnvironment& env);
int RunUploadDefinition(const QStringList& args, const CtlEnvironment& env);

// Every subcommand, in the order the tool's help lists them.
QList<Command> AllCommands();

// The whole tool: picks the subcommand by its words and runs it.
int RunM30871Ctl(const QStringList& args, const CtlEnvironment& env);

}  // namespace qor::ctl
