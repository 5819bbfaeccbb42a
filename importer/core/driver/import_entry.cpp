/*
 * Runs one import end to end on a host backend and front built for this call only, and maps an
 * outcome to its closing line and exit code.
 */
#include "importer/core/driver/import_entry.h"

#include "importer/core/driver/host_import_backend.h"
#include "importer/core/program/importer_program.h"

namespace qor {

ImportRunResult RunCompleteImport(ImporterProgram& program, const ImportRequest& request,
                                  const ImportObserver& observer) {
  HostImportBackend host(program.hostContext(request.serviceLike), program.sourceServices(),
                         program.openConnectionContext(request.serviceLike));
  ImportFront front(program.importEnvironment(host, request.serviceLike), observer);
  front.setFixedRange(request.fixedRange);
  front.setHelpFile(program.helpFilePath());
  ImportRunResult result;
  // A selected-variables request needs the picker seam; without it the front logs why and answers
  // NotRun.
  result.outcome = request.selectedVariables ? front.RunImportForSelectedVariables(request.testMode)
                                             : front.RunImport(request.testMode);
  // The counters are copied whatever the outcome, including NotRun.
  result.counters = front.counters();
  return result;
}

QString OutcomeLine(ImportOutcome outcome) {
  switch (outcome) {
    case ImportOutcome::Successful: return QStringLiteral("Import was successful.");
    case ImportOutcome::TerminatedWithErrors: return QStringLiteral("Import terminated with error(s).");
    case ImportOutcome::Cancelled: return QStringLiteral("Import stopped on request.");
    // NotRun, like any value the switch does not list, falls through to the empty line.
    case ImportOutcome::NotRun: break;
  }
  return QString();
}

int ExitCodeOf(ImportOutcome outcome) {
  switch (outcome) {
    case ImportOutcome::Successful: return 0;
    case ImportOutcome::TerminatedWithErrors:
    case ImportOutcome::Cancelled: return 1;
    // NotRun, and any unlisted value, falls through to exit code 2.
    case ImportOutcome::NotRun: break;
  }
  return 2;
}

}  // namespace qor
