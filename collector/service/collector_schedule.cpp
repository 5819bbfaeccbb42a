/*
 * Turns the schedule keys of a configuration into a CollectorSchedule and computes the next wake
 * time from it, and reads the log verbosity the same way. read picks the kind and then parses
 * every number through LimitedNumber, each with its own range, below-range value and default.
 * nextWakeAfter uses only the fields that belong to the chosen kind.
 */
#include "collector/service/collector_schedule.h"

#include <algorithm>
#include <cmath>

#include "common/collector_config_keys.h"
#include "common/config_flags.h"
#include "common/value_conversions.h"
#include "foundation/config/qor_configuration.h"

namespace qor {
namespace {

// A number rounded half to even and limited to [low, high]; below low gives belowValue; text that
// is not a number gives fallback.
int32_t LimitedNumber(const QString& text, int32_t low, int32_t high, int32_t belowValue, int32_t fallback) {
  const auto n = NumberOfText(text);
  if (!n) return fallback;
  // nearbyint follows the current rounding mode, which by default rounds half to even: "2.5" gives
  // 2 and "3.5" gives 4.
  const double whole = std::nearbyint(*n);
  // For example, minutelyMinutesOf("-3") gives 10 because it is below 0, and
  // minutelyMinutesOf("2000") gives 1440.
  if (whole < low) return belowValue;
  if (whole > high) return high;
  return static_cast<int32_t>(whole);
}

QString Item(const QorConfiguration& config, const char* key) { return config.item(QString::fromLatin1(key)); }

}  // namespace

int32_t CollectorSchedule::hourlyMinuteOf(const QString& text) { return LimitedNumber(text, 0, 59, 0, 1); }
int32_t CollectorSchedule::minutelyMinutesOf(const QString& text) { return LimitedNumber(text, 0, 1440, 10, 10); }
int32_t CollectorSchedule::dailyHourOf(const QString& text) { return LimitedNumber(text, 0, 23, 0, 0); }
int32_t CollectorSchedule::dailyMinuteOf(const QString& text) { return LimitedNumber(text, 0, 59, 0, 1); }

CollectorSchedule CollectorSchedule::read(const QorConfiguration& config) {
  using namespace CollectorKeys;
  CollectorSchedule s;
  if (IsExactlyYes(Item(config, kScheduleHourly))) {
    s.kind = CollectorScheduleKind::Hourly;
  } else if (IsExactlyYes(Item(config, kScheduleMinutely))) {
    s.kind = CollectorScheduleKind::Minutely;
  } else {
    s.kind = CollectorScheduleKind::Daily;
  }
  s.hourlyMinute = hourlyMinuteOf(Item(config, kScheduleHourlyMinute));
  s.minutelyMinutes = minutelyMinutesOf(Item(config, kScheduleMinutelyMinute));
  s.dailyHour = dailyHourOf(Item(config, kScheduleDailyHour));
  s.dailyMinute = dailyMinuteOf(Item(config, kScheduleDailyMinute));
  return s;
}

DateTime CollectorSchedule::nextWakeAfter(const DateTime& now) const {
  const DateTime today = now.date();
  switch (kind) {
    case CollectorScheduleKind::Hourly:
      // Example: now 14:37 with hourlyMinute 1 gives today 14:01 plus one hour, which is 15:01.
      // The result can therefore be less than an hour after now.
      return today.addMinutes(now.hour() * 60 + hourlyMinute).addHours(1);
    case CollectorScheduleKind::Minutely:
      return now.addMinutes(minutelyMinutes);
    case CollectorScheduleKind::Daily:
      break;
  }
  // Example: dailyHour 2 and dailyMinute 30 give tomorrow at 02:30, even when today's 02:30 has
  // not yet come.
  return today.addMinutes(dailyHour * 60 + dailyMinute).addDays(1);
}

int16_t EffectiveCollectorVerbosity(const QString& text) {
  const auto n = NumberOfText(text);
  if (!n) return 0;
  // Example: "12.4" gives 9 and "-1" gives 0.
  return static_cast<int16_t>(std::clamp(std::nearbyint(*n), 0.0, 9.0));
}

}  // namespace qor
