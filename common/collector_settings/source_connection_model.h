#pragma once
// SourceConnectionModel: the logic of the configuration dialog's "Source Connection" tab, the
// FactoryTalk SE datalog settings below M52904, holding its fields as text.
// Load shows the stored texts, the database type entry at the stored index, and the stored
// time-outs (15 and 30 when a stored value is not numeric). Apply stores the texts trimmed, the
// chosen type's index, and each time-out limited to 1..99; a time-out that is not a number keeps
// the stored value, shows "Invalid value provided for '<full key>'. Will use previous value."
// titled "Validation failed" and is reset to the stored value. Both raise the configuration's
// QorError for an undeclared key; the dialog model reports it.
// settings() hands the fields as they stand (untrimmed) to a datalog connection: type = index + 1,
// a time-out that is not a number counts as its stored value.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "common/collector_settings/collector_settings_context.h"

namespace qor {

// The settings a DBReader connection is opened with.
struct DatalogConnectionFields {
  int16_t databaseType = 1;
  QString provider, dataSource, catalog, userId, password, customization;
  int32_t connectionTimeout = 15;
  int32_t commandTimeout = 30;
};

class SourceConnectionModel {
 public:
  explicit SourceConnectionModel(const CollectorSettingsContext& context);

  // The "Database Type" list: the one engine the datalog lives in.
  static QStringList DatabaseTypes() { return {QStringLiteral("Microsoft SQL Server")}; }

  QString datasource;
  QString txtCatalog;
  QString txtUsername;
  QString txtPassword;
  int dbType = 0;  // index into DatabaseTypes()
  QString provider;
  QString customization;
  QString connection_timeout;
  QString command_timeout;

  void Load();
  void Apply();
  DatalogConnectionFields settings() const;

 private:
  void ApplyTimeout(QString& field, const QString& key);
  QString Key(const char* name) const;

  CollectorSettingsContext context_;
};

}  // namespace qor
