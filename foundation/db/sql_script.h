#pragma once
// SQL scripts (the schemas under deploy/): split into statements and run one by one.
// Statements end at ";" outside quotes ('...', "..."), comments (-- to the end of the line,
// /* ... */) and PostgreSQL dollar-quoted bodies ($$ ... $$, $tag$ ... $tag$), so function
// bodies stay whole. Comments are dropped; empty statements are skipped.
#include <QString>
#include <QStringList>

#include "foundation/db/db_error.h"

namespace qor::db {

class Connection;

QStringList splitSqlScript(const QString& script);

// Runs every statement of the script file in order and stops at the first failure, answering
// false with error set to the failure and the statement's first line. Nothing is rolled back
// unless the caller wrapped the run in a transaction.
bool runSqlScriptFile(Connection& connection, const QString& path, DbError* error);

}  // namespace qor::db
