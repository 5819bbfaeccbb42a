// m30871ctl source-test over the demo data files; expected values are worked out from the signals.
#include <cmath>

#include "tests/ctl/ctl_fixture.h"
#include "tools/demo_data/demo_signals.h"

namespace qor::ctl::test {
namespace {

using SourceTestCommand = CtlTest;

// Runs the source-test subcommand through the fixture's Run against the demo plant and checks each
// printed statistic against a value worked out here from the same demo signals. SignalNamed looks
// a tag up in a signal list built once and throws if the tag is unknown. Samples walks a window
// minute by minute through that signal and drops minutes without a valid value. Query assembles
// the command line, writing the window as Sql dates. MakeDemoPlant runs before any query in each
// test.
const demo::Signal& SignalNamed(const QString& tag) {
  static const QList<demo::Signal> all = demo::DemoSignals();
  for (const demo::Signal& s : all) {
    if (s.tag == tag) return s;
  }
  throw std::logic_error("no such signal");
}

// The samples of a signal in [from, to), one a minute; missing ones left out.
QList<double> Samples(const QString& tag, const DateTime& from, const DateTime& to) {
  QList<double> values;
  // The window is half-open: 06:00 to 07:00 visits the 60 minutes 06:00 to 06:59 and never 07:00.
  for (DateTime t = from; t < to; t = t.addMinutes(1)) {
    const QVariant v = demo::SignalValue(SignalNamed(tag), t);
    // An invalid QVariant marks a missing sample, so it is skipped and the expected average
    // divides by present samples only.
    if (v.isValid()) values.append(v.toDouble());
  }
  return values;
}

QStringList Query(const QString& stat, const QString& tag, const DateTime& from, const DateTime& to,
                  const QStringList& more = {}) {
  return QStringList{QStringLiteral("source-test"), QStringLiteral("--stat"), stat, QStringLiteral("--tag"), tag,
                     QStringLiteral("--from"), from.toText(DateFormat::Sql), QStringLiteral("--to"),
                     to.toText(DateFormat::Sql)} +
         more;
}

TEST_F(SourceTestCommand, ComputesStatisticsOfTheDataFiles) {
  MakeDemoPlant();
  const DateTime from = DemoDay().addHours(6);  // hour 6 holds a missing flow sample
  const DateTime to = from.addHours(1);
  const QList<double> flow = Samples(QStringLiteral("FIT101"), from, to);
  // Sixty minutes less the one missing sample gives 59, which pins down the divisor of the worked
  // average below.
  ASSERT_EQ(flow.size(), 59);
  double sum = 0;
  for (double v : flow) sum += v;

  CtlRun r = Run(Query(QStringLiteral("average"), QStringLiteral("FloatTable.FIT101"), from, to));
  ASSERT_EQ(r.code, 0) << r.all();
  // The tool prints one bare number. The 1e-9 tolerance absorbs rounding differences between
  // summing here and in the tool.
  EXPECT_NEAR(r.out.trimmed().toDouble(), sum / flow.size(), 1e-9) << r.all();

  // The flow while the pump runs: 02:00-03:00 it stands still, so the filter leaves nothing.
  r = Run(Query(QStringLiteral("COUNT"), QStringLiteral("FloatTable.FIT101"), DemoDay().addHours(2), DemoDay().addHours(3),
                {QStringLiteral("--filter-tag"), QStringLiteral("FloatTable.P101_RUN"), QStringLiteral("--filter-op"),
                 QStringLiteral(">"), QStringLiteral("--filter-value"), QStringLiteral("0.5")}));
  ASSERT_EQ(r.code, 0) << r.all();
  // A filter that leaves no samples still exits 0 and prints [NULL], rather than failing.
  EXPECT_EQ(r.out, QStringLiteral("[NULL]\n"));

  r = Run(Query(QStringLiteral("LAST"), QStringLiteral("StringTable.GRADE"), DemoDay().addHours(9), DemoDay().addHours(10),
                {QStringLiteral("--text")}));
  ASSERT_EQ(r.code, 0) << r.all();
  // LAST over 09:00 to 10:00 of a text tag prints the word itself, asked for with --text.
  EXPECT_EQ(r.out, QStringLiteral("PREMIUM\n"));
}

TEST_F(SourceTestCommand, NothingToReadIsNullAndBadInputFails) {
  MakeDemoPlant();
  // A window without data files, and tag names that try to leave the data folder or break the
  // file format: nothing is read, nothing breaks.
  for (const QString& tag : {QStringLiteral("FloatTable.FIT101"), QStringLiteral("../../etc/passwd"),
                             QStringLiteral("FloatTable.<t_id>&amp;'\"; DROP TABLE Vardesc; --")}) {
    // Only the FIT101 tag is moved three days past the demo day, into a window without data files.
    // The other two names are queried on the demo day, so their [NULL] comes from the name alone
    // and not from an empty window.
    const DateTime from = tag.startsWith(QLatin1String("FloatTable.FIT")) ? DemoDay().addDays(3) : DemoDay();
    const CtlRun r = Run(Query(QStringLiteral("AVERAGE"), tag, from, from.addHours(1)));
    EXPECT_EQ(r.code, 0) << r.all();
    EXPECT_EQ(r.out, QStringLiteral("[NULL]\n")) << tag.toStdString();
  }

  CtlRun r = Run(Query(QStringLiteral("MEDIAN"), QStringLiteral("FloatTable.FIT101"), DemoDay(), DemoDay().addHours(1)));
  // MEDIAN is not an accepted statistic. It gives kFailed with the validation message, not a usage
  // exit.
  EXPECT_EQ(r.code, Exit::kFailed);
  EXPECT_TRUE(r.err.contains(QStringLiteral("Input Validation Failed. Try different input."))) << r.all();
  r = Run(Query(QStringLiteral("AVERAGE"), QStringLiteral("FloatTable.FIT101"), DemoDay(), DemoDay().addHours(1),
                {QStringLiteral("--high"), QStringLiteral("lots")}));
  // --high takes a number, so a word fails the run.
  EXPECT_EQ(r.code, Exit::kFailed) << r.all();
  r = Run({QStringLiteral("source-test"), QStringLiteral("--stat"), QStringLiteral("AVERAGE"), QStringLiteral("--tag"),
           QStringLiteral("FloatTable.FIT101")});
  // Without --from and --to the command line is incomplete, which is a usage error rather than a
  // failed run.
  EXPECT_EQ(r.code, Exit::kUsage) << r.all();

  // Points the data folder at a path under the test home that does not exist, so the next query
  // fails before reading anything.
  ASSERT_EQ(Run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("M30871\\PATH"),
                 home_.filePath(QStringLiteral("gone"))})
                .code,
            0);
  r = Run(Query(QStringLiteral("AVERAGE"), QStringLiteral("FloatTable.FIT101"), DemoDay(), DemoDay().addHours(1)));
  EXPECT_EQ(r.code, Exit::kFailed);
  EXPECT_TRUE(r.err.contains(QStringLiteral("is not a folder"))) << r.all();
}

}  // namespace
}  // namespace qor::ctl::test
