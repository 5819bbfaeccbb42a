// The import loop and its front over fakes: host recovery, commits before a last run moves,
// scaling and rounding, the throttle's checks, the cache-fill decision, the refusals of the front.
#include <gtest/gtest.h>

#include <limits>

#include "importer/core/driver/common_import.h"
#include "importer/core/driver/import_entry.h"
#include "tests/importer_driver/driver_fakes.h"

namespace qor::test {
namespace {

// The %1 is the number of attempts left that each recovery is told, so consecutive retries log
// descending counts.
const QString kZintraRetry = QStringLiteral(
    "Connection error occured while communicating with Zintra. Will attempt to re-connect to source for %1 times");

// Two failed writes before a success give three logical writes and three host writes in all,
// destroy the writer once per failure and wait 2000 ms before each of the two retries; the retry
// lines expect 6 and then 5 attempts left.
TEST(ImportDriver, HostWriteFailuresAreRetriedCountedAndLogged) {
  DriverWorld w;
  w.host.records << HourlyRecord(1);
  w.host.failWrites = 2;
  ASSERT_EQ(w.Run(), ImportOutcome::Successful);
  EXPECT_EQ(w.counters.targetConnectionFailures, 2);
  EXPECT_EQ(w.counters.logicalWrites, 3);
  EXPECT_EQ(w.host.written.size(), 3);
  EXPECT_EQ(w.host.writerDestroyed, 2);
  EXPECT_EQ(w.sleeps, QList<int64_t>({2000, 2000}));
  const QStringList lines = w.Lines();
  EXPECT_TRUE(lines.contains(kZintraRetry.arg(6)));
  EXPECT_TRUE(lines.contains(kZintraRetry.arg(5)));
  EXPECT_TRUE(lines.contains(QStringLiteral("Waiting for 2 seconds before attempting to re-connect ... ")));
}

// With the attempt count lowered to 3 and writes that never succeed, each attempt is counted as a
// connection failure, and the give-up line goes straight to the session statistics with no last
// run stored.
TEST(ImportDriver, HostGoneForEveryAttemptEndsTheImportWithoutLastRun) {
  DriverWorld w;
  w.host.records << HourlyRecord(1);
  w.host.failWrites = 100;
  w.Set("TARGET\\RECOVERY\\ATTEMPTS", QStringLiteral("3"));
  EXPECT_EQ(w.Run(/*serviceMode=*/true), ImportOutcome::TerminatedWithErrors);
  EXPECT_EQ(w.counters.targetConnectionFailures, 3);
  const QStringList lines = w.Lines();
  // indexOf returns -1 when the line is absent, so the ASSERT_GE guards the unable + 1 lookup
  // below.
  const int unable = static_cast<int>(lines.indexOf(QStringLiteral("Unable to connect to Zintra.")));
  ASSERT_GE(unable, 0);
  EXPECT_EQ(lines[unable + 1], QStringLiteral("Session Statistics :"));
  EXPECT_EQ(lines.last(), QStringLiteral("Import terminated with error(s)."));
  EXPECT_TRUE(w.host.persisted.isEmpty());
}

// A failed commit is recovered like a failed write and counts as a connection failure; the
// facility's last run date is persisted only once its commit succeeds, and never when every commit
// attempt fails.
TEST(ImportDriver, LastRunMovesOnlyAfterTheFacilitysWritesAreCommitted) {
  DriverWorld w;
  w.host.records << HourlyRecord(1);
  w.host.failCommits = 1;
  w.Set("ZINTRA\\G2_INDIRECT_TYPE", QStringLiteral("FALSE"));
  w.Set("OPTIONS\\AUTOMATED_IMPORT\\DEFAULT_LAST_RUN", QStringLiteral("03-10-2026 09:00:00"));
  ASSERT_EQ(w.Run(/*serviceMode=*/true), ImportOutcome::Successful);
  EXPECT_EQ(w.counters.targetConnectionFailures, 1);
  // Each persisted entry is written as facility, '@', then the date that was stored.
  EXPECT_EQ(w.host.persisted, QStringList({QStringLiteral("F1@03/10/2026 12:00:00")}));

  DriverWorld never;
  never.host.records << HourlyRecord(1);
  never.host.failCommits = 100;
  EXPECT_EQ(never.Run(/*serviceMode=*/true), ImportOutcome::TerminatedWithErrors);
  EXPECT_TRUE(never.host.persisted.isEmpty());
}

// The raw source value is multiplied by the record's scale and rounded to decPlaces, with halves
// going away from zero for both signs. 1.005 cannot be held exactly in binary and sits just below
// 1.005, yet it must still round to 1.01. With a scale of 2, 12.345 becomes 24.69, which rounds to
// 24.7. A decPlaces of 9999 leaves the value unrounded. The largest double times 10 overflows, so
// that value is dropped: nothing is written and no logical write is counted.
TEST(ImportDriver, ValuesAreScaledRoundedOrDroppedWhenTheyOverflow) {
  struct Case {
    const char* name;
    double raw, scale;
    int decPlaces;
    std::optional<double> stored;
    const char* text;
  };
  const Case cases[] = {
      {"rounded half away from zero", 2.5, 1.0, 0, 3.0, "3"},
      {"negative half away from zero", -0.125, 1.0, 2, -0.13, "-0.13"},
      {"scaled then rounded", 1.005, 1.0, 2, 1.01, "1.01"},
      {"scale factor applied", 12.345, 2.0, 1, 24.7, "24.7"},
      {"9999 leaves it unrounded", 1.23456789, 1.0, 9999, 1.23456789, "1.23456789"},
      {"overflow is dropped", std::numeric_limits<double>::max(), 10.0, 2, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DriverWorld w;
    w.host.records << HourlyRecord(1, "H", c.scale, c.decPlaces);
    // Fixing the end date at 01:00 leaves a single hourly slot, so each case expects exactly one
    // written value.
    w.Set("OPTIONS\\NOIU\\ASKFORDATES\\FIX_ENDDATE", QStringLiteral("03-09-2026 01:00:00"));
    const double raw = c.raw;
    // raw is captured by value in both lambdas because c and this loop's locals change before the
    // source is asked for a value.
    w.host.prepareSource = [raw](FakeSource& s) { s.value = [raw](const DateTime&) { return SourceValue(raw); }; };
    ASSERT_EQ(w.Run(), ImportOutcome::Successful);
    if (!c.stored) {
      EXPECT_TRUE(w.host.written.isEmpty());
      EXPECT_EQ(w.counters.logicalWrites, 0);
      continue;
    }
    ASSERT_EQ(w.host.written.size(), 1);
    EXPECT_DOUBLE_EQ(w.host.written[0].value, *c.stored);
    EXPECT_EQ(w.host.written[0].text, QString::fromLatin1(c.text));
  }
}

// A text source value is written with the numeric value 1.0 and the text itself, and the write log
// line ends with the text and 'u'.
TEST(ImportDriver, TextVariablesWriteTheTextWithValueOne) {
  DriverWorld w;
  w.host.records << HourlyRecord(1, "B");
  w.Set("OPTIONS\\NOIU\\ASKFORDATES\\FIX_ENDDATE", QStringLiteral("03-09-2026 01:00:00"));
  w.host.prepareSource = [](FakeSource& s) { s.value = [](const DateTime&) { return SourceValue(QStringLiteral("RUN")); }; };
  ASSERT_EQ(w.Run(), ImportOutcome::Successful);
  ASSERT_EQ(w.host.written.size(), 1);
  EXPECT_EQ(w.host.written[0].value, 1.0);
  EXPECT_EQ(w.host.written[0].text, QStringLiteral("RUN"));
  EXPECT_TRUE(w.Lines().contains(QStringLiteral("Wrote 03/09/2026 00:00  F1:101\tV1\tRUN u")));
}

// With the throttle on, POLL_WAIT must be a whole number from 1 to 9999. Each bad value gets its
// own error after every one of the three slots and causes no sleep. Text that does not parse is
// reported as 0 with the generic range message. A valid 25 sleeps 25 ms once per slot.
TEST(ImportDriver, ThrottleChecksItsWaitAndSleepsOnlyForAWholeNumberInRange) {
  struct Case {
    const char* pollWait;
    const char* error;  // nullptr: a valid pause
  };
  // Each expected error line is this head followed by the case's text.
  const QString head = QStringLiteral("Error in ThrottlePerformance : Artificial Wait between Source Polling ");
  const Case cases[] = {
      {"2.5", "needs to be a whole number. Artificial Wait between Source Polling is: 2.5"},
      {"0", "is not greater than 0. Artificial Wait between Source Polling is: 0"},
      {"10000", "is not less than 10,000. Artificial Wait between Source Polling is: 10000"},
      {"abc", "needs to be a whole number between 1 and 9999. Artificial Wait between Source Polling is: 0"},
      {"25", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pollWait);
    DriverWorld w;
    w.host.records << HourlyRecord(1);
    // MSG_AFTER is set to FALSE so that both the 'processing before' and 'skipping after' log
    // lines can be checked in the valid case.
    w.Set("OPTIONS\\PERFORMANCE\\THROTTLE", QStringLiteral("TRUE"));
    w.Set("OPTIONS\\PERFORMANCE\\POLL_WAIT", QString::fromLatin1(c.pollWait));
    w.Set("OPTIONS\\PERFORMANCE\\MSG_AFTER", QStringLiteral("FALSE"));
    ASSERT_EQ(w.Run(), ImportOutcome::Successful);
    const QStringList lines = w.Lines();
    if (c.error) {
      EXPECT_EQ(lines.count(head + QString::fromLatin1(c.error)), 3);  // after each of the three slots
      EXPECT_TRUE(w.sleeps.isEmpty());
    } else {
      EXPECT_EQ(w.sleeps, QList<int64_t>({25, 25, 25}));
      EXPECT_TRUE(lines.contains(QStringLiteral("Throttle = True. System will sleep 25 milliseconds between queries.")));
      EXPECT_TRUE(lines.contains(QStringLiteral("Processing DoEvents before putting the system to sleep. MsgBefore = True")));
      EXPECT_TRUE(lines.contains(QStringLiteral("Program will sleep for 25 milliseconds.")));
      EXPECT_TRUE(lines.contains(QStringLiteral("Skipping DoEvents after putting the system to sleep. MsgAfter = False")));
    }
  }
}

// The rules are tried in order: datapoints below 60480, then days below 14, then bytes below
// 483840, and the first enabled limit that holds requests the fill and logs its reason. Bytes are
// 8 per slot, so 100 slots give 800. Equality does not trigger a fill. ENABLED must read exactly
// TRUE. A lowercase 'true' on the datapoint limit does not enable it, so with the other two limits
// off no fill is requested.
TEST(ImportDriver, CacheFillIsRequestedByTheFirstRuleThatHolds) {
  struct Case {
    const char *enabled, *points, *days, *bytes;
    int64_t slotCount, dayCount;
    const char* reason;  // nullptr: no fill
  };
  const Case cases[] = {
      {"TRUE", "TRUE", "TRUE", "TRUE", 100, 1,
       "Source Cache Fill Requested due to number of datapoints (100) being less than 60480"},
      {"TRUE", "FALSE", "TRUE", "TRUE", 100, 3, "Source Cache Fill Requested due to number of days (3) being less than 14"},
      {"TRUE", "FALSE", "FALSE", "TRUE", 100, 3,
       "Source Cache Fill Requested due to number of Bytes (800) being less than 483840"},
      {"TRUE", "TRUE", "TRUE", "TRUE", 60480, 14, nullptr},  // every comparison is strict
      {"True", "TRUE", "TRUE", "TRUE", 1, 1, nullptr},       // ENABLED must be exactly TRUE
      {"TRUE", "true", "FALSE", "FALSE", 1, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason ? c.reason : "no fill");
    DriverWorld w;
    w.Set("SOURCE\\CACHE\\ENABLED", QString::fromLatin1(c.enabled));
    w.Set("SOURCE\\CACHE\\LIMIT_BY_DATAPOINTS", QString::fromLatin1(c.points));
    w.Set("SOURCE\\CACHE\\LIMIT_BY_DAYS", QString::fromLatin1(c.days));
    w.Set("SOURCE\\CACHE\\LIMIT_BY_BYTES", QString::fromLatin1(c.bytes));
    // A run with an empty gatherer and fake last runs is enough to make the import read the cache
    // settings before CacheFillRequested is asked.
    GatheredImport gathered{std::make_unique<CommonVarGatherer>(), std::make_unique<FakeLastRuns>()};
    CommonImport import(w.env);
    import.Run(gathered, false);  // reads the settings
    // CacheFillRequested is called directly with the case's slot and day counts, so the decision
    // is tested apart from any import data.
    EXPECT_EQ(import.CacheFillRequested(c.slotCount, c.dayCount), c.reason != nullptr);
    if (c.reason) EXPECT_TRUE(w.Lines().contains(QString::fromLatin1(c.reason)));
  }
}

// A shift of -60 minutes moves the start from 03/09 00:00 to 03/08 23:00. With the range ending at
// 03:00, the hourly variable gets four written values.
TEST(ImportDriver, StartShiftMovesEveryFacilitysStart) {
  DriverWorld w;
  w.host.records << HourlyRecord(1);
  w.Set("OPTIONS\\AUTOMATED_IMPORT\\STARTDATE_SHIFT_MINUTE", QStringLiteral("-60"));
  ASSERT_EQ(w.Run(), ImportOutcome::Successful);
  EXPECT_TRUE(w.Lines().contains(
      QStringLiteral("Date Range for import into F1 is set to 03/08/2026 23:00:00 to 03/09/2026 03:00:00")));
  EXPECT_EQ(w.host.written.size(), 4);
}

// The type codes "9" and "0" fail validation, are logged once each and are skipped. The remaining
// variable is still imported, so all three writes belong to variable 2, while all three variables
// count as attempted.
TEST(ImportDriver, SecondResolutionAndRejectedVariablesAreSkippedAndTheRestImported) {
  DriverWorld w;
  w.host.records << HourlyRecord(1, "9") << HourlyRecord(2) << HourlyRecord(3, "0");
  ASSERT_EQ(w.Run(), ImportOutcome::Successful);
  EXPECT_EQ(w.counters.attemptedVariables, 3);
  EXPECT_EQ(w.counters.variablesFailingValidation, 2);
  ASSERT_EQ(w.host.written.size(), 3);
  for (const WrittenValue& v : w.host.written) EXPECT_EQ(v.varId, 2);
  const QStringList lines = w.Lines();
  EXPECT_EQ(lines.filter(QStringLiteral("Validation failed for V1 (#101)")).size(), 1);
  EXPECT_EQ(lines.filter(QStringLiteral("Validation failed for V3 (#103)")).size(), 1);

  DriverWorld rejected;
  rejected.host.records << HourlyRecord(1);
  // A source reporting itself invalid makes validation fail for that variable alone; the run as a
  // whole still succeeds.
  rejected.host.prepareSource = [](FakeSource& s) { s.valid = false; };
  ASSERT_EQ(rejected.Run(), ImportOutcome::Successful);
  EXPECT_EQ(rejected.counters.variablesFailingValidation, 1);
  EXPECT_TRUE(rejected.Lines().contains(QStringLiteral("Validation failed for V1 (#101). Skipping import for this variable.")));
}

// A type code in no set would fall to the daily default everywhere but in the host's slot
// tables; such a variable is skipped like a second-resolution one.
TEST(ImportDriver, TypeCodeInNoSetIsSkippedAndCountedAsFailingValidation) {
  // Type codes are matched by case, so lowercase "h" is rejected like "Z" even though "H" is
  // accepted elsewhere.
  DriverWorld w;
  w.host.records << HourlyRecord(1, "Z") << HourlyRecord(2) << HourlyRecord(3, "h");
  ASSERT_EQ(w.Run(), ImportOutcome::Successful);
  EXPECT_EQ(w.counters.attemptedVariables, 3);
  EXPECT_EQ(w.counters.variablesFailingValidation, 2);
  ASSERT_EQ(w.host.written.size(), 3);
  for (const WrittenValue& v : w.host.written) EXPECT_EQ(v.varId, 2);
  const QStringList lines = w.Lines();
  EXPECT_TRUE(lines.contains(QStringLiteral("Validation failed for V1 (#101): type code 'Z' is not a known variable "
                                            "type code. Skipping import for this variable.")))
      << lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(lines.filter(QStringLiteral("Validation failed for V3 (#103): type code 'h'")).size(), 1);
}

// One facility whose lock date is unknown is skipped with the reason; the others are imported
// and only their last run dates move.
TEST(ImportDriver, FacilityWithUnknownLockDateIsSkippedAndTheOthersImported) {
  // F2 is an ordinary hourly record moved to a second facility, so only F1 carries the lock-date
  // problem.
  DriverWorld w;
  CommonTypeVarRec second = HourlyRecord(2);
  second.facilID(QStringLiteral("F2"));
  w.host.records << HourlyRecord(1) << second;
  w.host.prepareLastRuns = [](FakeLastRuns& l) {
    l.lockProblems.insert(QStringLiteral("F1"), QStringLiteral("its Lock Date 'LOCKED' is not a date"));
  };
  w.Set("OPTIONS\\AUTOMATED_IMPORT\\DEFAULT_LAST_RUN", QStringLiteral("03-10-2026 09:00:00"));
  // Skipping a facility does not make the run fail, and it is not counted as a connection failure.
  // F1 gets no date range line and no persisted last run, while F2 imports and persists normally.
  ASSERT_EQ(w.Run(/*serviceMode=*/true), ImportOutcome::Successful);
  ASSERT_EQ(w.host.written.size(), 3);
  for (const WrittenValue& v : w.host.written) EXPECT_EQ(v.facility, QStringLiteral("F2"));
  EXPECT_EQ(w.host.persisted, QStringList({QStringLiteral("F2@03/10/2026 12:00:00")}));
  EXPECT_EQ(w.counters.targetConnectionFailures, 0);
  const QStringList lines = w.Lines();
  EXPECT_TRUE(lines.contains(QStringLiteral("Unable to import into 'Facility One' (F1) because its Lock Date 'LOCKED' "
                                            "is not a date. The facility was skipped and its Last Run Date was not "
                                            "stored.")))
      << lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(lines.filter(QStringLiteral("Date Range for import into F1")).isEmpty());
}

// Each refusal by the front is reported in the log and ends with NotRun, before "Import started."
// is ever written.
TEST(ImportDriver, FrontRefusalsAreReportedAndNothingRuns) {
  struct Case {
    const char* name;
    std::function<void(DriverWorld&)> arrange;
    const char* line;
  };
  const Case cases[] = {
      {"host unreachable", [](DriverWorld& w) { w.host.connect = ImportHost::ConnectResult::ConnectFailed; },
       "PROMPT= Error :\n08001 - host unreachable"},
      {"manager", [](DriverWorld& w) { w.host.connect = ImportHost::ConnectResult::ManagerInitFailed; },
       "PROMPT= Unable to init Zintra Connection Manager"},
      {"collector missing", [](DriverWorld& w) { w.host.collectorExists = false; },
       "Collector (id=7) does not exist or has been deleted. Use 'Configuration \\ Collector Configuration' to "
       "select a collector."},
      {"collector disabled", [](DriverWorld& w) { w.host.collectorEnabled = false; },
       "Collector 'C1' was marked as DISABLED by Zintra user 'ADMIN' on '01/02/2026 03:04:05'"},
      {"no variables", [](DriverWorld&) {}, "Nothing to import into at this time."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DriverWorld w;
    // Every case except "no variables" needs a record so that its own refusal, rather than the
    // empty list, is what stops the run.
    if (std::string(c.name) != "no variables") w.host.records << HourlyRecord(1);
    c.arrange(w);
    EXPECT_EQ(w.Run(), ImportOutcome::NotRun);
    const QString text = w.Lines().join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QString::fromLatin1(c.line))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Import started.")));
  }
}

// Returns the same fixed answer for local and UTC requests and counts how often it was asked; an
// empty answer stands for the user cancelling the window.
class FixedChooser : public DateRangeChooser {
 public:
  std::optional<DateRange> answer;
  int asked = 0;
  std::optional<DateRange> ChooseLocal(const CommonVarGatherer&) override { return ++asked, answer; }
  std::optional<DateRange> ChooseUtc(int32_t, double, double) override { return ++asked, answer; }
};

// With HIDE_UI off, the range must come from the chooser. With no chooser, or with an empty
// answer, nothing runs. A chosen 00:00 to 02:00 range yields two hourly writes. The chooser is
// asked twice because the first run had no chooser to ask.
TEST(ImportDriver, InteractiveRangeComesFromTheWindowUnlessHidden) {
  DriverWorld w;
  w.host.records << HourlyRecord(1);
  w.Set("OPTIONS\\NOIU\\ASKFORDATES\\HIDE_UI", QStringLiteral("FALSE"));
  EXPECT_EQ(w.Run(), ImportOutcome::NotRun) << "no window to ask";

  FixedChooser chooser;
  w.env.seams.dateRange = &chooser;
  EXPECT_EQ(w.Run(), ImportOutcome::NotRun);
  EXPECT_TRUE(w.Lines().contains(QStringLiteral("Import cancelled by user.")));

  chooser.answer = DateRange{DateTime::of(2026, 3, 9, 0, 0, 0), DateTime::of(2026, 3, 9, 2, 0, 0)};
  EXPECT_EQ(w.Run(), ImportOutcome::Successful);
  EXPECT_TRUE(w.Lines().contains(QStringLiteral("Date Range selected : from 03/09/2026 00:00:00 to 03/09/2026 02:00:00")));
  EXPECT_EQ(chooser.asked, 2);
  EXPECT_EQ(w.host.written.size(), 2);
}

// A collector version that differs from the running program's 1.0.1 logs a warning with the
// version in brackets and a TITLE line; a matching version logs no warning.
TEST(ImportDriver, CollectorVersionOtherThanTheProgramsIsWarnedAbout) {
  DriverWorld w;
  w.host.version = QStringLiteral("2.0.0");
  ImportFront front(w.env);
  front.CheckCollectorVersion();
  const QString text = w.Lines().join(QLatin1Char('\n'));
  EXPECT_TRUE(text.contains(QStringLiteral(
      "Warning : The collector that you selected links to a different version (2.0.0)  of the interface than the "
      "inteface that is current running (1.0.1)")));
  EXPECT_TRUE(text.contains(QStringLiteral("TITLE= Version Validation Failed")));

  DriverWorld same;
  same.host.version = QStringLiteral("1.0.1");
  ImportFront(same.env).CheckCollectorVersion();
  EXPECT_FALSE(same.Lines().join(QLatin1Char('\n')).contains(QStringLiteral("Warning :")));
}

// Success exits with 0, both error termination and cancellation exit with 1, and a run that never
// started exits with 2.
TEST(ImportDriver, OutcomesMapToExitCodes) {
  EXPECT_EQ(ExitCodeOf(ImportOutcome::Successful), 0);
  EXPECT_EQ(ExitCodeOf(ImportOutcome::TerminatedWithErrors), 1);
  EXPECT_EQ(ExitCodeOf(ImportOutcome::Cancelled), 1);
  EXPECT_EQ(ExitCodeOf(ImportOutcome::NotRun), 2);
  EXPECT_EQ(OutcomeLine(ImportOutcome::Successful), QStringLiteral("Import was successful."));
  EXPECT_EQ(OutcomeLine(ImportOutcome::TerminatedWithErrors), QStringLiteral("Import terminated with error(s)."));
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// Copies the collector info into a fresh gatherer and adds only the first variable of F1, naming
// the facility, so the import sees a one-variable selection; with cancel set it returns only the
// cancelled flag.
class PickFirst : public VariablePicker {
 public:
  bool cancel = false;
  Result Pick(const CommonVarGatherer& gathered) override {
    Result r;
    r.cancelled = cancel;
    if (cancel) return r;
    r.gatherer = std::make_unique<CommonVarGatherer>();
    r.gatherer->CopyCollectorInfo(gathered);
    r.gatherer->FacilID2FacilNameHash.setItem(QStringLiteral("F1"), QStringLiteral("Facility One"));
    r.gatherer->ADHOCAddVariable(QStringLiteral("F1"), gathered.VariablesOf(QStringLiteral("F1")).first());
    return r;
  }
};

// Only the picked variable 1 is written, three times, and the selection is logged as facility '~'
// variable id. A cancelled pick ends with NotRun.
TEST(ImportDriver, SelectedVariablesImportOnlyThePickedOnes) {
  DriverWorld w;
  w.host.records << HourlyRecord(1) << HourlyRecord(2);
  PickFirst picker;
  w.env.seams.variablePicker = &picker;
  ImportFront front(w.env);
  ASSERT_EQ(front.RunImportForSelectedVariables(false), ImportOutcome::Successful);
  ASSERT_EQ(w.host.written.size(), 3);
  for (const WrittenValue& v : w.host.written) EXPECT_EQ(v.varId, 1);
  const QStringList lines = w.Lines();
  EXPECT_TRUE(lines.contains(
      QStringLiteral("User selected 1 variable(s) in 1 facility(s) that are linked to Collector 7")));
  EXPECT_TRUE(lines.contains(QStringLiteral("User Selected Variable Detail : F1~1")));

  picker.cancel = true;
  EXPECT_EQ(ImportFront(w.env).RunImportForSelectedVariables(false), ImportOutcome::NotRun);
  EXPECT_EQ(w.Lines().last(), QStringLiteral("Import cancelled by user."));

  // picker.cancel is still true here, yet the last line is the service-mode refusal rather than
  // the cancellation message.
  w.env.serviceMode = true;
  EXPECT_EQ(ImportFront(w.env).RunImportForSelectedVariables(false), ImportOutcome::NotRun);
  EXPECT_EQ(w.Lines().last(), QStringLiteral("Operation is not supported in NTSERVICE mode."));
}

}  // namespace
}  // namespace qor::test
