/*
 * Builds a new datalog by running the engine's script from the deploy folder through the shared
 * provisioning helpers; each call clears the stored error first, so lastError() reflects only that
 * call.
 */
#include "foundation/db/datalog_provisioner.h"

#include <QDir>

#include "foundation/db/provisioning.h"

namespace qor::db {

bool DatalogProvisioner::createSqliteDatalog(const QString& filePath) {
  error_.clear();
  return createSqliteDatabase(filePath, {QDir(deploy_).filePath(QStringLiteral("datalog/sqlite.sql"))}, &error_);
}

bool DatalogProvisioner::createPostgresDatalog(const QString& adminConnectionString, const QString& database,
                                               const QString& ownerRole) {
  error_.clear();
  return createPostgresDatabase(adminConnectionString, database, ownerRole,
                                {QDir(deploy_).filePath(QStringLiteral("datalog/postgresql.sql"))}, &error_);
}

}  // namespace qor::db
