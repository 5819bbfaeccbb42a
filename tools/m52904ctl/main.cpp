// m52904ctl: the collector's command-line tool. Everything but the process set-up lives in the
// library qor_m52904ctl (collector_ctl_commands.h).
#include <QCoreApplication>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "foundation/core/program_folder.h"
#include "tools/common/terminal_secret.h"
#include "tools/m52904ctl/collector_ctl_commands.h"

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int) { stopSignal = 1; }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  QTextStream out(stdout);
  QTextStream err(stderr);
  qor::ctl::CtlEnvironment env;
  env.out = &out;
  env.err = &err;
  env.toolFolder = qor::executableFolder();
  env.home = qor::programFolder("M52904_HOME");
  env.deployFolder = qEnvironmentVariable("QOR_DEPLOY_DIR");
  env.configPassword = qEnvironmentVariable("M52904_CONFIG_PASSWORD");
  env.stderrIsTerminal = isatty(STDERR_FILENO) != 0;
  env.askSecret = qor::cli::AskSecret;
  env.stopRequested = [] { return stopSignal != 0; };
  const int code = qor::ctl::RunM52904Ctl(app.arguments().mid(1), env);
  out.flush();
  err.flush();
  return code;
}
