// The command-line parser every tool shares.
#include <gtest/gtest.h>

#include "tests/ctl/ctl_fixture.h"
#include "tools/common/cli_arguments.h"

namespace qor::cli {
namespace {

// The second field is how many values an option takes: none for flag, one for from and low, two
// for facility. Only facility has the third field set, and it is the only option the cases repeat;
// "ID NAME" appears in its error text.
const QList<CliOption> kOptions{{QStringLiteral("flag"), 0, false, {}, {}},
                                {QStringLiteral("from"), 1, false, {}, {}},
                                {QStringLiteral("facility"), 2, true, QStringLiteral("ID NAME"), {}},
                                {QStringLiteral("low"), 1, false, {}, {}}};

// One table row: the arguments, whether parsing succeeds, and either part of the error or the
// positional arguments that must remain.
struct ParseCase {
  const char* name;
  QStringList args;
  bool ok;
  const char* error;       // part of the error when !ok
  QStringList positional;  // when ok
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class CliParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CliParse, AcceptsOrRefuses) {
  const ParseCase& c = GetParam();
  QString error;
  // Returns an empty optional on failure and sets the error text.
  const auto parsed = CliArguments::Parse(c.args, kOptions, &error);
  ASSERT_EQ(parsed.has_value(), c.ok) << error.toStdString();
  if (c.ok) {
    EXPECT_EQ(parsed->positional(), c.positional);
  } else {
    EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
  }
}

// The lambda names each instantiated test after its case.
INSTANTIATE_TEST_SUITE_P(
    Table, CliParse,
    ::testing::Values(
        ParseCase{"flag_and_positionals", {"a", "--flag", "b"}, true, "", {"a", "b"}},
        ParseCase{"value_separate", {"--from", "2026-03-04 00:00:00"}, true, "", {}},
        ParseCase{"value_inline", {"--from=x"}, true, "", {}},
        ParseCase{"negative_value", {"--low", "-5"}, true, "", {}},
        ParseCase{"double_dash_ends_options", {"--", "--flag"}, true, "", {"--flag"}},
        ParseCase{"repeatable_two_values", {"--facility", "P1", "One", "--facility", "P2", "Two"}, true, "", {}},
        ParseCase{"unknown", {"--nope"}, false, "Unknown option --nope", {}},
        ParseCase{"missing_value", {"--from"}, false, "needs", {}},
        ParseCase{"short_of_two_values", {"--facility", "P1"}, false, "ID NAME", {}},
        ParseCase{"value_to_flag", {"--flag=1"}, false, "takes no value", {}},
        ParseCase{"given_twice", {"--from", "a", "--from", "b"}, false, "more than once", {}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(CliArguments, ValuesAndOccurrencesInOrder) {
  QString error;
  // An inline value splits at the first "=" only, so --from=x=y gives x=y; facility keeps each
  // occurrence in order.
  const auto parsed = CliArguments::Parse({"--facility", "P1", "One", "--from=x=y", "--facility", "P2", "Two words"},
                                          kOptions, &error);
  ASSERT_TRUE(parsed) << error.toStdString();
  EXPECT_EQ(parsed->value(QStringLiteral("from")), QStringLiteral("x=y"));
  const QList<QStringList> expected{{"P1", "One"}, {"P2", "Two words"}};
  EXPECT_EQ(parsed->occurrences(QStringLiteral("facility")), expected);
  EXPECT_FALSE(parsed->has(QStringLiteral("flag")));
}

TEST(CliArguments, HelpWinsOverAnyOtherProblem) {
  QString error;
  // -h yields success even after an unknown option.
  const auto parsed = CliArguments::Parse({"--nope", "-h"}, kOptions, &error);
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(parsed->helpRequested());
  // After "--" it is an argument like any other.
  const auto literal = CliArguments::Parse({"--", "--help"}, kOptions, &error);
  ASSERT_TRUE(literal);
  EXPECT_FALSE(literal->helpRequested());
}

}  // namespace
}  // namespace qor::cli
