/*
 * Names every importer configuration key as a backslash-separated path and declares the record and
 * functions that register them. A path's leading part is itself a declared key, so
 * OPTIONS\LOG_VERBOSITY sits below OPTIONS in the tree DefineTree builds. Values, defaults
 * included, are text throughout. Flag keys keep the spelling of their default, YES/NO or
 * TRUE/FALSE, which decides how config_flags.h compares them.
 */
#pragma once
// The importer's configuration keys and their defaults, declared in this order by start-up:
// DefineImporterKeys (the importer table), DefineCustomConfiguration (the M30871 keys, indirect
// interface type "TRUE", then the collector's keys, see collector_config_keys.h) and
// DefineAddedKeys (keys added since, e.g. SOURCE\CACHE\FILE_CACHE_MB). Defaults that depend on
// the start-up time or the program folder are computed from the arguments.
#include <QList>
#include <QString>

#include "foundation/config/qor_configuration.h"
#include "foundation/core/date_time.h"

namespace qor {

namespace ImporterKeys {
// Group key with an empty default, like SOURCE, TARGET, ZINTRA and the recovery, cache and
// schedule groups.
inline constexpr const char* kOptions = "OPTIONS";
// Defaults to the importer's application title.
inline constexpr const char* kInstanceServiceName = "OPTIONS\\INSTANCE_SERVICE_NAME";
// REFRESH_STATUS_SECONDS defaults to "1", REFRESH_LOG_SECONDS to "2" and REFRESH_LOGSIZE to
// "4096".
inline constexpr const char* kRefreshStatusSeconds = "OPTIONS\\REFRESH_STATUS_SECONDS";
inline constexpr const char* kRefreshLogSeconds = "OPTIONS\\REFRESH_LOG_SECONDS";
inline constexpr const char* kRefreshLogSize = "OPTIONS\\REFRESH_LOGSIZE";
// Defaults to "0"; KEEP_LOGS_FOR defaults to "30".
inline constexpr const char* kLogVerbosity = "OPTIONS\\LOG_VERBOSITY";
inline constexpr const char* kKeepLogsFor = "OPTIONS\\KEEP_LOGS_FOR";
// The protection flags below default to "NO".
inline constexpr const char* kEncryptProtectConfig = "OPTIONS\\ENCRYPT_PROTECT_CONFIG";
inline constexpr const char* kPasswordProtectConfig = "OPTIONS\\PASSWORD_PROTECT_CONFIG";
inline constexpr const char* kPasswordProtectConfigPassword = "OPTIONS\\PASSWORD_PROTECT_CONFIG_PASSWORD";
inline constexpr const char* kPasswordProtectInteractiveImport = "OPTIONS\\PASSWORD_PROTECT_INTERACTIVE_IMPORT";
inline constexpr const char* kAutomatedImport = "OPTIONS\\AUTOMATED_IMPORT";
inline constexpr const char* kSchedule = "OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE";
// Of the three schedule modes only DAILY defaults to "YES", so the defaults select daily at hour
// 0, minute 1. HOURLY defaults to minute 1 and MINUTELY to 10.
inline constexpr const char* kScheduleDaily = "OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\DAILY";
inline constexpr const char* kScheduleDailyHour = "OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\DAILY_HOUR";
inline constexpr const char* kScheduleDailyMinute = "OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\DAILY_MINUTE";
inline constexpr const char* kScheduleHourly = "OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\HOURLY";
inline constexpr const char* kScheduleHourlyMinute = "OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\HOURLY_MINUTE";
inline constexpr const char* kScheduleMinutely = "OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\MINUTELY";
inline constexpr const char* kScheduleMinutelyMinute = "OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\MINUTELY_MINUTE";
// SUBMIT_CALC_REQUEST and REAL_OPERATION_MODE default to "YES".
inline constexpr const char* kSubmitCalcRequest = "OPTIONS\\AUTOMATED_IMPORT\\SUBMIT_CALC_REQUEST";
inline constexpr const char* kRealOperationMode = "OPTIONS\\AUTOMATED_IMPORT\\REAL_OPERATION_MODE";
// Its default is computed from the date part of the day before start-up.
inline constexpr const char* kDefaultLastRun = "OPTIONS\\AUTOMATED_IMPORT\\DEFAULT_LAST_RUN";
inline constexpr const char* kStartdateShiftMinute = "OPTIONS\\AUTOMATED_IMPORT\\STARTDATE_SHIFT_MINUTE";
// The performance flags are TRUE/FALSE keys: THROTTLE defaults to "FALSE", and both message flags
// to "TRUE". POLL_WAIT defaults to "500".
inline constexpr const char* kPerformanceThrottle = "OPTIONS\\PERFORMANCE\\THROTTLE";
inline constexpr const char* kPerformancePollWait = "OPTIONS\\PERFORMANCE\\POLL_WAIT";
inline constexpr const char* kPerformanceMsgBefore = "OPTIONS\\PERFORMANCE\\MSG_BEFORE";
inline constexpr const char* kPerformanceMsgAfter = "OPTIONS\\PERFORMANCE\\MSG_AFTER";
inline constexpr const char* kHideUi = "OPTIONS\\NOIU\\ASKFORDATES\\HIDE_UI";
// FIX_STARTDATE defaults to one day before start-up and FIX_ENDDATE to start-up itself, a window
// of one day.
inline constexpr const char* kFixStartDate = "OPTIONS\\NOIU\\ASKFORDATES\\FIX_STARTDATE";
inline constexpr const char* kFixEndDate = "OPTIONS\\NOIU\\ASKFORDATES\\FIX_ENDDATE";
inline constexpr const char* kLimitFacility = "OPTIONS\\NOIU\\LIMITFACILITY";
inline constexpr const char* kSource = "SOURCE";
inline constexpr const char* kSourceRecovery = "SOURCE\\RECOVERY";
// Source and target recovery both default to "6" attempts and "10" seconds.
inline constexpr const char* kSourceRecoveryAttempts = "SOURCE\\RECOVERY\\ATTEMPTS";
inline constexpr const char* kSourceRecoverySeconds = "SOURCE\\RECOVERY\\SECONDS";
// Defaults to "FALSE".
inline constexpr const char* kStaticCommonImport = "SOURCE\\STATICCOMMONIMPORT";
inline constexpr const char* kSourceCache = "SOURCE\\CACHE";
// The cache flag and its three limit flags default to "TRUE"; each setpoint has its own numeric
// default.
inline constexpr const char* kCacheEnabled = "SOURCE\\CACHE\\ENABLED";
inline constexpr const char* kCacheLimitByDatapoints = "SOURCE\\CACHE\\LIMIT_BY_DATAPOINTS";
inline constexpr const char* kCacheLimitByDays = "SOURCE\\CACHE\\LIMIT_BY_DAYS";
inline constexpr const char* kCacheLimitByBytes = "SOURCE\\CACHE\\LIMIT_BY_BYTES";
inline constexpr const char* kCacheLimitByDatapointsSetpoint = "SOURCE\\CACHE\\LIMIT_BY_DATAPOINTS_SETPOINT";
inline constexpr const char* kCacheLimitByDaysSetpoint = "SOURCE\\CACHE\\LIMIT_BY_DAYS_SETPOINT";
inline constexpr const char* kCacheLimitByBytesSetpoint = "SOURCE\\CACHE\\LIMIT_BY_BYTES_SETPOINT";
// Declared last, through AddedKeyTable rather than the importer table, with default "256".
inline constexpr const char* kCacheFileCacheMb = "SOURCE\\CACHE\\FILE_CACHE_MB";
inline constexpr const char* kTarget = "TARGET";
inline constexpr const char* kTargetRecovery = "TARGET\\RECOVERY";
inline constexpr const char* kTargetRecoveryAttempts = "TARGET\\RECOVERY\\ATTEMPTS";
inline constexpr const char* kTargetRecoverySeconds = "TARGET\\RECOVERY\\SECONDS";
inline constexpr const char* kZintra = "ZINTRA";
// The connection keys default to type "2", provider "SQLNCLI", time-outs "15" and "30", and empty
// customizations.
inline constexpr const char* kConnectionDbType = "ZINTRA\\ZINTRA_CONNECTION_DBTYPE";
inline constexpr const char* kConnectionProvider = "ZINTRA\\ZINTRA_CONNECTION_PROVIDER";
// Default is the placeholder text "type_in_name_of_your_datasource".
inline constexpr const char* kConnectionDataSource = "ZINTRA\\ZINTRA_CONNECTION_DATASOURCE";
inline constexpr const char* kConnectionCustomizations = "ZINTRA\\ZINTRA_CONNECTION_CUSTOMIZATIONS";
inline constexpr const char* kConnectionTimeout = "ZINTRA\\ZINTRA_CONNECTION_TIMEOUT";
inline constexpr const char* kConnectionCommandTimeout = "ZINTRA\\ZINTRA_CONNECTION_COMMAND_TIMEOUT";
// Defaults to "0".
inline constexpr const char* kG2ServerInterfaceId = "ZINTRA\\G2_SERVER_INTERFACE_ID";
// Declared "FALSE" by the importer table, then set to "TRUE" by DefineCustomConfiguration.
inline constexpr const char* kG2IndirectType = "ZINTRA\\G2_INDIRECT_TYPE";
// Declared with the collector's keys by DefineCustomConfiguration, not by the importer table. PATH
// defaults to empty.
inline constexpr const char* kM30871 = "M30871";
inline constexpr const char* kM30871Path = "M30871\\PATH";
inline constexpr const char* kM30871SourceHelpId = "M30871\\SOURCE_HELP_ID";
}  // namespace ImporterKeys

// One declaration: a key and its default.
struct ConfigDeclaration {
  // The full backslash path, as in the constants above.
  QString key;
  // Text stored when the key is declared; numbers and dates are given as text too.
  QString defaultValue;
};

// The importer table in declaration order; dates are computed from the start-up time.
QList<ConfigDeclaration> ImporterKeyTable(const DateTime& startupNow);
// Keys added since the original tables, declared after every other key.
QList<ConfigDeclaration> AddedKeyTable();

// Declares the entries in list order.
void DefineDeclarations(QorConfiguration& config, const QList<ConfigDeclaration>& table);
// startupNow supplies the three date defaults.
void DefineImporterKeys(QorConfiguration& config, const DateTime& startupNow);
// The M30871 keys, "TRUE" assigned to ZINTRA\G2_INDIRECT_TYPE (the effective default), then
// DefineCommonCollectorSettings and DefineCustomCollectorSettings.
void DefineCustomConfiguration(QorConfiguration& config, const QString& programFolder);
// DefineAllImporterKeys calls this last.
void DefineAddedKeys(QorConfiguration& config);
// All of the above, in start-up order.
void DefineAllImporterKeys(QorConfiguration& config, const DateTime& startupNow, const QString& programFolder);

}  // namespace qor
