#pragma once
// The date shortcuts of the date-range windows: 36 named ranges ("LAST HOUR", "YESTERDAY",
// "30 DAYS 3 DAYS AGO", ...) worked out from a reference time "now". Whole days start at
// midnight of now's calendar day ("today"); "n days before today" is midnight n days earlier.
// Months and years are calendar months and years (a day that the target month lacks is clamped
// to its last day). The shortcut text is compared upper-cased; "LAST QUARTER" and
// "QUARTER TO DATE" are accepted besides the list's own spellings "LAST QUATER" and
// "QUATER TO DATE".
#include <QString>
#include <QStringList>
#include <optional>

#include "foundation/core/date_time.h"
#include "importer/core/driver/import_seams.h"

namespace qor {

enum class DateResolution { Day, Hour, Minute, Other };

// Day: midnight; Hour: the whole hour; Minute: the whole minute; Other: midnight.
DateTime RoundDownDate(const DateTime& date, DateResolution resolution);

// The 36 shortcut texts in the order the windows list them.
const QStringList& RelativeDateShortcuts();
// The list position of a shortcut text (any case; the QUARTER spellings find the QUATER
// entries); -1 for a text that names none.
int ShortcutIndex(const QString& shortcut);
// The list entry the windows select when they open ("YESTERDAY AND TODAY").
inline constexpr int kDefaultShortcutIndex = 3;

// The range of a shortcut at the reference time; nullopt for a text that names none.
std::optional<DateRange> RelativeDateRange(const QString& shortcut, const DateTime& now);

// The calendar quarter before the one three months back from now: its first day to its last day,
// both at midnight (the end is the period's own last day, unlike LAST MONTH and LAST YEAR).
DateRange LastQuarterRange(const DateTime& now);

}  // namespace qor
