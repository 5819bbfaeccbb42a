#pragma once
// The conversions both programs apply to configuration texts and database column values. Numbers
// are written with "." as the decimal separator whatever the process locale; a value that is not
// a finite number, not a whole number in range or not a date gives nullopt, and each caller
// chooses its own default.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

#include "foundation/core/date_time.h"

namespace qor {

// A number written as text: blanks around it allowed, optional sign, "." decimals, exponent.
// No group separators, no infinity or NaN.
std::optional<double> NumberOfText(const QString& text);
// A numeric column value or numeric text; a Boolean counts as -1 (True) or 0. Null gives nullopt.
std::optional<double> NumberOf(const QVariant& value);
// Whole numbers rounded half to even, as host and configuration integers have always been read;
// nullopt when the result does not fit.
std::optional<int16_t> ToInt16(double value);
std::optional<int32_t> ToInt32(double value);
// Shorthands: the text's number converted as above.
std::optional<int16_t> Int16OfText(const QString& text);
std::optional<int32_t> Int32OfText(const QString& text);
// A date column value: a date-time, a date (midnight), a time of day (on the zero date), or text
// in one of the usual date shapes ("yyyy-MM-dd HH:mm:ss", "MM-dd-yyyy HH:mm:ss", ...) or a time
// of day ("06:00", "6:00:30", "6:00 PM"). Numbers, null and other text give nullopt.
std::optional<DateTime> DateOf(const QVariant& value);
// The value quoted for a log line when it holds something (not null, not blank) that DateOf
// cannot read as a date; empty when it is a date or holds nothing.
QString UnreadableDateText(const QVariant& value);
// A column value as text: null gives the empty text.
QString TextOf(const QVariant& value);

}  // namespace qor
