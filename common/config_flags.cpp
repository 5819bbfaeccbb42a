/*
 * Two text-to-Boolean readers. TextToBoolean marks unreadable text as nullopt, and ConvertsToTrue
 * counts it as false.
 */
#include "common/config_flags.h"

#include "common/value_conversions.h"

namespace qor {

std::optional<bool> TextToBoolean(const QString& value) {
  const QString text = value.trimmed().toUpper();
  if (text == QLatin1String("TRUE")) return true;
  if (text == QLatin1String("FALSE")) return false;
  // " 2 " gives true, "0.0" gives false, and "yes" gives nullopt.
  if (const auto n = NumberOfText(text)) return *n != 0.0;
  return std::nullopt;
}

bool ConvertsToTrue(const QString& text) {
  const QString t = text.trimmed();
  if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
  const std::optional<double> number = NumberOfText(t);
  return number.has_value() && *number != 0.0;
}

}  // namespace qor
