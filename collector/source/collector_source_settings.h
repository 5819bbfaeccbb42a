#pragma once
// The collector settings the source reader follows, read from the configuration once at the
// start of each run (a change made while a run is in progress applies to the next run).
// The keys are common/collector_config_keys.h's, declared by the program before the reader runs
// (DefineCommonCollectorSettings, DefineCustomCollectorSettings); an undeclared key makes the read
// raise the store's QorError 10781, so a run never starts half-configured.
#include <QString>
#include <optional>

#include "common/collector_config_keys.h"
#include "foundation/db/connection_settings.h"

namespace qor {

class QorConfiguration;

// A key of the collector's own group ("M52904" + suffix, e.g. CollectorKeys::kTagCount), where
// the declarations put it.
QString CustomCollectorKey(const char* suffix);

// The datalog connection settings, as the configuration holds them.
struct SourceConnectionSettings {
  QString provider, dataSource, catalog, userId, password, customization;
  QString dbType, timeout, commandTimeout;
};

struct CollectorSourceSettings {
  SourceConnectionSettings connection;
  QString nodeDescription;
  QString tagDescription;
  bool tagIdIsWholeKey = false;  // SOURCETAG_CONTAINS_SERVER exactly "YES"
  QString fileNameFormat;
  QString collectorId;
  // UTCTIME exactly "YES": the datalog's DateAndTime is UTC; anything else: local wall time.
  bool datalogKeepsUtc = false;
  QString liveFolder;        // trimmed
  QString historicalFolder;  // trimmed
  QString showDataViewer;
  QString compressXml;
  QString encryptXml;
  QString keepXmlFilesFor;

  static CollectorSourceSettings read(const QorConfiguration& config);
};

// The connection settings alone (TestCNN, opening the source connection).
SourceConnectionSettings readSourceConnectionSettings(const QorConfiguration& config);

// The settings as DBReader takes them (database type 0 in the configuration is the datalog's
// type 1); nullopt with *why when the type or a time-out is not a number.
std::optional<db::ConnectionSettings> datalogConnectionSettings(const SourceConnectionSettings& c, QString* why);

}  // namespace qor
