#pragma once
// The numeric fields of the collector dialogs: a numeric text (blanks around it, sign, "."
// decimals, exponent) is taken as a whole number, rounded half to even like the classic integer
// conversion, and limited to its range before it is converted, so a huge entry is limited rather
// than overflowing. A text that is not a number gives nullopt; each field decides what that means.
#include <QString>
#include <cstdint>
#include <optional>

namespace qor {

// The whole number of a numeric text, without limits (nullopt when not a number).
std::optional<double> WholeNumberOfText(const QString& text);
// The whole number limited to low..high.
std::optional<int32_t> ClampedWholeNumber(const QString& text, int32_t low, int32_t high);
// The text a field shows for a stored value: the stored number, or fallback when it is not numeric.
QString NumberTextOr(const QString& stored, const QString& fallback);

}  // namespace qor
