#pragma once
// ConnectionTarget: what an OLE DB connection string means for the Qt SQL driver that serves
// it (see providers.h). resolveConnectionTarget() reads the string once, before a connection
// opens; it checks everything it can without touching a server and reports the rest clearly.
//
// Keys read: Provider, Data Source, Initial Catalog, User ID, Password, Application Name, and
// for PostgreSQL and SQLite "Database Prefix" (put before every database name, so several hosts
// can share one server or folder). Persist Security Info and OLE DB Services belong to OLE DB and
// are ignored. Any other pair (from the customization text) goes to the driver: into the ODBC
// connection string for ODBC providers, as a libpq option for PostgreSQL; SQLite ignores them.
//
// The schema name is the Initial Catalog when the string has that key (SQL Server grammar),
// else the User ID (Oracle grammar).
//   SQLite:      a non-empty schema name gives the file <Data Source>/<prefix><name>.sqlite;
//                otherwise the Data Source names the file itself. The file must exist.
//   PostgreSQL:  Data Source is the server: a host name, "host:port", "host,port", or the folder
//                of the server's Unix socket ("/run/postgresql", "/tmp/x:5433"). The database is
//                <prefix><schema name>; the login is the User ID.
//   SQL Server:  ODBC SERVER=<Data Source>;DATABASE=<Initial Catalog>;UID;PWD;APP.
//   Oracle:      ODBC DBQ=<Data Source> (the net service name);UID;PWD.
#include <QString>
#include <QStringList>
#include <optional>

#include "foundation/db/db_error.h"
#include "foundation/db/providers.h"

namespace qor::db {

struct ConnectionTarget {
  Provider provider;
  QString dataSource;        // the "Data Source" as written
  QString schemaName;        // Initial Catalog or User ID (see above), without prefix
  QString databaseName;      // for QSqlDatabase::setDatabaseName: the SQLite file, the PostgreSQL
                             // database, or the whole ODBC connection string
  QString hostName;          // QPSQL only
  int port = -1;             // QPSQL only; -1 for the driver's default
  QString userName;          // QPSQL only (ODBC carries it in databaseName)
  QString password;          // QPSQL only
  QString connectOptions;    // for QSqlDatabase::setConnectOptions
  QString odbcDriver;        // the ODBC driver chosen, for ODBC providers
  int commandTimeoutSeconds = 0;

  Engine engine() const { return provider.engine; }
  // The ODBC connection string with its PWD masked, for log lines; the database name otherwise.
  QString describe() const;
};

// registeredDrivers: the ODBC drivers to choose from; nullptr asks unixODBC (registeredOdbcDrivers).
std::optional<ConnectionTarget> resolveConnectionTarget(const QString& connectionString, int connectionTimeoutSeconds,
                                                        int commandTimeoutSeconds, DbError* error,
                                                        const QStringList* registeredDrivers = nullptr);

}  // namespace qor::db
