/*
 * Creates the host databases on SQLite or PostgreSQL by running the deploy scripts, then records
 * each facility in the root's Facility table. Each public method clears error_ first, stops at the
 * first failing step and leaves that step's DbError for lastError(); steps already done stay done.
 * On PostgreSQL a role is ensured before its database is created, and a facility is listed in the
 * root only once its own database exists. Facility ids are trimmed, upper-cased and checked before
 * any file or database name is built from them.
 */
#include "foundation/db/host_provisioner.h"

#include <QDir>

#include "foundation/db/connection.h"
#include "foundation/db/provisioning.h"

namespace qor::db {
namespace {

// kRoot names the root database and its role, so isValidFacilityId refuses it as a facility id;
// kDba owns every PostgreSQL database made here.
constexpr const char* kRoot = "QORROOT";
constexpr const char* kDba = "QORDBA";

// A facility id becomes a file and database name: a plain name only.
bool isValidFacilityId(const QString& id) {
  // Ids are at most 60 characters. Since callers upper-case first, "qorroot" arrives as "QORROOT"
  // and is refused.
  if (id.isEmpty() || id.size() > 60 || id.compare(QLatin1String(kRoot), Qt::CaseInsensitive) == 0) return false;
  for (const QChar c : id) {
    // isLetterOrNumber also accepts non-ASCII letters. "PLANT_1" passes, while "../X" or "A B"
    // fails here, so no path or SQL separator reaches a name.
    if (!(c.isLetterOrNumber() || c == u'_' || c == u'-')) return false;
  }
  return true;
}

}  // namespace

QString HostProvisioner::script(const char* engineFolder, const char* name) const {
  return QDir(deploy_).filePath(QStringLiteral("host/%1/%2").arg(QLatin1String(engineFolder), QLatin1String(name)));
}

// Inserts one row with the id as both filename and name; an open or insert failure copies the
// connection's error into error_.
bool HostProvisioner::listFacility(const QString& rootConnectionString, const QString& facility) {
  Connection root(rootConnectionString);
  if (!root.open() || !root.execute(QStringLiteral("INSERT INTO Facility (filename, name) VALUES (?, ?)"), {facility, facility})) {
    error_ = root.lastError();
    return false;
  }
  return true;
}

bool HostProvisioner::createSqliteHost(const QString& folder, const QStringList& facilities) {
  error_.clear();
  // mkpath also succeeds when the folder already exists.
  if (!QDir().mkpath(folder)) {
    error_ = DbError::make(QStringLiteral("HY000"), QStringLiteral("Cannot create the folder %1").arg(folder));
    return false;
  }
  // The root database comes first because each facility is then listed in it.
  if (!createSqliteDatabase(QDir(folder).filePath(QStringLiteral("QORROOT.sqlite")), {script("sqlite", "root.sql")}, &error_)) {
    return false;
  }
  // The first failing facility stops the loop; the ones before it stay created and listed.
  for (const QString& facility : facilities) {
    if (!addSqliteFacility(folder, facility)) return false;
  }
  return true;
}

bool HostProvisioner::addSqliteFacility(const QString& folder, const QString& facility) {
  error_.clear();
  // " plant1 " becomes "PLANT1", the file PLANT1.sqlite and the listed id.
  const QString id = facility.trimmed().toUpper();
  if (!isValidFacilityId(id)) {
    error_ = DbError::make(QString::fromLatin1(SqlState::kInvalidName), QStringLiteral("Invalid facility id '%1'").arg(facility));
    return false;
  }
  if (!createSqliteDatabase(QDir(folder).filePath(id + QStringLiteral(".sqlite")), {script("sqlite", "facility.sql")}, &error_)) {
    return false;
  }
  // The Initial Catalog is kRoot, the same name createSqliteHost gives the root file.
  return listFacility(QStringLiteral("Provider=SQLite;Data Source=%1;Initial Catalog=%2;").arg(folder, QLatin1String(kRoot)), id);
}

// Ensures QORDBA plus each given role, sets every one's password, and makes each role other than
// QORDBA a member of QORDBA.
bool HostProvisioner::ensurePostgresLogins(const QString& adminConnectionString, const QString& schemaPassword,
                                           const QStringList& schemas) {
  Connection admin(adminConnectionString);
  if (!admin.open()) {
    error_ = admin.lastError();
    return false;
  }
  // Roles are shared by every database of the server: hosts made at the same time take turns.
  if (!admin.execute(QStringLiteral("SELECT pg_advisory_lock(30871)"))) {
    error_ = admin.lastError();
    return false;
  }
  // ok latches the first failure: later statements are skipped, yet the loop still finishes and
  // reaches the unlock.
  bool ok = true;
  QStringList roles{QLatin1String(kDba)};
  roles << schemas;
  for (const QString& role : roles) {
    const QString name = quotePgIdentifier(role);
    // The DO block swallows only the errors of a role that already exists, so a rerun succeeds;
    // the ALTER then resets the password even on an existing role.
    const QStringList statements{
        QStringLiteral("DO $$ BEGIN CREATE ROLE %1 LOGIN; EXCEPTION WHEN duplicate_object OR unique_violation THEN "
                       "NULL; END $$").arg(name),
        QStringLiteral("ALTER ROLE %1 LOGIN PASSWORD %2").arg(name, quotePgLiteral(schemaPassword))};
    for (const QString& sql : statements) {
      if (ok && !admin.execute(sql)) {
        // The statement holds the password: report the error only.
        error_ = admin.lastError();
        ok = false;
      }
    }
    if (ok && role != QLatin1String(kDba) &&
        !admin.execute(QStringLiteral("GRANT %1 TO %2").arg(quotePgIdentifier(QLatin1String(kDba)), name))) {
      error_ = admin.lastError();
      ok = false;
    }
  }
  // The unlock runs whether or not a step failed; its result is ignored, so error_ keeps the first
  // failure.
  admin.execute(QStringLiteral("SELECT pg_advisory_unlock(30871)"));
  return ok;
}

bool HostProvisioner::createPostgresHost(const QString& adminConnectionString, const QString& schemaPassword,
                                         const QStringList& facilities, const QString& databasePrefix) {
  error_.clear();
  // Ensures the root role before creating the root database owned by QORDBA.
  if (!ensurePostgresLogins(adminConnectionString, schemaPassword, {QLatin1String(kRoot)})) return false;
  if (!createPostgresDatabase(adminConnectionString, databasePrefix + QLatin1String(kRoot), QLatin1String(kDba),
                              {script("postgresql", "root.sql")}, &error_)) {
    return false;
  }
  for (const QString& facility : facilities) {
    if (!addPostgresFacility(adminConnectionString, schemaPassword, facility, databasePrefix)) return false;
  }
  return true;
}

bool HostProvisioner::addPostgresFacility(const QString& adminConnectionString, const QString& schemaPassword,
                                          const QString& facility, const QString& databasePrefix) {
  error_.clear();
  const QString id = facility.trimmed().toUpper();
  if (!isValidFacilityId(id)) {
    error_ = DbError::make(QString::fromLatin1(SqlState::kInvalidName), QStringLiteral("Invalid facility id '%1'").arg(facility));
    return false;
  }
  if (!ensurePostgresLogins(adminConnectionString, schemaPassword, {id})) return false;
  if (!createPostgresDatabase(adminConnectionString, databasePrefix + id, QLatin1String(kDba),
                              {script("postgresql", "facility.sql")}, &error_)) {
    return false;
  }
  // With the prefix "TEST_", facility PLANT1 gets the database TEST_PLANT1, but the row in
  // TEST_QORROOT lists the unprefixed id PLANT1.
  return listFacility(withCatalog(adminConnectionString, databasePrefix + QLatin1String(kRoot)), id);
}

}  // namespace qor::db
