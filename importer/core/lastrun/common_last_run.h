#pragma once
// CommonLastRun: the period to import per facility. It holds the stored last run dates of the
// designated collector (g2_server_run, read in service mode only), each facility's lock date
// (Settings 'LockDate' in the facility's database; 1 January 1970 when it has none) and the
// default range of this import, and answers:
//   StartDate  the facility's last run (DefaultStart on first use, remembered), but never before
//              its lock date
//   EndDate    DefaultEnd
//   LockDate   the facility's lock date; the zero date for a facility whose lock date was not read
//   ViolatesLockDate  the lock date lies after the end
//   LockDateProblem   why a facility's lock date is unknown (unreadable database, a text that is
//              not a date, never read); empty once it was read. Nothing may be imported into
//              such a facility, but the others are not held up by it.
// PersistLastRunDate stores the end of an imported period as the facility's last run (one row per
// collector and facility) with the audit user, the time of writing and this computer's facts, and,
// when OPTIONS\AUTOMATED_IMPORT\SUBMIT_CALC_REQUEST is exactly "YES", queues a calculation
// request for the period (CALCQUEUE) on the same connection.
// Facility ids are upper-cased by every operation. Every value sent to the host is bound as a
// parameter, never pasted into SQL text. DefaultStart and DefaultEnd are "now" at creation.
#include <QString>
#include <cstdint>
#include <optional>

#include "foundation/config/hash_table.h"
#include "foundation/core/date_time.h"
#include "importer/target/host_context.h"

namespace qor {

namespace db {
class Connection;
}

class CommonLastRun {
 public:
  static constexpr int32_t kLastRunBuckets = 2048;

  explicit CommonLastRun(HostContext context);

  void setDefaultStart(const DateTime& value) { defaultStart_ = value; }
  void setDefaultEnd(const DateTime& value) { defaultEnd_ = value; }
  DateTime DefaultStart() const { return defaultStart_; }
  DateTime DefaultEnd() const { return defaultEnd_; }

  // Reads the stored last runs of the collector (service mode only; interactive imports start at
  // DefaultStart). False when g2_server_run cannot be read or names a facility twice.
  bool ReadZintra(int32_t collectorId, db::Connection& rootConnection);
  // Reads the lock dates of the facilities joined with "~". Every facility is tried; False when
  // any of them could not be read (LockDateProblem says which and why).
  bool ReadZintraFacilLockDates(const QString& facilityList);

  DateTime StartDate(const QString& facilityId);
  DateTime EndDate(const QString& facilityId) const;
  DateTime LockDate(const QString& facilityId) const;
  bool ViolatesLockDate(const QString& facilityId) const;
  QString LockDateProblem(const QString& facilityId) const;

  bool PersistLastRunDate(int32_t collectorId, const QString& facilityId, const DateTime& date);

  // Whether a last run is known for the facility (stored or taken from DefaultStart).
  bool HasLastRun(const QString& facilityId) const { return lastRuns_.Exists(facilityId.toUpper()); }

 private:
  // The facility's lock date, or nullopt with *problem saying why it is unknown.
  std::optional<DateTime> ReadFacilityLockDate(const QString& facilityId, QString* problem);
  void SubmitCalcRequest(db::Connection& rootConnection, const QString& facilityId, const DateTime& end);

  HostContext context_;
  DateTime defaultStart_;
  DateTime defaultEnd_;
  HashTable<DateTime> lastRuns_;
  HashTable<DateTime> lockDates_;
  HashTable<QString> lockDateProblems_;
};

}  // namespace qor
