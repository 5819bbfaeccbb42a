/*
 * Turns configured settings into a checked copy, an OLE DB connection string and the setup of a
 * Connection. validated() runs first, so the other two work on a trimmed provider and data source;
 * configure() takes the string oleDbConnectionString() built and only sets fields, never opening.
 */
#include "foundation/db/connection_settings.h"

#include "foundation/db/connection.h"

namespace qor::db {

std::optional<ConnectionSettings> ConnectionSettings::validated() const {
  // Copying first keeps user, password and catalog with their exact spacing; only three fields get
  // trimmed.
  ConnectionSettings kept = *this;
  kept.provider = provider.trimmed();
  if (kept.provider.isEmpty()) return std::nullopt;
  kept.dataSource = dataSource.trimmed();
  if (kept.dataSource.isEmpty()) return std::nullopt;
  kept.customization = customization.trimmed();
  return kept;
}

QString ConnectionSettings::oleDbConnectionString(const QString& applicationName, CatalogPart catalogPart) const {
  QString text = QStringLiteral("Provider=") + provider + u';' +
                 (persistSecurityInfo ? QStringLiteral("Persist Security Info=True")
                                      : QStringLiteral("Persist Security Info=False")) +
                 u';' + QStringLiteral("Data Source=") + dataSource + u';';
  // With Written, an empty catalog still writes "Initial Catalog=;", which the resolver reads as a
  // present key with an empty value.
  if (catalogPart == CatalogPart::Written) text += QStringLiteral("Initial Catalog=") + catalog + u';';
  text += QStringLiteral("User ID=") + userId + u';' + QStringLiteral("Password=") + password + u';' +
          QStringLiteral("OLE DB Services =-2") + u';' + QStringLiteral("Application Name=") + applicationName + u';' +
          customization;
  return text;
}

void ConnectionSettings::configure(Connection& connection, const QString& connectionString) const {
  // Results are always fetched whole on the client (the old client-side cursor), so only the
  // string and the two time-outs remain to set.
  connection.setConnectionString(connectionString);
  connection.setCommandTimeout(commandTimeoutSeconds);
  connection.setConnectionTimeout(connectionTimeoutSeconds);
}

}  // namespace qor::db
