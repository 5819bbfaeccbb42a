/*
 * Checks that the number reader accepts the plain decimal shapes data files carry and refuses
 * everything else. It also checks that the reader gives exactly the double the standard library's
 * from_chars gives for the same text, and that the writer's text reads back to the value it was
 * made from. The reader is called in its QString form and in its character-range form, each time
 * with an out-pointer and a success flag. The writer is checked against exact texts where a case
 * lists one and by round trip where it does not.
 */
#include "common/numeric_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace qor {
namespace {

TEST(NumericTextTest, ReadsTheShapesFilesAndFieldsCarry) {
  struct Case {
    const char* text;
    // An empty expectation means the text must be refused, and a value means it must be accepted
    // and give that double. Surrounding spaces, a sign, leading zeros and a point with a digit on
    // only one side are accepted. Hex, inf, nan, commas, inner spaces, a bare exponent marker and
    // values beyond the double range are refused.
    std::optional<double> expected;
  } cases[] = {
      {"1.5", 1.5},        {" -2 ", -2.0},      {"+3", 3.0},          {"1e3", 1000.0},   {"2.5E-2", 0.025},
      {".5", 0.5},         {"5.", 5.0},         {"0.1", 0.1},         {"007", 7.0},      {"-0", 0.0},
      {"123456.789012", 123456.789012},         {"12345678901234567890.5", 12345678901234567890.5},
      {"0.000000000000000000000000001", 1e-27}, {"9007199254740993", 9007199254740993.0},
      {"", std::nullopt},  {" ", std::nullopt}, {".", std::nullopt},  {"-", std::nullopt}, {"abc", std::nullopt},
      {"1,5", std::nullopt}, {"1.2.3", std::nullopt}, {"1e", std::nullopt}, {"nan", std::nullopt},
      {"inf", std::nullopt}, {"1e400", std::nullopt}, {"0x10", std::nullopt}, {"12 3", std::nullopt},
      {"--1", std::nullopt}, {"5%", std::nullopt},
  };
  for (const auto& c : cases) {
    // The sentinel makes a reported success that never writes the output fail the comparison
    // below.
    double v = -999;
    const bool ok = parseNumericText(QString::fromLatin1(c.text), &v);
    EXPECT_EQ(ok, c.expected.has_value()) << c.text;
    if (ok && c.expected) {
      // The expected values are C++ literals and so are themselves correctly rounded:
      // 9007199254740993 (2^53+1) lies halfway between 2^53 and 2^53+2 and becomes 2^53 by
      // ties-to-even, and the reader must agree.
      EXPECT_EQ(v, *c.expected) << c.text;
    }
  }
  double v;
  EXPECT_FALSE(parseNumericText(QStringLiteral("１２"), &v));  // full-width digits are not numbers here
}

// Plain decimals are read without the library where that is exact; every text must still give
// the library's correctly rounded double, bit for bit.
TEST(NumericTextTest, PlainDecimalsReadAsTheLibraryReadsThem) {
  // Several texts sit exactly halfway between two doubles, such as 2^53+1 and 1+2^-53, where only
  // ties-to-even gives the library's answer; others are exact float values or run well past 17
  // significant digits.
  std::vector<std::string> texts = {
      "1234.5677490234375", "0.100000001490116119384765625", "9007199254740992", "9007199254740993",
      "18014398509481985.5", "0.0000000000000000000000000745058059692382812", "7450580596923828125e-27",
      "1.5", "-0", "-0.0", "0", "12345678901234567.5", "1234567890123456789", "12345678901234567890",
      "0.000000000000000000000000001", "4503599627370497.5", "2.2250738585072014", "-8191.99951171875",
      "0.30000000000000004", "100000000000000000000000", "1.00000000000000011102230246251565404236316680908203125",
  };
  // A fixed seed gives the same 80000 extra texts on every run, so a failing text can be
  // reproduced.
  std::mt19937_64 random(12);
  for (int i = 0; i < 20000; ++i) {
    // Single-precision values as a log holds them, in their shortest and their full texts, and
    // random decimals of every length.
    const int exponent = -static_cast<int>(random() % 60);
    // A 53-bit integer is scaled by 2^0 down to 2^-59 and rounded to float, so the double holds
    // exactly a single-precision value.
    const double single = static_cast<float>(std::ldexp(static_cast<double>(random() >> 11), exponent));
    char text[64];
    texts.push_back(std::string(text, std::to_chars(text, text + sizeof text, single).ptr));
    // The same value in fixed notation with 30 digits after the point, a long decimal the reader
    // cannot take on any short path.
    const auto full = std::to_chars(text, text + sizeof text, single, std::chars_format::fixed, 30);
    texts.push_back(std::string(text, full.ptr));
    std::string digits = std::to_string(random() % 100000000000000000ull);
    // The digit string has 1 to 17 digits, and the point goes after position 1 through the end, so
    // "42" becomes "4.2" or "42." and the text never starts with the point.
    digits.insert(random() % digits.size() + 1, ".");
    texts.push_back(digits);
    texts.push_back("-" + digits);
  }
  for (const std::string& t : texts) {
    double expected = 0;
    const auto library = std::from_chars(t.data(), t.data() + t.size(), expected);
    // The library must consume the whole text; otherwise the expected value would not describe it.
    ASSERT_EQ(library.ptr, t.data() + t.size()) << t;
    double read = 0;
    ASSERT_TRUE(parseNumericText(t.data(), t.data() + t.size(), &read)) << t;
    // Comparing bit patterns also tells -0.0 from 0.0, so "-0" and "-0.0" must keep their sign
    // through the range form.
    EXPECT_EQ(std::bit_cast<uint64_t>(read), std::bit_cast<uint64_t>(expected)) << t;
  }
}

TEST(NumericTextTest, WritesTheShortestTextThatReadsBack) {
  EXPECT_EQ(formatNumber(5), QStringLiteral("5"));
  // Negative zero is written without its sign.
  EXPECT_EQ(formatNumber(-0.0), QStringLiteral("0"));
  EXPECT_EQ(formatNumber(0.1), QStringLiteral("0.1"));
  EXPECT_EQ(formatNumber(-2.5), QStringLiteral("-2.5"));
  EXPECT_EQ(formatNumber(123456789), QStringLiteral("123456789"));
  // Values whose shortest text needs 17 digits or an exponent are only checked to read back.
  for (double x : {0.1 + 0.2, 1e20, 1.0 / 3, 6.02214076e23, -1.5e-7}) {
    double back;
    ASSERT_TRUE(parseNumericText(formatNumber(x), &back)) << formatNumber(x).toStdString();
    EXPECT_EQ(back, x);
  }
}

// The data files' numbers: what the writer's text gives, the reader reads back as the same value,
// bit for bit for every number but zero, whose sign the text does not keep.
TEST(NumericTextTest, EveryNumberWrittenReadsBackAsTheSameValue) {
  struct Case {
    double value;
    const char* text;  // nullptr: only the round trip is checked
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.0, "1"},
      {-1.0, "-1"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3, "0.3333333333333333"},
      {-2.5e-5, "-2.5e-05"},
      {1e-7, "1e-07"},
      {1e20, "1e+20"},
      {1e21, "1e+21"},
      {123456789012345680000.0, "123456789012345680000"},
      {9007199254740992.0, "9007199254740992"},
      {9007199254740994.0, "9007199254740994"},
      {static_cast<double>(0.1f), "0.10000000149011612"},
      {-8191.99951171875, "-8191.99951171875"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {-std::numeric_limits<double>::max(), "-1.7976931348623157e+308"},
      {6.02214076e23, nullptr},
      {-1234.5678, nullptr},
      {std::nextafter(1.0, 2.0), nullptr},
      {std::nextafter(0.0, -1.0), nullptr},
  };
  for (const auto& c : cases) {
    const QString text = formatNumber(c.value);
    // Where both forms are possible, the listed texts take the shorter one. 1e20 is "1e+20" (5
    // characters against 21 in fixed form), while 123456789012345680000 stays fixed (21 characters
    // against 22 for "1.2345678901234568e+20").
    if (c.text) EXPECT_EQ(text, QLatin1String(c.text)) << c.value;
    // A comma would not read back, because the reader refuses "1,5".
    EXPECT_FALSE(text.contains(QLatin1Char(','))) << text.toStdString();
    double back = -999;
    ASSERT_TRUE(parseNumericText(text, &back)) << text.toStdString();
    // Equality treats -0.0 and 0.0 as equal, so the zero written as "0" passes here.
    EXPECT_EQ(back, c.value) << text.toStdString();
    // Bit equality is skipped for zero alone, because "0" cannot carry the sign of -0.0.
    if (c.value != 0) EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(c.value)) << text.toStdString();
  }
  // A file written elsewhere may carry "-0": it is a number, and zero.
  double back = 1;
  ASSERT_TRUE(parseNumericText(QStringLiteral("-0"), &back));
  EXPECT_EQ(back, 0.0);
}

}  // namespace
}  // namespace qor
