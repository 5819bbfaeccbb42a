/*
 * Prepares the daily table's seek and write procedures on a connection and runs them per call.
 * Connect drops any earlier binding, prepares seek and then write, and keeps the calls only when
 * both are prepared. SeekDateVarId and WriteData fill positional inputs and execute, answering
 * through the base class's fail or notBound.
 */
#include "importer/target/datatbl_int.h"

#include "foundation/db/host_procedures.h"
#include "foundation/db/procedure_call.h"
#include "foundation/db/sql_values.h"

namespace qor {
namespace {

// Positions of the inputs in the host's parameter lists (db::host), set on every call.
enum SeekInput { kSeekDate = 0, kSeekVarId = 1 };
// The order must match the host's day write parameter list; there are no slot inputs, since a day
// row is keyed only by date and variable.
enum WriteInput { kWriteDate = 0, kWriteVarId, kWriteValue, kWriteText, kWriteAuditUser, kWriteStatus };

}  // namespace

bool DatatblInt::Connect(db::Connection& connection) {
  unbind();
  auto seek = std::make_unique<db::ProcedureCall>(connection);
  if (!seek->prepare(QString::fromLatin1(kSeekProcedure), db::host::seekDayParameters())) return fail(seek->lastError());
  auto write = std::make_unique<db::ProcedureCall>(connection);
  if (!write->prepare(QString::fromLatin1(kWriteProcedure), db::host::writeDayParameters())) {
    return fail(write->lastError());
  }
  seek_ = std::move(seek);
  write_ = std::move(write);
  return true;
}

bool DatatblInt::SeekDateVarId(const DateTime& dateValue, int32_t varId, double& value, QString& textValue,
                               const SeekExtras& extras) {
  if (!seek_) return notBound();
  seek_->setValue(kSeekVarId, varId);
  seek_->setValue(kSeekDate, db::dateValue(dateValue));
  // forced is reset to 0 whenever ExecuteSeek reports that the call ran, before the result is
  // checked, so an answer that then fails can still have cleared it.
  bool executed = false;
  const auto result = ExecuteSeek(false, &executed);
  if (executed && extras.forced) *extras.forced = 0;
  if (!result) return false;
  if (const std::optional<SeekRow>& row = *result) {
    value = row->value;
    textValue = row->text;
    row->Deliver(extras);
  }
  return true;
}

bool DatatblInt::WriteData(const DateTime& dateValue, int32_t varId, double value, const QString& textValue,
                           int32_t status) {
  if (!write_) return notBound();
  write_->setValue(kWriteDate, db::dateValue(dateValue));
  write_->setValue(kWriteVarId, varId);
  write_->setValue(kWriteValue, value);
  write_->setValue(kWriteText, textValue);
  write_->setValue(kWriteAuditUser, auditUser_);
  write_->setValue(kWriteStatus, status);
  return write_->execute() || fail(write_->lastError());
}

}  // namespace qor
