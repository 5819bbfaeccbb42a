#pragma once
// What one import works with: the program's process-wide objects (configuration, activity log,
// message boxes, clock, event pump), the host behind the import, the window seams, the state kept
// between imports (CurrentSource, DbType, AuditUserOverride), how to wait, and whoever watches
// progress or wants the import to stop.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "common/program/activity_log.h"
#include "foundation/core/clock.h"
#include "foundation/core/event_pump.h"
#include "importer/core/driver/import_ports.h"
#include "importer/core/driver/import_seams.h"
#include "importer/target/importer_values.h"

namespace qor {

class QorConfiguration;
class QormsgBoxHandler;

// The importer's process-wide values that outlive one import (ImporterProgram keeps them).
struct ImporterState {
  // CurrentSource: kept between imports when SOURCE\STATICCOMMONIMPORT converts to True.
  std::unique_ptr<ImportSource> currentSource;
  // DbType and AuditUserOverride (the designated collector's write-as user, set at the start of
  // every import).
  ImporterValues values;
};

// Where an import stands, handed to the observer at the start of every variable and every slot.
struct ImportProgress {
  int32_t facilityIndex = 0;  // 1-based
  int32_t facilityCount = 0;
  QString facilityId;
  int32_t variableIndex = 0;  // 1-based over the whole import
  int32_t variableCount = 0;
  QString variableName;
  int32_t variableNumber = 0;
  int64_t slotIndex = 0;      // 0 at the start of a variable; 1-based for slots
  int64_t slotCount = 0;
};

struct ImportObserver {
  std::function<void(const ImportProgress&)> progress;
  // Asked between slots (and during waits): True stops the import at that boundary.
  std::function<bool()> cancelRequested;

  bool cancelled() const { return cancelRequested && cancelRequested(); }
};

// Built by ImporterProgram::importEnvironment (the driver tests build one over a fake host). The
// process-wide objects are required and given to the constructor, so they are never null.
struct ImportEnvironment {
  ImportEnvironment(QorConfiguration& configuration, ActivityLog& activityLog, QormsgBoxHandler& messageBoxes,
                    const Clock& programClock, ImportHost& importHost, ImporterState& importerState)
      : config(&configuration),
        activity(&activityLog),
        msgBox(&messageBoxes),
        clock(&programClock),
        host(&importHost),
        state(&importerState) {}

  QorConfiguration* const config;
  ActivityLog* const activity;
  QormsgBoxHandler* const msgBox;
  const Clock* const clock;
  ImportHost* const host;
  ImporterState* const state;
  const EventPump* events = nullptr;  // lets window messages through; null: nothing to let through
  ImportSeams seams;
  // The import runs as the service's would: its range from the last runs and DEFAULT_LAST_RUN,
  // last runs persisted, no dialogs. Fixed for the service; the command-line tool chooses.
  bool serviceMode = false;
  // Blocks for the given milliseconds (retry waits, throttle pauses). Empty: the thread sleeps.
  std::function<void(int64_t milliseconds)> sleep;

  void LogActivity(const QString& text, int level) const { activity->LogActivity(text, level); }
  void pump() const {
    if (events) events->pump();
  }
};

}  // namespace qor
