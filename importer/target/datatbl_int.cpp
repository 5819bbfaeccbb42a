#include "importer/target/datatbl_int.h"

#include "foundation/db/host_procedures.h"
#include "foundation/db/procedure_call.h"
#include "foundation/db/sql_values.h"

namespace qor {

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
  seek_->setValue(QStringLiteral("varid_2"), varId);
  seek_->setValue(QStringLiteral("datestamp_1"), db::dateValue(dateValue));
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
  write_->setValue(QStringLiteral("date"), db::dateValue(dateValue));
  write_->setValue(QStringLiteral("varid"), varId);
  write_->setValue(QStringLiteral("value"), value);
  write_->setValue(QStringLiteral("textvalue"), textValue);
  write_->setValue(QStringLiteral("audituser"), auditUser_);
  write_->setValue(QStringLiteral("status"), status);
  return write_->execute() || fail(write_->lastError());
}

}  // namespace qor
