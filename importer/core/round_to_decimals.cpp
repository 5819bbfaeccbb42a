#include "importer/core/round_to_decimals.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace qor {
namespace {

constexpr int kSignificantDigits = 15;

}  // namespace

double RoundToDecimals(double value, int16_t places) {
  if (!std::isfinite(value)) return value;
  if (value == 0.0) return 0.0;
  const bool negative = value < 0;

  // |value| = digits x 10^(exponent - 14), digits being 15 decimal digits.
  char buf[64];
  const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                     kSignificantDigits - 1);
  if (written.ec != std::errc()) return value;
  const std::string text(buf, written.ptr);
  const size_t ePos = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, ePos - 2);
  const int exponent = std::stoi(text.substr(ePos + 1));

  // Scaled by 10^places the value is digits x 10^shift; keep its integer part, plus one when the
  // first dropped digit is 5 or more (floor(x + 0.5) for x >= 0).
  const long shift = static_cast<long>(exponent) - (kSignificantDigits - 1) + places;
  std::string rounded;
  if (shift >= 0) {
    rounded = digits + std::string(static_cast<size_t>(shift), '0');
  } else {
    const long dropped = -shift;
    if (dropped > kSignificantDigits) {
      rounded = "0";
    } else {
      const size_t keep = static_cast<size_t>(kSignificantDigits - dropped);
      rounded = keep > 0 ? digits.substr(0, keep) : std::string("0");
      if (digits[keep] >= '5') {
        int i = static_cast<int>(rounded.size()) - 1;
        for (; i >= 0 && rounded[static_cast<size_t>(i)] == '9'; --i) rounded[static_cast<size_t>(i)] = '0';
        if (i >= 0) {
          ++rounded[static_cast<size_t>(i)];
        } else {
          rounded.insert(rounded.begin(), '1');
        }
      }
    }
  }

  // rounded x 10^-places, read as the nearest double.
  const std::string decimal = rounded + "e" + std::to_string(-static_cast<long>(places));
  double result = 0.0;
  const auto parsed = std::from_chars(decimal.data(), decimal.data() + decimal.size(), result);
  if (parsed.ec != std::errc() || !std::isfinite(result)) return value;
  if (result == 0.0) return 0.0;
  return negative ? -result : result;
}

}  // namespace qor
