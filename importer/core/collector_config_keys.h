#pragma once
// The collector's configuration keys, declared by the importer too so that either program can
// read and write them in the one shared file. DefineCommonCollectorSettings declares the common
// table (its first three keys repeat importer keys and change nothing: the first declaration
// wins); DefineCustomCollectorSettings declares the M52904 table, including M52904\TAG1 ..
// M52904\TAG2000, and then assigns the schedule so that the effective default is hourly (daily
// and every-minute creation disabled). Values in the file replace all of these on reading.
#include <QList>
#include <QString>

#include "foundation/config/qor_configuration.h"
#include "importer/core/importer_config_keys.h"

namespace qor {

namespace CollectorKeys {
inline constexpr const char* kCollectorId = "COLLECTOR_OPTIONS\\COLLECTOR_ID";
inline constexpr const char* kAutomatedXmlCreation = "COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION";
inline constexpr const char* kScheduleDaily = "COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\SCHEDULE\\DAILY";
inline constexpr const char* kScheduleHourly = "COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\SCHEDULE\\HOURLY";
inline constexpr const char* kScheduleMinutely = "COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\SCHEDULE\\MINUTELY";
inline constexpr const char* kEnableDailySchedule = "COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\ENABLE_DAILY_SCHEDULE";
inline constexpr const char* kEnableHourlySchedule = "COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\ENABLE_HOURLY_SCHEDULE";
inline constexpr const char* kEnableMinutelySchedule =
    "COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\ENABLE_MINUTELY_SCHEDULE";
inline constexpr const char* kTagCount = "M52904\\TAGCOUNT";
inline constexpr const char* kTagPrefix = "M52904\\TAG";  // followed by 1 .. kMaxTags
inline constexpr int kMaxTags = 2000;
}  // namespace CollectorKeys

// The common table in declaration order; the output folders lie below programFolder.
QList<ConfigDeclaration> CommonCollectorKeyTable(const QString& programFolder);
// The custom (M52904) table in declaration order.
QList<ConfigDeclaration> CustomCollectorKeyTable();
// The assignments that make the hourly schedule the effective default, in order.
QList<ConfigDeclaration> CollectorScheduleAssignments();

void DefineCommonCollectorSettings(QorConfiguration& config, const QString& programFolder);
void DefineCustomCollectorSettings(QorConfiguration& config);

}  // namespace qor
