#pragma once
// The last run date as the INI file holds it. Written in the configuration's date form
// "MM-dd-yyyy HH:mm:ss" (local wall time, always with its time), which reads back to the second.
// Read as well: what older collectors wrote, the regional short date and long time of an English
// (United States) system, "1/31/2024 1:05:00 PM", or the date alone for midnight; and the other
// unambiguous forms dates take in this system (log form, "yyyy-MM-dd HH:mm:ss").
#include <QString>
#include <optional>

#include "foundation/core/date_time.h"

namespace qor {

QString lastRunDateText(const DateTime& date);
std::optional<DateTime> parseLastRunDateText(const QString& text);

}  // namespace qor
