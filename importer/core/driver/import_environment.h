#pragma once
// What one import works with: the program's process-wide objects (configuration, activity log,
// message boxes, clock, event pump), the host behind the import, the window seams, the state kept
// between imports (CurrentSource, AuditUserOverride), how to wait, and whoever watches progress
// or wants the import to stop.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "common/program_identity.h"
#include "foundation/core/clock.h"
#include "foundation/core/event_pump.h"
#include "importer/core/driver/activity_log.h"
#include "importer/core/driver/import_ports.h"
#include "importer/core/driver/import_seams.h"

namespace qor {

class QorConfiguration;
class QormsgBoxHandler;

// Process-wide values that outlive one import.
struct ImporterState {
  // Kept between imports when SOURCE\STATICCOMMONIMPORT converts to True.
  std::unique_ptr<ImportSource> currentSource;
  // The designated collector's write-as user, set at the start of every import.
  QString auditUserOverride;

  // AuditUserOverride, or "VIA_M30871" when it is empty.
  QString AuditUserName() const {
    return auditUserOverride.isEmpty() ? ImporterIdentity::DefaultAuditUserName() : auditUserOverride;
  }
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

struct ImportEnvironment {
  QorConfiguration* config = nullptr;
  ActivityLog* activity = nullptr;
  QormsgBoxHandler* msgBox = nullptr;
  const Clock* clock = nullptr;
  const EventPump* events = nullptr;
  ImportHost* host = nullptr;
  ImporterState* state = nullptr;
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
