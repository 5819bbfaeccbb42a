/*
 * Writes the seed rows for a collector and its facilities into a host, with every value bound as a
 * parameter. SeedCollector and NameFacility run on the root-schema connection. SeedFacility runs
 * on the facility's own connection and puts the lock date, the Vardesc rows and the stored values
 * in one transaction, rolled back at the first failed statement. The collector row and each year's
 * bias row are replaced by a delete followed by an insert, so seeding twice with one id leaves one
 * row. Every failure stops at once and leaves the connection's error in *error when error is
 * given.
 */
#include "tools/host_seed/import_host_seed.h"

#include "foundation/db/connection.h"
#include "foundation/db/identifiers.h"
#include "foundation/db/sql_values.h"

namespace qor {

namespace {

QVariant DateOrNull(const std::optional<DateTime>& d) { return d ? db::dateValue(*d) : db::nullDate(); }
// An empty string becomes a NULL typed as a string, so an empty description, audit user or unit is
// stored as NULL rather than as ''.
QVariant TextOrNull(const QString& s) { return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); }
// A missing value becomes a NULL typed as an integer, as the daylight bias column receives it.
QVariant IntOrNull(const std::optional<int32_t>& v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int)); }

// Runs one statement. On failure it copies the connection's last error into error, when given, and
// returns false.
bool Run(db::Connection& c, const QString& sql, const QVariantList& params, db::DbError* error) {
  if (c.execute(sql, params)) return true;
  if (error) *error = c.lastError();
  return false;
}

}  // namespace

// Counts seconds from the zero date: TimeOfDay(6, 30) is 6*3600 + 30*60 = 23400 seconds into it.
DateTime ImportHostSeed::TimeOfDay(int hour, int minute, int second) {
  return DateTime().addSeconds(hour * 3600 + minute * 60 + second);
}

bool ImportHostSeed::SeedCollector(db::Connection& root, const struct SeedCollector& c, db::DbError* error) {
  if (!Run(root, QStringLiteral("DELETE FROM g2_server WHERE interface_id = ?"), {c.interfaceId}, error)) return false;
  // enabled is stored as -1 for true and 0 for false. collector_dateadjust is always written as
  // 0.0.
  if (!Run(root,
           QStringLiteral("INSERT INTO g2_server (interface_id, name, description, enabled, override_audituser, "
                          "audituser, audittimestamp, collector_dateadjust, collector_qortimezoneid, lu_version) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {c.interfaceId, c.name, TextOrNull(c.description), c.enabled ? -1 : 0, TextOrNull(c.overrideAuditUser),
            TextOrNull(c.auditUser), DateOrNull(c.auditTimestamp), 0.0, c.timeZoneId, TextOrNull(c.luVersion)},
           error)) {
    return false;
  }
  // Each bias year is replaced one at a time; a failure partway leaves the earlier years already
  // written.
  for (const SeedTimezoneBias& b : c.biases) {
    if (!Run(root, QStringLiteral("DELETE FROM qortimezone_bias WHERE qortimezoneid = ? AND yearid = ?"),
             {c.timeZoneId, b.year}, error) ||
        !Run(root,
             QStringLiteral("INSERT INTO qortimezone_bias (qortimezoneid, yearid, bias_standard, bias_daylight, "
                            "start_standard, start_daylight) VALUES (?, ?, ?, ?, ?, ?)"),
             {c.timeZoneId, b.year, b.biasStandard, IntOrNull(b.biasDaylight), DateOrNull(b.startStandard),
              DateOrNull(b.startDaylight)},
             error)) {
      return false;
    }
  }
  return true;
}

bool ImportHostSeed::NameFacility(db::Connection& root, const struct SeedFacility& f, db::DbError* error) {
  return Run(root, QStringLiteral("UPDATE Facility SET name = ? WHERE filename = ?"), {f.name, f.id}, error);
}

bool ImportHostSeed::SeedFacility(db::Connection& c, const struct SeedFacility& f, db::DbError* error) {
  if (!c.beginTransaction()) {
    if (error) *error = c.lastError();
    return false;
  }
  // The LockDate row is always removed first and put back only when lockDate is set, so a facility
  // without one ends with no LockDate row.
  bool ok = Run(c, QStringLiteral("DELETE FROM Settings WHERE Setting = 'LockDate'"), {}, error);
  if (ok && f.lockDate) {
    ok = Run(c, QStringLiteral("INSERT INTO Settings (Setting, curvalue) VALUES ('LockDate', ?)"),
             {f.lockDate->toText(DateFormat::Sql)}, error);
  }
  for (const SeedVariable& v : f.variables) {
    if (!ok) break;
    // The variable's name fills both the name and the description columns.
    ok = Run(c,
             QStringLiteral("INSERT INTO Vardesc (Varid, varnum, name, vartype, units, decplaces, description, "
                            "scadatag, statistic, scalefactor, SOURCE_CNN_APPROVAL, DEADBAND, FILTERTAG, FILTEROP, "
                            "FILTERVAL, HIGHRANGE, INTERFACETYPE, LOWRANGE, STARTTIME, STOPTIME, G2_Interface_ID, "
                            "G2_Enabled) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {v.varid, v.varnum, v.name, v.vartype, TextOrNull(v.units), v.decplaces, v.name, TextOrNull(v.scadatag),
              TextOrNull(v.statistic), v.scalefactor, v.approval, v.deadband, v.filtertag, v.filterop, v.filterval,
              v.highrange, v.interfacetype, v.lowrange, DateOrNull(v.starttime), DateOrNull(v.stoptime),
              v.interfaceId, v.enabled ? -1 : 0},
             error);
  }
  for (const SeedValue& value : f.values) {
    if (!ok) break;
    // A table name cannot be bound as a parameter. It is spliced into the SQL only after it passes
    // the identifier check; otherwise the transaction fails with SQLSTATE 42602.
    if (!db::isSafeIdentifier(value.table)) {
      if (error) *error = db::DbError::make(QStringLiteral("42602"), QStringLiteral("Invalid table ") + value.table);
      ok = false;
      break;
    }
    // Every seeded value carries the audit user SEED. A missing value is written as a NULL typed
    // as double.
    ok = Run(c,
             QStringLiteral("INSERT INTO %1 (DATESTAMP, VARID, CURVALUE, TEXTVALUE, AUDITUSER, STATUS) "
                            "VALUES (?, ?, ?, ?, 'SEED', ?)")
                 .arg(value.table),
             {db::dateValue(value.datestamp), value.varid,
              value.value ? QVariant(*value.value) : QVariant(QMetaType(QMetaType::Double)), TextOrNull(value.text),
              value.status},
             error);
  }
  // Any failed statement, including a rejected table name, undoes the lock date, variables and
  // values together.
  if (!ok) {
    c.rollback();
    return false;
  }
  if (!c.commit()) {
    if (error) *error = c.lastError();
    return false;
  }
  return true;
}

}  // namespace qor
