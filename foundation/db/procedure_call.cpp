#include "foundation/db/procedure_call.h"

#include "foundation/db/identifiers.h"
#include "foundation/db/procedure_dialect.h"

namespace qor::db {

ProcedureCall::ProcedureCall(Connection& connection) : ConnectionClient(connection) {}

ProcedureCall::~ProcedureCall() = default;

bool ProcedureCall::fail(const DbError& error) {
  error_ = error;
  if (connection()) connection()->setLastError(error);
  return false;
}

bool ProcedureCall::prepare(const QString& procedure, const std::vector<ProcedureParam>& params) {
  error_.clear();
  dialect_.reset();
  procedure_ = procedure;
  params_ = params;
  values_.assign(params.size(), QVariant());
  for (size_t i = 0; i < params.size(); ++i) values_[i] = typedNull(params[i].type);
  if (!isSafeIdentifier(procedure)) {
    return fail(DbError::make(QString::fromLatin1(SqlState::kInvalidName),
                              QStringLiteral("Invalid procedure name '%1'").arg(procedure)));
  }
  if (!connection()) {
    return fail(DbError::make(QString::fromLatin1(SqlState::kNotOpen), QStringLiteral("The connection is gone")));
  }
  DbError error;
  dialect_ = makeProcedureDialect(*connection(), procedure, params, &error);
  if (!dialect_) return fail(error);
  return true;
}

int ProcedureCall::indexOf(const QString& name) const {
  // Callers spell the names as declared: an exact match is found without folding case.
  for (size_t i = 0; i < params_.size(); ++i) {
    if (params_[i].name == name) return static_cast<int>(i);
  }
  for (size_t i = 0; i < params_.size(); ++i) {
    if (params_[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  }
  return -1;
}

void ProcedureCall::setValue(int index, const QVariant& value) {
  if (index < 0 || index >= parameterCount()) return;
  values_[index] = value;
}

QVariant ProcedureCall::value(int index) const {
  if (index < 0 || index >= parameterCount()) return {};
  return values_[index];
}

bool ProcedureCall::execute() {
  error_.clear();
  if (procedure_.isEmpty()) {
    return fail(DbError::make(QString::fromLatin1(SqlState::kGeneral), QStringLiteral("No procedure is prepared")));
  }
  if (!connection() || !connection()->isOpen()) {
    return fail(DbError::make(QString::fromLatin1(SqlState::kNotOpen), QStringLiteral("The connection is not open")));
  }
  DbError error;
  if (!dialect_) {
    dialect_ = makeProcedureDialect(*connection(), procedure_, params_, &error);
    if (!dialect_) return fail(error);
  }
  // Every dialect writes the outputs only once the call has succeeded (procedure_dialect.h), so
  // a failed call leaves them as they were without a copy of the values.
  if (!dialect_->execute(*connection(), values_, &error)) return fail(error);
  return true;
}

QString ProcedureCall::statementForLog() const {
  return dialect_ ? dialect_->statementForLog(values_) : procedure_;
}

void ProcedureCall::releaseStatements() {
  // The dialect is made again on the next execute(): the connection may reopen with another driver.
  dialect_.reset();
}

}  // namespace qor::db
