#pragma once
// Numeric text as data files, variable definitions and dialog fields carry it: optional blanks
// around an optional sign, decimal digits with at most one "." (at least one digit), and an
// optional exponent ("e"/"E", optional sign, digits). "." is the only decimal separator, so a
// file reads the same on every machine. Results that are not finite (overflow) are not numeric.
// formatNumber writes the shortest text that reads back as the same double, with "." whatever
// the locale: the collector writes data-file values with it and the importer its numbers as text.
// Zero is "0" whatever its sign, as data files have always carried it; it reads back as 0, which
// equals -0. ("-0" in a file still reads as -0.)
#include <QString>
#include <QStringView>

namespace qor {

bool parseNumericText(const char* begin, const char* end, double* out);
bool parseNumericText(QStringView text, double* out);
inline bool isNumericText(QStringView text) {
  double ignored;
  return parseNumericText(text, &ignored);
}

QString formatNumber(double value);

}  // namespace qor
