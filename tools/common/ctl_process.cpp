/*
 * Runs one tool process. It routes Ctrl+C and SIGTERM to a handler that only sets a flag, fills a
 * CtlEnvironment from the process, and hands it to run with the arguments. It flushes both streams
 * and returns run's code.
 */
#include "tools/common/ctl_process.h"

#include <QCoreApplication>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "foundation/core/program_folder.h"
#include "tools/common/terminal_secret.h"

namespace qor::ctl {
namespace {

// A sig_atomic_t written only by the handler, so a signal merely marks the stop and the run polls
// it.
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int) { stopSignal = 1; }

}  // namespace

int RunCtlProcess(int argc, char** argv, const char* homeVariable, const char* passwordVariable,
                  const std::function<int(const QStringList& args, const CtlEnvironment& env)>& run) {
  QCoreApplication app(argc, argv);
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  QTextStream out(stdout);
  QTextStream err(stderr);
  CtlEnvironment env;
  env.out = &out;
  env.err = &err;
  env.toolFolder = executableFolder();
  env.home = programFolder(homeVariable);
  env.deployFolder = qEnvironmentVariable("QOR_DEPLOY_DIR");
  env.configPassword = qEnvironmentVariable(passwordVariable);
  env.stderrIsTerminal = isatty(STDERR_FILENO) != 0;
  env.askSecret = cli::AskSecret;
  // The lambda reads the flag on every call, so a signal that arrives during an import is seen at
  // the next check.
  env.stopRequested = [] { return stopSignal != 0; };
  // mid(1) drops the program name, so run sees the subcommand words first.
  const int code = run(app.arguments().mid(1), env);
  out.flush();
  err.flush();
  return code;
}

}  // namespace qor::ctl
