/*
 * Writes test data into a TargetTestHost and reads one value back. Users, facility names and last
 * runs go to root tables through RootExec, and variables go to a facility's own Vardesc through
 * FacilityExec. AddLinkedVariables only renames an existing Facility row, so the facility must
 * already be in the host.
 */
#include "tests/importer_ui_models/dialog_test_host.h"

#include "common/value_conversions.h"
#include "foundation/db/sql_values.h"

namespace qor::test {

QString ScramblePassword(const QString& clear, const QString& head, const QString& tail) {
  const qsizetype n = clear.size();
  QString body(n, QChar(u' '));
  // Fills the body from its end. The character at 1-based position k lands at index n - k, lowered
  // by 27 + k. So "ab" gives "EE" ('b' 98 - 29 first, then 'a' 97 - 28), and "ZqEEk3!" with the
  // default head and tail.
  for (qsizetype k = 1; k <= n; ++k) body[n - k] = QChar(clear.at(k - 1).unicode() - 27 - static_cast<int>(k));
  return head + body + tail;
}

void AddHostUser(TargetTestHost& host, const QString& name, const QString& storedPassword, const QString& type) {
  host.RootExec("insert into \"USER\" (USERNAME, Password, usertype) values (?, ?, ?)", {name, storedPassword, type});
}

void AddLinkedVariables(TargetTestHost& host, const QString& facilityId, const QString& name, int32_t collector,
                        const QList<int32_t>& variableIds) {
  host.RootExec("update Facility set name = ? where filename = ?", {name, facilityId});
  for (int32_t id : variableIds) {
    // Each id serves as Varid and, times ten, as varnum, and carries the collector as
    // G2_Interface_ID. For example, id 3 gives varnum 30, name "Var 3" and tag "[FloatTable]T_3".
    host.FacilityExec(facilityId,
                      "insert into Vardesc (Varid, varnum, name, vartype, units, decplaces, scadatag, statistic, "
                      "scalefactor, G2_Interface_ID, G2_Enabled) values (?, ?, ?, 'H', 'degC', 2, ?, 'AVERAGE', 1, ?, -1)",
                      {id, id * 10, QStringLiteral("Var %1").arg(id), QStringLiteral("[FloatTable]T_%1").arg(id), collector});
  }
}

void StoreLastRun(TargetTestHost& host, int32_t collector, const QString& facilityId, const DateTime& lastRun,
                  const QString& auditUser) {
  host.RootExec(
      "insert into g2_server_run (interface_id, FileName, LASTRUN, AUDITUSER, WorkStation, NetUser, IP, LOCALPATH) "
      "values (?, ?, ?, ?, 'WS1', 'jdoe', '10.0.0.5', '/opt/m30871')",
      {collector, facilityId, db::dateValue(lastRun), auditUser});
}

QString StoredLastRun(TargetTestHost& host, int32_t collector, const QString& facilityId) {
  const QVariant value =
      host.RootValue("select LASTRUN from g2_server_run where interface_id = ? and FileName = ?", {collector, facilityId});
  const std::optional<DateTime> date = DateOf(value);
  return date ? date->toText(DateFormat::Log) : QString();
}

}  // namespace qor::test
