#pragma once
// DatalogProvisioner: puts a FactoryTalk SE datalog (TagTable, FloatTable, StringTable with the
// index on TagIndex and DateAndTime) in place of the plant's, from <deploy>/datalog/sqlite.sql or
// <deploy>/datalog/postgresql.sql. An existing database is never overwritten.
#include <QString>

#include "foundation/db/db_error.h"

namespace qor::db {

class DatalogProvisioner {
 public:
  explicit DatalogProvisioner(const QString& deployFolder) : deploy_(deployFolder) {}

  // The SQLite file at filePath (its folder must exist).
  bool createSqliteDatalog(const QString& filePath);
  // The database on the server of adminConnectionString (see host_provisioner.h), owned by
  // ownerRole when given (it must exist), else by the admin role.
  bool createPostgresDatalog(const QString& adminConnectionString, const QString& database,
                             const QString& ownerRole = QString());

  const DbError& lastError() const { return error_; }

 private:
  QString deploy_;
  DbError error_;
};

}  // namespace qor::db
