/*
 * Builds the declaration tables, each a list of key and default-value pairs, that
 * DefineDeclarations registers in a QorConfiguration: the common options group, the collector's
 * custom group, and the proxy file's keys. Custom keys are the default root followed by a name
 * that already starts with a backslash, so plain concatenation yields a full key.
 * DefineCustomCollectorSettings declares its table first and then writes the schedule assignments
 * with setItem, so those assignments replace the defaults the common table declared.
 */
#include "common/collector_config_keys.h"

namespace qor {

using namespace CollectorKeys;

namespace {

// Converts both texts from Latin-1 and otherwise keeps the key exactly as given.
ConfigDeclaration Decl(const char* key, const char* value) {
  return {QString::fromLatin1(key), QString::fromLatin1(value)};
}

// A key of the collector's own group below the default root.
ConfigDeclaration Custom(const char* name, const char* value) {
  // For example, the default root plus "\\TAGCOUNT" gives the root, a backslash, then TAGCOUNT.
  return {QString::fromLatin1(kDefaultRoot) + QLatin1String(name), QString::fromLatin1(value)};
}

}  // namespace

// With the declared default id, CollectorIdentity::kProductNumber, the root is "M" followed by
// that number.
QString CollectorKeyRoot(const QorConfiguration& config) {
  return QStringLiteral("M") + config.item(QString::fromLatin1(kCollectorId));
}

QList<ConfigDeclaration> CommonCollectorKeyTable(const QString& programFolder) {
  // Removes one trailing slash, so "/opt/q/" becomes "/opt/q" and the output folders below do not
  // contain a doubled slash.
  const QString folder = programFolder.endsWith(QLatin1Char('/')) ? programFolder.chopped(1) : programFolder;
  // The two folder entries are built as QStrings here because their defaults depend on
  // programFolder and cannot go through Decl.
  return {
      Decl(ImporterKeys::kEncryptProtectConfig, "NO"),
      Decl(ImporterKeys::kPasswordProtectConfig, "NO"),
      Decl(ImporterKeys::kPasswordProtectConfigPassword, "50713"),
      Decl(kOptions, ""),
      Decl(kRefreshStatusSeconds, "1"),
      Decl(kRefreshLogSeconds, "2"),
      Decl(kRefreshLogSize, "4096"),
      Decl(kLogVerbosity, "0"),
      Decl(kKeepLogsFor, "30"),
      Decl(kShowDataViewer, "NO"),
      Decl(kCompressXml, "NO"),
      Decl(kEncryptXml, "NO"),
      Decl(kUtcTime, "NO"),
      {QString::fromLatin1(kXmlLiveFilePath), folder + QStringLiteral("/collector/Output/Live")},
      {QString::fromLatin1(kXmlHistoricalFilePath), folder + QStringLiteral("/collector/Output/Historical")},
      Decl(kKeepXmlFilesFor, "90"),
      Decl(kAutomatedXmlCreation, ""),
      Decl(kSchedule, ""),
      Decl(kScheduleDaily, "NO"),
      Decl(kScheduleDailyHour, "0"),
      Decl(kScheduleDailyMinute, "1"),
      Decl(kScheduleHourly, "NO"),
      Decl(kScheduleHourlyMinute, "1"),
      Decl(kScheduleMinutely, "YES"),
      Decl(kScheduleMinutelyMinute, "1"),
      Decl(kEnableDailySchedule, "YES"),
      Decl(kEnableHourlySchedule, "YES"),
      Decl(kEnableMinutelySchedule, "YES"),
  };
}

QList<ConfigDeclaration> CustomCollectorKeyTable() {
  QList<ConfigDeclaration> table = {
      Decl(kDefaultRoot, ""),
      Custom(kCsrConnectionDataSource, "Localhost\\SQLExpress"),
      Custom(kCsrConnectionDbType, "0"),
      Custom(kCsrConnectionCatalog, ""),
      Custom(kCsrConnectionProvider, "SQLNCLI11"),
      Custom(kCsrConnectionCustomization, ""),
      Custom(kCsrConnectionTimeout, "15"),
      Custom(kCsrConnectionCommandTimeout, "30"),
      Custom(kCsrConnectionPassword, ""),
      Custom(kCsrConnectionUserId, ""),
      Custom(kTagCount, "0"),
      Custom(kSourceNodeDesc, "Node Name"),
      Custom(kSourceTagDesc, "Source Tag Name"),
  };
  // Declares one key per tag slot, root + "\\TAG" + 1 through root + "\\TAG" + kMaxTags, each with
  // an empty default.
  const QString tagPrefix = QString::fromLatin1(kDefaultRoot) + QLatin1String(kTagPrefix);
  for (int i = 1; i <= kMaxTags; ++i) table.append({tagPrefix + QString::number(i), QString()});
  // COLLECTOR_ID is a common-group key, so it goes through Decl rather than Custom.
  table += {
      Decl(kCollectorId, CollectorIdentity::kProductNumber),
      Custom(kCollectorName, CollectorIdentity::kProductCode),
      Custom(kFileNameFormat, "YYYYMMDD_HH"),
      Custom(kPointsPerFile, "60"),
      Custom(kContainsServer, "NO"),
      Custom(kDelimiter, "."),
  };
  return table;
}

QList<ConfigDeclaration> CollectorScheduleAssignments() {
  // These are values assigned after declaration, not declarations; together they switch hourly
  // creation on and daily and every-minute creation off.
  return {
      Decl(kEnableDailySchedule, "NO"),  Decl(kEnableHourlySchedule, "YES"), Decl(kScheduleHourly, "YES"),
      Decl(kScheduleMinutely, "NO"),     Decl(kScheduleDaily, "NO"),         Decl(kEnableMinutelySchedule, "NO"),
  };
}

QList<ConfigDeclaration> CollectorProxyKeyTable() {
  return {
      Decl(ImporterKeys::kOptions, ""),
      Decl(kProxyUseInterfaceConfig, "YES"),
      Decl(ImporterKeys::kInstanceServiceName, CollectorIdentity::kApplicationTitle),
      Decl(kProxyInstanceTrayAppName, CollectorIdentity::kApplicationTitle),
      Decl(kProxyStartAsService, "NO"),
  };
}

void DefineCommonCollectorSettings(QorConfiguration& config, const QString& programFolder) {
  DefineDeclarations(config, CommonCollectorKeyTable(programFolder));
}

void DefineCustomCollectorSettings(QorConfiguration& config) {
  DefineDeclarations(config, CustomCollectorKeyTable());
  for (const ConfigDeclaration& a : CollectorScheduleAssignments()) config.setItem(a.key, a.defaultValue);
}

// Works on the separate proxy configuration object, not on the main store.
void DefineCollectorProxyKeys(QorConfiguration& proxy) { DefineDeclarations(proxy, CollectorProxyKeyTable()); }

}  // namespace qor
