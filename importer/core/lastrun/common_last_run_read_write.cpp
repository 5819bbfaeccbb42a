/*
 * Reads and writes single g2_server_run rows on a connection handed in by the caller. Each call
 * clears error_ first, so lastError describes only the latest call. A successful read caches the
 * row's values in members for the getters.
 */
#include "importer/core/lastrun/common_last_run_read_write.h"

#include "foundation/db/connection.h"
#include "foundation/db/query.h"
#include "foundation/db/row_editor.h"
#include "foundation/db/sql_values.h"
#include "common/value_conversions.h"

namespace qor {

bool CommonLastRunReadWrite::ReadLastRunInfo(const QString& facilityId, db::Connection& connection, DateTime* lastRun,
                                             int32_t interfaceId) {
  error_.clear();
  // Example: an argument of 0 with InterfaceID 7 uses 7. When both are 0 the call returns False
  // and error_ stays empty.
  const int32_t id = EffectiveId(interfaceId);
  if (id == 0) return false;
  db::Query q(connection);
  if (!q.exec(QStringLiteral("Select AUDITUSER, FILENAME, LASTRUN, WORKSTATION, NETUSER, IP, LOCALPATH from "
                             "g2_server_run where interface_id = ? and filename = ?"),
              {id, facilityId.toUpper()})) {
    error_ = q.lastError();
    return false;
  }
  // A missing row returns False with no error; the viewer shows such a facility with blank cells.
  if (!q.next()) return false;
  const std::optional<DateTime> stored = q.dateValue(QStringLiteral("LASTRUN"));
  if (!stored) {
    // A null or non-date LASTRUN is reported with its own error. The members keep the values of
    // the previous successful read.
    error_ = db::DbError::make(QStringLiteral("94"), QStringLiteral("Invalid use of Null (LASTRUN)"));
    return false;
  }
  lastRun_ = *stored;
  if (lastRun) *lastRun = lastRun_;
  auditUser_ = TextOf(q.value(QStringLiteral("AUDITUSER")));
  facilityId_ = TextOf(q.value(QStringLiteral("FILENAME")));
  workStation_ = TextOf(q.value(QStringLiteral("WORKSTATION")));
  netUser_ = TextOf(q.value(QStringLiteral("NETUSER")));
  ip_ = TextOf(q.value(QStringLiteral("IP")));
  localPath_ = TextOf(q.value(QStringLiteral("LOCALPATH")));
  return true;
}

bool CommonLastRunReadWrite::SetLastRunDate(const QString& facilityId, const DateTime& date,
                                            db::Connection& connection, int32_t interfaceId) {
  error_.clear();
  const int32_t id = EffectiveId(interfaceId);
  if (id == 0) return false;
  const QString facility = facilityId.toUpper();
  db::RowEditor row(connection);
  if (!row.open(QStringLiteral("g2_server_run"), {{QStringLiteral("interface_id"), id}, {QStringLiteral("FileName"), facility}},
                {QStringLiteral("INTERFACE_ID"), QStringLiteral("FILENAME"), QStringLiteral("LASTRUN")})) {
    error_ = row.lastError();
    return false;
  }
  // Only the three key and date columns are opened, so an existing row keeps its audit and host
  // values.
  if (!row.found()) row.addNew();
  row.setValue(QStringLiteral("interface_id"), id);
  row.setValue(QStringLiteral("FileName"), facility);
  row.setValue(QStringLiteral("LASTRUN"), db::dateValue(date));
  if (!row.save()) {
    error_ = row.lastError();
    return false;
  }
  return true;
}

}  // namespace qor
