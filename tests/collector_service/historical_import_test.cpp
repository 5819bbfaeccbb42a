// The historical import dialog's corrections of the typed dates, the caller's checks, and the
// lines and order of a historical import.
#include <gtest/gtest.h>

#include "collector/service/historical_import.h"
#include "tests/collector_service/fake_run_source.h"

namespace qor::test {
namespace {

// All dialog cases share this fixed current time: it is the end used for an end that is missing or
// in the future, and the day counted back from for a start that is replaced.
const DateTime kNow = DateTime::of(2024, 1, 31, 15, 20, 0);

// Lines collects every line sent to the sink and fails the test if any line arrives with a level
// other than 0.
struct Lines {
  QStringList lines;
  ActivityLine sink() {
    return [this](const QString& line, int level) {
      EXPECT_EQ(level, 0) << line.toStdString();
      lines << line;
    };
  }
};

// Form_Load fills the start with midnight of the clock's day and the end with the current time.
// btnRun_Click returns 1 and takes these texts as they are, logging nothing. btnClose_Click
// returns 2 and keeps it as the response.
TEST(HistoricalImportDialog, OpensWithTodayAtMidnightAndNow) {
  ManualClock clock(kNow);
  Lines out;
  CommonCollectorFrmManualModel dialog(clock, out.sink());
  dialog.Form_Load();
  EXPECT_EQ(dialog.startText, QStringLiteral("01/31/2024 00:00:00"));
  EXPECT_EQ(dialog.endText, QStringLiteral("01/31/2024 15:20:00"));
  EXPECT_EQ(dialog.btnRun_Click(), 1);
  EXPECT_EQ(dialog.StartDate(), DateTime::of(2024, 1, 31));
  EXPECT_EQ(dialog.EndDate(), kNow);
  EXPECT_TRUE(out.lines.isEmpty());
  EXPECT_EQ(dialog.btnClose_Click(), 2);
  EXPECT_EQ(dialog.response(), 2);
}

TEST(HistoricalImportDialog, RunCorrectsTheDates) {
  struct Case {
    const char* name;
    const char* start;
    const char* end;
    DateTime startUsed;
    DateTime endUsed;
    QStringList lines;
  };
  // Rules in the table: an end that is not a date, or that lies after now, becomes now, and only
  // the not-a-date case is logged. The end is checked and logged before the start. A start that is
  // not a date, or that is empty, becomes midnight of the day before the end. A start a full hour
  // or more after the end also becomes midnight of the day before the end, while one less than an
  // hour after is kept.
  const Case cases[] = {
      {"a range as typed", "01/30/2024 08:30:00", "01/30/2024 10:45:00", DateTime::of(2024, 1, 30, 8, 30),
       DateTime::of(2024, 1, 30, 10, 45), {}},
      {"other date forms", "2024-01-29 06:00", "Jan 30 2024 7:15PM", DateTime::of(2024, 1, 29, 6),
       DateTime::of(2024, 1, 30, 19, 15), {}},
      {"an end of tomorrow becomes now, silently", "01/31/2024 00:00:00", "02/01/2024 10:00:00",
       DateTime::of(2024, 1, 31), kNow, {}},
      {"a start that is no date", "abc", "01/31/2024 12:00:00", DateTime::of(2024, 1, 30),
       DateTime::of(2024, 1, 31, 12),
       {"Invalid Start Date, using: 01/30/2024 00:00:00"}},
      {"an empty start", "", "01/15/2024 12:00:00", DateTime::of(2024, 1, 14), DateTime::of(2024, 1, 15, 12),
       {"Invalid Start Date, using: 01/14/2024 00:00:00"}},
      {"an end that is no date", "01/31/2024 00:00:00", "31/31/2024", DateTime::of(2024, 1, 31), kNow,
       {"Invalid End Date, using: 01/31/2024 15:20:00"}},
      {"neither is a date", "x", "y", DateTime::of(2024, 1, 30), kNow,
       {"Invalid End Date, using: 01/31/2024 15:20:00", "Invalid Start Date, using: 01/30/2024 00:00:00"}},
      {"a start two hours after the end", "01/20/2024 12:00:00", "01/20/2024 10:00:00", DateTime::of(2024, 1, 19),
       DateTime::of(2024, 1, 20, 10), {"Start date can not come after end date, using: 01/19/2024 00:00:00"}},
      {"a start exactly an hour after the end", "01/20/2024 11:00:00", "01/20/2024 10:00:00",
       DateTime::of(2024, 1, 19), DateTime::of(2024, 1, 20, 10),
       {"Start date can not come after end date, using: 01/19/2024 00:00:00"}},
      {"a start less than an hour after the end is kept", "01/20/2024 10:59:59", "01/20/2024 10:00:00",
       DateTime::of(2024, 1, 20, 10, 59, 59), DateTime::of(2024, 1, 20, 10), {}},
      {"a start after an end of tomorrow", "02/02/2024 00:00:00", "02/01/2024 10:00:00", DateTime::of(2024, 1, 30),
       kNow, {"Start date can not come after end date, using: 01/30/2024 00:00:00"}},
  };
  // One clock serves all cases, but each case gets a new dialog and a new Lines, so no dates or
  // lines carry over between cases.
  ManualClock clock(kNow);
  for (const Case& c : cases) {
    Lines out;
    CommonCollectorFrmManualModel dialog(clock, out.sink());
    dialog.Form_Load();
    dialog.startText = QString::fromLatin1(c.start);
    dialog.endText = QString::fromLatin1(c.end);
    EXPECT_EQ(dialog.btnRun_Click(), 1) << c.name;
    EXPECT_EQ(dialog.StartDate(), c.startUsed) << c.name;
    EXPECT_EQ(dialog.EndDate(), c.endUsed) << c.name;
    EXPECT_EQ(out.lines, c.lines) << c.name;
  }
}

// HistoricalRangeError and RunHistoricalImport must agree. A missing start is reported first, even
// when the end is missing too. An end more than an hour before the start is refused: 3601 seconds
// before is refused, while exactly 3600 seconds before is allowed.
TEST(HistoricalImportRun, TheCallerChecksTheDatesAgain) {
  struct Case {
    std::optional<DateTime> start, end;
    const char* error;
  };
  const DateTime ten = DateTime::of(2024, 1, 31, 10);
  const Case cases[] = {
      {std::nullopt, ten, "ERROR: Invalid Start Date"},
      {ten, std::nullopt, "ERROR: Invalid End Date"},
      {std::nullopt, std::nullopt, "ERROR: Invalid Start Date"},
      {ten, ten.addSeconds(-3601), "ERROR: The end date must come after the start date"},
      {ten, ten.addSeconds(-3600), ""},
      {ten, ten.addHours(5), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HistoricalRangeError(c.start, c.end), QString::fromLatin1(c.error)) << c.error;
    FakeRunSource source;
    Lines out;
    bool enteredManual = false;
    const auto result = RunHistoricalImport(source, out.sink(), c.start, c.end, [&] { enteredManual = true; });
    // An empty error text marks a range that is accepted. A refused range must not enter manual
    // mode, call ProcessHistoricalData or return a result, and it logs only its error line.
    const bool refused = *c.error != '\0';
    EXPECT_EQ(result.has_value(), !refused);
    EXPECT_EQ(enteredManual, !refused);
    EXPECT_EQ(source.count(QStringLiteral("ProcessHistoricalData")), refused ? 0 : 1);
    if (refused) {
      EXPECT_EQ(out.lines, QStringList({QString::fromLatin1(c.error)}));
    }
  }
}

TEST(HistoricalImportRun, LogsAroundTheRunIntoTheHistoricalFolder) {
  FakeRunSource source;
  Lines out;
  QStringList order;
  // The fake's call list is cleared before the run, so only calls made during this import are
  // recorded.
  source.calls.clear();
  const DateTime start = DateTime::of(2024, 1, 31, 8, 30);
  const DateTime end = DateTime::of(2024, 1, 31, 10, 45);
  // The callback is recorded into order to show that entering manual mode happens exactly once
  // during the import.
  const auto result = RunHistoricalImport(source, out.sink(), start, end, [&] { order << QStringLiteral("MANUAL"); });
  ASSERT_TRUE(result);
  ASSERT_TRUE(source.historicalRange);
  EXPECT_EQ(source.historicalRange->first, start);
  EXPECT_EQ(source.historicalRange->second, end);
  EXPECT_EQ(order, QStringList({QStringLiteral("MANUAL")}));
  // The lines print both dates in month/day/year form with seconds, which matches the dialog's
  // text format.
  EXPECT_EQ(out.lines,
            QStringList({QStringLiteral("Manually processing data from 01/31/2024 08:30:00 to 01/31/2024 10:45:00"),
                         QStringLiteral("Finished Manual Processing")}));
}

}  // namespace
}  // namespace qor::test
