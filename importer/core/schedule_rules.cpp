/*
 * Keeps one range rule per schedule field, indexed by the ScheduleField value, and turns
 * configuration text into the whole number that field accepts.
 */
#include "importer/core/schedule_rules.h"

#include <array>
#include <cmath>

#include "common/importer_config_keys.h"
#include "common/value_conversions.h"

namespace qor {
namespace {

// The order must match ScheduleField, because RuleOf indexes by the enum's integer value.
constexpr std::array<ScheduleFieldRule, 5> kRules{{
    {ImporterKeys::kScheduleDailyHour, 0, 23, 0, 0},
    {ImporterKeys::kScheduleDailyMinute, 0, 59, 0, 1},
    {ImporterKeys::kScheduleHourlyMinute, 0, 59, 0, 1},
    {ImporterKeys::kScheduleMinutelyMinute, 0, 1440, 10, 10},
    {ImporterKeys::kStartdateShiftMinute, -14400, 14400, -14400, 0},
}};

}  // namespace

const ScheduleFieldRule& RuleOf(ScheduleField field) { return kRules[static_cast<size_t>(field)]; }

std::optional<int32_t> ScheduleValueOfText(ScheduleField field, const QString& text) {
  const auto n = NumberOfText(text);
  if (!n) return std::nullopt;
  const ScheduleFieldRule& rule = RuleOf(field);
  // Rounds to the nearest whole number before limiting. "59.6" for a minute gives 60, which is
  // above 59 and becomes 59, and "-3" for the minutes between imports becomes 10.
  const double whole = std::nearbyint(*n);
  if (whole < rule.low) return rule.belowValue;
  if (whole > rule.high) return rule.high;
  return static_cast<int32_t>(whole);
}

int32_t ScheduleValueOrDefault(ScheduleField field, const QString& text) {
  return ScheduleValueOfText(field, text).value_or(RuleOf(field).defaultValue);
}

}  // namespace qor
