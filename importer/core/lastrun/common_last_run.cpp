/*
 * Keeps the import period of each facility in HashTables keyed by the upper-cased facility id. It
 * holds last-run dates read from g2_server_run on the root connection, lock dates read from each
 * facility's own Settings table, and the reason a lock date could not be read. ReadZintra and
 * ReadZintraFacilLockDates fill these tables before StartDate, LockDate and ViolatesLockDate are
 * asked. PersistLastRunDate writes the end of an imported period through a fresh root connection
 * and may then queue a CALCQUEUE request that uses StartDate.
 */
#include "importer/core/lastrun/common_last_run.h"

#include "foundation/core/qor_error.h"
#include "foundation/db/connection.h"
#include "foundation/db/query.h"
#include "foundation/db/row_editor.h"
#include "foundation/db/sql_values.h"
#include "foundation/host/net_info.h"
#include "common/config_flags.h"
#include "common/importer_config_keys.h"
#include "common/value_conversions.h"

namespace qor {
namespace {

QString LogDate(const DateTime& d) { return d.toText(DateFormat::Log); }

// A facility without a 'LockDate' setting may be changed from here on.
DateTime NoLockDate() { return DateTime::of(1970, 1, 1); }

}  // namespace

CommonLastRun::CommonLastRun(HostContext context) : context_(std::move(context)) {
  defaultStart_ = context_.Now();
  defaultEnd_ = defaultStart_;
  lastRuns_.SetSize(kLastRunBuckets);
}

bool CommonLastRun::ReadZintra(int32_t collectorId, db::Connection& rootConnection) {
  lastRuns_.SetSize(kLastRunBuckets);
  // Outside service mode no stored rows are loaded, so StartDate falls back to DefaultStart for
  // every facility.
  if (!context_.serviceMode) return true;
  db::Query q(rootConnection);
  if (!q.exec(QStringLiteral("Select Filename,lastrun from g2_server_run where interface_id = ?"), {collectorId})) {
    context_.Log(QStringLiteral("ERROR: ReadZintra() ") + q.lastError().text(), 1);
    return false;
  }
  try {
    while (q.next()) {
      // Upper-cased so the key matches the one StartDate and HasLastRun look up.
      const QString facility = TextOf(q.value(0)).toUpper();
      // The date is nullopt when the stored value is null or is not a readable date; the log line
      // then shows the raw text instead.
      const std::optional<DateTime> lastRun = q.dateValue(QStringLiteral("lastrun"));
      context_.Log(QStringLiteral("Last Run Date for facility ") + facility + QStringLiteral(" was detected to be ") +
                       (lastRun ? LogDate(*lastRun) : TextOf(q.value(1))),
                   0);
      // A row without a readable date is as good as none: the facility starts at DefaultStart.
      if (lastRun) {
        // The try covers Add as well as the reads. An error thrown on any row ends the read with
        // False, and rows added before it stay in the table.
        lastRuns_.Add(facility, *lastRun);
      } else if (!TextOf(q.value(1)).trimmed().isEmpty()) {
        context_.Log(QStringLiteral("WARNING : The stored Last Run Date '") + TextOf(q.value(1)) +
                         QStringLiteral("' of facility ") + facility +
                         QStringLiteral(" is not a date; the facility is imported from the default start."),
                     0);
      }
    }
  } catch (const QorError& e) {
    context_.Log(QStringLiteral("ERROR: ReadZintra() ") + e.text(), 1);
    return false;
  }
  return true;
}

bool CommonLastRun::ReadZintraFacilLockDates(const QString& facilityList) {
  bool all = true;
  // Empty entries, such as the middle of "A~~B" or the end of a trailing "~", are skipped.
  for (const QString& entry : facilityList.split(QLatin1Char('~'))) {
    const QString facility = entry.toUpper();
    if (facility.trimmed().isEmpty()) continue;
    // One facility that cannot be read must not leave the others without their lock dates.
    QString problem;
    if (const std::optional<DateTime> lockDate = ReadFacilityLockDate(facility, &problem)) {
      lockDates_.setItem(facility, *lockDate);
      // A facility read successfully after an earlier failure drops its old problem text.
      if (lockDateProblems_.Exists(facility)) lockDateProblems_.Remove(facility);
    } else {
      lockDateProblems_.setItem(facility, problem);
      all = false;
    }
  }
  return all;
}

std::optional<DateTime> CommonLastRun::ReadFacilityLockDate(const QString& facilityId, QString* problem) {
  const std::unique_ptr<db::Connection> connection = context_.PrepareFacilityConnection(facilityId);
  if (!connection) {
    *problem = QStringLiteral("its Lock Date could not be read: Unable to init Zintra Connection Manager");
    return std::nullopt;
  }
  db::Query q(*connection);
  if (!connection->open() ||
      !q.exec(QStringLiteral("Select curvalue from Settings Where Setting = 'LockDate'"))) {
    // When open failed, the connection holds the error; when the query failed, the query holds it.
    const db::DbError& error = connection->isOpen() ? q.lastError() : connection->lastError();
    *problem = QStringLiteral("its Lock Date could not be read: ") + error.text();
    context_.Log(QStringLiteral("ERROR: Unable to read the lock date of facility ") + facilityId +
                     QStringLiteral(": ") + error.text(),
                 1);
    return std::nullopt;
  }
  // With no row or a null curvalue, the facility keeps the 1970 date, so StartDate's comparison
  // leaves any later last run unchanged. Only the first row is read.
  DateTime lockDate = NoLockDate();
  if (q.next() && !q.isNull(0)) {
    const std::optional<DateTime> value = DateOf(q.value(0));
    // A value that is not a date makes the facility unusable instead of unlocked, and
    // LockDateProblem reports why.
    if (!value) {
      *problem = QStringLiteral("its Lock Date '") + TextOf(q.value(0)) + QStringLiteral("' is not a date");
      context_.Log(QStringLiteral("ERROR: The lock date of facility ") + facilityId +
                       QStringLiteral(" is not a date: '") + TextOf(q.value(0)) + QStringLiteral("'"),
                   0);
      return std::nullopt;
    }
    lockDate = *value;
  }
  connection->close();
  return lockDate;
}

DateTime CommonLastRun::StartDate(const QString& facilityId) {
  const QString facility = facilityId.toUpper();
  // The first use stores DefaultStart for the facility, so HasLastRun becomes true and a later
  // setDefaultStart no longer moves this facility's start.
  if (!lastRuns_.Exists(facility)) lastRuns_.Add(facility, defaultStart_);
  const DateTime lastRun = lastRuns_.item(facility);
  const DateTime lock = LockDate(facility);
  // The later of the two dates wins. Example: a last run at 08:00 with a lock at 12:00 the same
  // day gives 12:00.
  return lastRun < lock ? lock : lastRun;
}

DateTime CommonLastRun::EndDate(const QString& /*facilityId*/) const { return defaultEnd_; }

DateTime CommonLastRun::LockDate(const QString& facilityId) const {
  const DateTime* lock = lockDates_.find(facilityId.toUpper());
  return lock ? *lock : DateTime();
}

bool CommonLastRun::ViolatesLockDate(const QString& facilityId) const {
  // EndDate is DefaultEnd for every facility, so this compares the lock date with the end of the
  // whole import.
  return LockDate(facilityId) > EndDate(facilityId);
}

QString CommonLastRun::LockDateProblem(const QString& facilityId) const {
  const QString facility = facilityId.toUpper();
  // A lock date that was read wins over any recorded problem.
  if (lockDates_.Exists(facility)) return QString();
  if (const QString* problem = lockDateProblems_.find(facility)) return *problem;
  return QStringLiteral("its Lock Date was not read");
}

bool CommonLastRun::PersistLastRunDate(int32_t collectorId, const QString& facilityId, const DateTime& date) {
  const QString facility = facilityId.toUpper();
  const std::unique_ptr<db::Connection> connection = context_.PrepareRootConnection();
  if (!connection) return false;
  // The workstation, network user and IP address are gathered for the host columns written below.
  NetInfo net;
  net.GetNetInfo();
  if (!connection->open()) {
    context_.Log(QStringLiteral("ERROR: PersistLastRunDate() ") + connection->lastError().text(), 1);
    return false;
  }
  db::RowEditor row(*connection);
  // The row is located by interface_id and FileName. An existing row is updated and a missing one
  // is added, so there is one row per collector and facility.
  const bool stored =
      row.open(QStringLiteral("g2_server_run"), {{QStringLiteral("interface_id"), collectorId},
                                                 {QStringLiteral("FileName"), facility}},
               {QStringLiteral("AUDITUSER"), QStringLiteral("AUDITTIMESTAMP"), QStringLiteral("interface_id"),
                QStringLiteral("FileName"), QStringLiteral("LASTRUN"), QStringLiteral("WorkStation"),
                QStringLiteral("NetUser"), QStringLiteral("IP"), QStringLiteral("LOCALPATH")}) &&
      [&] {
        if (!row.found()) row.addNew();
        row.setValue(QStringLiteral("AUDITUSER"), context_.AuditUserName());
        row.setValue(QStringLiteral("AUDITTIMESTAMP"), db::dateValue(context_.Now()));
        row.setValue(QStringLiteral("interface_id"), collectorId);
        row.setValue(QStringLiteral("FileName"), facility);
        row.setValue(QStringLiteral("LASTRUN"), db::dateValue(date));
        row.setValue(QStringLiteral("WorkStation"), net.WorkStation());
        row.setValue(QStringLiteral("NetUser"), net.NetUser());
        row.setValue(QStringLiteral("IP"), net.IPAddrs());
        row.setValue(QStringLiteral("LOCALPATH"), context_.programFolder);
        return row.save();
      }();
  if (!stored) {
    context_.Log(QStringLiteral("ERROR: PersistLastRunDate() ") + row.lastError().text(), 1);
    return false;
  }
  context_.Log(QStringLiteral("Updated Last Run Date for facility ") + facility + QStringLiteral(" to ") + LogDate(date),
               0);
  // The request is queued only after a successful store, on the same connection and before it is
  // closed.
  if (IsExactlyYes(context_.Option(ImporterKeys::kSubmitCalcRequest))) SubmitCalcRequest(*connection, facility, date);
  connection->close();
  return true;
}

void CommonLastRun::SubmitCalcRequest(db::Connection& rootConnection, const QString& facilityId, const DateTime& end) {
  // The in-memory last run is not changed by PersistLastRunDate, so StartDate still gives the
  // start of the period just stored. It is cut to midnight and then shifted: a start of 14:37 with
  // a shift of 360 gives 06:00. A shift option that is not a number counts as 0.
  DateTime start = StartDate(facilityId).date();
  const int32_t shift = Int32OfText(context_.Option(ImporterKeys::kStartdateShiftMinute)).value_or(0);
  if (shift != 0) start = start.addMinutes(shift);
  db::RowEditor row(rootConnection);
  const bool queued = row.open(QStringLiteral("CALCQUEUE"), {{QStringLiteral("ID"), 0}}) && [&] {
    // A new row is always added; status 0 marks the queued request.
    row.addNew();
    row.setValue(QStringLiteral("status"), 0);
    row.setValue(QStringLiteral("vlist"), QString(QLatin1String("")));
    row.setValue(QStringLiteral("datestart"), db::dateValue(start));
    row.setValue(QStringLiteral("dateend"), db::dateValue(end));
    row.setValue(QStringLiteral("facility"), facilityId);
    row.setValue(QStringLiteral("audituser"), context_.AuditUserName());
    return row.save();
  }();
  if (!queued) {
    // A request that cannot be queued is dropped; the last run date stays stored.
    context_.Log(QStringLiteral("ERROR: SubmitCalcRequest() ") + row.lastError().text(), 1);
    return;
  }
  context_.Log(QStringLiteral("Submitted Calc Request for facility ") + facilityId + QStringLiteral(" for dates from ") +
                   LogDate(start) + QStringLiteral(" to ") + LogDate(end),
               0);
}

}  // namespace qor
