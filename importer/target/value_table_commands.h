#pragma once
// ValueTableCommands: what the two value-table interfaces (DataDDInt, DatatblInt) share: a seek
// and a write procedure call prepared once on a facility connection, the audit user the write
// stores, NoMatch of the last seek and the failure of the last operation.
#include <QString>
#include <memory>
#include <optional>

#include "foundation/db/db_error.h"
#include "importer/target/seek_outputs.h"

namespace qor::db {
class ProcedureCall;
}

namespace qor {

class ValueTableCommands {
 public:
  ValueTableCommands();
  ~ValueTableCommands();
  ValueTableCommands(const ValueTableCommands&) = delete;
  ValueTableCommands& operator=(const ValueTableCommands&) = delete;

  bool IsBound() const { return seek_ != nullptr; }
  // The user written into the audit column by WriteData (AuditUserName).
  void setAuditUser(const QString& user) { auditUser_ = user; }
  bool NoMatch() const { return noMatch_; }
  const db::DbError& lastError() const { return error_; }

 protected:
  bool fail(const db::DbError& error);
  bool notBound();
  void unbind();
  // Runs the prepared seek with its inputs set. nullopt on failure (lastError); otherwise the
  // found row, or no row and NoMatch when the procedure found none. NoMatch changes only when the
  // outputs could be read; *executed tells whether the call itself succeeded.
  std::optional<std::optional<SeekRow>> ExecuteSeek(bool withDateOut, bool* executed = nullptr);

  QString auditUser_;
  std::unique_ptr<db::ProcedureCall> seek_;
  std::unique_ptr<db::ProcedureCall> write_;

 private:
  bool noMatch_ = true;
  db::DbError error_;
};

}  // namespace qor
