#pragma once
// How a ProcedureCall reaches one kind of engine (see procedure_call.h). Internal to the layer.
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

#include "foundation/db/db_error.h"
#include "foundation/db/procedure_call.h"

namespace qor::db {

class Connection;

// One statement, prepared on first use and kept until release().
class PreparedStatement {
 public:
  explicit PreparedStatement(QString sql = QString()) : sql_(std::move(sql)) {}
  const QString& sql() const { return sql_; }
  // The prepared query to bind values to; nullptr (and error) when it cannot be prepared.
  QSqlQuery* get(Connection& connection, DbError* error);
  // Executes the query with the values bound so far.
  bool exec(DbError* error);
  // Binds the values in order (as given) and executes.
  bool run(Connection& connection, const QVariantList& values, DbError* error);
  QSqlQuery* query() const { return query_.get(); }
  void release() { query_.reset(); }

 private:
  QString sql_;
  std::unique_ptr<QSqlQuery> query_;
};

class ProcedureDialect {
 public:
  virtual ~ProcedureDialect() = default;
  // values holds one entry per parameter: the inputs as set by the caller; on success the
  // outputs are written into it, on failure nothing is.
  virtual bool execute(Connection& connection, std::vector<QVariant>& values, DbError* error) = 0;
  // The call as sent, with the inputs in place, for log lines.
  virtual QString statementForLog(const std::vector<QVariant>& values) const = 0;
  // Drops prepared statements; the next execute() prepares again.
  virtual void release() = 0;
};

// The dialect for the connection's driver; nullptr (and error) when the call cannot be made there.
std::unique_ptr<ProcedureDialect> makeProcedureDialect(const Connection& connection, const QString& procedure,
                                                       const std::vector<ProcedureParam>& params, DbError* error);

// The embedded engine's own procedures (sqlite_procedures.cpp); nullptr (and error) when it has
// no procedure of that name or the parameters do not fit it.
std::unique_ptr<ProcedureDialect> makeSqliteProcedure(const QString& procedure, const std::vector<ProcedureParam>& params,
                                                      DbError* error);

}  // namespace qor::db
