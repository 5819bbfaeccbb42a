/*
 * Moves the source connection fields between the shared configuration and text fields. Load reads
 * each key, and Apply writes the fields back trimmed, with each time-out clamped through
 * ApplyTimeout. settings() turns the fields as they stand into the values a datalog reader is
 * opened with. When a typed time-out is unusable, settings() falls back to the stored time-out.
 */
#include "common/collector_settings/source_connection_model.h"

#include "common/collector_config_keys.h"
#include "common/collector_settings/settings_numbers.h"
#include "foundation/config/qor_configuration.h"
#include "foundation/msgbox/qor_msgbox_handler.h"

namespace qor {

using namespace CollectorKeys;

SourceConnectionModel::SourceConnectionModel(const CollectorSettingsContext& context) : context_(context) {}

// Root and name are joined with no separator inserted between them.
QString SourceConnectionModel::Key(const char* name) const { return QLatin1String(kDefaultRoot) + QLatin1String(name); }

void SourceConnectionModel::Load() {
  const QorConfiguration& config = context_.config;
  datasource = config.item(Key(kCsrConnectionDataSource));
  txtCatalog = config.item(Key(kCsrConnectionCatalog));
  txtUsername = config.item(Key(kCsrConnectionUserId));
  txtPassword = config.item(Key(kCsrConnectionPassword));
  // The list holds only the types the collector reads; a stored index outside it shows the first.
  const auto index = WholeNumberOfText(config.item(Key(kCsrConnectionDbType)));
  // A stored "0" or "0.4" gives 0. A stored "3" or "abc" also gives 0, because DatabaseTypes() has
  // a single entry.
  dbType = index && *index >= 0 && *index < DatabaseTypes().size() ? static_cast<int>(*index) : 0;
  provider = config.item(Key(kCsrConnectionProvider));
  customization = config.item(Key(kCsrConnectionCustomization));
  // A stored " 20 " shows as "20", and a stored "x" shows as "15".
  connection_timeout = NumberTextOr(config.item(Key(kCsrConnectionTimeout)), QStringLiteral("15"));
  command_timeout = NumberTextOr(config.item(Key(kCsrConnectionCommandTimeout)), QStringLiteral("30"));
}

void SourceConnectionModel::Apply() {
  QorConfiguration& config = context_.config;
  config.setItem(Key(kCsrConnectionDataSource), datasource.trimmed());
  config.setItem(Key(kCsrConnectionCatalog), txtCatalog.trimmed());
  config.setItem(Key(kCsrConnectionUserId), txtUsername.trimmed());
  config.setItem(Key(kCsrConnectionPassword), txtPassword.trimmed());
  // Stores the list index, not the type number that settings() hands on (index + 1).
  config.setItem(Key(kCsrConnectionDbType), QString::number(dbType));
  config.setItem(Key(kCsrConnectionProvider), provider.trimmed());
  config.setItem(Key(kCsrConnectionCustomization), customization.trimmed());
  ApplyTimeout(connection_timeout, Key(kCsrConnectionTimeout));
  ApplyTimeout(command_timeout, Key(kCsrConnectionCommandTimeout));
}

void SourceConnectionModel::ApplyTimeout(QString& field, const QString& key) {
  // "150" stores 99, " 0.6" rounds to 1, and "-5" stores 1. The field is rewritten to the stored
  // number so the dialog shows what was kept.
  if (const auto seconds = ClampedWholeNumber(field, 1, 99)) {
    context_.config.setItem(key, QString::number(*seconds));
    field = QString::number(*seconds);
    return;
  }
  // The message names the full key, root included.
  context_.msgBox.QorMsgBox(
      QStringLiteral("Invalid value provided for '") + key + QStringLiteral("'. Will use previous value."),
      MsgBox::kExclamation, QStringLiteral("Validation failed"));
  // The field takes whatever the configuration holds, unchecked.
  field = context_.config.item(key);
}

DatalogConnectionFields SourceConnectionModel::settings() const {
  DatalogConnectionFields f;
  // Index 0 becomes database type 1.
  f.databaseType = static_cast<int16_t>(dbType + 1);
  f.provider = provider;
  f.dataSource = datasource;
  f.catalog = txtCatalog;
  f.userId = txtUsername;
  f.password = txtPassword;
  f.customization = customization;
  // A time-out being typed that is not a number yet: the one the configuration holds.
  const QorConfiguration& config = context_.config;
  // Fallback order is the field, then the stored value, then 15. A field of "ab" with stored "40"
  // gives 40; with stored "" it gives 15.
  f.connectionTimeout = ClampedWholeNumber(connection_timeout, 1, 99)
                            .value_or(ClampedWholeNumber(config.item(Key(kCsrConnectionTimeout)), 1, 99).value_or(15));
  // Same fallback order as the connection time-out, ending at 30.
  f.commandTimeout =
      ClampedWholeNumber(command_timeout, 1, 99)
          .value_or(ClampedWholeNumber(config.item(Key(kCsrConnectionCommandTimeout)), 1, 99).value_or(30));
  return f;
}

}  // namespace qor
