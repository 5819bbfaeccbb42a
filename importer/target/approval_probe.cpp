/*
 * Runs the liveness statement, preparing it on the first run and keeping it prepared across runs;
 * error_ holds only the failure of the latest run.
 */
#include "importer/target/approval_probe.h"

#include <QSqlError>

namespace qor {

bool ApprovalProbe::Run() {
  error_.clear();
  db::Connection* c = connection();
  if (!c || !c->isOpen()) {
    error_ = db::DbError::make(QString::fromLatin1(db::SqlState::kNotOpen), QStringLiteral("The connection is not open"));
    return false;
  }
  if (!query_) {
    query_ = std::make_unique<QSqlQuery>(c->database());
    query_->setForwardOnly(true);
    if (!query_->prepare(QString::fromLatin1(kStatement))) {
      error_ = db::DbError::fromQt(query_->lastError());
      query_.reset();
      return false;
    }
  }
  // A run counts only when the row comes back, and finish releases the result so the next exec
  // starts clean.
  const bool ok = query_->exec() && query_->next();
  if (!ok) error_ = db::DbError::fromQt(query_->lastError());
  query_->finish();
  if (!ok) query_.reset();  // a failed statement is prepared afresh next time
  return ok;
}

}  // namespace qor
