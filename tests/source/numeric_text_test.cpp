/*
 * Checks parseNumericText, which accepts plain decimal text with optional sign, surrounding
 * spaces, fraction and exponent, and rejects anything else. Also checks formatNumber, whose output
 * must parse back to the same double.
 */
#include "importer/source/stats/numeric_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace qor {
namespace {

TEST(NumericTextTest, ReadsTheShapesFilesAndFieldsCarry) {
  struct Case {
    const char* text;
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
    // The sentinel is never compared, since v is only checked when parsing succeeds.
    double v = -999;
    const bool ok = parseNumericText(QString::fromLatin1(c.text), &v);
    EXPECT_EQ(ok, c.expected.has_value()) << c.text;
    // A rejected input may leave v anywhere, so only accepted ones compare values. Note that
    // "1e400" is refused because it overflows rather than parsing as infinity.
    if (ok && c.expected) {
      EXPECT_EQ(v, *c.expected) << c.text;
    }
  }
  double v;
  EXPECT_FALSE(parseNumericText(QStringLiteral("１２"), &v));  // full-width digits are not numbers here
}

TEST(NumericTextTest, WritesTheShortestTextThatReadsBack) {
  EXPECT_EQ(formatNumber(5), QStringLiteral("5"));
  // Negative zero is written without a sign.
  EXPECT_EQ(formatNumber(-0.0), QStringLiteral("0"));
  EXPECT_EQ(formatNumber(0.1), QStringLiteral("0.1"));
  EXPECT_EQ(formatNumber(-2.5), QStringLiteral("-2.5"));
  EXPECT_EQ(formatNumber(123456789), QStringLiteral("123456789"));
  // These values have no short exact decimal, so only the round trip, and not the text, is
  // checked.
  for (double x : {0.1 + 0.2, 1e20, 1.0 / 3, 6.02214076e23, -1.5e-7}) {
    double back;
    ASSERT_TRUE(parseNumericText(formatNumber(x), &back)) << formatNumber(x).toStdString();
    EXPECT_EQ(back, x);
  }
}

}  // namespace
}  // namespace qor
