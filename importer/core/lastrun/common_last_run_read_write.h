#pragma once
// CommonLastRunReadWrite: one g2_server_run row for the last-run viewer. ReadLastRunInfo fills
// LastRun and the six text properties (nulls read as empty) from the row of a facility and
// collector; SetLastRunDate stores a facility's last run (adding the row when there is none)
// without touching its audit and host columns. An interface id of 0 means InterfaceID; when both
// are 0 the operation answers False at once. Facility ids are upper-cased, as the importer stores
// them; they and the interface id are bound as parameters.
#include <QString>
#include <cstdint>

#include "foundation/core/date_time.h"
#include "foundation/db/db_error.h"

namespace qor {

namespace db {
class Connection;
}

class CommonLastRunReadWrite {
 public:
  bool ReadLastRunInfo(const QString& facilityId, db::Connection& connection, DateTime* lastRun = nullptr,
                       int32_t interfaceId = 0);
  bool SetLastRunDate(const QString& facilityId, const DateTime& date, db::Connection& connection,
                      int32_t interfaceId = 0);

  DateTime LastRun() const { return lastRun_; }
  QString AuditUser() const { return auditUser_; }
  QString FacilityID() const { return facilityId_; }
  QString WorkStation() const { return workStation_; }
  QString NetUser() const { return netUser_; }
  QString IP() const { return ip_; }
  QString LocalPath() const { return localPath_; }
  int32_t InterfaceID() const { return interfaceId_; }
  void setInterfaceID(int32_t value) { interfaceId_ = value; }

  // Why the last operation answered False (empty for "no row" and "no interface id").
  const db::DbError& lastError() const { return error_; }

 private:
  int32_t EffectiveId(int32_t interfaceId) const { return interfaceId != 0 ? interfaceId : interfaceId_; }

  DateTime lastRun_;
  QString auditUser_;
  QString facilityId_;
  QString workStation_;
  QString netUser_;
  QString ip_;
  QString localPath_;
  int32_t interfaceId_ = 0;
  db::DbError error_;
};

}  // namespace qor
