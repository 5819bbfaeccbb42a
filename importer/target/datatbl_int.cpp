#include "importer/target/datatbl_int.h"

#include "foundation/db/host_procedures.h"
#include "foundation/db/procedure_call.h"
#include "foundation/db/sql_values.h"

namespace qor {

DatatblInt::DatatblInt() = default;
DatatblInt::~DatatblInt() = default;

bool DatatblInt::fail(const db::DbError& error) {
  error_ = error;
  return false;
}

bool DatatblInt::Connect(db::Connection& connection) {
  error_.clear();
  seek_.reset();
  write_.reset();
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
  error_.clear();
  if (!seek_) {
    return fail(db::DbError::make(QString::fromLatin1(db::SqlState::kGeneral),
                                  QStringLiteral("The DATATBL interface is not connected")));
  }
  seek_->setValue(QStringLiteral("varid_2"), varId);
  seek_->setValue(QStringLiteral("datestamp_1"), db::dateValue(dateValue));
  if (!seek_->execute()) return fail(seek_->lastError());
  if (extras.forced) *extras.forced = 0;
  if (seek_->value(QStringLiteral("varid_5")).isNull()) {
    noMatch_ = true;
    return true;
  }
  const std::optional<SeekRow> row = SeekRow::Read(*seek_, false, &error_);
  if (!row) return false;
  noMatch_ = false;
  value = row->value;
  textValue = row->text;
  row->Deliver(extras);
  return true;
}

bool DatatblInt::WriteData(const DateTime& dateValue, int32_t varId, double value, const QString& textValue,
                           int32_t status) {
  error_.clear();
  if (!write_) {
    return fail(db::DbError::make(QString::fromLatin1(db::SqlState::kGeneral),
                                  QStringLiteral("The DATATBL interface is not connected")));
  }
  write_->setValue(QStringLiteral("date"), db::dateValue(dateValue));
  write_->setValue(QStringLiteral("varid"), varId);
  write_->setValue(QStringLiteral("value"), value);
  write_->setValue(QStringLiteral("textvalue"), textValue);
  write_->setValue(QStringLiteral("audituser"), auditUser_);
  write_->setValue(QStringLiteral("status"), status);
  if (!write_->execute()) return fail(write_->lastError());
  return true;
}

}  // namespace qor
