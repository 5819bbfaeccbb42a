#pragma once
// The provider table: what each "Provider=" value of a connection string reaches, and through
// which Qt SQL driver.
//
//   Provider=                       engine       Qt driver  ODBC driver (first one registered wins)
//   SQLite                          SQLite       QSQLITE    -
//   PostgreSQL                      PostgreSQL   QPSQL      -
//   PSQLODBC                        PostgreSQL   QODBC      "PostgreSQL Unicode", "PostgreSQL ANSI" (psqlODBC)
//   SQLNCLI, SQLNCLI11, MSOLEDBSQL  SQL Server   QODBC      "ODBC Driver 18 for SQL Server",
//                                                           "ODBC Driver 17 for SQL Server", "FreeTDS"
//   OraOLEDB.Oracle                 Oracle       QODBC      any registered driver whose name starts "Oracle"
//
// Provider names compare without regard to case. unixODBC registers the ODBC drivers when their
// packages are installed; a "Driver=" pair in the connection string names one explicitly.
#include <QString>
#include <QStringList>

namespace qor::db {

enum class Engine { SQLite, PostgreSQL, SqlServer, Oracle };

QString engineName(Engine engine);  // "SQLite", "PostgreSQL", "SQL Server", "Oracle"

struct Provider {
  QString name;            // as listed in the table above
  Engine engine;
  QString qtDriver;        // "QSQLITE", "QPSQL" or "QODBC"
  QStringList odbcDrivers; // candidate ODBC driver names; an entry ending in "*" matches by prefix
};

// The table entry for a provider name (trimmed); nullptr for a provider the table does not know.
const Provider* findProvider(const QString& providerName);
// Every entry, in the order above.
const QList<Provider>& providerTable();

// The ODBC drivers unixODBC knows: the sections of odbcinst.ini in $ODBCSYSINI (or /etc), or the
// file named by $ODBCINSTINI, and of the user's ~/.odbcinst.ini.
QStringList registeredOdbcDrivers();
// The first candidate of the provider that is registered; empty when none is.
QString pickOdbcDriver(const Provider& provider, const QStringList& registered);

}  // namespace qor::db
