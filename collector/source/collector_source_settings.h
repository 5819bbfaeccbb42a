#pragma once
// The collector settings the source reader follows, read from the configuration once at the
// start of each run (a change made while a run is in progress applies to the next run).
// Every key is declared by the program before the reader runs; an undeclared key makes the read
// raise the store's QorError 10781, so a run never starts half-configured.
#include <QString>
#include <optional>

#include "foundation/db/connection_settings.h"

namespace qor {

class QorConfiguration;

namespace CollectorSourceKeys {
inline constexpr const char* kTagCount = "M52904\\TAGCOUNT";
inline constexpr const char* kTagPrefix = "M52904\\TAG";  // followed by 1 .. kMaxTags
inline constexpr int kMaxTags = 2000;
inline constexpr const char* kProvider = "M52904\\CSR_CONNECTION_PROVIDER";
inline constexpr const char* kDataSource = "M52904\\CSR_CONNECTION_DATASOURCE";
inline constexpr const char* kCatalog = "M52904\\CSR_CONNECTION_CATALOG";
inline constexpr const char* kUserId = "M52904\\CSR_CONNECTION_USERID";
inline constexpr const char* kPassword = "M52904\\CSR_CONNECTION_PASSWORD";
inline constexpr const char* kCustomization = "M52904\\CSR_CONNECTION_CUSTOMIZATION";
inline constexpr const char* kDbType = "M52904\\CSR_CONNECTION_DBTYPE";
inline constexpr const char* kTimeout = "M52904\\CSR_CONNECTION_TIMEOUT";
inline constexpr const char* kCommandTimeout = "M52904\\CSR_CONNECTION_COMMAND_TIMEOUT";
inline constexpr const char* kSourceNodeDesc = "M52904\\SOURCENODE_DESC";
inline constexpr const char* kSourceTagDesc = "M52904\\SOURCETAG_DESC";
inline constexpr const char* kSourceTagContainsServer = "M52904\\SOURCETAG_CONTAINS_SERVER";
inline constexpr const char* kFileNameFormat = "M52904\\XML_FILE_NAME_FORMAT";
inline constexpr const char* kCollectorId = "COLLECTOR_OPTIONS\\COLLECTOR_ID";
inline constexpr const char* kUtcTime = "COLLECTOR_OPTIONS\\UTCTIME";
inline constexpr const char* kLiveFolder = "COLLECTOR_OPTIONS\\XML_LIVE_FILE_PATH";
inline constexpr const char* kHistoricalFolder = "COLLECTOR_OPTIONS\\XML_HISTORICAL_FILE_PATH";
inline constexpr const char* kShowDataViewer = "COLLECTOR_OPTIONS\\SHOW_DATA_VIEWER";
inline constexpr const char* kCompressXml = "COLLECTOR_OPTIONS\\COMPRESS_XML";
inline constexpr const char* kEncryptXml = "COLLECTOR_OPTIONS\\ENCRYPT_XML";
inline constexpr const char* kKeepXmlFilesFor = "COLLECTOR_OPTIONS\\KEEP_XMLFILES_FOR";
}  // namespace CollectorSourceKeys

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
