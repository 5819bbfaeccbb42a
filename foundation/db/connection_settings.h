#pragma once
// ConnectionSettings: the settings of one database connection as the configuration gives them,
// in the OLE DB grammar the configuration speaks. The datalog reader (DBReader) and the host
// connection (ConnectionManager) take them, check them with validated() and turn them into a
// connection string with oleDbConnectionString():
//   Provider=P;Persist Security Info=False;Data Source=D;Initial Catalog=C;User ID=U;Password=W;
//   OLE DB Services =-2;Application Name=A;customization
// (Persist Security Info=True when the flag is set; "Initial Catalog=C;" left out where the
// grammar has no catalog). Nothing is inserted between the parts and the blank before "=-2"
// belongs to the keyword. The string holds the password in clear: log it only through
// db::maskPassword (connection_string.h).
#include <QString>
#include <cstdint>
#include <optional>

namespace qor::db {

class Connection;

struct ConnectionSettings {
  // Whether the connection string names a catalog ("Initial Catalog=").
  enum class CatalogPart { Written, Omitted };

  // The grammar: 1 Oracle, 2 SQL Server (each user says which it accepts).
  int16_t databaseType = 0;
  // The Provider= value; the provider table (providers.h) picks the engine from it.
  QString provider{};
  QString dataSource{};
  QString catalog{};
  QString userId{};
  QString password{};
  // Extra connection-string text, appended verbatim at the end.
  QString customization{};
  bool persistSecurityInfo = false;
  int32_t connectionTimeoutSeconds = 0;
  int32_t commandTimeoutSeconds = 0;

  // The settings as they are kept: provider, data source and customization trimmed, everything
  // else as given. nullopt when the provider or the data source is blank: nothing can be reached.
  std::optional<ConnectionSettings> validated() const;

  // The connection string of these settings, applicationName being the program's product number.
  QString oleDbConnectionString(const QString& applicationName, CatalogPart catalogPart = CatalogPart::Written) const;

  // Sets the connection string, then the command and the connection time-outs, on a connection
  // that is not open yet; it is not opened.
  void configure(Connection& connection, const QString& connectionString) const;
};

}  // namespace qor::db
