#pragma once
// HostContext: what the importer's database-facing classes need from the program: the settings
// and secrets that open host connections (a fresh ConnectionManager initialised from the
// configuration each time, as every host access does), the log and the activity log, the audit
// user written into host rows, the clock, the run mode and the program folder. The program's
// process-wide objects are handed in here; nothing is global. A member that is not set makes the
// corresponding service quiet (no log line), fall back (system clock, "VIA_M30871", a box
// becomes a level-0 log line) or fail (no configuration or secrets: no connection manager).
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/core/clock.h"
#include "foundation/core/date_time.h"
#include "foundation/core/secrets.h"

namespace qor {

class ConnectionManager;
class QorConfiguration;
class QorLoggerTXT;
class QormsgBoxHandler;

namespace db {
class Connection;
}

struct HostContext {
  const QorConfiguration* config = nullptr;
  const Secrets* secrets = nullptr;
  int16_t* dbType = nullptr;  // the process-wide DbType, stored by InitConnectionManager
  const Clock* clock = nullptr;
  QorLoggerTXT* log = nullptr;                                      // the program log
  std::function<void(const QString& line, int level)> writeLog;     // instead of log, when set
  std::function<void(const QString& line, int level)> logActivity;  // LogActivity; empty: the log only
  std::function<QString()> auditUserName;                           // AuditUserName; empty: "VIA_M30871"
  QormsgBoxHandler* msgBox = nullptr;
  bool serviceMode = false;
  QString programFolder;

  // A new ConnectionManager initialised from the configuration (InitConnectionManager); nullptr
  // when the settings are refused or the context lacks configuration or secrets.
  std::unique_ptr<ConnectionManager> NewConnectionManager() const;
  // A connection prepared for the root schema or a facility by a fresh manager, not yet open;
  // nullptr when the manager cannot be initialised. Its clock is the context's.
  std::unique_ptr<db::Connection> PrepareRootConnection() const;
  std::unique_ptr<db::Connection> PrepareFacilityConnection(const QString& facilityId) const;

  void Log(const QString& line, int level) const;
  void LogActivity(const QString& line, int level) const;
  // An exclamation box (silent operation logs it).
  void Warn(const QString& prompt) const;
  QString AuditUserName() const;
  DateTime Now() const;
  // A configuration value; empty when there is no configuration or the key is not declared.
  QString Option(const char* key) const;
};

}  // namespace qor
