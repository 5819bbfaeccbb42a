#pragma once
// The process set-up both command-line tools share: the environment of one run filled from the
// process (program folder from homeVariable, QOR_DEPLOY_DIR, the configuration password from
// passwordVariable, the terminal, Ctrl+C and SIGTERM as a stop request), then run, then the
// streams flushed. Answers run's exit code.
#include <QStringList>
#include <functional>

#include "tools/common/ctl_environment.h"

namespace qor::ctl {

int RunCtlProcess(int argc, char** argv, const char* homeVariable, const char* passwordVariable,
                  const std::function<int(const QStringList& args, const CtlEnvironment& env)>& run);

}  // namespace qor::ctl
