#pragma once
// HostProvisioner: puts a complete host database in place of the plant's, from the scripts in
// <deploy>/host/sqlite or <deploy>/host/postgresql: the root schema QORROOT (every root table and
// GETSERVERTIME) and one database per facility (Vardesc, Settings, approvalini, DATATBL, the
// DATADD tables and their procedures), with the facilities listed in QORROOT's Facility table.
// Facility ids are upper-cased. Existing databases are never overwritten: creating one that
// exists fails and leaves it untouched.
//
//   Embedded: createSqliteHost("/srv/host", {"PLANT1"}) makes /srv/host/QORROOT.sqlite and
//     /srv/host/PLANT1.sqlite; connect with Provider=SQLite;Data Source=/srv/host and either grammar.
//   PostgreSQL: createPostgresHost(admin, password, {"PLANT1"}) makes the login roles QORDBA,
//     QORROOT and PLANT1 with the host schema password (QORROOT and the facility roles are members
//     of QORDBA, so the SQL Server grammar's User ID=QORDBA and the Oracle grammar's User
//     ID=<schema> both log in) and the databases QORROOT and PLANT1 owned by QORDBA. A database
//     prefix (see connection_target.h) lets several hosts share one server.
#include <QString>
#include <QStringList>

#include "foundation/db/db_error.h"

namespace qor::db {

class HostProvisioner {
 public:
  // deployFolder: the folder holding host/ and datalog/.
  explicit HostProvisioner(const QString& deployFolder) : deploy_(deployFolder) {}

  bool createSqliteHost(const QString& folder, const QStringList& facilities);
  bool addSqliteFacility(const QString& folder, const QString& facility);

  // adminConnectionString: OLE DB grammar, Provider=PostgreSQL, a role that may create roles
  // and databases (its Initial Catalog names a database to log in to, such as postgres).
  bool createPostgresHost(const QString& adminConnectionString, const QString& schemaPassword,
                          const QStringList& facilities, const QString& databasePrefix = QString());
  bool addPostgresFacility(const QString& adminConnectionString, const QString& schemaPassword,
                           const QString& facility, const QString& databasePrefix = QString());

  const DbError& lastError() const { return error_; }

 private:
  QString script(const char* engineFolder, const char* name) const;
  bool listFacility(const QString& rootConnectionString, const QString& facility);
  bool ensurePostgresLogins(const QString& adminConnectionString, const QString& schemaPassword,
                            const QStringList& schemas);

  QString deploy_;
  DbError error_;
};

}  // namespace qor::db
