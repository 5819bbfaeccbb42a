/*
 * Converts the text of the dialogs' numeric fields. NumberOfText parses the text,
 * WholeNumberOfText rounds the result, ClampedWholeNumber limits it to a range before the int32
 * cast, and NumberTextOr picks the text a field shows.
 */
#include "common/collector_settings/settings_numbers.h"

#include <cmath>

#include "common/value_conversions.h"

namespace qor {

std::optional<double> WholeNumberOfText(const QString& text) {
  const auto number = NumberOfText(text);
  if (!number) return std::nullopt;
  return std::nearbyint(*number);  // the default rounding mode: half to even
}

std::optional<int32_t> ClampedWholeNumber(const QString& text, int32_t low, int32_t high) {
  const auto whole = WholeNumberOfText(text);
  if (!whole) return std::nullopt;
  // Comparing while still a double keeps huge entries from overflowing: "1e12" with high 99
  // returns 99.
  if (*whole < low) return low;
  if (*whole > high) return high;
  return static_cast<int32_t>(*whole);
}

QString NumberTextOr(const QString& stored, const QString& fallback) {
  return NumberOfText(stored) ? stored.trimmed() : fallback;
}

}  // namespace qor
