#pragma once
// The few places where the engines' SQL differs in words the callers must write.
#include <QString>

#include "foundation/db/providers.h"

namespace qor::db {

// The statement that reads only the first row ("SELECT TOP 1 ..." on SQL Server, "LIMIT 1" on
// SQLite and PostgreSQL, "ROWNUM <= 1" on Oracle). whereClause may be empty.
QString selectFirstRow(Engine engine, const QString& columns, const QString& fromClause,
                       const QString& whereClause = QString());

}  // namespace qor::db
