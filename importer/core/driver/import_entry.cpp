#include "importer/core/driver/import_entry.h"

#include "foundation/core/secrets.h"
#include "importer/core/common_globals.h"
#include "importer/core/driver/host_import_backend.h"

namespace qor {

ImportRunResult RunCompleteImport(const ImportParts& parts, const ImportRequest& request,
                                  const ImportObserver& observer) {
  CommonGlobals& globals = *parts.globals;
  ActivityLog& activity = globals.activity();
  const auto logActivity = [&activity](const QString& line, int level) { activity.LogActivity(line, level); };

  std::unique_ptr<HostImportBackend> realHost;
  ImportHost* host = parts.host;
  if (host == nullptr) {
    HostContext context;
    context.config = &globals.config();
    context.secrets = parts.secrets;
    context.dbType = &globals.DbType;
    context.clock = parts.clock;
    context.log = &globals.log();
    context.logActivity = logActivity;
    context.auditUserName = [&globals] { return globals.AuditUserName(); };
    context.msgBox = parts.msgBox;
    context.serviceMode = request.serviceLike;
    context.programFolder = globals.programFolder();

    SourceServices source;
    source.log = &globals.log();
    source.activity = logActivity;
    source.config = &globals.config();
    source.clock = parts.clock;
    source.events = parts.events;
    source.dataFileKey = parts.secrets->dataFileKey;
    source.files = parts.files;

    OpenConnectionContext open;
    open.serviceMode = request.serviceLike;
    open.logActivity = logActivity;
    if (ActivitySink* sink = activity.sink()) {
      open.addActivityLine = [sink](const QString& line) { sink->AppendActivityLine(line); };
    }
    open.progress = parts.seams.connectProgress;
    realHost = std::make_unique<HostImportBackend>(std::move(context), std::move(source), std::move(open));
    host = realHost.get();
  }

  ImportEnvironment env;
  env.config = &globals.config();
  env.activity = &activity;
  env.msgBox = parts.msgBox;
  env.clock = parts.clock;
  env.events = parts.events;
  env.host = host;
  env.state = &globals.state();
  env.seams = parts.seams;
  env.serviceMode = request.serviceLike;
  env.sleep = parts.sleep;

  ImportFront front(env, observer);
  front.setFixedRange(request.fixedRange);
  front.setHelpFile(globals.helpFilePath());
  ImportRunResult result;
  result.outcome = request.selectedVariables ? front.RunImportForSelectedVariables(request.testMode)
                                             : front.RunImport(request.testMode);
  result.counters = front.counters();
  return result;
}

QString OutcomeLine(ImportOutcome outcome) {
  switch (outcome) {
    case ImportOutcome::Successful: return QStringLiteral("Import was successful.");
    case ImportOutcome::TerminatedWithErrors: return QStringLiteral("Import terminated with error(s).");
    case ImportOutcome::Cancelled: return QStringLiteral("Import stopped on request.");
    case ImportOutcome::NotRun: break;
  }
  return QString();
}

int ExitCodeOf(ImportOutcome outcome) {
  switch (outcome) {
    case ImportOutcome::Successful: return 0;
    case ImportOutcome::TerminatedWithErrors:
    case ImportOutcome::Cancelled: return 1;
    case ImportOutcome::NotRun: break;
  }
  return 2;
}

}  // namespace qor
