/*
 * Writes the last run date in the configuration's date form and reads it back. Reading tries that
 * form first, then month/day/year with an optional time and AM/PM, then anything
 * DateTime::parseAny accepts, except a text ending in Z.
 */
#include "collector/source/last_run_date_text.h"

#include <QRegularExpression>

namespace qor {

QString lastRunDateText(const DateTime& date) { return date.toText(DateFormat::Config); }

std::optional<DateTime> parseLastRunDateText(const QString& raw) {
  const QString text = raw.trimmed();
  if (auto d = DateTime::fromText(text, DateFormat::Config)) return d;
  static const QRegularExpression kRegional(QStringLiteral(
      R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?(?:\s*([AaPp])[Mm])?)?$)"));
  if (const auto m = kRegional.match(text); m.hasMatch()) {
    // With no time group the captures are empty and toInt gives 0, so a date alone reads as
    // midnight.
    int hour = m.captured(4).toInt();
    const QString half = m.captured(7).toUpper();
    if (!half.isEmpty()) {
      if (hour < 1 || hour > 12) return std::nullopt;
      // Gives 12 AM as 0 and 12 PM as 12: 12 P is 0 + 12 = 12, 1 P is 13, 12 A is 0.
      hour = (hour % 12) + (half == QLatin1String("P") ? 12 : 0);
    }
    return DateTime::fromParts(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt(), hour,
                               m.captured(5).toInt(), m.captured(6).toInt());
  }
  // A "Z" stamp would claim UTC where the file keeps local time; such a text is not ours.
  if (text.endsWith(u'Z')) return std::nullopt;
  return DateTime::parseAny(text);
}

}  // namespace qor
