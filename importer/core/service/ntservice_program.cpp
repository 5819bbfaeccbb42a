#include "importer/core/service/ntservice_program.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <csignal>
#include <memory>

#include "foundation/config/qor_configuration.h"
#include "foundation/core/event_pump.h"
#include "foundation/core/program_folder.h"
#include "foundation/core/secrets.h"
#include "foundation/host/net_info.h"
#include "foundation/log/qor_logger_txt.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/core/common_globals.h"
#include "importer/core/common_ntservice.h"
#include "importer/core/driver/import_entry.h"
#include "importer/core/importer_startup.h"
#include "importer/core/service/service_stop_signal.h"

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
  SystemClock systemClock;
  const Clock& clock = options_.clock ? *options_.clock : systemClock;
  const QString folder =
      options_.programFolder.isEmpty() ? programFolder("M30871_HOME") : options_.programFolder;
  const Secrets secrets = Secrets::read(folder);

  QorLoggerTXT log(clock, folder, options_.programName);
  QormsgBoxHandler msgBox;
  QorConfiguration config(secrets.configKey);
  NetInfo netInfo;
  CommonGlobals globals(log, config, folder);
  ImporterProgramContext context{log, msgBox, config, netInfo, globals, clock, secrets, folder, options_.programName};
  ImporterStartup startup(context);
  if (!startup.Run(commandLine)) return 1;

  // Window messages of the headless service: the stop signal's notifier and the scheduler's timer
  // (which returns at once while an import runs).
  EventPump events;
  events.setHook([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });

  std::unique_ptr<CommonNTSERVICE> scheduler;
  bool stopLogged = false;
  const auto logStop = [&] {
    if (stopLogged || !ServiceStopSignal::stopRequested()) return;
    stopLogged = true;
    log.WriteLog(QStringLiteral("Service stop requested (%1).").arg(SignalName(ServiceStopSignal::stopSignal())), 0);
  };
  ServiceStopSignal stop([&](int) {
    logStop();
    if (scheduler) scheduler->Stop();
    QCoreApplication::quit();
  });
  if (!stop.installed()) log.WriteLog(QStringLiteral("WARNING : ") + stop.errorText(), 0);

  ImportParts parts;
  parts.globals = &globals;
  parts.msgBox = &msgBox;
  parts.secrets = &secrets;
  parts.clock = &clock;
  parts.events = &events;
  parts.sleep = options_.sleep;
  ImportObserver observer;
  observer.cancelRequested = [] { return ServiceStopSignal::stopRequested(); };
  ImportRequest request;
  request.serviceLike = true;  // scheduled imports always write and keep last runs
  scheduler = std::make_unique<CommonNTSERVICE>(clock, config, log, [&] {
    if (!ServiceStopSignal::stopRequested()) RunCompleteImport(parts, request, observer);
  });

  log.WriteLog(QStringLiteral("Service scheduler '%1' started.").arg(ImporterStartup::ServiceCaption()), 1);
  scheduler->Load();
  scheduler->RunNTService();
  if (!ServiceStopSignal::stopRequested()) QCoreApplication::exec();
  // A stop that arrived while the import ran was seen between slots, before its notice came.
  logStop();
  scheduler->Stop();
  log.WriteLog(QStringLiteral("Service stopped."), 0);
  log.closeLog();
  return 0;
}

}  // namespace qor
