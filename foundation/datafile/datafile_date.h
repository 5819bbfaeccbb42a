#pragma once
// Time stamps of a data file: "yyyy-mm-ddThh:mm:ssZ", exactly 20 characters, always UTC.
// Reading is deliberately forgiving about field ranges, as files of older writers need: each
// field must be the right number of digits, but a value past its range carries into the next
// larger unit (month 13 is January of the next year, minute 60 the next hour, day 00 the last
// day of the month before). Anything else (a blank for "T", a missing "Z", letters) is refused.
#include <QString>
#include <string_view>

#include "foundation/core/date_time.h"

namespace qor::datafile {

// The text the writer stores for a UTC time.
QString formatTimeStamp(const DateTime& utc);

// The date of a time-stamp text (trimmed first); *ok false and the zero date when refused.
DateTime parseTimeStamp(std::string_view text, bool* ok);
DateTime parseTimeStamp(const QString& text, bool* ok);
// The same check; the fields as written, joined by "_": "2026_12_09_14_05_00". Empty when refused.
QString timeStampFields(const QString& text, bool* ok);

}  // namespace qor::datafile
