/*
 * Binds one host value table's seek and write procedures and runs them. Connect or ConnectTo first
 * drops any binding and chooses the daily or a slot configuration through slots_. Prepare then
 * creates both calls, and seek_ and write_ take them only when both prepare, so IsBound is true
 * only for a complete binding. Seek and Write set their inputs by position, execute, and record
 * any failure in error_.
 */
#include "importer/target/value_table_int.h"

#include "common/var_type_functions.h"
#include "foundation/db/host_procedures.h"
#include "foundation/db/procedure_call.h"
#include "foundation/db/sql_values.h"

namespace qor {
namespace {

// Positions of the inputs in the host's parameter lists (db::host), set on every call. The slot
// columns and the slot write's status exist only in the slot procedures.
enum SeekInput { kSeekDate = 0, kSeekVarId = 1, kSeekSlotStart = 8, kSeekSlotEnd = 9 };
enum WriteInput { kWriteDate = 0, kWriteVarId, kWriteValue, kWriteText, kWriteAuditUser };
enum WriteSlotInput { kWriteSlotStart = 5, kWriteSlotEnd, kWriteSlotStatus };
enum WriteDayInput { kWriteDayStatus = 5 };

// The host names its slot tables "DATADD" + the procedure suffix.
const QLatin1String kSlotTablePrefix("DATADD");

}  // namespace

ValueTableInt::ValueTableInt() = default;
ValueTableInt::~ValueTableInt() = default;

std::optional<ValueTableInt::Table> ValueTableInt::TableFor(int32_t intervalsInDay) {
  // One slot a day is the daily table's, not a slot table's; sending any count without a table of
  // its own to another table would store slots of the wrong length where readers expect others.
  const std::optional<VarResolution> r = VarResolutionWithIntervals(intervalsInDay);
  if (!r || *r == VarResolution::Day || !HostHoldsResolution(*r)) return std::nullopt;
  const VarResolutionClass& info = VarResolutionInfo(*r);
  const QString table = QString::fromLatin1(info.hostTable);
  if (!table.startsWith(kSlotTablePrefix)) return std::nullopt;
  // The suffix is the table name after the prefix, and the slot length is in whole minutes. For 96
  // slots a day the grid gives DATADDF and 900 seconds, so the suffix is F and the slot is 15
  // minutes.
  return Table{table.mid(kSlotTablePrefix.size()), info.slotSeconds / 60};
}

QString ValueTableInt::SeekProcedure() const {
  return slots_ ? QStringLiteral("SEEKFDD") + slots_->suffix : QString::fromLatin1(kSeekDayProcedure);
}

QString ValueTableInt::WriteProcedure() const {
  return slots_ ? QStringLiteral("WRITEDD") + slots_->suffix : QString::fromLatin1(kWriteDayProcedure);
}

bool ValueTableInt::Connect(db::Connection& connection) {
  unbind();
  slots_.reset();
  // The daily configuration records the day resolution's count, so IntervalsInDay never keeps a
  // value from an earlier slot binding.
  intervalsInDay_ = VarResolutionInfo(VarResolution::Day).intervalsPerDay;
  return Prepare(connection, false);
}

bool ValueTableInt::ConnectTo(db::Connection& connection, int32_t intervalsInDay) {
  unbind();
  intervalsInDay_ = intervalsInDay;
  slots_ = TableFor(intervalsInDay);
  if (!slots_) {
    // An empty slot table keeps the object in the slot configuration with no suffix and zero
    // minutes. seek_ stays null from unbind, so every Seek and Write answers notBound.
    slots_ = Table{QString(), 0};
    return fail(db::DbError::make(
        QString::fromLatin1(db::SqlState::kGeneral),
        QStringLiteral("No host table holds values of %1 intervals a day; the value is not written").arg(intervalsInDay)));
  }
  return Prepare(connection, true);
}

bool ValueTableInt::Prepare(db::Connection& connection, bool writeFirst) {
  auto seek = std::make_unique<db::ProcedureCall>(connection);
  auto write = std::make_unique<db::ProcedureCall>(connection);
  const auto prepareSeek = [&] {
    // A successful prepare makes the expression true; otherwise fail records the call's error and
    // gives false.
    return seek->prepare(SeekProcedure(), slots_ ? db::host::seekSlotParameters() : db::host::seekDayParameters()) ||
           fail(seek->lastError());
  };
  const auto prepareWrite = [&] {
    return write->prepare(WriteProcedure(), slots_ ? db::host::writeSlotParameters() : db::host::writeDayParameters()) ||
           fail(write->lastError());
  };
  // The && stops at the first failure, so lastError holds the error of whichever call was prepared
  // first and failed. Both local calls are then discarded.
  if (writeFirst ? !(prepareWrite() && prepareSeek()) : !(prepareSeek() && prepareWrite())) return false;
  seek_ = std::move(seek);
  write_ = std::move(write);
  return true;
}

bool ValueTableInt::Seek(const DateTime& start, int32_t varId, double& value, QString& textValue,
                         const SeekExtras& extras, DateTime* dateOut) {
  if (!seek_) return notBound();
  const QVariant day = db::dateValue(start);
  seek_->setValue(kSeekVarId, varId);
  seek_->setValue(kSeekDate, day);
  if (slots_) {
    seek_->setValue(kSeekSlotStart, day);
    // The slot is bound as a start and an end: a start of 13:00 with 15-minute slots sends 13:15
    // as the end.
    seek_->setValue(kSeekSlotEnd, db::dateValue(start.addMinutes(slots_->minutesPerInterval)));
  }
  // Cleared here so that a successful seek leaves no error from an earlier operation.
  error_.clear();
  if (!seek_->execute()) return fail(seek_->lastError());
  // Set before any output is read, so a daily row that fails to convert still leaves forced at 0.
  // A found row overwrites it through Deliver.
  if (!slots_ && extras.forced) *extras.forced = 0;
  // Outputs are read only now that the call succeeded; NoMatch changes only when they could be.
  if (seek_->value(QStringLiteral("varid_5")).isNull()) {
    noMatch_ = true;
    return true;
  }
  // Only the slot configuration reads datestamp_out, which must then convert.
  const std::optional<SeekRow> row = SeekRow::Read(*seek_, slots_.has_value(), &error_);
  if (!row) return false;
  noMatch_ = false;
  value = row->value;
  if (dateOut && row->dateOut) *dateOut = *row->dateOut;
  textValue = row->text;
  row->Deliver(extras);
  return true;
}

bool ValueTableInt::Write(const DateTime& start, const DateTime& dateStamp, int32_t varId, double value,
                          const QString& textValue, int32_t status) {
  if (!write_) return notBound();
  write_->setValue(kWriteDate, db::dateValue(dateStamp));
  write_->setValue(kWriteVarId, varId);
  write_->setValue(kWriteValue, value);
  write_->setValue(kWriteText, textValue);
  write_->setValue(kWriteAuditUser, auditUser_);
  if (slots_) {
    write_->setValue(kWriteSlotStart, db::dateValue(start));
    write_->setValue(kWriteSlotEnd, db::dateValue(start.addMinutes(slots_->minutesPerInterval)));
    // Slot writes bind the status after the two slot columns. The daily write takes it at the
    // position right after the audit user.
    write_->setValue(kWriteSlotStatus, status);
  } else {
    write_->setValue(kWriteDayStatus, status);
  }
  // Whether the row is inserted or updated is left to the procedure. A failed call's error becomes
  // lastError.
  return write_->execute() || fail(write_->lastError());
}

bool ValueTableInt::fail(const db::DbError& error) {
  error_ = error;
  return false;
}

bool ValueTableInt::notBound() {
  return fail(db::DbError::make(QString::fromLatin1(db::SqlState::kGeneral),
                                QStringLiteral("The value-table interface is not bound to a connection")));
}

void ValueTableInt::unbind() {
  error_.clear();
  seek_.reset();
  write_.reset();
}

}  // namespace qor
