/*
 * Runs the headless service. It builds and starts the program object, installs a stop handler and
 * creates the scheduler, whose callback runs one service-like import per due tick. It then runs
 * the Qt event loop until a stop quits it. The handler, the import's cancel check and the callback
 * all consult ServiceStopSignal, so a stop interrupts a running import and prevents a new one.
 * logStop makes sure the stop is logged once, whichever path sees it first.
 */
#include "importer/core/service/ntservice_program.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <csignal>
#include <memory>

#include "foundation/core/event_pump.h"
#include "foundation/core/program_folder.h"
#include "importer/core/import_scheduler.h"
#include "importer/core/driver/import_entry.h"
#include "importer/core/program/importer_program.h"
#include "foundation/service/service_stop_signal.h"

namespace qor {

namespace {

QString SignalName(int signalNumber) {
  switch (signalNumber) {
    case SIGTERM: return QStringLiteral("SIGTERM");
    case SIGINT: return QStringLiteral("SIGINT");
    default: return QStringLiteral("signal %1").arg(signalNumber);
  }
}

}  // namespace

int NtServiceProgram::run(const QString& commandLine) {
  ProgramOptions programOptions;
  programOptions.programFolder =
      options_.programFolder.isEmpty() ? programFolder("M30871_HOME") : options_.programFolder;
  programOptions.programName = options_.programName;
  programOptions.clock = options_.clock;
  ImporterProgram program(std::move(programOptions));
  if (!program.Start(commandLine)) return 1;
  QorLoggerTXT& log = program.log();

  // Window messages of the headless service: the stop signal's notifier and the scheduler's timer
  // (which returns at once while an import runs).
  EventPump events;
  // The hook processes all pending Qt events, which lets the stop notifier and the scheduler timer
  // run during an import's waits.
  events.setHook([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });

  std::unique_ptr<CommonNTSERVICE> scheduler;
  bool stopLogged = false;
  const auto logStop = [&] {
    if (stopLogged || !ServiceStopSignal::stopRequested()) return;
    stopLogged = true;
    log.WriteLog(QStringLiteral("Service stop requested (%1).").arg(SignalName(ServiceStopSignal::stopSignal())), 0);
  };
  // The handler can fire before the scheduler exists, which is why scheduler starts null and is
  // checked first.
  ServiceStopSignal stop([&](int) {
    logStop();
    if (scheduler) scheduler->Stop();
    QCoreApplication::quit();
  });
  if (!stop.installed()) log.WriteLog(QStringLiteral("WARNING : ") + stop.errorText(), 0);

  program.setEventPump(&events);
  program.setSleep(options_.sleep);
  ImportObserver observer;
  observer.cancelRequested = [] { return ServiceStopSignal::stopRequested(); };
  ImportRequest request;
  request.serviceLike = true;  // scheduled imports always write and keep last runs
  scheduler = std::make_unique<CommonNTSERVICE>(program.clock(), program.config(), log, [&] {
    if (!ServiceStopSignal::stopRequested()) RunCompleteImport(program, request, observer);
  });

  log.WriteLog(QStringLiteral("Service scheduler '%1' started.").arg(ImporterStartup::ServiceCaption()), 1);
  scheduler->Load();
  scheduler->RunNTService();
  // The loop is not entered when a stop already arrived during start-up or the first run.
  if (!ServiceStopSignal::stopRequested()) QCoreApplication::exec();
  // A stop that arrived while the import ran was seen between slots, before its notice came.
  logStop();
  // Stops the scheduler on the normal exit path too; the signal handler may already have stopped
  // it.
  scheduler->Stop();
  log.WriteLog(QStringLiteral("Service stopped."), 0);
  log.closeLog();
  return 0;
}

}  // namespace qor
