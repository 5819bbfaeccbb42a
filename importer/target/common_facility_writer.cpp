/*
 * Takes one value at a time to a facility's daily or slot table after the lock-date and approval
 * checks, grouping the stores into one transaction on engines where that pays. WriteToZintra
 * resets the outcome fields, EnsureConnection opens, probes and replays, CheckApproval seeks the
 * row, and StoreAndRemember writes and keeps uncommitted writes in pending_. Store and commit
 * failures go through Failed, which rolls back a grouped transaction and sets replayNeeded_. The
 * next EnsureConnection or CommitWrites then redoes pending_ before anything else. The probe and
 * the bound tables belong to one connection and are dropped with it in DropConnection.
 */
#include "importer/target/common_facility_writer.h"

#include "common/var_type_functions.h"
#include "foundation/db/connection.h"
#include "importer/target/approval_probe.h"
#include "importer/target/value_table_int.h"

namespace qor {
namespace {

db::DbError GeneralError(const QString& description) {
  return db::DbError::make(QString::fromLatin1(db::SqlState::kGeneral), description);
}

}  // namespace

CommonFacilityWriter::CommonFacilityWriter(HostContext context) : context_(std::move(context)) {}

// After DropConnection, the second CommitWrites reopens and replays only when replayNeeded_ is
// set; with nothing remembered it answers true on the dropped connection.
CommonFacilityWriter::~CommonFacilityWriter() {
  if (!CommitWrites()) {
    // One more go on a fresh connection before the writes of this facility are given up.
    DropConnection();
    if (!CommitWrites()) {
      context_.Log(QStringLiteral("ERROR: CommonFacilityWriter() %1 value(s) for facility %2 could not be stored: %3")
                       .arg(pending_.size())
                       .arg(facilID_, error_.text()),
                   0);
    }
  }
  DropConnection();
}

bool CommonFacilityWriter::WriteToZintra(const QString& varType, int32_t varId, const DateTime& datestamp,
                                         double curValue, const QString& textValue, int32_t approvalLevel) {
  physicalWrite_ = false;
  logicalWrite_ = false;
  approvalDisabled_ = false;
  writeDateStamp_ = DateTime();
  error_.clear();
  // A lock date equal to the default DateTime means LockDate was never set; facilID_ starts as
  // "0", so only an id set to blank text fails here.
  if (facilID_.trimmed().isEmpty() || lockDate_ == DateTime()) {
    error_ = GeneralError(QStringLiteral("The facility id or the facility's lock date is not set"));
    return false;
  }

  // intervalsInDay 0 makes TableOf pick the daily table; the slot branch below overwrites it with
  // the type's intervals per day.
  Write w{0, DateTime(), varId, curValue, textValue, approvalLevel};
  if (IsDailyType(varType)) {
    w.date = datestamp.date();
  } else {
    const std::optional<int16_t> n = VarIntervalsInDay(varType);
    // An unknown type and a resolution with no value table both end here, before any connection is
    // opened.
    if (!n || !ValueTableInt::TableFor(*n)) {
      // Never fall back to another table: the value would land where it does not belong.
      error_ = GeneralError(QStringLiteral("No host table holds values of variable %1 (type '%2'); the value was not "
                                           "written")
                                .arg(varId)
                                .arg(varType));
      context_.Log(QStringLiteral("ERROR: WriteToZintra() ") + error_.description, 0);
      return false;
    }
    w.intervalsInDay = *n;
    w.date = VarSlotStart(datestamp, varType);
  }

  // Connecting and replaying come before the lock-date test, so even a value that would be refused
  // reports an unreachable host as False.
  if (!EnsureConnection()) return false;
  // The refusal sets ApprovalLevelDisabledWrite but neither write flag. For example, a slot
  // starting at 23:45 on the day before a midnight LockDate is never sought.
  if (w.date < lockDate_) {
    approvalDisabled_ = true;
    writeDateStamp_ = w.date;
    return true;
  }
  switch (CheckApproval(w)) {
    case Check::Failed:
      return false;
    case Check::Refused:
      approvalDisabled_ = true;
      writeDateStamp_ = w.date;
      return true;
    case Check::Store:
      break;
  }
  // In test mode the seek above has already run, so host failures are reported the same way; only
  // the store is skipped, and logicalWrite_ alone is set.
  if (!testMode_) {
    if (w.intervalsInDay != 0) context_.Log(QStringLiteral("Writing DD Value to database."), 9);
    if (!StoreAndRemember(w)) return false;
    physicalWrite_ = true;
  }
  writeDateStamp_ = w.date;
  logicalWrite_ = true;
  return true;
}

bool CommonFacilityWriter::ConnectionAlive() {
  if (!connection_) return false;
  if (!probe_) probe_ = std::make_unique<ApprovalProbe>(*connection_);
  if (probe_->Run()) return true;
  error_ = probe_->lastError();
  return false;
}

// A failed commit rolls back and marks the pending writes for replay, so the retry after
// reconnecting stores them again; pending_ is cleared only on a successful commit.
void CommonFacilityWriter::DestroyConnection() {
  if (connection_ && connection_->inTransaction()) {
    if (connection_->commit()) {
      pending_.clear();
    } else {
      error_ = connection_->lastError();
      context_.Log(error_.text(), 0);
      connection_->rollback();
      replayNeeded_ = !pending_.empty();
    }
  }
  DropConnection();
}

bool CommonFacilityWriter::CommitWrites() {
  // When no replay is due, this only commits an open transaction, and pending_ is then cleared as
  // committed.
  if (replayNeeded_ && !EnsureConnection()) return false;
  if (connection_ && connection_->inTransaction()) {
    if (!connection_->commit()) return Failed(connection_->lastError());
  }
  pending_.clear();
  return true;
}

void CommonFacilityWriter::DropConnection() {
  probe_.reset();
  tables_.clear();
  if (connection_) connection_->close();
  connection_.reset();
}

bool CommonFacilityWriter::EnsureConnection() {
  // A connection is opened only when none is held, and the one held is probed on every call, so a
  // dead host is found before any seek.
  if (!connection_ && !OpenFacilityConnection()) return false;
  if (!ConnectionAlive()) return false;
  if (replayNeeded_ && !ReplayPendingWrites()) return false;
  return true;
}

bool CommonFacilityWriter::OpenFacilityConnection() {
  connection_ = context_.PrepareFacilityConnection(facilID_);
  if (!connection_) {
    error_ = GeneralError(QStringLiteral("Unable to init Zintra Connection Manager"));
    context_.LogActivity(error_.description, 1);
    return false;
  }
  if (!connection_->open()) {
    error_ = connection_->lastError();
    context_.LogActivity(QStringLiteral("Unable to Open Connection to Zintra. Error : ") + error_.number +
                             QStringLiteral(" - ") + error_.description,
                         1);
    connection_.reset();
    return false;
  }
  return true;
}

bool CommonFacilityWriter::ReplayPendingWrites() {
  // pending_ is moved out first because StoreAndRemember appends to it during the replay. On
  // failure the whole original list is restored, including writes this pass already stored.
  const std::vector<Write> writes = std::move(pending_);
  pending_.clear();
  replayNeeded_ = false;
  context_.Log(QStringLiteral("Storing again %1 value(s) for facility %2 whose transaction was lost.")
                   .arg(writes.size())
                   .arg(facilID_),
               1);
  for (const Write& w : writes) {
    const Check check = CheckApproval(w);
    // A row approved above the interface's level since then stays as it is.
    if (check == Check::Refused) continue;
    if (check == Check::Failed || !StoreAndRemember(w)) {
      pending_ = writes;
      replayNeeded_ = true;
      return false;
    }
  }
  return true;
}

CommonFacilityWriter::Check CommonFacilityWriter::CheckApproval(const Write& w) {
  double value = 0.0;
  QString text;
  int32_t status = 0;
  // Of the seek extras, only the row status is requested.
  const SeekExtras extras{nullptr, nullptr, &status, nullptr};
  ValueTableInt* table = TableOf(w.intervalsInDay);
  // The seek's failure is logged and rolled back through Failed, and the lastError test below
  // turns it into Check::Failed; a missing table was already reported by TableOf.
  if (table && !table->Seek(w.date, w.varId, value, text, extras)) Failed(table->lastError());
  if (!table || table->lastError().isSet()) return Check::Failed;
  // No row, or a status at or below the write's level, means Store: level 2 over status 3 is
  // Refused, and level 3 over status 3 is Store.
  return !table->NoMatch() && w.approvalLevel < status ? Check::Refused : Check::Store;
}

bool CommonFacilityWriter::Store(const Write& w) {
  ValueTableInt* table = TableOf(w.intervalsInDay);
  // This returns false without setting a new error, because TableOf has already called Failed.
  if (!table) return false;
  table->setAuditUser(context_.AuditUserName());
  // A slot is stamped with its start; the daily table takes the day for both.
  return table->Write(w.date, w.date, w.varId, w.value, w.text, w.approvalLevel) || Failed(table->lastError());
}

bool CommonFacilityWriter::StoreAndRemember(const Write& w) {
  // The transaction opens with the first grouped store, and the batch timer counts from that
  // store.
  if (GroupsWrites() && !connection_->inTransaction()) {
    if (!connection_->beginTransaction()) return Failed(connection_->lastError());
    batchTimer_.start();
  }
  if (!Store(w)) return false;
  if (!connection_->inTransaction()) return true;  // stored for good already
  pending_.push_back(w);
  // A commit happens when either bound is reached. With 5000 writes and 2000 ms, a slow stream
  // commits every 2 s and a fast one every 5000 writes.
  if (static_cast<int>(pending_.size()) >= batchWrites_ || batchTimer_.elapsed() >= batchMilliseconds_) {
    if (!connection_->commit()) {
      // This write is reported as failed and retried by the caller; the earlier ones are replayed.
      pending_.pop_back();
      return Failed(connection_->lastError());
    }
    pending_.clear();
  }
  return true;
}

bool CommonFacilityWriter::Failed(const db::DbError& error) {
  error_ = error;
  context_.Log(error.text(), 0);
  // The rollback discards every store since the last commit, and the writes behind them stay in
  // pending_ for replay.
  if (connection_ && GroupsWrites() && connection_->isOpen()) connection_->rollback();
  if (!pending_.empty()) replayNeeded_ = true;
  return false;
}

ValueTableInt* CommonFacilityWriter::TableOf(int32_t intervalsInDay) {
  // operator[] inserts an empty entry, so a failed bind erases it again, leaving tables_ with only
  // bound tables and letting the next call try anew.
  std::unique_ptr<ValueTableInt>& bound = tables_[intervalsInDay];
  if (!bound) {
    auto table = std::make_unique<ValueTableInt>();
    // Both callers reach this only after EnsureConnection has succeeded, so connection_ is set;
    // the daily table binds with Connect, and slot tables bind with ConnectTo and their intervals.
    if (!(intervalsInDay == 0 ? table->Connect(*connection_) : table->ConnectTo(*connection_, intervalsInDay))) {
      tables_.erase(intervalsInDay);
      Failed(table->lastError());
      return nullptr;
    }
    bound = std::move(table);
  }
  return bound.get();
}

// Grouping needs a connection and a batch size of at least 2. Otherwise no transaction is opened,
// and each write stands on its own.
bool CommonFacilityWriter::GroupsWrites() const {
  // A PostgreSQL server commits each ungrouped write on its own, which costs more than the write.
  return connection_ && batchWrites_ > 1 &&
         (connection_->engine() == db::Engine::SQLite || connection_->engine() == db::Engine::PostgreSQL);
}

}  // namespace qor
