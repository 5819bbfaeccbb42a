#pragma once
// The ranges of the automated-import schedule values. A value is first rounded to a whole number
// and then limited; a value below the range takes the field's "below" value (for the minutes
// between imports that is the default 10, not the lower bound), one above it the upper bound.
//   DAILY_HOUR 0..23, DAILY_MINUTE 0..59, HOURLY_MINUTE 0..59, MINUTELY_MINUTE 0..1440 (below: 10),
//   STARTDATE_SHIFT_MINUTE -14400..14400.
#include <QString>
#include <cstdint>
#include <optional>

namespace qor {

enum class ScheduleField { DailyHour, DailyMinute, HourlyMinute, MinutelyMinute, StartDateShiftMinute };

struct ScheduleFieldRule {
  const char* key;
  int32_t low, high;
  int32_t belowValue;
  int32_t defaultValue;  // the declared default, for a stored value that is not a number
};

const ScheduleFieldRule& RuleOf(ScheduleField field);
// The limited whole number of a numeric text; nullopt when the text is not a number.
std::optional<int32_t> ScheduleValueOfText(ScheduleField field, const QString& text);
// The limited number of a stored value, or the field's default when it is not a number.
int32_t ScheduleValueOrDefault(ScheduleField field, const QString& text);

}  // namespace qor
