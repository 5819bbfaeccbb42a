#pragma once
// ApprovalProbe: the liveness probe of a facility connection, "select count(id) from approvalini",
// prepared once on the connection and re-executed (a writer asks before every value). The
// statement is dropped when the connection closes and prepared again on the next run.
#include <QSqlQuery>
#include <memory>

#include "foundation/db/connection.h"
#include "foundation/db/db_error.h"

namespace qor {

class ApprovalProbe final : public db::ConnectionClient {
 public:
  static constexpr const char* kStatement = "select count(id) from approvalini";

  explicit ApprovalProbe(db::Connection& connection) : ConnectionClient(connection) {}
  ~ApprovalProbe() override = default;

  // True when the statement ran and returned its row; the count itself is not used.
  bool Run();
  const db::DbError& lastError() const { return error_; }

 protected:
  void releaseStatements() override { query_.reset(); }

 private:
  std::unique_ptr<QSqlQuery> query_;
  db::DbError error_;
};

}  // namespace qor
