#pragma once
// HostContext: what the importer's database-facing classes need from the program: the settings
// and secrets that open host connections (a fresh ConnectionManager initialised from the
// configuration each time, as every host access does, which also sets the program's DbType), the
// log and the activity log, the audit user written into host rows, the clock, the run mode and
// the program folder. ImporterProgram::hostContext builds it from the program's own objects (the
// target tests' host fixture builds one over its test host); nothing is global.
//
// Required, given to the constructor: configuration, secrets, clock, the importer's values
// (DbType, AuditUserOverride), the log line writer (the program log) and the activity line
// writer (the program's LogActivity). Optional: the message boxes (without them a box becomes a
// level-0 log line).
#include <QString>
#include <memory>

#include "foundation/core/clock.h"
#include "foundation/core/date_time.h"
#include "foundation/core/secrets.h"
#include "foundation/log/activity_line.h"
#include "importer/target/importer_values.h"

namespace qor {

class ConnectionManager;
class QorConfiguration;
class QormsgBoxHandler;

namespace db {
class Connection;
}

struct HostContext {
  using LineWriter = ActivityLine;

  HostContext(const QorConfiguration& config, const Secrets& secrets, const Clock& clock, ImporterValues& values,
              LineWriter writeLog, LineWriter logActivity);

  QormsgBoxHandler* msgBox = nullptr;
  bool serviceMode = false;
  QString programFolder;

  // A new ConnectionManager initialised from the configuration (InitHostConnectionManager);
  // nullptr when the settings are refused.
  std::unique_ptr<ConnectionManager> NewConnectionManager() const;
  // A connection prepared for the root schema or a facility by a fresh manager, not yet open;
  // nullptr when the manager cannot be initialised. Its clock is the context's.
  std::unique_ptr<db::Connection> PrepareRootConnection() const;
  std::unique_ptr<db::Connection> PrepareFacilityConnection(const QString& facilityId) const;

  void Log(const QString& line, int level) const { writeLog_(line, level); }
  void LogActivity(const QString& line, int level) const { logActivity_(line, level); }
  // An exclamation box (silent operation logs it).
  void Warn(const QString& prompt) const;
  QString AuditUserName() const { return values_->AuditUserName(); }
  DateTime Now() const { return clock_->now(); }
  // A configuration value; empty when the key is not declared.
  QString Option(const char* key) const;

 private:
  const QorConfiguration* config_;
  const Secrets* secrets_;
  const Clock* clock_;
  ImporterValues* values_;
  LineWriter writeLog_;
  LineWriter logActivity_;
};

}  // namespace qor
