#include "common/numeric_text.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdint>

namespace qor {
namespace {

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// 5^k and its inverse modulo 2^64 for k = 0..27 (5^27 is the last power below 2^64): n is a
// multiple of 5^k exactly when n * inverse (mod 2^64) is at most (2^64 - 1) / 5^k, and that
// product is then the quotient.
struct PowersOfFive {
  uint64_t inverse[28]{}, maxQuotient[28]{};
  double twoToMinus[28]{};  // 2^-k, exact
  constexpr PowersOfFive() {
    uint64_t p = 1;
    for (int k = 0; k < 28; ++k) {
      twoToMinus[k] = 1.0 / static_cast<double>(uint64_t(1) << k);
      uint64_t x = p;  // Newton's iteration doubles the correct low bits of an odd number's inverse
      for (int i = 0; i < 6; ++i) x *= 2 - p * x;
      inverse[k] = x;
      maxQuotient[k] = ~uint64_t(0) / p;
      p *= 5;
    }
  }
};
constexpr PowersOfFive kFives;

// "[-]digits[.digits]" with at most 19 significant digits, when its double can be had exactly
// without a general conversion: m / 10^k with m and 10^k exact doubles (one rounding), or
// m / 10^k = (m / 5^k) / 2^k with m a multiple of 5^k, as the texts of values logged in single
// precision mostly are (their binary fraction written out in full). False leaves the text to the
// general reading, which gives the same double for every text read here.
bool exactPlainDecimal(const char* p, const char* end, double* out) {
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  uint64_t m = 0;
  int significant = 0, fraction = 0;
  const char* intStart = p;
  for (; p < end && isDigit(*p); ++p) {
    m = m * 10 + static_cast<uint64_t>(*p - '0');
    if (m != 0 && ++significant > 19) return false;
  }
  if (p == intStart) return false;
  if (p < end && *p == '.') {
    const char* fractionStart = ++p;
    for (; p < end && isDigit(*p); ++p) {
      m = m * 10 + static_cast<uint64_t>(*p - '0');
      if (m != 0 && ++significant > 19) return false;
    }
    fraction = static_cast<int>(p - fractionStart);
    if (fraction == 0) return false;
  }
  if (p != end) return false;
  double value;
  if (m <= (uint64_t(1) << 53) && fraction <= 22) {
    value = static_cast<double>(m) / kExactPowersOfTen[fraction];
  } else if (fraction <= 27 && m * kFives.inverse[fraction] <= kFives.maxQuotient[fraction] &&
             m * kFives.inverse[fraction] <= (uint64_t(1) << 53)) {
    value = static_cast<double>(m * kFives.inverse[fraction]) * kFives.twoToMinus[fraction];
  } else {
    return false;
  }
  *out = negative ? -value : value;
  return true;
}

}  // namespace

bool parseNumericText(const char* begin, const char* end, double* out) {
  if (exactPlainDecimal(begin, end, out)) return true;
  // Most other texts are plain numbers too, which the library reads and checks in one step;
  // whatever it does not take whole (blanks, a "+", a bad shape, infinities) goes the careful
  // way below.
  if (begin < end && (isDigit(*begin) || *begin == '-' || *begin == '.')) {
    double value;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec == std::errc() && result.ptr == end && std::isfinite(value)) {
      *out = value;
      return true;
    }
  }
  while (begin < end && isBlank(*begin)) ++begin;
  while (end > begin && isBlank(end[-1])) --end;
  const char* p = begin;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  const char* numberStart = p;

  // One pass checks the shape and gathers up to 19 significant digits for the exact fast path.
  uint64_t mantissa = 0;
  int digits = 0;           // significant digits gathered into mantissa
  int dropped = 0;          // integer digits beyond what mantissa holds
  int fractionDigits = 0;   // digits gathered after the "."
  bool anyDigit = false, dot = false;
  for (; p < end; ++p) {
    const char c = *p;
    if (isDigit(c)) {
      anyDigit = true;
      if (mantissa == 0 && c == '0') {
        if (dot) ++fractionDigits;
        continue;
      }
      if (digits < 19) {
        mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
        ++digits;
        if (dot) ++fractionDigits;
      } else if (!dot) {
        ++dropped;
      }
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return false;
  int exponent = 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    bool expNegative = false;
    if (q < end && (*q == '+' || *q == '-')) expNegative = *q++ == '-';
    if (q == end || !isDigit(*q)) return false;
    for (; q < end && isDigit(*q); ++q) {
      if (exponent < 100000) exponent = exponent * 10 + (*q - '0');
    }
    if (expNegative) exponent = -exponent;
    p = q;
  }
  if (p != end) return false;

  const int scale = exponent - fractionDigits + dropped;
  double value;
  if (digits < 19 && dropped == 0 && mantissa <= (uint64_t(1) << 53) && scale >= -22 && scale <= 22) {
    // Both operands are exact doubles, so one multiplication or division rounds correctly.
    value = scale < 0 ? static_cast<double>(mantissa) / kExactPowersOfTen[-scale]
                      : static_cast<double>(mantissa) * kExactPowersOfTen[scale];
  } else {
    const auto result = std::from_chars(numberStart, end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end) return false;
  }
  if (!std::isfinite(value)) return false;
  *out = negative ? -value : value;
  return true;
}

bool parseNumericText(QStringView text, double* out) {
  char buffer[128];
  if (text.size() >= static_cast<qsizetype>(sizeof buffer)) {
    const QByteArray latin = text.toLatin1();
    return parseNumericText(latin.constData(), latin.constData() + latin.size(), out);
  }
  qsizetype n = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    buffer[n++] = u < 0x80 ? static_cast<char>(u) : '?';  // anything non-ASCII is not numeric
  }
  return parseNumericText(buffer, buffer + n, out);
}

QString formatNumber(double value) {
  if (value == 0) return QStringLiteral("0");  // also for -0
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace qor
