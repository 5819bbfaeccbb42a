/*
 * Binds one sub-daily value table's seek and write procedures to a connection and fills their slot
 * parameters on each call. TableFor maps a slot count to a table suffix and slot length. ConnectTo
 * stores both, then prepares the two procedure calls whose names are built from that suffix.
 * SeekData and WriteData then only set inputs and execute. A slot's end input is its start plus
 * the stored slot length, so ConnectTo must succeed before either operation does anything but
 * answer notBound.
 */
#include "importer/target/data_dd_int.h"

#include "foundation/db/host_procedures.h"
#include "foundation/db/procedure_call.h"
#include "foundation/db/sql_values.h"

namespace qor {
namespace {

// Positions of the inputs in the host's parameter lists (db::host), set on every call.
enum SeekInput { kSeekDate = 0, kSeekVarId = 1, kSeekSlotStart = 8, kSeekSlotEnd = 9 };
enum WriteInput {
  kWriteDate = 0, kWriteVarId, kWriteValue, kWriteText, kWriteAuditUser, kWriteSlotStart, kWriteSlotEnd, kWriteStatus
};

}  // namespace

// Example: 96 slots a day give suffix F and 15 minutes, so the calls become SEEKFDDF and WRITEDDF,
// and a slot starting at 10:00 ends at 10:15.
std::optional<DataDDInt::Table> DataDDInt::TableFor(int32_t intervalsInDay) {
  // Any other count has no table of its own; sending it to the hourly one would store slots of the
  // wrong length where every reader takes them for hours.
  switch (intervalsInDay) {
    case 6: return Table{QStringLiteral("4"), 240};
    case 24: return Table{QStringLiteral("H"), 60};
    case 48: return Table{QStringLiteral("3"), 30};
    case 96: return Table{QStringLiteral("F"), 15};
    case 288: return Table{QStringLiteral("5"), 5};
    case 1440: return Table{QStringLiteral("1"), 1};
    default: return std::nullopt;
  }
}

bool DataDDInt::ConnectTo(db::Connection& connection, int32_t intervalsInDay) {
  // The earlier binding is dropped first, and the new calls are stored only after both prepares
  // succeed, so a failed rebind never leaves the previous table's calls in place.
  unbind();
  intervalsInDay_ = intervalsInDay;
  const std::optional<Table> table = TableFor(intervalsInDay);
  if (!table) {
    suffix_.clear();
    minutesPerInterval_ = 0;
    return fail(db::DbError::make(
        QString::fromLatin1(db::SqlState::kGeneral),
        QStringLiteral("No host table holds values of %1 intervals a day; the value is not written").arg(intervalsInDay)));
  }
  suffix_ = table->suffix;
  minutesPerInterval_ = table->minutesPerInterval;
  auto write = std::make_unique<db::ProcedureCall>(connection);
  if (!write->prepare(WriteProcedure(), db::host::writeSlotParameters())) return fail(write->lastError());
  auto seek = std::make_unique<db::ProcedureCall>(connection);
  if (!seek->prepare(SeekProcedure(), db::host::seekSlotParameters())) return fail(seek->lastError());
  write_ = std::move(write);
  seek_ = std::move(seek);
  return true;
}

bool DataDDInt::SeekData(const DateTime& slotStart, int32_t varId, DateTime& dateOut, double& value,
                         QString& textValue, const SeekExtras& extras) {
  if (!seek_) return notBound();
  const QVariant start = db::dateValue(slotStart);
  seek_->setValue(kSeekVarId, varId);
  // The date input and the slot-start input both carry the slot start.
  seek_->setValue(kSeekDate, start);
  seek_->setValue(kSeekSlotStart, start);
  seek_->setValue(kSeekSlotEnd, db::dateValue(slotStart.addMinutes(minutesPerInterval_)));
  const auto result = ExecuteSeek(true);
  if (!result) return false;
  // An empty outer optional means the call failed; an empty inner one means no row, and the
  // caller's outputs keep their values.
  if (const std::optional<SeekRow>& row = *result) {
    value = row->value;
    dateOut = *row->dateOut;
    textValue = row->text;
    row->Deliver(extras);
  }
  return true;
}

bool DataDDInt::WriteData(const DateTime& slotStart, const DateTime& dateStamp, int32_t varId, double value,
                          const QString& textValue, int32_t status) {
  if (!write_) return notBound();
  write_->setValue(kWriteDate, db::dateValue(dateStamp));
  write_->setValue(kWriteVarId, varId);
  write_->setValue(kWriteValue, value);
  write_->setValue(kWriteText, textValue);
  write_->setValue(kWriteAuditUser, auditUser_);
  write_->setValue(kWriteSlotStart, db::dateValue(slotStart));
  write_->setValue(kWriteSlotEnd, db::dateValue(slotStart.addMinutes(minutesPerInterval_)));
  write_->setValue(kWriteStatus, status);
  // fail is reached only when execute answers false, and its answer is then the result.
  return write_->execute() || fail(write_->lastError());
}

}  // namespace qor
