/*
 * Table-driven tests of CommonTypeArrayStat's numeric and text results, plus tests of its logging.
 * Each Case gives a statistic, values stamped one minute apart, optional filter values per sample,
 * range, dead-band and filter settings, and the expected result of each pass. Feed initialises the
 * engine, applies the settings and adds every value through AddRecord. The parameterised test
 * calls Feed once before the numeric result and again before the text result, so both passes start
 * from the same freshly loaded engine. The remaining tests check that Init keeps the settings and
 * which log lines appear at which capture levels.
 */
#include "importer/source/stats/common_type_array_stat.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/source/log_capture.h"
#include "tests/source/value_printer.h"

namespace qor {

namespace {

// T builds a text value, which the cases use to test text samples, numeric text such as " 6 " and
// text range limits.
SourceValue T(const char* text) { return SourceValue(QString::fromUtf8(text)); }
// A default-constructed SourceValue is the missing value; the cases use it for samples, filter
// values and unset settings alike.
const SourceValue M;                           // missing
// The cases expect E, not M, where a statistic is unsupported on a non-empty slot ("MEDIAN"), and
// for MAXTIME or MINTIME in the numeric pass.
const SourceValue E = SourceValue::empty();    // the empty result

// Sample i is stamped minute(i) and Feed sets the window to minute(0)..minute(60), so each case's
// few values all fall inside it.
DateTime minute(int m) { return DateTime::of(2026, 1, 5, 10, 0, 0).addMinutes(m); }

// Aggregate initialisation follows this member order, so the inline case {M, M, M, T(""), 2.0,
// "="} sets filterTag to empty text, filterValue to 2 and filterOp to "=".
struct Settings {
  SourceValue low, high, deadBand, filterTag, filterValue;
  const char* filterOp = "";
};

// numeric and text hold the results expected from the two passes; M means the pass is expected to
// give the missing value.
struct Case {
  const char* name;
  const char* statistic;
  std::vector<SourceValue> values;
  std::vector<SourceValue> filters;  // one per value when given
  Settings settings;
  SourceValue numeric;               // expected ReturnStatNumericValue
  SourceValue text;                  // expected ReturnStatTextValue
};

void Feed(CommonTypeArrayStat& stat, const Case& c) {
  stat.Init();
  stat.setStartDate(minute(0));
  stat.setEndDate(minute(60));
  stat.setSourceTag(QStringLiteral("AREA1.FLOW"));
  stat.setSourceStatistic(QString::fromLatin1(c.statistic));
  stat.setLowRangeFilter(c.settings.low);
  stat.setHighRangeFilter(c.settings.high);
  stat.setDeadBand(c.settings.deadBand);
  stat.setFilterTag(c.settings.filterTag);
  stat.setFilterOp(QString::fromLatin1(c.settings.filterOp));
  stat.setFilterValue(c.settings.filterValue);
  for (size_t i = 0; i < c.values.size(); ++i) {
    // ASSERT_TRUE inside a void helper ends only Feed, not the calling test. A shorter or empty
    // filters vector gives the remaining samples a missing filter value.
    ASSERT_TRUE(stat.AddRecord(minute(static_cast<int>(i)), c.values[i], i < c.filters.size() ? c.filters[i] : M));
  }
}

// kNone leaves every setting missing and filterOp empty, so no range, dead band or filter applies.
const Settings kNone;
// The limits are SourceValues, so a case can pass numbers or numeric text, and M leaves that side
// open, as in Range(0.0, M).
Settings Range(SourceValue low, SourceValue high) { return {low, high, M, M, M}; }
Settings Dead(double band) { return {M, M, band, M, M}; }
// Every Filter case uses the same non-empty tag, which turns the filter on; the filters vector of
// the case supplies that tag's value per sample.
Settings Filter(const char* op, SourceValue operand) { return {M, M, M, T("AREA2.PUMP_ON"), operand, op}; }

// Worked results for 3, 7, 5: average 5, total 15, minimum 3, maximum 7, range 7 - 3 = 4, diff
// last minus first 5 - 3 = 2, count 3.
const std::vector<SourceValue> k375 = {3.0, 7.0, 5.0};

// Each case is computed twice (numeric and text pass) by the same engine, re-initialised in between.
const Case kCases[] = {
    {"average", "AVERAGE", k375, {}, kNone, 5.0, M},
    {"total", "TOTAL", k375, {}, kNone, 15.0, M},
    {"minimum", "MINIMUM", k375, {}, kNone, 3.0, M},
    {"maximum", "MAXIMUM", k375, {}, kNone, 7.0, M},
    {"first", "FIRST", k375, {}, kNone, 3.0, T("3")},
    {"last", "LAST", k375, {}, kNone, 5.0, T("5")},
    {"range", "RANGE", k375, {}, kNone, 4.0, M},
    {"diff", "DIFF", k375, {}, kNone, 2.0, M},
    {"count", "COUNT", k375, {}, kNone, 3.0, 3.0},
    {"statistic name in lower case", "average", k375, {}, kNone, 5.0, M},
    // Counter rollover: the counter wraps at the power of ten nearest above the first value.
    {"diff rollover 990 to 20", "DIFF", {990.0, 20.0}, {}, kNone, 30.0, M},
    {"diff rollover from 100 wraps at 100", "DIFF", {100.0, 40.0}, {}, kNone, 40.0, M},
    {"diff rollover from 1000 wraps at 10000", "DIFF", {1000.0, 5.0}, {}, kNone, 9005.0, M},
    {"diff rollover from a first value of 0 fails", "DIFF", {0.0, -1.0}, {}, kNone, M, M},
    {"diff rising from a negative first value", "DIFF", {-5.0, 10.0}, {}, kNone, 15.0, M},
    {"inventory without deadband", "INVENTORY", {10.0, 4.0, 9.0, 1.0}, {}, kNone, 5.0, M},
    {"inventory with deadband 7", "INVENTORY", {10.0, 4.0, 9.0, 1.0}, {}, Dead(7), 1.0, M},
    {"inventory drop equal to the deadband does not count", "INVENTORY", {10.0, 4.0}, {}, Dead(6), 0.0, M},
    {"timegt(5)", "TIMEGT(5)", {3.0, 7.0, 5.0, 9.0}, {}, kNone, 2.0, M},
    {"timeeq(5)", "TIMEEQ(5)", {3.0, 7.0, 5.0, 9.0}, {}, kNone, 1.0, M},
    {"timelt(5)", "TIMELT(5)", {3.0, 7.0, 5.0, 9.0}, {}, kNone, 1.0, M},
    {"timegt in lower case with a decimal threshold", "timegt(6.5)", {3.0, 7.0, 5.0, 9.0}, {}, kNone, 2.0, M},
    {"timelt without threshold", "TIMELT", {-1.0, 2.0}, {}, kNone, 1.0, M},
    {"timegt with a threshold that is not numeric uses 0", "TIMEGT(abc)", {-1.0, 0.0, 2.0}, {}, kNone, 1.0, M},
    {"timeeq with an unclosed parenthesis uses 0", "TIMEEQ(5", {0.0, 5.0}, {}, kNone, 1.0, M},
    {"range limits are inclusive", "COUNT", {0.0, 10.0, -0.5, 10.5}, {}, Range(0.0, 10.0), 2.0, 2.0},
    {"range limits as numeric text", "TOTAL", {0.0, 10.0, -0.5, 10.5}, {}, Range(T("0"), T("10")), 10.0, M},
    {"only a low limit", "MINIMUM", {-3.0, 2.0, 8.0}, {}, Range(0.0, M), 2.0, M},
    {"empty slot", "AVERAGE", {}, {}, kNone, M, M},
    {"empty slot count", "COUNT", {}, {}, kNone, M, M},
    {"all values outside the range", "AVERAGE", {20.0, 30.0}, {}, Range(0.0, 10.0), M, M},
    {"all values filtered out", "TOTAL", {1.0, 2.0}, {0.0, 0.0}, Filter("=", 1.0), M, M},
    {"non-numeric values are skipped in the numeric pass", "AVERAGE", {T("abc"), 4.0, T(" 6 ")}, {}, kNone, 5.0, M},
    {"text values in a numeric pass give nothing", "AVERAGE", {T("OK"), T("FAIL")}, {}, kNone, M, M},
    {"text pass first", "FIRST", {T("OK"), T("FAIL")}, {}, kNone, M, T("OK")},
    {"text pass last", "LAST", {T("OK"), T("FAIL")}, {}, kNone, M, T("FAIL")},
    {"text pass count", "COUNT", {T("OK"), T("FAIL")}, {}, kNone, M, 2.0},
    {"text pass count skips empty values", "COUNT", {T("OK"), M, T(""), 3.0}, {}, kNone, 1.0, 2.0},
    {"text maxtime is the time of a first text value", "MAXTIME", {T("OK"), 5.0, 9.0}, {}, kNone, E, T("01/05/2026 10:00:00")},
    {"maxtime keeps the earlier of two equal maxima", "MAXTIME", {3.0, 7.0, 7.0, 1.0}, {}, kNone, E, T("01/05/2026 10:01:00")},
    {"mintime", "MINTIME", {3.0, 7.0, 7.0, 1.0}, {}, kNone, E, T("01/05/2026 10:03:00")},
    {"text values are never removed by the range", "COUNT", {T("abc"), 50.0}, {}, Range(0.0, 10.0), M, 1.0},
    {"missing values are not samples", "AVERAGE", {M, 2.0, M, 4.0}, {}, kNone, 3.0, M},
    {"statistic outside the table", "MEDIAN", k375, {}, kNone, E, M},
    {"unsupported statistic on an empty slot is missing", "MEDIAN", {}, {}, kNone, M, M},
    {"filter =", "TOTAL", {1.0, 2.0, 3.0}, {1.0, 2.0, 3.0}, Filter("=", 2.0), 2.0, M},
    {"filter <", "TOTAL", {1.0, 2.0, 3.0}, {1.0, 2.0, 3.0}, Filter("<", 2.0), 1.0, M},
    {"filter <=", "TOTAL", {1.0, 2.0, 3.0}, {1.0, 2.0, 3.0}, Filter("<=", 2.0), 3.0, M},
    {"filter >", "TOTAL", {1.0, 2.0, 3.0}, {1.0, 2.0, 3.0}, Filter(">", 2.0), 3.0, M},
    {"filter >=", "TOTAL", {1.0, 2.0, 3.0}, {1.0, 2.0, 3.0}, Filter(">=", 2.0), 5.0, M},
    {"filter <>", "TOTAL", {1.0, 2.0, 3.0}, {1.0, 2.0, 3.0}, Filter("<>", 2.0), 4.0, M},
    {"unknown filter operator keeps nothing", "TOTAL", {1.0, 2.0}, {1.0, 2.0}, Filter("LIKE", 2.0), M, M},
    {"filter operand that is not numeric keeps nothing", "TOTAL", {1.0, 2.0}, {1.0, 2.0}, Filter("=", T("x")), M, M},
    {"sample without filter value is dropped", "TOTAL", {1.0, 2.0}, {2.0, M}, Filter("=", 2.0), 1.0, M},
    {"non-numeric filter value is dropped", "TOTAL", {1.0, 2.0}, {T("on"), 2.0}, Filter("<>", 5.0), 2.0, M},
    {"filter tag empty: no filter", "TOTAL", {1.0, 2.0}, {5.0, 5.0}, {M, M, M, T(""), 2.0, "="}, 3.0, M},
    {"cyclesto keeps the moments the filter changes to the value", "TOTAL", {10.0, 20.0, 30.0, 40.0, 50.0},
     {0.0, 1.0, 1.0, 0.0, 1.0}, Filter("CYCLESTO", 1.0), 70.0, M},
    {"cyclesto in lower case", "COUNT", {10.0, 20.0}, {0.0, 1.0}, Filter("cyclesto", 1.0), 1.0, 1.0},
    {"cyclesto to 0 skips a first sample at 0", "COUNT", {10.0, 20.0, 30.0}, {0.0, 1.0, 0.0},
     Filter("CYCLESTO", 0.0), 1.0, 1.0},
    {"filter and range together", "TOTAL", {1.0, 50.0, 3.0}, {1.0, 1.0, 0.0}, {0.0, 10.0, M, T("F"), 1.0, "="}, 1.0, M},
};

// GoogleTest calls this overload to print a parameter in failure messages, so only the case name
// is shown instead of the value vectors.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ArrayStatCases : public ::testing::TestWithParam<Case> {};

// Each case runs through one engine, the numeric pass first, then the text pass after a second
// Feed.
TEST_P(ArrayStatCases, NumericAndTextResults) {
  const Case& c = GetParam();
  CommonTypeArrayStat stat;
  Feed(stat, c);
  // SampleCount is expected to count every AddRecord call, including missing, text, out-of-range
  // and filtered values; "missing values are not samples" still expects 4.
  EXPECT_EQ(stat.SampleCount(), static_cast<int>(c.values.size()));
  const SourceValue numeric = stat.ReturnStatNumericValue();
  EXPECT_EQ(numeric, c.numeric) << c.name;
  // Feeding again calls Init and reloads the values, so the text result cannot depend on anything
  // the numeric pass left in the engine.
  Feed(stat, c);
  const SourceValue text = stat.ReturnStatTextValue();
  EXPECT_EQ(text, c.text) << c.name;
}

// GoogleTest names may hold only letters, digits and underscores. Every other character becomes
// '_', and the index keeps names unique: "filter =" at index 45 becomes "filter___45", and "filter
// <" at 46 becomes "filter___46".
INSTANTIATE_TEST_SUITE_P(Engine, ArrayStatCases, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name + "_" + std::to_string(info.index);
});

// setSourceStatistic is expected to upper-case the name. After Init the engine holds no samples,
// but the statistic stays TOTAL, so a lone 6 gives 6 and not 4 + 6.
TEST(ArrayStatTest, InitForgetsSamplesButKeepsSettings) {
  CommonTypeArrayStat stat;
  stat.setSourceStatistic(QStringLiteral("total"));
  EXPECT_EQ(stat.SourceStatistic(), QStringLiteral("TOTAL"));
  stat.AddRecord(minute(0), 4.0, M);
  EXPECT_EQ(stat.ReturnStatNumericValue(), SourceValue(4.0));
  stat.Init();
  EXPECT_EQ(stat.SampleCount(), 0);
  EXPECT_EQ(stat.ReturnStatNumericValue(), M);
  stat.AddRecord(minute(1), 6.0, M);
  EXPECT_EQ(stat.ReturnStatNumericValue(), SourceValue(6.0));
}

TEST(ArrayStatTest, WritesItsLinesAtTheirLevels) {
  test::LogCapture log(9);
  CommonTypeArrayStat stat{SourceLog(log.logger())};
  Feed(stat, {"", "AVERAGE", k375, {}, kNone, M, M});
  stat.ReturnStatNumericValue();
  const QStringList lines = log.lines();
  for (const char* expected :
       {"Adding element to array", "Elements added to array: 01/05/2026 10:00:00, 3, ", "Data Array now has: 3 element(s)",
        "Begin parsing cached array", "Current value from array: 7", "Last known running totals:",
        "1. -- Sum: 15, Number of Samples: 3", "2. -- First: 3, Last: 5", "3. -- Max: 7, Min: 3",
        "1. Zintra Parameters submitted:", "2. -- Start Date: 01/05/2026 10:00:00, End Date: 01/05/2026 11:00:00",
        "3. -- Source tag: AREA1.FLOW, Source statistic: AVERAGE", "Array:",
        "1\t Date/time: \t01/05/2026 10:00:00\t, Source Value: \t3", "4\t Date/time: \t\t, Source Value: \t",
        "Getting value for stat: AVERAGE for 3 number of samples.", "Value to return is: 5", "Value to return: 5"}) {
    EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected;
  }
}

TEST(ArrayStatTest, QuietBelowTheLineLevels) {
  test::LogCapture log(6);
  CommonTypeArrayStat stat{SourceLog(log.logger())};
  Feed(stat, {"", "AVERAGE", k375, {}, kNone, M, M});
  stat.ReturnStatNumericValue();
  EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
}

// Both failures are reported even at level 1: an unsupported numeric statistic gives E, and a
// statistic the text pass does not support gives M. The parsing line, which belongs to level 7,
// stays out.
TEST(ArrayStatTest, ReportsWhatItCannotCompute) {
  test::LogCapture log(1);
  CommonTypeArrayStat stat{SourceLog(log.logger())};
  Feed(stat, {"", "MEDIAN", k375, {}, kNone, M, M});
  EXPECT_EQ(stat.ReturnStatNumericValue(), E);
  EXPECT_TRUE(log.contains(QStringLiteral("Statistic not supported: MEDIAN")));
  Feed(stat, {"", "AVERAGE", k375, {}, kNone, M, M});
  EXPECT_EQ(stat.ReturnStatTextValue(), M);
  EXPECT_TRUE(log.contains(QStringLiteral("Unsupported Text Statistic AVERAGE")));
  EXPECT_FALSE(log.contains(QStringLiteral("Begin parsing cached array")));  // level 7
}

// An empty slot gives M, the dump says that no values were loaded, and the returned value prints
// as nothing.
TEST(ArrayStatTest, DumpSaysWhenNoValueWasLoaded) {
  test::LogCapture log(7);
  CommonTypeArrayStat stat{SourceLog(log.logger())};
  Feed(stat, {"", "TOTAL", {}, {}, kNone, M, M});
  EXPECT_EQ(stat.ReturnStatNumericValue(), M);
  EXPECT_TRUE(log.contains(QStringLiteral("1. No values loaded into array")));
  EXPECT_TRUE(log.contains(QStringLiteral("Value to return: ")));
}

TEST(ArrayStatTest, DumpShowsFilterValuesWhenAFilterTagIsSet) {
  test::LogCapture log(7);
  CommonTypeArrayStat stat{SourceLog(log.logger())};
  Feed(stat, {"", "TOTAL", {1.0}, {1.0}, Filter("=", 1.0), M, M});
  stat.ReturnStatNumericValue();
  EXPECT_TRUE(log.contains(QStringLiteral("1\t Date/time: \t01/05/2026 10:00:00\t, Source Value: \t1\t, Filter Value: \t1")));
  EXPECT_TRUE(log.contains(QStringLiteral("4. -- Filter Data tag: AREA2.PUMP_ON, Filter Operator: =, Filter value: 1")));
}

}  // namespace
}  // namespace qor
