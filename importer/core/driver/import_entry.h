#pragma once
// RunCompleteImport: one complete import (gather, choose the range, execute) with the given
// options. The service's scheduler, the command-line tool and the windows all run imports
// through it, on their program object, so every import follows the same code path:
//   ImportRequest request;            // real mode, like an interactive import ...
//   request.fixedRange = DateRange{from, to};   // ... with fixed dates (like HIDE_UI "TRUE")
//   const ImportRunResult r = RunCompleteImport(program, request, observer);
//   return ExitCodeOf(r.outcome);     // 0 successful, 1 terminated with errors or stopped, 2 none ran
// The import works on the host the configuration names (ZINTRA\...), with the program's seams,
// event pump and waits (ImporterProgram::importEnvironment).
// A service-like request behaves exactly like a due tick of the service: the range runs from the
// stored last runs (or OPTIONS\AUTOMATED_IMPORT\DEFAULT_LAST_RUN) to now, finished facilities get
// their last run stored and, when configured, a calculation request queued; nothing asks.
// The observer sees every variable and slot and may stop the import between slots: the import
// then stores nothing more for the unfinished facility and no last run past unfinished work.
#include <QString>
#include <optional>

#include "importer/core/driver/import_environment.h"
#include "importer/core/driver/import_front.h"
#include "importer/core/driver/import_seams.h"
#include "importer/core/driver/import_statistics.h"

namespace qor {

class ImporterProgram;

struct ImportRequest {
  bool testMode = false;     // every check runs, nothing is stored
  bool serviceLike = false;  // as the service's scheduled import (see above)
  // For a non-service import: these dates instead of asking (as HIDE_UI "TRUE" with them).
  std::optional<DateRange> fixedRange;
  // "Import selected variables": needs the variable picker seam.
  bool selectedVariables = false;
};

struct ImportRunResult {
  ImportOutcome outcome = ImportOutcome::NotRun;
  ImportCounters counters;
};

ImportRunResult RunCompleteImport(ImporterProgram& program, const ImportRequest& request,
                                  const ImportObserver& observer = {});

// The line that closes an import of that outcome (empty when none ran).
QString OutcomeLine(ImportOutcome outcome);
// 0 successful, 1 terminated with errors or stopped on request, 2 no import ran.
int ExitCodeOf(ImportOutcome outcome);

}  // namespace qor
