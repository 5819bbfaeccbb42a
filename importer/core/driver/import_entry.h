#pragma once
// RunCompleteImport: one complete import (gather, choose the range, execute) with the given
// options. The service's scheduler, the command-line tool and the windows all run imports
// through it, so every import follows the same code path:
//   ImportParts parts{&globals, &msgBox, &secrets, &clock};
//   ImportRequest request;            // real mode, like an interactive import ...
//   request.fixedRange = DateRange{from, to};   // ... with fixed dates (like HIDE_UI "TRUE")
//   const ImportRunResult r = RunCompleteImport(parts, request, observer);
//   return ExitCodeOf(r.outcome);     // 0 successful, 1 terminated with errors or stopped, 2 none ran
// A service-like request behaves exactly like a due tick of the service: the range runs from the
// stored last runs (or OPTIONS\AUTOMATED_IMPORT\DEFAULT_LAST_RUN) to now, finished facilities get
// their last run stored and, when configured, a calculation request queued; nothing asks.
// The observer sees every variable and slot and may stop the import between slots: the import
// then stores nothing more for the unfinished facility and no last run past unfinished work.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "importer/core/driver/import_environment.h"
#include "importer/core/driver/import_front.h"
#include "importer/core/driver/import_seams.h"
#include "importer/core/driver/import_statistics.h"

namespace qor {

class CommonGlobals;
class ParsedFileCache;
struct Secrets;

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

// What the program hands to an import. globals, msgBox, secrets and clock are required.
struct ImportParts {
  CommonGlobals* globals = nullptr;  // configuration, log, activity log, CurrentSource, DbType
  QormsgBoxHandler* msgBox = nullptr;
  const Secrets* secrets = nullptr;
  const Clock* clock = nullptr;
  const EventPump* events = nullptr;
  ImportSeams seams;
  // Blocks for the given milliseconds (retry waits, throttle pauses); empty: the thread sleeps.
  std::function<void(int64_t milliseconds)> sleep;
  // Parsed data files shared between imports (null: each source adapter keeps its own).
  std::shared_ptr<ParsedFileCache> files;
  // The host to import into; null: the host the configuration names (ZINTRA\...).
  ImportHost* host = nullptr;
};

ImportRunResult RunCompleteImport(const ImportParts& parts, const ImportRequest& request,
                                  const ImportObserver& observer = {});

// The line that closes an import of that outcome (empty when none ran).
QString OutcomeLine(ImportOutcome outcome);
// 0 successful, 1 terminated with errors or stopped on request, 2 no import ran.
int ExitCodeOf(ImportOutcome outcome);

}  // namespace qor
