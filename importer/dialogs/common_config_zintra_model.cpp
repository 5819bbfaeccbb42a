/*
 * Backs the host connection dialog: text fields for the database type, provider, data source,
 * customisation and two time-outs, loaded from and stored to the configuration. ApplySettings
 * first runs TestConnection with the fields as typed and writes them only after the host's root
 * schema opened. Check and Save wrap it with ReportApplied and SaveApplied. Time-outs are limited
 * to 1..99 both when tested and when stored.
 */
#include "importer/dialogs/common_config_zintra_model.h"

#include "common/collector_settings/settings_numbers.h"
#include "common/importer_config_keys.h"
#include "foundation/core/qor_error.h"
#include "foundation/db/connection.h"
#include "foundation/db/connection_settings.h"
#include "importer/core/program/importer_program.h"
#include "importer/target/connection/connection_manager.h"
#include "importer/target/connection/open_connection.h"
#include "importer/dialogs/config_dialog_commands.h"

namespace qor {
namespace {

constexpr int32_t kLowestTimeout = 1;
constexpr int32_t kHighestTimeout = 99;

QString Key(const char* key) { return QString::fromLatin1(key); }

}  // namespace

using namespace ImporterKeys;

// Any name other than exactly kOracle gets the SQL Server provider.
QString CommonConfigZintraModel::ProviderOf(const QString& databaseType) {
  return databaseType == QLatin1String(kOracle) ? QStringLiteral("OraOLEDB.Oracle") : QStringLiteral("SQLNCLI");
}

bool CommonConfigZintraModel::Load() {
  try {
    const QorConfiguration& config = program_.config();
    const auto type = WholeNumberOfText(config.item(Key(kConnectionDbType)));
    // Only a stored number equal to ConnectionManager::kOracle shows Oracle; any other number or a
    // non-number shows SQL Server.
    dbType = type && *type == ConnectionManager::kOracle ? QLatin1String(kOracle) : QLatin1String(kSqlServer);
    provider = config.item(Key(kConnectionProvider));
    datasource = config.item(Key(kConnectionDataSource));
    customization = config.item(Key(kConnectionCustomizations));
    connection_timeout = NumberTextOr(config.item(Key(kConnectionTimeout)), QStringLiteral("15"));
    command_timeout = NumberTextOr(config.item(Key(kConnectionCommandTimeout)), QStringLiteral("30"));
    return true;
  } catch (const QorError&) {
    // A QorError ends the load at that key, leaving later fields as they were.
    program_.msgBox().QorMsgBox(QStringLiteral("Failed to refresh UI from CONFIG"));
    return false;
  }
}

void CommonConfigZintraModel::ChooseDatabaseType(const QString& databaseType) {
  // The provider field is overwritten, so a provider typed before choosing a type is lost.
  dbType = databaseType;
  provider = ProviderOf(databaseType);
}

int16_t CommonConfigZintraModel::DatabaseTypeCode() const {
  return dbType == QLatin1String(kOracle) ? ConnectionManager::kOracle : ConnectionManager::kSqlServer;
}

// Tries the field, then the stored value, then the fallback. For example, field "abc" with stored
// "20" gives 20; with stored text that is no number, or a store error, the connection time-out
// gets 15.
int32_t CommonConfigZintraModel::TimeoutForTest(const QString& field, const char* key, int32_t fallback) const {
  if (const auto seconds = ClampedWholeNumber(field, kLowestTimeout, kHighestTimeout)) return *seconds;
  try {
    return ClampedWholeNumber(program_.config().item(Key(key)), kLowestTimeout, kHighestTimeout).value_or(fallback);
  } catch (const QorError&) {
    return fallback;
  }
}

bool CommonConfigZintraModel::TestConnection() {
  QormsgBoxHandler& boxes = program_.msgBox();
  const QString failedTitle = QStringLiteral("Connection test failed");
  // Cleared up front so lastError() describes only this test.
  lastError_.clear();
  db::ConnectionSettings settings;
  settings.databaseType = DatabaseTypeCode();
  settings.provider = provider;
  settings.dataSource = datasource;
  settings.customization = customization;
  settings.persistSecurityInfo = false;
  settings.connectionTimeoutSeconds = TimeoutForTest(connection_timeout, kConnectionTimeout, 15);
  settings.commandTimeoutSeconds = TimeoutForTest(command_timeout, kConnectionCommandTimeout, 30);

  ConnectionManager manager(program_.secrets());
  if (!manager.Init(settings)) {
    lastError_ = QStringLiteral("Connection Init Failed");
    boxes.QorMsgBox(lastError_, MsgBox::kExclamation, failedTitle);
    return false;
  }
  db::Connection connection;
  manager.ConfigCnn4QORROOT(connection);
  // The connection is closed whether or not it opened, so the test holds none afterwards; on
  // failure lastError_ carries OpenConnection's error text.
  const bool opened = OpenConnection(connection, lastError_, program_.openConnectionContext(false), true);
  connection.close();
  if (!opened) {
    boxes.QorMsgBox(QStringLiteral("Connection Error :\n") + lastError_, MsgBox::kExclamation, failedTitle);
    return false;
  }
  boxes.QorMsgBox(QStringLiteral("Connection to Zintra was successful."), MsgBox::kInformation,
                  QStringLiteral("Connection successful"));
  return true;
}

void CommonConfigZintraModel::ApplyTimeout(QString& field, const char* key) {
  QorConfiguration& config = program_.config();
  // Valid input is stored and shown as the same number text; anything else is warned about and
  // replaced by the stored text.
  if (const auto seconds = ClampedWholeNumber(field, kLowestTimeout, kHighestTimeout)) {
    config.setItem(Key(key), QString::number(*seconds));
    field = QString::number(*seconds);
    return;
  }
  program_.msgBox().QorMsgBox(QStringLiteral("Invalid value provided for '") + Key(key) +
                                  QStringLiteral("'. Will use previous value."),
                              MsgBox::kExclamation, QStringLiteral("Validation failed"));
  field = config.item(Key(key));
}

bool CommonConfigZintraModel::ApplySettings() {
  // A failed test returns before any key is written.
  if (!TestConnection()) return false;
  try {
    QorConfiguration& config = program_.config();
    config.setItem(Key(kConnectionDbType), QString::number(DatabaseTypeCode()));
    // Stored trimmed while the fields keep the typed text, so form and store can differ until the
    // next Load.
    config.setItem(Key(kConnectionProvider), provider.trimmed());
    config.setItem(Key(kConnectionDataSource), datasource.trimmed());
    config.setItem(Key(kConnectionCustomizations), customization.trimmed());
    ApplyTimeout(connection_timeout, kConnectionTimeout);
    ApplyTimeout(command_timeout, kConnectionCommandTimeout);
    return true;
  } catch (const QorError&) {
    return false;
  }
}

bool CommonConfigZintraModel::Check() {
  return ReportApplied(program_, ApplySettings());
}

bool CommonConfigZintraModel::Save() {
  return SaveApplied(program_, Check());
}

}  // namespace qor
