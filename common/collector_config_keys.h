#pragma once
// The collector's configuration keys, declared by both programs so that either can read and
// write them in the one shared file. DefineCommonCollectorSettings declares the common table
// (its first three keys repeat importer keys and change nothing: the first declaration wins);
// DefineCustomCollectorSettings declares the M52904 table, including M52904\TAG1 ..
// M52904\TAG2000, and then assigns the schedule so that the effective default is hourly (daily
// and every-minute creation disabled). Values in the file replace all of these on reading.
// The collector's proxy file holds a few keys of its own (CollectorProxyKeyTable).
#include <QList>
#include <QString>

#include "common/importer_config_keys.h"
#include "common/program_identity.h"
#include "foundation/config/qor_configuration.h"

namespace qor {

namespace CollectorKeys {
inline constexpr const char* kOptions = "COLLECTOR_OPTIONS";
inline constexpr const char* kRefreshStatusSeconds = "COLLECTOR_OPTIONS\\REFRESH_STATUS_SECONDS";
inline constexpr const char* kRefreshLogSeconds = "COLLECTOR_OPTIONS\\REFRESH_LOG_SECONDS";
inline constexpr const char* kRefreshLogSize = "COLLECTOR_OPTIONS\\REFRESH_LOGSIZE";
inline constexpr const char* kLogVerbosity = "COLLECTOR_OPTIONS\\LOG_VERBOSITY";
inline constexpr const char* kKeepLogsFor = "COLLECTOR_OPTIONS\\KEEP_LOGS_FOR";
inline constexpr const char* kShowDataViewer = "COLLECTOR_OPTIONS\\SHOW_DATA_VIEWER";
inline constexpr const char* kCompressXml = "COLLECTOR_OPTIONS\\COMPRESS_XML";
inline constexpr const char* kEncryptXml = "COLLECTOR_OPTIONS\\ENCRYPT_XML";
inline constexpr const char* kUtcTime = "COLLECTOR_OPTIONS\\UTCTIME";
inline constexpr const char* kXmlLiveFilePath = "COLLECTOR_OPTIONS\\XML_LIVE_FILE_PATH";
inline constexpr const char* kXmlHistoricalFilePath = "COLLECTOR_OPTIONS\\XML_HISTORICAL_FILE_PATH";
inline constexpr const char* kKeepXmlFilesFor = "COLLECTOR_OPTIONS\\KEEP_XMLFILES_FOR";
inline constexpr const char* kAutomatedXmlCreation = "COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION";
inline constexpr const char* kSchedule = "COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\SCHEDULE";
inline constexpr const char* kScheduleDaily = "COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\SCHEDULE\\DAILY";
inline constexpr const char* kScheduleDailyHour = "COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\SCHEDULE\\DAILY_HOUR";
inline constexpr const char* kScheduleDailyMinute = "COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\SCHEDULE\\DAILY_MINUTE";
inline constexpr const char* kScheduleHourly = "COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\SCHEDULE\\HOURLY";
inline constexpr const char* kScheduleHourlyMinute = "COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\SCHEDULE\\HOURLY_MINUTE";
inline constexpr const char* kScheduleMinutely = "COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\SCHEDULE\\MINUTELY";
inline constexpr const char* kScheduleMinutelyMinute =
    "COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\SCHEDULE\\MINUTELY_MINUTE";
inline constexpr const char* kEnableDailySchedule = "COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\ENABLE_DAILY_SCHEDULE";
inline constexpr const char* kEnableHourlySchedule = "COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\ENABLE_HOURLY_SCHEDULE";
inline constexpr const char* kEnableMinutelySchedule =
    "COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\ENABLE_MINUTELY_SCHEDULE";
inline constexpr const char* kCollectorId = "COLLECTOR_OPTIONS\\COLLECTOR_ID";

// The collector's own group lies below its key root, "M" + COLLECTOR_OPTIONS\COLLECTOR_ID
// (CollectorKeyRoot); it is declared below the default root. The names that follow are the part
// after the root: root + kTagCount is the key.
inline constexpr const char* kDefaultRoot = CollectorIdentity::kProductCode;  // "M52904"
inline constexpr const char* kCsrConnectionDataSource = "\\CSR_CONNECTION_DATASOURCE";
inline constexpr const char* kCsrConnectionDbType = "\\CSR_CONNECTION_DBTYPE";
inline constexpr const char* kCsrConnectionCatalog = "\\CSR_CONNECTION_CATALOG";
inline constexpr const char* kCsrConnectionProvider = "\\CSR_CONNECTION_PROVIDER";
inline constexpr const char* kCsrConnectionCustomization = "\\CSR_CONNECTION_CUSTOMIZATION";
inline constexpr const char* kCsrConnectionTimeout = "\\CSR_CONNECTION_TIMEOUT";
inline constexpr const char* kCsrConnectionCommandTimeout = "\\CSR_CONNECTION_COMMAND_TIMEOUT";
inline constexpr const char* kCsrConnectionPassword = "\\CSR_CONNECTION_PASSWORD";
inline constexpr const char* kCsrConnectionUserId = "\\CSR_CONNECTION_USERID";
inline constexpr const char* kTagCount = "\\TAGCOUNT";
inline constexpr const char* kSourceNodeDesc = "\\SOURCENODE_DESC";
inline constexpr const char* kSourceTagDesc = "\\SOURCETAG_DESC";
inline constexpr const char* kTagPrefix = "\\TAG";  // followed by 1 .. kMaxTags
inline constexpr int kMaxTags = 2000;
inline constexpr const char* kCollectorName = "\\COLLECTOR_NAME";
inline constexpr const char* kFileNameFormat = "\\XML_FILE_NAME_FORMAT";
inline constexpr const char* kPointsPerFile = "\\DATA_PTS_PER_FILE";
inline constexpr const char* kContainsServer = "\\SOURCETAG_CONTAINS_SERVER";
inline constexpr const char* kDelimiter = "\\SOURCETAG_DELIMITER";

// The proxy file (program name + ".proxy.xml"): where the main configuration lives and how the
// collector starts.
inline constexpr const char* kProxyUseInterfaceConfig = "OPTIONS\\USE_INTERFACE_CONFIG";
inline constexpr const char* kProxyInstanceTrayAppName = "OPTIONS\\INSTANCE_TRAYAPP_NAME";
inline constexpr const char* kProxyStartAsService = "OPTIONS\\START_AS_SERVICE";
}  // namespace CollectorKeys

// "M" + COLLECTOR_OPTIONS\COLLECTOR_ID: the root of the collector's own group. Reading an
// undeclared key raises QorError 10781 (QorConfiguration).
QString CollectorKeyRoot(const QorConfiguration& config);

// The common table in declaration order; the output folders lie below programFolder.
QList<ConfigDeclaration> CommonCollectorKeyTable(const QString& programFolder);
// The custom (M52904) table in declaration order.
QList<ConfigDeclaration> CustomCollectorKeyTable();
// The assignments that make the hourly schedule the effective default, in order.
QList<ConfigDeclaration> CollectorScheduleAssignments();
// The proxy file's keys in declaration order; both instance names default to the collector's title.
QList<ConfigDeclaration> CollectorProxyKeyTable();

void DefineCommonCollectorSettings(QorConfiguration& config, const QString& programFolder);
void DefineCustomCollectorSettings(QorConfiguration& config);
void DefineCollectorProxyKeys(QorConfiguration& proxy);

}  // namespace qor
