#pragma once
// Secrets: the host schema password, the configuration key and the data-file key.
// Each is taken from its environment variable (QOR_HOST_SCHEMA_PASSWORD, QOR_CONFIG_KEY,
// QOR_DATAFILE_KEY), else from the file "qor.secrets" (lines NAME=value; ignored when group or
// others may read it) in the program folder or its parent, else from the built-in development
// values. Secrets are never written to the configuration file, a log line or an error text.
#include <QString>
#include <QStringList>

namespace qor {

struct Secrets {
  QString hostSchemaPassword;
  QString configKey;    // ten characters in production; any length works
  QString dataFileKey;
  bool usesDevelopmentValues = false;  // at least one secret fell back to the built-in value
  QStringList warnings;                // what to log at level 0 (never contains a secret)

  static constexpr const char* kDevelopmentWarning =
      "WARNING: production secrets are not set; built-in development values are in use.";

  // Reads the secrets for a program whose folder is programFolder.
  static Secrets read(const QString& programFolder);
};

}  // namespace qor
