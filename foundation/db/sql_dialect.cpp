/*
 * Builds a SELECT that reads only the first row, in each engine's own syntax.
 */
#include "foundation/db/sql_dialect.h"

namespace qor::db {

QString selectFirstRow(Engine engine, const QString& columns, const QString& fromClause, const QString& whereClause) {
  const QString where = whereClause.isEmpty() ? QString() : QStringLiteral(" WHERE ") + whereClause;
  switch (engine) {
    case Engine::SqlServer:
      return QStringLiteral("SELECT TOP 1 %1 FROM %2").arg(columns, fromClause) + where;
    case Engine::Oracle:
      // The caller's condition is wrapped in parentheses so an OR inside it cannot get round the
      // row limit: "a=1 OR b=2" gives "WHERE (a=1 OR b=2) AND ROWNUM <= 1".
      return QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(columns, fromClause) +
             (whereClause.isEmpty() ? QString() : u'(' + whereClause + QStringLiteral(") AND ")) +
             QStringLiteral("ROWNUM <= 1");
    case Engine::SQLite:
    case Engine::PostgreSQL:
      break;
  }
  return QStringLiteral("SELECT %1 FROM %2").arg(columns, fromClause) + where + QStringLiteral(" LIMIT 1");
}

}  // namespace qor::db
