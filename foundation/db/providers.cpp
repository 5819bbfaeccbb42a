/*
 * Resolves "Provider=" names to a fixed table of engines, Qt SQL drivers and ODBC driver
 * candidates, and chooses an installed ODBC driver for a provider. providerTable() builds the
 * table once, and findProvider() returns pointers into it, so such a pointer stays valid for the
 * rest of the program. registeredOdbcDrivers() collects the section names of unixODBC's driver
 * files. pickOdbcDriver() then matches a provider's candidates against that list, in the
 * provider's own order.
 */
#include "foundation/db/providers.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace qor::db {

QString engineName(Engine engine) {
  switch (engine) {
    case Engine::SQLite: return QStringLiteral("SQLite");
    case Engine::PostgreSQL: return QStringLiteral("PostgreSQL");
    case Engine::SqlServer: return QStringLiteral("SQL Server");
    case Engine::Oracle: return QStringLiteral("Oracle");
  }
  // Reached only for a value outside the four enumerators, and answers an empty string.
  return {};
}

const QList<Provider>& providerTable() {
  // A function-local static, so it is built on the first call, and C++ guarantees a single
  // initialisation even when first calls run concurrently.
  static const QList<Provider> table = [] {
    const QStringList sqlServerDrivers{QStringLiteral("ODBC Driver 18 for SQL Server"),
                                       QStringLiteral("ODBC Driver 17 for SQL Server"), QStringLiteral("FreeTDS")};
    return QList<Provider>{
        {QStringLiteral("SQLite"), Engine::SQLite, QStringLiteral("QSQLITE"), {}},
        {QStringLiteral("PostgreSQL"), Engine::PostgreSQL, QStringLiteral("QPSQL"), {}},
        {QStringLiteral("PSQLODBC"), Engine::PostgreSQL, QStringLiteral("QODBC"),
         {QStringLiteral("PostgreSQL Unicode"), QStringLiteral("PostgreSQL ANSI")}},
        {QStringLiteral("SQLNCLI"), Engine::SqlServer, QStringLiteral("QODBC"), sqlServerDrivers},
        {QStringLiteral("SQLNCLI11"), Engine::SqlServer, QStringLiteral("QODBC"), sqlServerDrivers},
        {QStringLiteral("MSOLEDBSQL"), Engine::SqlServer, QStringLiteral("QODBC"), sqlServerDrivers},
        {QStringLiteral("OraOLEDB.Oracle"), Engine::Oracle, QStringLiteral("QODBC"), {QStringLiteral("Oracle*")}},
    };
  }();
  return table;
}

const Provider* findProvider(const QString& providerName) {
  // Surrounding spaces and case are both ignored, so " sqlncli11 " finds the SQLNCLI11 entry.
  const QString name = providerName.trimmed();
  for (const Provider& p : providerTable()) {
    if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
  }
  return nullptr;
}

namespace {

void readDriverSections(const QString& path, QStringList& out) {
  QFile file(path);
  // A missing or unreadable file adds nothing, so an absent system or per-user file is simply
  // skipped.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (!line.startsWith(u'[') || !line.endsWith(u']')) continue;
    const QString section = line.mid(1, line.size() - 2).trimmed();
    // [ODBC] holds the driver manager's own settings, [ODBC Drivers] the old-style index.
    if (section.isEmpty() || section.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0 ||
        section.compare(QLatin1String("ODBC Drivers"), Qt::CaseInsensitive) == 0) {
      continue;
    }
    // Across all files read into out, the first spelling seen is kept; the check is
    // case-sensitive.
    if (!out.contains(section)) out.append(section);
  }
}

}  // namespace

QStringList registeredOdbcDrivers() {
  QStringList drivers;
  const QString explicitFile = qEnvironmentVariable("ODBCINSTINI");
  const QString sysDir = qEnvironmentVariable("ODBCSYSINI", QStringLiteral("/etc"));
  // An absolute ODBCINSTINI is read as given. A relative one, or odbcinst.ini when it is unset, is
  // looked up in ODBCSYSINI's directory. Example: ODBCINSTINI=drivers.ini with ODBCSYSINI unset
  // reads /etc/drivers.ini.
  if (!explicitFile.isEmpty() && QDir::isAbsolutePath(explicitFile)) {
    readDriverSections(explicitFile, drivers);
  } else {
    readDriverSections(QDir(sysDir).filePath(explicitFile.isEmpty() ? QStringLiteral("odbcinst.ini") : explicitFile),
                       drivers);
  }
  // The user's file is read after the system one, so the sections it adds come after the system's.
  readDriverSections(QDir::home().filePath(QStringLiteral(".odbcinst.ini")), drivers);
  return drivers;
}

QString pickOdbcDriver(const Provider& provider, const QStringList& registered) {
  // The outer loop runs over the candidates, so the table's order decides. Example: with FreeTDS
  // and "ODBC Driver 17 for SQL Server" both registered, an SQL Server provider gets Driver 17.
  // The answer is the registered spelling.
  for (const QString& candidate : provider.odbcDrivers) {
    if (candidate.endsWith(u'*')) {
      const QString prefix = candidate.chopped(1);
      for (const QString& name : registered) {
        if (name.startsWith(prefix, Qt::CaseInsensitive)) return name;
      }
    } else {
      for (const QString& name : registered) {
        if (name.compare(candidate, Qt::CaseInsensitive) == 0) return name;
      }
    }
  }
  return {};
}

}  // namespace qor::db
