#pragma once
// The host database server's clock through its procedure GETSERVERTIME (one output, date_out).
// ServerTimeQuery prepares the call once on an open root-schema connection; each call of it runs
// the procedure and answers the server's time, or nullopt when the call fails or answers null
// (lastError() tells which). serverTimeSource() wraps one for TimeUtils::SyncServerTime, which
// calls it twice (the first call warms the connection). The connection must outlive both.
#include <functional>
#include <memory>
#include <optional>

#include "foundation/core/date_time.h"
#include "foundation/db/db_error.h"
#include "foundation/db/procedure_call.h"

namespace qor::db {

class ServerTimeQuery {
 public:
  explicit ServerTimeQuery(Connection& rootConnection);
  std::optional<DateTime> operator()();
  const DbError& lastError() const { return error_; }

 private:
  ProcedureCall call_;
  bool prepared_ = false;
  DbError error_;
};

std::function<std::optional<DateTime>()> serverTimeSource(Connection& rootConnection);

}  // namespace qor::db
