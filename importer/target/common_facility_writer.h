#pragma once
// CommonFacilityWriter: the single gate through which an import puts values into one facility's
// database. The driver creates one per facility, sets facilID, LockDate and TestMode, and hands it
// one value per variable and slot with WriteToZintra:
//   - nothing dated before LockDate is changed, and a row whose status is above the interface's
//     approval level is left alone (equal is overwritten); both refusals answer True with
//     ApprovalLevelDisabledWrite;
//   - in test mode every check (and the seek) runs but nothing is stored: PerfromedLogicalWrite
//     without PerfromedPhysicalWrite;
//   - a daily type writes the date part of the stamp into DATATBL, any other type the start of
//     its slot into its DATADD table (type codes: common/var_type_functions.h), with the approval level as status; a type whose resolution no
//     host table holds (second) is refused with a level-0 line and False, never written elsewhere;
//   - False means the host could not be reached or the store failed (also: facility id empty or
//     LockDate never set): the driver calls DestroyConnection and retries; the retry reopens.
// The four outcome fields describe the most recent call and are reset at its start.
//
// The facility connection is opened on first use (a fresh ConnectionManager initialised from the
// configuration) and probed before every value ("select count(id) from approvalini"). The seek
// and write commands are prepared once per connection and table and re-used; they are dropped
// with the connection.
//
// Grouped writes (embedded engine and PostgreSQL): physical writes go into one transaction that is
// committed after WriteBatchSize() writes or WriteBatchMilliseconds(), by CommitWrites(), before
// DestroyConnection closes the connection and when the writer is dropped. Writes of the open
// transaction are remembered until committed: when a later statement or the commit fails, the
// transaction is rolled back, the call answers False, and the remembered writes are carried out
// again (with the same checks) before anything else once the connection is back, so no write
// reported as done is lost. Callers that must know every value is stored before going on (before
// storing a last run date) call CommitWrites() and treat False like a failed write: DestroyConnection,
// wait, CommitWrites() again.
// Single-threaded; the writer owns its connection.
#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/core/date_time.h"
#include "foundation/db/db_error.h"
#include "importer/target/host_context.h"

namespace qor {

namespace db {
class Connection;
}
class ApprovalProbe;
class ValueTableInt;

class CommonFacilityWriter {
 public:
  // Each commit waits for the disk; the time limit, not the count, bounds how long writes stay
  // uncommitted.
  static constexpr int kDefaultWriteBatchSize = 5000;
  static constexpr int kDefaultWriteBatchMilliseconds = 2000;

  explicit CommonFacilityWriter(HostContext context);
  ~CommonFacilityWriter();
  CommonFacilityWriter(const CommonFacilityWriter&) = delete;
  CommonFacilityWriter& operator=(const CommonFacilityWriter&) = delete;

  void setFacilID(const QString& value) { facilID_ = value; }
  QString facilID() const { return facilID_; }
  void setLockDate(const DateTime& value) { lockDate_ = value; }
  DateTime LockDate() const { return lockDate_; }
  void setTestMode(bool value) { testMode_ = value; }
  bool TestMode() const { return testMode_; }

  bool WriteToZintra(const QString& varType, int32_t varId, const DateTime& datestamp, double curValue,
                     const QString& textValue, int32_t approvalLevel);
  bool ConnectionAlive();
  // Commits grouped writes first; closes and forgets the connection and its commands.
  void DestroyConnection();
  // Makes every write reported so far durable. False when that failed: the writes are kept and
  // carried out again by the next call after the connection is back.
  bool CommitWrites();

  DateTime PerfromedWriteDateStamp() const { return writeDateStamp_; }
  bool PerfromedLogicalWrite() const { return logicalWrite_; }
  bool PerfromedPhysicalWrite() const { return physicalWrite_; }
  bool ApprovalLevelDisabledWrite() const { return approvalDisabled_; }

  // Grouping of the writes on the embedded engine and PostgreSQL (a size below 1 commits every write).
  void setWriteBatch(int writes, int milliseconds) {
    batchWrites_ = writes;
    batchMilliseconds_ = milliseconds;
  }
  int WriteBatchSize() const { return batchWrites_; }
  int WriteBatchMilliseconds() const { return batchMilliseconds_; }
  // Writes done but not yet committed.
  int PendingWrites() const { return static_cast<int>(pending_.size()); }
  bool HasConnection() const { return connection_ != nullptr; }
  // The failure of the last call that answered False.
  const db::DbError& lastError() const { return error_; }

 private:
  // One stored value, kept until its transaction commits.
  struct Write {
    int32_t intervalsInDay;  // 0: the daily table
    DateTime date;
    int32_t varId;
    double value;
    QString text;
    int32_t approvalLevel;
  };
  enum class Check { Store, Refused, Failed };

  bool EnsureConnection();
  bool OpenFacilityConnection();
  bool ReplayPendingWrites();
  // Seeks the row and compares its status; Refused when it is approved above the level.
  Check CheckApproval(const Write& w);
  bool Store(const Write& w);
  bool StoreAndRemember(const Write& w);
  bool Failed(const db::DbError& error);
  // The bound value table of a write: DATATBL for 0, else the slot table; nullptr on failure.
  ValueTableInt* TableOf(int32_t intervalsInDay);
  bool GroupsWrites() const;
  void DropConnection();

  HostContext context_;
  QString facilID_ = QStringLiteral("0");
  DateTime lockDate_;
  bool testMode_ = false;

  bool physicalWrite_ = false;
  bool logicalWrite_ = false;
  bool approvalDisabled_ = false;
  DateTime writeDateStamp_;

  std::unique_ptr<db::Connection> connection_;
  std::unique_ptr<ApprovalProbe> probe_;
  std::map<int32_t, std::unique_ptr<ValueTableInt>> tables_;  // by intervals a day, 0: DATATBL

  int batchWrites_ = kDefaultWriteBatchSize;
  int batchMilliseconds_ = kDefaultWriteBatchMilliseconds;
  QElapsedTimer batchTimer_;
  std::vector<Write> pending_;
  bool replayNeeded_ = false;
  db::DbError error_;
};

}  // namespace qor
