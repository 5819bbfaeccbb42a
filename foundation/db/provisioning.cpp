/*
 * Creates a database and fills it from deploy scripts, either as a new SQLite file or on a
 * PostgreSQL server through an admin login. Both paths open a Connection and run every script
 * inside one transaction through runScripts(). Failures are reported through the DbError
 * out-parameter. withCatalog() rewrites the admin connection string so the second PostgreSQL
 * connection lands in the database just created. The quote helpers build the identifiers and
 * literals that are spliced into statements.
 */
#include "foundation/db/provisioning.h"

#include <QFile>
#include <QFileInfo>

#include "foundation/db/connection.h"
#include "foundation/db/connection_string.h"
#include "foundation/db/sql_script.h"

namespace qor::db {
namespace {

bool runScripts(Connection& c, const QStringList& scripts, DbError* error) {
  if (!c.beginTransaction()) {
    *error = c.lastError();
    return false;
  }
  for (const QString& script : scripts) {
    // runSqlScriptFile() has already filled error, so only the rollback is left; its own result is
    // not checked.
    if (!runSqlScriptFile(c, script, error)) {
      c.rollback();
      return false;
    }
  }
  if (!c.commit()) {
    *error = c.lastError();
    return false;
  }
  return true;
}

}  // namespace

QString quotePgIdentifier(const QString& name) {
  QString n = name;
  n.replace(QLatin1String("\""), QLatin1String("\"\""));
  // Example: a"b becomes "a""b".
  return u'"' + n + u'"';
}

QString quotePgLiteral(const QString& text) {
  QString t = text;
  t.replace(QLatin1String("'"), QLatin1String("''"));
  // Example: O'Neil becomes 'O''Neil'.
  return u'\'' + t + u'\'';
}

QString withCatalog(const QString& connectionString, const QString& catalog) {
  QString out;
  bool catalogSet = false;
  const ConnectionString parsed = ConnectionString::parse(connectionString);
  for (const auto& [key, value] : parsed.pairs()) {
    if (key.compare(QLatin1String("Database Prefix"), Qt::CaseInsensitive) == 0) continue;
    const bool isCatalog = key.compare(QLatin1String("Initial Catalog"), Qt::CaseInsensitive) == 0;
    // The first Initial Catalog is replaced in place and any later one is dropped; with none, one
    // is appended at the end. Example: "Provider=PostgreSQL;Initial Catalog=postgres;Database
    // Prefix=x" with "plant" gives "Provider=PostgreSQL;Initial Catalog=plant;".
    if (isCatalog && catalogSet) continue;
    QString v = isCatalog ? catalog : value;
    // A value holding ";" or '"' is wrapped in double quotes with its inner quotes doubled, so it
    // parses back as one value.
    if (v.contains(u';') || v.contains(u'"')) v = u'"' + v.replace(QLatin1String("\""), QLatin1String("\"\"")) + u'"';
    out += key + u'=' + v + u';';
    catalogSet = catalogSet || isCatalog;
  }
  if (!catalogSet) out += QStringLiteral("Initial Catalog=") + catalog + u';';
  return out;
}

bool createSqliteDatabase(const QString& filePath, const QStringList& scripts, DbError* error) {
  // Checked first, so the cleanup below can only delete a file this call created.
  if (QFileInfo::exists(filePath)) {
    *error = DbError::make(QStringLiteral("HY000"), QStringLiteral("%1 already exists; it is left as it is").arg(filePath));
    return false;
  }
  bool ok = false;
  {
    // The connection lives only in this block, so it is gone before the cleanup below removes the
    // files. Double quotes in the path are doubled so that Data Source parses as one value.
    Connection c(QStringLiteral("Provider=SQLite;Data Source=\"%1\";").arg(QString(filePath).replace(u'"', QLatin1String("\"\""))));
    c.setCreateSqliteFile(true);
    if (!c.open()) {
      *error = c.lastError();
    } else if (!c.execute(QStringLiteral("PRAGMA journal_mode=WAL"))) {
      *error = c.lastError();
    } else {
      ok = runScripts(c, scripts, error);
    }
  }
  if (!ok) {
    // Removes the database file and the WAL, shared-memory and rollback-journal files SQLite may
    // leave beside it; any of these that does not exist is just not removed.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(filePath + QLatin1String(suffix));
  }
  return ok;
}

bool createPostgresDatabase(const QString& adminConnectionString, const QString& database, const QString& ownerRole,
                            const QStringList& scripts, DbError* error) {
  {
    Connection admin(adminConnectionString);
    if (!admin.open()) {
      *error = admin.lastError();
      return false;
    }
    // CREATE DATABASE runs on its own, outside runScripts()'s transaction, because PostgreSQL does
    // not allow it inside one. Using template0 lets the UTF8 encoding be chosen freely.
    QString sql = QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(quotePgIdentifier(database));
    if (!ownerRole.isEmpty()) sql += QStringLiteral(" OWNER ") + quotePgIdentifier(ownerRole);
    if (!admin.execute(sql)) {
      *error = admin.lastError();
      return false;
    }
  }
  // A second connection into the new database. If this open, SET ROLE or any script fails, the
  // database created above stays on the server.
  Connection c(withCatalog(adminConnectionString, database));
  if (!c.open()) {
    *error = c.lastError();
    return false;
  }
  // Objects belong to the owner, so every login that is a member of it may use them.
  if (!ownerRole.isEmpty() && !c.execute(QStringLiteral("SET ROLE ") + quotePgIdentifier(ownerRole))) {
    *error = c.lastError();
    return false;
  }
  return runScripts(c, scripts, error);
}

}  // namespace qor::db
