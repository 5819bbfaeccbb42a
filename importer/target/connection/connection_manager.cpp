/*
 * Builds the connection strings of the root and facility schemas from one validated set of
 * settings, which InitConnectionManager fills from the configuration. Init keeps only Oracle or
 * SQL Server settings and strips their catalog, user and password. BuildConnectionString adds the
 * schema per engine together with password_, and the ConfigCnn4 methods apply the result to a
 * Connection.
 */
#include "importer/target/connection/connection_manager.h"

#include <cmath>
#include <limits>
#include <optional>

#include "common/importer_config_keys.h"
#include "common/program_identity.h"
#include "foundation/config/qor_configuration.h"
#include "foundation/core/qor_error.h"
#include "foundation/db/connection.h"

namespace qor {

bool ConnectionManager::Init(const db::ConnectionSettings& settings) {
  // Any other type, or settings that fail validation, leave settings_ unchanged and answer false.
  if (settings.databaseType != kOracle && settings.databaseType != kSqlServer) return false;
  const std::optional<db::ConnectionSettings> kept = settings.validated();
  if (!kept) return false;
  settings_ = *kept;
  // Each connection names its own schema, and the password is never taken from the settings.
  settings_.catalog.clear();
  settings_.userId.clear();
  settings_.password.clear();
  return true;
}

QString ConnectionManager::BuildConnectionString(const QString& user) const {
  // The schema name is upper-cased: a facility file name " fac01 " becomes FAC01 after
  // ConfigCnn4FACILITY trims it.
  const QString u = user.toUpper();
  const QString application = QLatin1String(ImporterIdentity::kProductNumber);
  db::ConnectionSettings s = settings_;
  s.password = password_;
  switch (s.databaseType) {
    case kOracle:
      // One login per schema.
      s.userId = u;
      return s.oleDbConnectionString(application, db::ConnectionSettings::CatalogPart::Omitted);
    case kSqlServer:
      // One login reaches every schema's database.
      s.catalog = u;
      s.userId = QStringLiteral("QORDBA");
      return s.oleDbConnectionString(application, db::ConnectionSettings::CatalogPart::Written);
    // For any type Init would refuse, the result is an empty string.
    default: return QString();
  }
}

void ConnectionManager::configure(db::Connection& connection, const QString& user) const {
  settings_.configure(connection, BuildConnectionString(user));
}

void ConnectionManager::ConfigCnn4QORROOT(db::Connection& connection) const {
  configure(connection, QLatin1String(kRootUser));
}

void ConnectionManager::ConfigCnn4FACILITY(db::Connection& connection, const QString& facilityFileName) const {
  configure(connection, facilityFileName.trimmed());
}

namespace {

// A whole number the way the settings are converted: numeric text rounded half to even.
template <typename T>
std::optional<T> toWhole(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  // nearbyint follows the current rounding mode, which is half to even by default: "2.5" gives 2
  // and "3.5" gives 4.
  const double rounded = std::nearbyint(value);
  // The range check comes before the cast, because casting an out-of-range double is undefined;
  // "40000" for int16_t gives nullopt.
  if (rounded < std::numeric_limits<T>::min() || rounded > std::numeric_limits<T>::max()) return std::nullopt;
  return static_cast<T>(rounded);
}

}  // namespace

bool InitConnectionManager(ConnectionManager& manager, const QorConfiguration& configuration, int16_t& dbType) {
  using namespace ImporterKeys;
  const auto item = [&configuration](const char* key) { return configuration.item(QString::fromLatin1(key)); };
  try {
    // dbType is written as soon as the type parses, even when a later timeout fails to parse or
    // Init refuses.
    const auto type = toWhole<int16_t>(item(kConnectionDbType));
    if (!type) return false;
    dbType = *type;
    const auto connectionTimeout = toWhole<int32_t>(item(kConnectionTimeout));
    const auto commandTimeout = toWhole<int32_t>(item(kConnectionCommandTimeout));
    if (!connectionTimeout || !commandTimeout) return false;
    db::ConnectionSettings settings;
    settings.databaseType = *type;
    settings.provider = item(kConnectionProvider);
    settings.dataSource = item(kConnectionDataSource);
    settings.customization = item(kConnectionCustomizations);
    settings.persistSecurityInfo = false;
    settings.connectionTimeoutSeconds = *connectionTimeout;
    settings.commandTimeoutSeconds = *commandTimeout;
    return manager.Init(settings);
  } catch (const QorError&) {
    return false;
  }
}

}  // namespace qor
