/*
 * Builds the collector's declaration tables as ordered key and default lists and hands them to the
 * configuration. The common table puts its output folders below the program folder and its
 * schedule keys under AUTOMATED_XML_CREATION\SCHEDULE. The custom table adds the numbered tag
 * keys, and the custom definition then assigns the schedule flags over the declared defaults. The
 * tables are plain lists, so they can be read without a configuration.
 */
#include "importer/core/collector_config_keys.h"

namespace qor {

using namespace CollectorKeys;

namespace {

// Keys and defaults are Latin-1 literals; Decl only pairs them.
ConfigDeclaration Decl(const char* key, const char* value) {
  return {QString::fromLatin1(key), QString::fromLatin1(value)};
}

}  // namespace

QList<ConfigDeclaration> CommonCollectorKeyTable(const QString& programFolder) {
  // One trailing slash is dropped so the folder joins "/collector/..." without a doubled
  // separator; e.g. "/opt/q/" gives "/opt/q/collector/Output/Live".
  const QString folder = programFolder.endsWith(QLatin1Char('/')) ? programFolder.chopped(1) : programFolder;
  const QString schedule = QString::fromLatin1(kAutomatedXmlCreation) + QStringLiteral("\\SCHEDULE");
  auto sched = [&schedule](const char* leaf, const char* value) {
    // An empty leaf names the SCHEDULE key itself; any other leaf follows a backslash, e.g.
    // "DAILY" gives ...\SCHEDULE\DAILY.
    return ConfigDeclaration{leaf[0] ? schedule + QLatin1Char('\\') + QLatin1String(leaf) : schedule,
                             QString::fromLatin1(value)};
  };
  return {
      Decl(ImporterKeys::kEncryptProtectConfig, "NO"),
      Decl(ImporterKeys::kPasswordProtectConfig, "NO"),
      Decl(ImporterKeys::kPasswordProtectConfigPassword, "50713"),
      Decl("COLLECTOR_OPTIONS", ""),
      Decl("COLLECTOR_OPTIONS\\REFRESH_STATUS_SECONDS", "1"),
      Decl("COLLECTOR_OPTIONS\\REFRESH_LOG_SECONDS", "2"),
      Decl("COLLECTOR_OPTIONS\\REFRESH_LOGSIZE", "4096"),
      Decl("COLLECTOR_OPTIONS\\LOG_VERBOSITY", "0"),
      Decl("COLLECTOR_OPTIONS\\KEEP_LOGS_FOR", "30"),
      Decl("COLLECTOR_OPTIONS\\SHOW_DATA_VIEWER", "NO"),
      Decl("COLLECTOR_OPTIONS\\COMPRESS_XML", "NO"),
      Decl("COLLECTOR_OPTIONS\\ENCRYPT_XML", "NO"),
      Decl("COLLECTOR_OPTIONS\\UTCTIME", "NO"),
      {QStringLiteral("COLLECTOR_OPTIONS\\XML_LIVE_FILE_PATH"), folder + QStringLiteral("/collector/Output/Live")},
      {QStringLiteral("COLLECTOR_OPTIONS\\XML_HISTORICAL_FILE_PATH"),
       folder + QStringLiteral("/collector/Output/Historical")},
      Decl("COLLECTOR_OPTIONS\\KEEP_XMLFILES_FOR", "90"),
      Decl(kAutomatedXmlCreation, ""),
      sched("", ""),
      sched("DAILY", "NO"),
      sched("DAILY_HOUR", "0"),
      sched("DAILY_MINUTE", "1"),
      sched("HOURLY", "NO"),
      sched("HOURLY_MINUTE", "1"),
      sched("MINUTELY", "YES"),
      sched("MINUTELY_MINUTE", "1"),
      Decl(kEnableDailySchedule, "YES"),
      Decl(kEnableHourlySchedule, "YES"),
      Decl(kEnableMinutelySchedule, "YES"),
  };
}

QList<ConfigDeclaration> CustomCollectorKeyTable() {
  QList<ConfigDeclaration> table = {
      Decl("M52904", ""),
      Decl("M52904\\CSR_CONNECTION_DATASOURCE", "Localhost\\SQLExpress"),
      Decl("M52904\\CSR_CONNECTION_DBTYPE", "0"),
      Decl("M52904\\CSR_CONNECTION_CATALOG", ""),
      Decl("M52904\\CSR_CONNECTION_PROVIDER", "SQLNCLI11"),
      Decl("M52904\\CSR_CONNECTION_CUSTOMIZATION", ""),
      Decl("M52904\\CSR_CONNECTION_TIMEOUT", "15"),
      Decl("M52904\\CSR_CONNECTION_COMMAND_TIMEOUT", "30"),
      Decl("M52904\\CSR_CONNECTION_PASSWORD", ""),
      Decl("M52904\\CSR_CONNECTION_USERID", ""),
      Decl(kTagCount, "0"),
      Decl("M52904\\SOURCENODE_DESC", "Node Name"),
      Decl("M52904\\SOURCETAG_DESC", "Source Tag Name"),
  };
  // TAG1 through TAG2000 (kMaxTags) get null defaults and sit between TAGCOUNT and the
  // COLLECTOR_ID block; the last key is M52904\TAG2000.
  for (int i = 1; i <= kMaxTags; ++i) table.append({QString::fromLatin1(kTagPrefix) + QString::number(i), QString()});
  table += {
      Decl(kCollectorId, "52904"),
      Decl("M52904\\COLLECTOR_NAME", "M52904"),
      Decl("M52904\\XML_FILE_NAME_FORMAT", "YYYYMMDD_HH"),
      Decl("M52904\\DATA_PTS_PER_FILE", "60"),
      Decl("M52904\\SOURCETAG_CONTAINS_SERVER", "NO"),
      Decl("M52904\\SOURCETAG_DELIMITER", "."),
  };
  return table;
}

QList<ConfigDeclaration> CollectorScheduleAssignments() {
  // Daily and every-minute creation are switched off both as enabled and as selected schedule;
  // hourly is on in both.
  return {
      Decl(kEnableDailySchedule, "NO"),  Decl(kEnableHourlySchedule, "YES"), Decl(kScheduleHourly, "YES"),
      Decl(kScheduleMinutely, "NO"),     Decl(kScheduleDaily, "NO"),         Decl(kEnableMinutelySchedule, "NO"),
  };
}

void DefineCommonCollectorSettings(QorConfiguration& config, const QString& programFolder) {
  DefineDeclarations(config, CommonCollectorKeyTable(programFolder));
}

void DefineCustomCollectorSettings(QorConfiguration& config) {
  DefineDeclarations(config, CustomCollectorKeyTable());
  // The assignments run after the declarations, so they act on keys already declared and replace
  // their declared defaults.
  for (const ConfigDeclaration& a : CollectorScheduleAssignments()) config.setItem(a.key, a.defaultValue);
}

}  // namespace qor
