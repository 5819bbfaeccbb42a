/*
 * Runs the collector as a headless service. It builds and starts the program, then drives a
 * service-mode scheduler inside a Qt event loop until the scheduler finishes or a stop signal asks
 * it to. Events are pumped through the program's EventPump, so signal and timer messages get
 * through during long runs. The finished callback quits the loop only while it is running.
 */
#include "collector/ui/ntservice_main.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <csignal>
#include <cstdio>

#include "collector/program/collector_program.h"
#include "collector/service/collector_run_source.h"
#include "collector/service/collector_scheduler.h"
#include "common/program_identity.h"
#include "foundation/core/event_pump.h"
#include "foundation/core/program_folder.h"
#include "foundation/service/service_stop_signal.h"

namespace qor {
namespace {

QString SignalName(int signalNumber) {
  switch (signalNumber) {
    case SIGTERM: return QStringLiteral("SIGTERM");
    case SIGINT: return QStringLiteral("SIGINT");
    // Any other signal is named by its number, for example "signal 1".
    default: return QStringLiteral("signal %1").arg(signalNumber);
  }
}

}  // namespace

int RunCollectorService(const QString& commandLine) {
  ProgramOptions options;
  options.programFolder = programFolder("M52904_HOME");
  options.programName = QString::fromLatin1(CollectorIdentity::kProgramName);
  options.activityList = {10000, ActivityListLimits::kNever};
  CollectorProgram program(std::move(options));

  // The stop signal's notifier and the scheduler's timer are window messages of the headless
  // service; a run lets them through between tags.
  EventPump events;
  events.setHook([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
  program.setEventPump(&events);
  if (!program.Start(commandLine)) {
    std::fprintf(stderr, "m52904: the start-up failed; see the log in %s/log.\n",
                 qPrintable(program.programFolder()));
    return 1;
  }
  QorLoggerTXT& log = program.log();

  SourceReaderRunSource source(*program.reader());
  CollectorScheduler scheduler(CollectorSchedulerMode::Service, source, program.config(), log, program.clock());
  bool loopRunning = false;
  // A run can finish inside RunNTService before exec starts. loopRunning keeps quit from being
  // called then, and the finished() check below skips exec instead.
  scheduler.setFinishedCallback([&] {
    if (loopRunning) QCoreApplication::quit();
  });
  ServiceStopSignal stop([&](int signalNumber) {
    log.WriteLog(QStringLiteral("Service stop requested (%1).").arg(SignalName(signalNumber)), 0);
    scheduler.requestStop();
  });
  if (!stop.installed()) log.WriteLog(QStringLiteral("WARNING : ") + stop.errorText(), 0);

  log.WriteLog(QStringLiteral("Service scheduler '%1' started.").arg(QLatin1String(CollectorIdentity::kProductNumber)),
               0);
  scheduler.Load();
  scheduler.RunNTService();
  if (!scheduler.finished()) {
    loopRunning = true;
    QCoreApplication::exec();
    loopRunning = false;
  }
  // If the loop ended while the scheduler was still running, the scheduler is asked to stop before
  // the log closes.
  if (!scheduler.finished()) scheduler.requestStop();
  log.WriteLog(QStringLiteral("Service stopped."), 0);
  log.closeLog();
  return 0;
}

}  // namespace qor
