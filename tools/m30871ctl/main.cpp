// m30871ctl: the importer's command-line tool. Everything but the process set-up lives in the
// library qor_m30871ctl (ctl_commands.h).
#include <QCoreApplication>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "foundation/core/program_folder.h"
#include "tools/common/terminal_secret.h"
#include "tools/m30871ctl/ctl_commands.h"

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
  env.home = qor::programFolder("M30871_HOME");
  env.deployFolder = qEnvironmentVariable("QOR_DEPLOY_DIR");
  env.configPassword = qEnvironmentVariable("M30871_CONFIG_PASSWORD");
  env.stderrIsTerminal = isatty(STDERR_FILENO) != 0;
  env.askSecret = qor::cli::AskSecret;
  env.stopRequested = [] { return stopSignal != 0; };
  const int code = qor::ctl::RunM30871Ctl(app.arguments().mid(1), env);
  out.flush();
  err.flush();
  return code;
}
