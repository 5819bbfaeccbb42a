/*
 * Calls the server procedure GETSERVERTIME through a ProcedureCall prepared once in the
 * constructor, and turns its first output into a DateTime.
 */
#include "foundation/db/server_time.h"

#include "foundation/db/host_procedures.h"
#include "foundation/db/sql_values.h"

namespace qor::db {

ServerTimeQuery::ServerTimeQuery(Connection& rootConnection) : call_(rootConnection) {
  prepared_ = call_.prepare(QStringLiteral("GETSERVERTIME"), host::serverTimeParameters());
  if (!prepared_) error_ = call_.lastError();
}

std::optional<DateTime> ServerTimeQuery::operator()() {
  // A failed prepare is kept in error_, and every call then answers nullopt without running
  // anything.
  if (!prepared_) return std::nullopt;
  error_.clear();
  if (!call_.execute()) {
    error_ = call_.lastError();
    return std::nullopt;
  }
  const QVariant value = call_.value(0);
  const auto time = toDateTime(value);
  if (!time) {
    error_ = DbError::make(QString::fromLatin1(SqlState::kGeneral),
                           value.isNull() ? QStringLiteral("GETSERVERTIME answered null")
                                          : QStringLiteral("GETSERVERTIME answered %1, not a date").arg(sqlLiteral(value)));
  }
  return time;
}

std::function<std::optional<DateTime>()> serverTimeSource(Connection& rootConnection) {
  // Held by a shared_ptr so every copy of the returned function shares the one prepared call.
  auto query = std::make_shared<ServerTimeQuery>(rootConnection);
  return [query] { return (*query)(); };
}

}  // namespace qor::db
