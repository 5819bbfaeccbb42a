#pragma once
// Building blocks of the provisioners (host_provisioner.h, datalog_provisioner.h): a new
// database made from deploy scripts, embedded or on a PostgreSQL server.
#include <QString>
#include <QStringList>

#include "foundation/db/db_error.h"

namespace qor::db {

class Connection;

// Creates the SQLite file and runs the scripts in one transaction. An existing file is never
// touched (error); a file this call created is removed again when a script fails.
bool createSqliteDatabase(const QString& filePath, const QStringList& scripts, DbError* error);

// On a PostgreSQL server, through the admin connection string (OLE DB grammar, a role that may
// create databases): creates the database owned by ownerRole (empty: the admin) from template0,
// then runs the scripts in it as ownerRole, in one transaction.
bool createPostgresDatabase(const QString& adminConnectionString, const QString& database, const QString& ownerRole,
                            const QStringList& scripts, DbError* error);

// The connection string with its Initial Catalog set to catalog and no Database Prefix.
QString withCatalog(const QString& connectionString, const QString& catalog);

// A PostgreSQL identifier or literal in double or single quotes, inner quotes doubled.
QString quotePgIdentifier(const QString& name);
QString quotePgLiteral(const QString& text);

}  // namespace qor::db
