/*
 * Builds the importer's key tables and declares them on a configuration. ImporterKeyTable pairs
 * each key with its default, and DefineDeclarations passes each pair to DefineTree in list order.
 * DefineAllImporterKeys runs the importer table, then the custom and collector keys, then the
 * added keys. The three date defaults are computed on each call from the start-up time it is
 * given.
 */
#include "common/importer_config_keys.h"

#include "common/collector_config_keys.h"
#include "common/program_identity.h"

namespace qor {

using namespace ImporterKeys;

QList<ConfigDeclaration> ImporterKeyTable(const DateTime& startupNow) {
  // Taken from the date part, so the time of day is dropped; dayAgo and now keep it.
  const QString yesterdayMidnight = startupNow.date().addDays(-1).toText(DateFormat::Config);
  const QString dayAgo = startupNow.addDays(-1).toText(DateFormat::Config);
  const QString now = startupNow.toText(DateFormat::Config);
  // d takes a QString already built, such as a date; s takes two Latin-1 literals.
  auto d = [](const char* key, const QString& value) { return ConfigDeclaration{QString::fromLatin1(key), value}; };
  auto s = [](const char* key, const char* value) {
    return ConfigDeclaration{QString::fromLatin1(key), QString::fromLatin1(value)};
  };
  // Each group key, such as OPTIONS, SOURCE or ZINTRA, is listed before the keys below it. Group
  // keys default to empty text.
  return {
      s(kOptions, ""),
      s(kInstanceServiceName, ImporterIdentity::kApplicationTitle),
      s(kRefreshStatusSeconds, "1"),
      s(kRefreshLogSeconds, "2"),
      s(kRefreshLogSize, "4096"),
      s(kLogVerbosity, "0"),
      s(kKeepLogsFor, "30"),
      s(kEncryptProtectConfig, "NO"),
      s(kPasswordProtectConfig, "NO"),
      s(kPasswordProtectConfigPassword, "50713"),
      s(kPasswordProtectInteractiveImport, "NO"),
      s(kAutomatedImport, ""),
      s(kSchedule, ""),
      s(kScheduleDaily, "YES"),
      s(kScheduleDailyHour, "0"),
      s(kScheduleDailyMinute, "1"),
      s(kScheduleHourly, "NO"),
      s(kScheduleHourlyMinute, "1"),
      s(kScheduleMinutely, "NO"),
      s(kScheduleMinutelyMinute, "10"),
      s(kSubmitCalcRequest, "YES"),
      s(kRealOperationMode, "YES"),
      d(kDefaultLastRun, yesterdayMidnight),
      s(kStartdateShiftMinute, "0"),
      s(kPerformanceThrottle, "FALSE"),
      s(kPerformancePollWait, "500"),
      s(kPerformanceMsgBefore, "TRUE"),
      s(kPerformanceMsgAfter, "TRUE"),
      s(kHideUi, "FALSE"),
      d(kFixStartDate, dayAgo),
      d(kFixEndDate, now),
      s(kLimitFacility, ""),
      s(kSource, ""),
      s(kSourceRecovery, ""),
      s(kSourceRecoveryAttempts, "6"),
      s(kSourceRecoverySeconds, "10"),
      s(kStaticCommonImport, "FALSE"),
      s(kSourceCache, ""),
      s(kCacheEnabled, "TRUE"),
      s(kCacheLimitByDatapoints, "TRUE"),
      s(kCacheLimitByDays, "TRUE"),
      s(kCacheLimitByBytes, "TRUE"),
      s(kCacheLimitByDatapointsSetpoint, "60480"),
      s(kCacheLimitByDaysSetpoint, "14"),
      s(kCacheLimitByBytesSetpoint, "483840"),
      s(kTarget, ""),
      s(kTargetRecovery, ""),
      s(kTargetRecoveryAttempts, "6"),
      s(kTargetRecoverySeconds, "10"),
      s(kZintra, ""),
      s(kConnectionDbType, "2"),
      s(kConnectionProvider, "SQLNCLI"),
      s(kConnectionDataSource, "type_in_name_of_your_datasource"),
      s(kConnectionCustomizations, ""),
      s(kConnectionTimeout, "15"),
      s(kConnectionCommandTimeout, "30"),
      s(kG2ServerInterfaceId, "0"),
      s(kG2IndirectType, "FALSE"),
  };
}

QList<ConfigDeclaration> AddedKeyTable() {
  // Megabytes of parsed data files the source keeps between slot queries.
  return {{QString::fromLatin1(kCacheFileCacheMb), QStringLiteral("256")}};
}

void DefineDeclarations(QorConfiguration& config, const QList<ConfigDeclaration>& table) {
  // One DefineTree call per entry, with its default, in table order.
  for (const ConfigDeclaration& d : table) config.DefineTree(d.key, d.defaultValue);
}

void DefineImporterKeys(QorConfiguration& config, const DateTime& startupNow) {
  DefineDeclarations(config, ImporterKeyTable(startupNow));
}

void DefineCustomConfiguration(QorConfiguration& config, const QString& programFolder) {
  config.DefineTree(QString::fromLatin1(kM30871), QString());
  config.DefineTree(QString::fromLatin1(kM30871Path), QString());
  // The help id default is stored as text like every other value.
  config.DefineTree(QString::fromLatin1(kM30871SourceHelpId), QStringLiteral("12463"));
  // setItem, not DefineTree: the importer table declared this key with "FALSE", and this
  // overwrites it with "TRUE". It therefore has to run after DefineImporterKeys, since an
  // undeclared key raises QorError.
  config.setItem(QString::fromLatin1(kG2IndirectType), QStringLiteral("TRUE"));
  // The program folder is passed on only to the common collector settings.
  DefineCommonCollectorSettings(config, programFolder);
  DefineCustomCollectorSettings(config);
}

void DefineAddedKeys(QorConfiguration& config) { DefineDeclarations(config, AddedKeyTable()); }

void DefineAllImporterKeys(QorConfiguration& config, const DateTime& startupNow, const QString& programFolder) {
  // The importer table comes first because DefineCustomConfiguration sets one of its keys. The
  // added keys come last.
  DefineImporterKeys(config, startupNow);
  DefineCustomConfiguration(config, programFolder);
  DefineAddedKeys(config);
}

}  // namespace qor
