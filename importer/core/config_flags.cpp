/*
 * Reads a flag text: TRUE or FALSE in any case and with any surrounding spaces, else a number,
 * where nonzero is true (" 2 " gives true); anything else gives nullopt.
 */
#include "importer/core/config_flags.h"

#include "importer/core/value_conversions.h"

namespace qor {

std::optional<bool> TextToBoolean(const QString& value) {
  const QString text = value.trimmed().toUpper();
  if (text == QLatin1String("TRUE")) return true;
  if (text == QLatin1String("FALSE")) return false;
  if (const auto n = NumberOfText(text)) return *n != 0.0;
  return std::nullopt;
}

}  // namespace qor
