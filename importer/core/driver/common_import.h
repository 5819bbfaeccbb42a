#pragma once
// CommonImport: the loop of one import. For every gathered facility outside its lock date it
// creates a facility writer and, for every variable with a record, cuts the facility's range into
// the variable's slots, asks the source for each slot's statistic (after one cache fill over the
// whole range when the range is short), scales and rounds the value and hands it to the writer.
// Source queries and host writes are retried with waits; in service mode the end of a finished
// facility's range becomes its last run date. The "Session Statistics :" block closes every
// import that got past reading the variable records.
//
// Run() ends in one of three ways:
//   Completed  every facility was processed (StartImport's True)
//   Failed     the variable records could not be read (no statistics), or the source or host
//              stayed unreachable after all attempts (statistics, the facility's last run kept)
//   Cancelled  the observer asked to stop: the import stops at the next slot boundary (or during
//              a retry wait or throttle pause), logs the statistics and that it stopped, and stores
//              no last run date for the unfinished facility
// A facility whose lock date is unknown (unreadable, not a date) is skipped with a level-0 line
// naming it and why; nothing is written into it and its last run date is not stored, and the
// other facilities are imported.
// A variable whose slots the host cannot hold (second resolution, a malformed type code, a code
// in no set) is skipped with a level-0 line naming it and counted as failing validation; the
// import goes on.
// One instance per import, on the program's single thread.
#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/core/date_time.h"
#include "importer/core/common_type_var.h"
#include "importer/core/common_var_gatherer.h"
#include "importer/core/driver/import_environment.h"
#include "importer/core/driver/import_settings.h"
#include "importer/core/driver/import_statistics.h"

namespace qor {

// The gathered facilities and variables of one import with their last runs and lock dates.
struct GatheredImport {
  std::unique_ptr<CommonVarGatherer> gatherer;
  std::unique_ptr<LastRunPort> lastRuns;
};

class CommonImport {
 public:
  enum class Result { Completed, Failed, Cancelled };

  CommonImport(const ImportEnvironment& env, ImportObserver observer = {});

  Result Run(GatheredImport& gathered, bool testMode);
  // True when the import ran to its end.
  bool StartImport(GatheredImport& gathered, bool testMode) { return Run(gathered, testMode) == Result::Completed; }

  const ImportCounters& counters() const { return counters_; }
  // The facility being processed when the import failed or was cancelled; empty otherwise.
  const QString& unfinishedFacility() const { return unfinishedFacility_; }

  // Whether a variable of that many slots over that many days is read with one cache fill
  // first; logs at level 1 why it is.
  bool CacheFillRequested(int64_t slotCount, int64_t days) const;
  // The pause after a slot (OPTIONS\PERFORMANCE\THROTTLE); False when cancelled during it.
  bool ThrottlePerformance() const;

 private:
  enum class Step { Ok, Fatal, Cancelled };
  enum class QueryKind { CacheFill, Text, Double };
  struct QueryResult {
    Step step = Step::Ok;
    bool found = false;   // a cache fill found data
    SourceValue value;    // a slot query's value
  };

  Step ProcessFacility(GatheredImport& gathered, int32_t facilityIndex);
  Step ProcessVariable(const CommonTypeVarRec& record, const DateTime& start, const DateTime& end);
  Step ProcessSlots(const CommonTypeVarRec& record, class CommonTypeDateManager& slotIter);
  QueryResult SourceQuery(QueryKind kind);
  Step WriteValue(const SourceValue& value, const CommonTypeVarRec& record, const DateTime& dateStamp);
  // Counts and logs a failed host write, drops the connection and waits; False when cancelled.
  bool TargetFailed(int32_t attemptsLeft);
  // Makes the facility's writes durable, with the host recovery of a write.
  Step CommitFacilityWrites();
  void RecordWriteOutcome(const DateTime& written, const CommonTypeVarRec& record, const QString& text,
                          bool logicalWrite, bool physicalWrite, bool approvalDisabled);
  // Sleeps, letting the observer stop the import; False when it did.
  bool Wait(int64_t milliseconds) const;
  bool Cancelled() const { return observer_.cancelled(); }
  void Log(const QString& text, int level) const { env_.LogActivity(text, level); }
  void LogStatistics() const;
  void Report(int64_t slotIndex, int64_t slotCount);

  ImportEnvironment env_;
  ImportObserver observer_;
  ImportSettings settings_;
  ImportSource* source_ = nullptr;
  CommonTypeVar variables_;
  CommonVarGatherer* gatherer_ = nullptr;
  std::unique_ptr<FacilityWriterPort> writer_;
  bool testMode_ = false;
  DateTime startTime_;
  QElapsedTimer startClock_;
  ImportCounters counters_;
  QString unfinishedFacility_;
  ImportProgress progress_;
};

}  // namespace qor
