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

bool ConnectionManager::Init(int16_t databaseType, const QString& provider, const QString& dataSource,
                             const QString& customization, bool persistSecurityInfo, int32_t connectionTimeoutSeconds,
                             int32_t commandTimeoutSeconds) {
  if (databaseType != kOracle && databaseType != kSqlServer) return false;
  const QString p = provider.trimmed();
  if (p.isEmpty()) return false;
  const QString d = dataSource.trimmed();
  if (d.isEmpty()) return false;
  databaseType_ = databaseType;
  dataSource_ = d;
  provider_ = p;
  customization_ = customization.trimmed();
  connectionTimeout_ = connectionTimeoutSeconds;
  commandTimeout_ = commandTimeoutSeconds;
  persistSecurityInfo_ = persistSecurityInfo;
  return true;
}

QString ConnectionManager::BuildConnectionString(const QString& user) const {
  const QString u = user.toUpper();
  const QString psi = persistSecurityInfo_ ? QStringLiteral("Persist Security Info=True")
                                           : QStringLiteral("Persist Security Info=False");
  const QString head = QStringLiteral("Provider=") + provider_ + u';' + psi + u';' + QStringLiteral("Data Source=") +
                       dataSource_ + u';';
  const QString tail = QStringLiteral("Password=") + password_ + u';' + QStringLiteral("OLE DB Services =-2") + u';' +
                       QStringLiteral("Application Name=") + QLatin1String(ImporterIdentity::kProductNumber) + u';' + customization_;
  switch (databaseType_) {
    case kOracle: return head + QStringLiteral("User ID=") + u + u';' + tail;
    case kSqlServer: return head + QStringLiteral("Initial Catalog=") + u + u';' + QStringLiteral("User ID=QORDBA;") + tail;
    default: return QString();
  }
}

void ConnectionManager::configure(db::Connection& connection, const QString& user) const {
  // Results are always fetched whole on the client (the old client-side cursor), so only the
  // string and the two time-outs remain to set.
  connection.setConnectionString(BuildConnectionString(user));
  connection.setCommandTimeout(commandTimeout_);
  connection.setConnectionTimeout(connectionTimeout_);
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
  const double rounded = std::nearbyint(value);
  if (rounded < std::numeric_limits<T>::min() || rounded > std::numeric_limits<T>::max()) return std::nullopt;
  return static_cast<T>(rounded);
}

}  // namespace

bool InitConnectionManager(ConnectionManager& manager, const QorConfiguration& configuration, int16_t& dbType) {
  using namespace ImporterKeys;
  const auto item = [&configuration](const char* key) { return configuration.item(QString::fromLatin1(key)); };
  try {
    const auto type = toWhole<int16_t>(item(kConnectionDbType));
    if (!type) return false;
    dbType = *type;
    const auto connectionTimeout = toWhole<int32_t>(item(kConnectionTimeout));
    const auto commandTimeout = toWhole<int32_t>(item(kConnectionCommandTimeout));
    if (!connectionTimeout || !commandTimeout) return false;
    return manager.Init(*type, item(kConnectionProvider), item(kConnectionDataSource), item(kConnectionCustomizations),
                        false, *connectionTimeout, *commandTimeout);
  } catch (const QorError&) {
    return false;
  }
}

}  // namespace qor
