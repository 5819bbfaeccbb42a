#pragma once
// What one collector run reports to whoever drives it (the scheduler, the service, the
// historical-import window, the command-line tool), and how it is watched and stopped.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "foundation/core/date_time.h"

namespace qor {

enum class CollectorRunStatus {
  Completed,          // every whole hour of the range was written (a range may hold none)
  Refused,            // the settings do not allow a run (an undeclared key, a file name pattern that
                      // would give two hours one name); nothing was written
  SourceUnavailable,  // the datalog connection could not be opened; nothing was written
  QueryFailed,        // a datalog query failed: the hours before were written, that hour was not
  WriteFailed,        // a data file could not be created or written: the hours before were written
  Cancelled,          // stopped on request between two tags; the hour in progress was not written
  Busy,               // a run of the same reader was in progress; nothing was done
};

const char* collectorRunStatusName(CollectorRunStatus status);

struct CollectorRunResult {
  CollectorRunStatus status = CollectorRunStatus::Completed;
  DateTime rangeStartUtc;             // the first hour of the run (UTC)
  DateTime rangeEndUtc;               // the hour at which the run was to stop (UTC, exclusive)
  int32_t hoursInRange = 0;
  int32_t hoursWritten = 0;           // files written, in hour order from rangeStartUtc
  std::optional<DateTime> stoppedAtUtc;  // the hour not written when the run stopped early
  QString failure;                    // why the run stopped early or did not start
  DateTime lastRunDate;               // local wall time after the run
  bool lastRunDateSaved = false;      // the INI file holds lastRunDate

  bool completed() const { return status == CollectorRunStatus::Completed; }
};

// Where a run stands, handed to the observer before each tag of each hour.
struct CollectorRunProgress {
  int32_t hourIndex = 0;  // 1-based
  int32_t hourCount = 0;
  DateTime hourUtc;
  int32_t tagIndex = 0;   // 1-based within the hour
  int32_t tagCount = 0;
  QString tagKey;
};

struct CollectorRunObserver {
  std::function<void(const CollectorRunProgress&)> progress;
  // Asked between tags: True stops the run there, without writing the hour in progress.
  std::function<bool()> cancelRequested;

  bool cancelled() const { return cancelRequested && cancelRequested(); }
};

}  // namespace qor
