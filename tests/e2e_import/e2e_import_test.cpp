// End-to-end imports from data files written by the collector's writer into a real host (the
// embedded SQLite files and a PostgreSQL host on the test cluster), through the one entry point
// every program uses. Expected values come from the tests' own arithmetic over the signals.
#include <gtest/gtest.h>

#include <QDir>

#include "common/var_type_functions.h"
#include "tests/e2e_import/e2e_expect.h"
#include "tests/e2e_import/e2e_scenario.h"
#include "tests/e2e_import/e2e_signals.h"
#include "tests/e2e_import/e2e_world.h"
#include "tests/foundation/scoped_time_zone.h"

namespace qor::e2e {
namespace {

// Builds one line of the session statistics block: a space, the label, a tab, then the value. For
// example, Stat("X : ", "0") gives " X : \t0".
QString Stat(const char* label, const QString& value) {
  return QStringLiteral(" ") + QString::fromLatin1(label) + QStringLiteral("\t") + value;
}

// Compares the stored rows of a variable with the expected ones (values to 1e-9).
void ExpectRows(const QList<StoredRow>& stored, const QList<ExpectedRow>& expected, const SeedVariable& v) {
  SCOPED_TRACE(v.name.toStdString());
  // Rows are compared by position, so both lists must be in the same order; a size mismatch ends
  // the check for this variable.
  ASSERT_EQ(stored.size(), expected.size());
  for (int i = 0; i < stored.size(); ++i) {
    SCOPED_TRACE(expected[i].datestamp.toText(DateFormat::Log).toStdString());
    EXPECT_EQ(stored[i].datestamp, expected[i].datestamp);
    ASSERT_TRUE(stored[i].value.has_value());
    // Text variables expect the 1.0 that Reduce sets; value_or only guards a row without a value.
    EXPECT_NEAR(*stored[i].value, expected[i].value.value_or(1.0), 1e-9);
    if (IsText(v.vartype)) EXPECT_EQ(stored[i].text, expected[i].text);
    // Every compared row must carry status 2 and the writer's audit user.
    EXPECT_EQ(stored[i].status, 2);
    EXPECT_EQ(stored[i].auditUser, kWriteAsUser);
  }
}

// The plan for the default indirect setting: slots aligned to the collector's local day using
// kCollectorOffset.
SlotPlan Indirect() { return SlotPlan{true, kCollectorOffset}; }

class E2eImport : public ::testing::TestWithParam<HostEngine> {
 protected:
  // Creates the world for this engine with a fixed current time, provisions the collector and
  // plants, and writes kDataHours of files from DataStart(). A fatal failure in any step skips the
  // test body and reports the world's error.
  void SetUp() override {
    world_ = std::make_unique<ImportWorld>(GetParam(), DateTime::of(2026, 3, 10, 4, 30, 0));
    ASSERT_TRUE(world_->error().isEmpty()) << world_->error().toStdString();
    ASSERT_TRUE(world_->Provision(Collector(), Plant())) << world_->error().toStdString();
    ASSERT_TRUE(world_->WriteData(DataStart(), kDataHours)) << world_->error().toStdString();
  }

  // The date range is fixed, so results do not depend on stored last runs.
  ImportRequest FixedRange(bool testMode = false) const {
    ImportRequest request;
    request.testMode = testMode;
    request.fixedRange = DateRange{RangeStart(), RangeEnd()};
    return request;
  }

  // Every stored value of PLANT2's variables, in variable order.
  QList<QList<StoredRow>> Plant2Values() {
    QList<QList<StoredRow>> all;
    for (const SeedVariable& v : StoringVariables(Plant2())) all << world_->Rows("PLANT2", TableOf(v.vartype), v.varid);
    return all;
  }

  // Keeps the process time zone at UTC for the fixture's lifetime; it is declared before world_,
  // so it is destroyed after it.
  test::ScopedTimeZone utc_{"UTC"};
  std::unique_ptr<ImportWorld> world_;
};

TEST_P(E2eImport, StoresEveryResolutionAndStatisticAndHonoursLockDateAndApproval) {
  ImportWorld& w = *world_;
  const ImportRunResult result = w.Run(FixedRange());
  ASSERT_EQ(result.outcome, ImportOutcome::Successful) << w.LogLines().join('\n').toStdString();

  int64_t written = 0, skipped = 0, reads = 0;
  for (const SeedVariable& v : StoringVariables(Plant2())) {
    QList<ExpectedRow> expected = ExpectedRows(v, RangeStart(), RangeEnd(), Indirect());
    reads += 1 + SlotCount(v, RangeStart(), RangeEnd(), Indirect());  // one cache fill, then a query per slot
    QList<StoredRow> stored = w.Rows("PLANT2", TableOf(v.vartype), v.varid);
    // The approved variable's seeded row at ApprovedAboveStamp must keep its seeded value, status
    // and user, and counts as one skipped write. It is removed from both lists at the same index,
    // which relies on stored and expected rows sharing an order.
    if (v.varid == kApprovedVar) {
      // The row approved above the interface's level stays as it was; the equal one is replaced.
      ASSERT_EQ(stored.size(), expected.size());
      const int kept = static_cast<int>(std::find_if(stored.begin(), stored.end(), [](const StoredRow& r) {
                                          return r.datestamp == ApprovedAboveStamp();
                                        }) - stored.begin());
      ASSERT_LT(kept, stored.size());
      EXPECT_EQ(stored[kept].value, 999.0);
      EXPECT_EQ(stored[kept].status, 3);
      EXPECT_EQ(stored[kept].auditUser, QStringLiteral("SEED"));
      stored.removeAt(kept);
      expected.removeAt(kept);
      ++skipped;
    }
    written += expected.size();
    ExpectRows(stored, expected, v);
  }
  // PLANT1 starts at its lock date; slots stamped before it are refused by the writer.
  for (const SeedVariable& v : StoringVariables(Plant1())) {
    // Alignment can move the first slot before the lock date, so rows stamped earlier are counted
    // as skipped rather than expected.
    const QList<ExpectedRow> all = ExpectedRows(v, Plant1LockDate(), RangeEnd(), Indirect());
    reads += 1 + SlotCount(v, Plant1LockDate(), RangeEnd(), Indirect());
    QList<ExpectedRow> allowed;
    for (const ExpectedRow& r : all) {
      if (r.datestamp < Plant1LockDate()) {
        ++skipped;
      } else {
        allowed << r;
      }
    }
    written += allowed.size();
    ExpectRows(w.Rows("PLANT1", TableOf(v.vartype), v.varid), allowed, v);
  }
  EXPECT_EQ(w.Rows("PLANT1", "DATATBL", 202).size(), 0);   // its only day lies before the lock date
  EXPECT_EQ(w.Rows("PLANT2", "DATADDH", 120).size(), 0);   // disabled
  EXPECT_EQ(w.Rows("PLANT2", "DATADDH", 121).size(), 0);   // another collector's
  EXPECT_EQ(w.Rows("PLANT2", "DATADDH", kMedianVar).size(), 0);

  // Outside test mode every logical write is also a physical one.
  EXPECT_EQ(result.counters.logicalWrites, written);
  EXPECT_EQ(result.counters.physicalWrites, written);
  EXPECT_EQ(result.counters.skippedWrites, skipped);
  EXPECT_EQ(result.counters.physicalReads, reads);
  // The 22 attempted variables include the 2 that fail validation.
  EXPECT_EQ(result.counters.attemptedVariables, 22);
  EXPECT_EQ(result.counters.variablesFailingValidation, 2);
  EXPECT_EQ(result.counters.sourceConnectionFailures, 0);
  EXPECT_EQ(result.counters.targetConnectionFailures, 0);

  const QStringList log = w.LogLines();
  EXPECT_TRUE(log.contains(QStringLiteral("Found 22 variable(s) in 2 facility(s) that are linked to Collector "
                                          "'LINE1_COLLECTOR'")));
  EXPECT_TRUE(log.contains(QStringLiteral("Date Range for import into PLANT1 is set to 03/09/2026 10:00:00 to "
                                          "03/10/2026 04:00:00")));
  EXPECT_TRUE(log.contains(QStringLiteral("Validation failed for Flow hourly median (#1114). Skipping import for this "
                                          "variable.")));
  // Only the start of this validation message is fixed; the check below requires that it ends with
  // the skip notice.
  const auto second = std::find_if(log.begin(), log.end(), [](const QString& l) {
    return l.startsWith(QStringLiteral("Validation failed for Flow per second (#1113)"));
  });
  ASSERT_NE(second, log.end());
  EXPECT_TRUE(second->endsWith(QStringLiteral("Skipping import for this variable."))) << second->toStdString();
  // The expected value is formatted with QString::number's default format, so it must match how
  // the log prints values.
  EXPECT_TRUE(log.contains(QStringLiteral("Wrote 03/09/2026 10:00  PLANT1:1201\tP1 flow hourly average\t") +
                           QString::number(*ExpectedRows(Plant1().variables[0], Plant1LockDate(), RangeEnd(),
                                                         Indirect())[4].value) +
                           QStringLiteral(" u")))
      << "the first hourly value on the lock date";

  // The statistics block closes the import, with the counts above.
  const int block = static_cast<int>(log.lastIndexOf(QStringLiteral("Session Statistics :")));
  // The block's lines are read at fixed offsets after the last "Session Statistics :" header.
  ASSERT_GE(block, 0);
  ASSERT_LT(block + 12, log.size());
  EXPECT_EQ(log[block + 1], Stat("# of Physical Read Transactions   : ", QString::number(reads)));
  EXPECT_EQ(log[block + 2], Stat("# of Logical Write Transactions   : ", QString::number(written)));
  EXPECT_EQ(log[block + 3], Stat("# of Physical Write Transactions  : ", QString::number(written)));
  EXPECT_EQ(log[block + 4], Stat("# of Skipped Write Transactions   : ", QString::number(skipped)));
  EXPECT_EQ(log[block + 5], Stat("# of Source Connection Failures   : ", QStringLiteral("0")));
  EXPECT_EQ(log[block + 6], Stat("# of Target Connection Failures   : ", QStringLiteral("0")));
  EXPECT_EQ(log[block + 7], Stat("# of Attempted Variables          : ", QStringLiteral("22")));
  EXPECT_EQ(log[block + 8], Stat("# of Variables to Fail Validation : ", QStringLiteral("2")));
  EXPECT_TRUE(log[block + 9].startsWith(QStringLiteral(" # Seconds Elapsed                 : \t")));
  EXPECT_TRUE(log[block + 10].startsWith(QStringLiteral(" # Read Transactions per Second    : \t")));
  EXPECT_TRUE(log[block + 11].startsWith(QStringLiteral(" # Write Transactions  per Second  : \t")));
  EXPECT_EQ(log[block + 12], QString());
  EXPECT_EQ(log[block + 13], QStringLiteral("Import was successful."));
  // An import that is not service-like never stores last runs.
  EXPECT_TRUE(w.RootRows(QStringLiteral("SELECT FileName FROM g2_server_run")).isEmpty());
}

TEST_P(E2eImport, TestModeCountsLogicalWritesAndStoresNothing) {
  ImportWorld& w = *world_;
  // Row counts are taken before the run, so test mode can be shown to leave PLANT2 unchanged.
  const QList<QList<StoredRow>> before = Plant2Values();
  const ImportRunResult result = w.Run(FixedRange(/*testMode=*/true));
  ASSERT_EQ(result.outcome, ImportOutcome::Successful);
  EXPECT_GT(result.counters.logicalWrites, 1000);
  EXPECT_EQ(result.counters.physicalWrites, 0);
  EXPECT_EQ(result.counters.skippedWrites, 1 + 5);  // the approved row, PLANT1's days before its lock date
  const QList<QList<StoredRow>> after = Plant2Values();
  ASSERT_EQ(after.size(), before.size());
  // Only counts are compared, since nothing may be added or removed.
  for (int i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].size(), before[i].size());
  EXPECT_TRUE(w.Rows("PLANT1", "DATADDH", 201).isEmpty());
}

TEST_P(E2eImport, ServiceModePersistsLastRunsAndQueuesCalculationRequests) {
  ImportWorld& w = *world_;
  // Without a stored last run, the service-like import starts from this default.
  w.Set("OPTIONS\\AUTOMATED_IMPORT\\DEFAULT_LAST_RUN", QStringLiteral("03-09-2026 00:00:00"));
  ImportRequest request;
  request.serviceLike = true;
  const ImportRunResult result = w.Run(request);
  ASSERT_EQ(result.outcome, ImportOutcome::Successful);
  // DEFAULT_LAST_RUN is collector-local midnight: in UTC 04:00; the end is now cut to the hour.
  EXPECT_TRUE(w.LogHas(QStringLiteral("Date Range for import into PLANT2 is set to 03/09/2026 04:00:00 to "
                                      "03/10/2026 04:00:00")));
  for (const SeedVariable& v : StoringVariables(Plant2())) {
    if (v.varid == kApprovedVar) continue;
    // The approved variable is left out, because its seeded row would not match the import's
    // value.
    ExpectRows(w.Rows("PLANT2", TableOf(v.vartype), v.varid), ExpectedRows(v, RangeStart(), RangeEnd(), Indirect()), v);
  }
  // One last-run row per facility, holding the end of the imported range.
  EXPECT_EQ(w.RootRows(QStringLiteral("SELECT FileName, LASTRUN, AUDITUSER, interface_id FROM g2_server_run ORDER BY "
                                      "FileName")),
            QStringList({QStringLiteral("PLANT1|2026-03-10 04:00:00|E2E_WRITER|7"),
                         QStringLiteral("PLANT2|2026-03-10 04:00:00|E2E_WRITER|7")}));
  // One queued calculation request per facility covering the imported period, with status 0.
  EXPECT_EQ(w.RootRows(QStringLiteral("SELECT facility, datestart, dateend, status, audituser FROM CALCQUEUE ORDER BY "
                                      "facility")),
            QStringList({QStringLiteral("PLANT1|2026-03-09 00:00:00|2026-03-10 04:00:00|0|E2E_WRITER"),
                         QStringLiteral("PLANT2|2026-03-09 00:00:00|2026-03-10 04:00:00|0|E2E_WRITER")}));

  // The next run starts where this one ended: nothing new yet, nothing written twice.
  const ImportRunResult again = w.Run(request);
  ASSERT_EQ(again.outcome, ImportOutcome::Successful);
  EXPECT_EQ(again.counters.logicalWrites, 0);
  EXPECT_TRUE(w.LogHas(QStringLiteral("Date Range for import into PLANT2 is set to 03/10/2026 04:00:00 to "
                                      "03/10/2026 04:00:00")));
}

TEST_P(E2eImport, LimitFacilityImportsOnlyThatFacility) {
  ImportWorld& w = *world_;
  // The lowercase "plant1" still selects PLANT1 alone, as the log line and row counts below show.
  w.Set("OPTIONS\\NOIU\\LIMITFACILITY", QStringLiteral("plant1"));
  ImportRequest request;
  request.serviceLike = true;
  w.Set("OPTIONS\\AUTOMATED_IMPORT\\DEFAULT_LAST_RUN", QStringLiteral("03-09-2026 00:00:00"));
  ASSERT_EQ(w.Run(request).outcome, ImportOutcome::Successful);
  EXPECT_TRUE(w.LogHas(QStringLiteral("Found 2 variable(s) in 1 facility(s) that are linked to Collector "
                                      "'LINE1_COLLECTOR'")));
  // Only PLANT1 gets a last-run row.
  EXPECT_EQ(w.Rows("PLANT1", "DATADDH", 201).size(), 14);
  EXPECT_TRUE(w.Rows("PLANT2", "DATADDH", 103).isEmpty());
  EXPECT_EQ(w.RootRows(QStringLiteral("SELECT FileName FROM g2_server_run")), QStringList({QStringLiteral("PLANT1")}));
}

TEST_P(E2eImport, DirectVariantCutsSlotsAtUtcMidnightWithoutOffset) {
  ImportWorld& w = *world_;
  // Switches the import to the direct variant, so day slots start at UTC midnight with no offset.
  w.Set("ZINTRA\\G2_INDIRECT_TYPE", QStringLiteral("FALSE"));
  ImportRequest request;
  request.fixedRange = DateRange{DateTime::of(2026, 3, 9, 0, 0, 0), DateTime::of(2026, 3, 10, 0, 0, 0)};
  ASSERT_EQ(w.Run(request).outcome, ImportOutcome::Successful);
  // Expectations use the same direct plan, so stamps are not shifted.
  const SlotPlan direct{false, 0};
  for (const SeedVariable& v : StoringVariables(Plant2())) {
    if (v.varid == kApprovedVar) continue;
    ExpectRows(w.Rows("PLANT2", TableOf(v.vartype), v.varid),
               ExpectedRows(v, request.fixedRange->start, request.fixedRange->end, direct), v);
  }
}

TEST_P(E2eImport, CacheFillsAndSlotBySlotQueriesStoreTheSameValues) {
  ImportWorld& w = *world_;
  ASSERT_EQ(w.Run(FixedRange()).outcome, ImportOutcome::Successful);
  EXPECT_TRUE(w.LogLines().filter(QStringLiteral("Cache was successfully filled")).size() > 0);
  const QList<QList<StoredRow>> withCache = Plant2Values();

  // Clear the values and import again, every slot read from the files on its own.
  std::unique_ptr<db::Connection> plant2 = w.Facility("PLANT2");
  ASSERT_TRUE(plant2);
  for (const QString& table : {"DATATBL", "DATADD4", "DATADDH", "DATADD3", "DATADDF", "DATADD5", "DATADD1"}) {
    ASSERT_TRUE(plant2->execute(QStringLiteral("DELETE FROM %1 WHERE AUDITUSER <> 'SEED'").arg(table)));
  }
  // With the cache off, every slot is read from the files by its own query.
  w.Set("SOURCE\\CACHE\\ENABLED", QStringLiteral("FALSE"));
  const ImportRunResult slotBySlot = w.Run(FixedRange());
  ASSERT_EQ(slotBySlot.outcome, ImportOutcome::Successful);
  const QList<QList<StoredRow>> withoutCache = Plant2Values();
  ASSERT_EQ(withoutCache.size(), withCache.size());
  for (int i = 0; i < withCache.size(); ++i) {
    ASSERT_EQ(withoutCache[i].size(), withCache[i].size());
    for (int j = 0; j < withCache[i].size(); ++j) {
      EXPECT_EQ(withoutCache[i][j].datestamp, withCache[i][j].datestamp);
      // Values are compared exactly, not to a tolerance: both read paths must produce identical
      // numbers.
      EXPECT_EQ(withoutCache[i][j].value, withCache[i][j].value);
      EXPECT_EQ(withoutCache[i][j].text, withCache[i][j].text);
    }
  }
}

// Runs every test once per engine, with each case named by EngineName.
INSTANTIATE_TEST_SUITE_P(Hosts, E2eImport, ::testing::Values(HostEngine::SQLite, HostEngine::PostgreSQL),
                         [](const auto& info) { return std::string(EngineName(info.param)); });

}  // namespace
}  // namespace qor::e2e
