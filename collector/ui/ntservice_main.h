#pragma once
// The collector's service mode without a display ("m52904 NTSERVICE"): the program object's
// start-up, then the one-minute scheduler in service mode (CollectorScheduler: a run at once,
// then every due tick). SIGTERM or SIGINT asks the scheduler to stop: a run in progress stops at
// the next tag, the hour in progress is not written and the last run date stays at it, so the
// next start collects it. Returns the process exit code: 0 after a stop, 1 when the start-up
// failed. Needs a QCoreApplication.
#include <QString>

namespace qor {

int RunCollectorService(const QString& commandLine);

}  // namespace qor
