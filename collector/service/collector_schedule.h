#pragma once
// CollectorSchedule: when the collector's scheduler runs next, from the schedule keys under
// COLLECTOR_OPTIONS\AUTOMATED_XML_CREATION\SCHEDULE. The kind is chosen in this order, each flag
// compared exactly with "YES" ("yes" is not YES): HOURLY, then MINUTELY, else daily. The
// ENABLE_... and SCHEDULE\DAILY keys only steer the settings dialog and are not read here.
// Next wake time from the time a due tick started (today = that date at midnight):
//   hourly:   today + (hour of now x 60 + HOURLY_MINUTE) minutes + 1 hour
//   minutely: now + MINUTELY_MINUTE minutes
//   daily:    today + (DAILY_HOUR x 60 + DAILY_MINUTE) minutes + 1 day
// The numbers are read as the settings dialog stores them: rounded, DAILY_HOUR limited to 0..23,
// the minutes of the hour to 0..59, MINUTELY_MINUTE to 0..1440 with a negative value taken as 10;
// text that is not a number gives the key's default (0, 1, 1 and 10).
#include <QString>
#include <cstdint>

#include "foundation/core/date_time.h"

namespace qor {

class QorConfiguration;

enum class CollectorScheduleKind { Hourly, Minutely, Daily };

struct CollectorSchedule {
  CollectorScheduleKind kind = CollectorScheduleKind::Hourly;
  int32_t hourlyMinute = 1;
  int32_t minutelyMinutes = 10;
  int32_t dailyHour = 0;
  int32_t dailyMinute = 1;

  // The schedule the configuration in memory describes; QorError 10781 when the keys are not
  // declared.
  static CollectorSchedule read(const QorConfiguration& config);
  // Each number as the configuration holds it (see above).
  static int32_t hourlyMinuteOf(const QString& text);
  static int32_t minutelyMinutesOf(const QString& text);
  static int32_t dailyHourOf(const QString& text);
  static int32_t dailyMinuteOf(const QString& text);

  // The earliest time of the next run after a due tick that started at now.
  DateTime nextWakeAfter(const DateTime& now) const;
};

// COLLECTOR_OPTIONS\LOG_VERBOSITY as the collector applies it: a number rounded and limited to
// 0..9; anything else 0 (as at start-up).
int16_t EffectiveCollectorVerbosity(const QString& text);

}  // namespace qor
