// Imports that meet trouble on the embedded host: a data folder that is missing for the first
// attempts, no attempts at all, and an import stopped between slots.
#include <gtest/gtest.h>

#include <QDir>
#include <QSet>

#include "tests/e2e_import/e2e_scenario.h"
#include "tests/e2e_import/e2e_signals.h"
#include "tests/e2e_import/e2e_world.h"
#include "tests/foundation/scoped_time_zone.h"

namespace qor::e2e {
namespace {

// Fixture: before each test it builds a new SQLite world whose clock reads 04:30 UTC on 10 March.
// It seeds the collector and both facilities, writes 72 hours of data files from DataStart() and
// sets the default last run.
class E2eRecovery : public ::testing::Test {
 protected:
  void SetUp() override {
    world_ = std::make_unique<ImportWorld>(HostEngine::SQLite, DateTime::of(2026, 3, 10, 4, 30, 0));
    ASSERT_TRUE(world_->error().isEmpty()) << world_->error().toStdString();
    ASSERT_TRUE(world_->Provision(Collector(), Plant())) << world_->error().toStdString();
    ASSERT_TRUE(world_->WriteData(DataStart(), kDataHours)) << world_->error().toStdString();
    world_->Set("OPTIONS\\AUTOMATED_IMPORT\\DEFAULT_LAST_RUN", QStringLiteral("03-09-2026 00:00:00"));
  }
  // Every run in these tests uses a request with serviceLike set and nothing else changed.
  static ImportRequest ServiceLike() {
    ImportRequest request;
    request.serviceLike = true;
    return request;
  }

  // Declared before world_, so members are destroyed in reverse order: the world is torn down
  // while the UTC zone is still in force.
  test::ScopedTimeZone utc_{"UTC"};
  std::unique_ptr<ImportWorld> world_;
};

TEST_F(E2eRecovery, SourceMissingForTwoAttemptsThenBackIsRetriedAndCounted) {
  ImportWorld& w = *world_;
  // Overrides the world's 0 seconds, so each recovery wait passed to the sleep function is 10 ×
  // 1000 = 10000 ms.
  w.Set("SOURCE\\RECOVERY\\SECONDS", QStringLiteral("10"));
  const QString away = w.dataFolder() + QStringLiteral(".away");
  // Renaming keeps the data files intact while the configured path no longer exists, so connecting
  // to the source fails.
  ASSERT_TRUE(QDir().rename(w.dataFolder(), away));
  QList<int64_t> waits;
  // The share comes back during the second wait.
  const auto sleep = [&](int64_t ms) {
    waits << ms;
    // The folder returns on the second call, so the third attempt connects: two failures are
    // counted and there are only two waits. The lambda never really sleeps, so the test takes no
    // time.
    if (waits.size() == 2) QDir().rename(away, w.dataFolder());
  };
  const ImportRunResult result = w.Run(ServiceLike(), {}, sleep);
  ASSERT_EQ(result.outcome, ImportOutcome::Successful);
  EXPECT_EQ(result.counters.sourceConnectionFailures, 2);
  EXPECT_EQ(waits, QList<int64_t>({10000, 10000}));
  const QStringList log = w.LogLines();
  const QString retry = QStringLiteral("Connection error occured while communicating with source. Will attempt to "
                                       "re-connect to source for %1 times");
  // The number in the retry line drops by one per failure. Two failures log 6 and then 5, and the
  // absent 4 shows that no third failure happened.
  EXPECT_EQ(log.count(retry.arg(6)), 1);
  EXPECT_EQ(log.count(retry.arg(5)), 1);
  EXPECT_EQ(log.count(retry.arg(4)), 0);
  EXPECT_EQ(log.count(QStringLiteral("Waiting for 10 seconds before attempting to re-connect ... ")), 2);
  EXPECT_TRUE(log.contains(QStringLiteral(" # of Source Connection Failures   : \t2")));
  // Nothing was lost: every facility got its values and its last run.
  EXPECT_EQ(w.Rows("PLANT2", "DATADDH", 103).size(), 24);
  EXPECT_EQ(w.RootRows(QStringLiteral("SELECT FileName FROM g2_server_run ORDER BY FileName")),
            QStringList({QStringLiteral("PLANT1"), QStringLiteral("PLANT2")}));
}

// All three attempts fail because the folder is deleted, not just moved aside, so the run must end
// without storing any last run.
TEST_F(E2eRecovery, SourceStillMissingAfterEveryAttemptEndsTheImportWithoutLastRuns) {
  ImportWorld& w = *world_;
  w.Set("SOURCE\\RECOVERY\\ATTEMPTS", QStringLiteral("3"));
  ASSERT_TRUE(QDir(w.dataFolder()).removeRecursively());
  const ImportRunResult result = w.Run(ServiceLike());
  EXPECT_EQ(result.outcome, ImportOutcome::TerminatedWithErrors);
  EXPECT_EQ(result.counters.sourceConnectionFailures, 3);
  const QStringList log = w.LogLines();
  ASSERT_TRUE(log.contains(QStringLiteral("Unable to connect to source.")));
  EXPECT_EQ(log.last(), QStringLiteral("Import terminated with error(s)."));
  EXPECT_TRUE(w.RootRows(QStringLiteral("SELECT FileName FROM g2_server_run")).isEmpty());
}

// With zero attempts the data folder is present but never reached. No failure is counted, and only
// the first variable is attempted before the import ends.
TEST_F(E2eRecovery, NoSourceAttemptsEndsTheImportAtTheFirstQuery) {
  ImportWorld& w = *world_;
  w.Set("SOURCE\\RECOVERY\\ATTEMPTS", QStringLiteral("0"));
  const ImportRunResult result = w.Run(ServiceLike());
  EXPECT_EQ(result.outcome, ImportOutcome::TerminatedWithErrors);
  EXPECT_EQ(result.counters.physicalReads, 0);
  EXPECT_EQ(result.counters.sourceConnectionFailures, 0);
  EXPECT_EQ(result.counters.attemptedVariables, 1);
  const QStringList log = w.LogLines();
  const int unable = static_cast<int>(log.indexOf(QStringLiteral("Unable to connect to source.")));
  ASSERT_GE(unable, 0);
  // Statistics directly follow the error, so nothing else was tried in between.
  EXPECT_EQ(log[unable + 1], QStringLiteral("Session Statistics :"));
  EXPECT_EQ(log.last(), QStringLiteral("Import terminated with error(s)."));
  EXPECT_TRUE(w.RootRows(QStringLiteral("SELECT FileName FROM g2_server_run")).isEmpty());
  EXPECT_TRUE(w.RootRows(QStringLiteral("SELECT facility FROM CALCQUEUE")).isEmpty());
}

TEST_F(E2eRecovery, StopRequestBetweenSlotsKeepsTheUnfinishedFacilitysLastRun) {
  ImportWorld& w = *world_;
  QStringList facilities;
  bool stop = false;
  ImportObserver observer;
  observer.progress = [&](const ImportProgress& p) {
    // Adds a facility id only when it differs from the previous report, which records the order in
    // which facilities were visited.
    if (facilities.isEmpty() || facilities.last() != p.facilityId) facilities << p.facilityId;
    // Stop in the middle of the second facility's first variable.
    if (p.facilityIndex == 2 && p.slotIndex == 3) stop = true;
  };
  // The import only learns of the stop by polling this callback. The flag set in progress
  // therefore takes effect at the next check, not at once.
  observer.cancelRequested = [&] { return stop; };
  const ImportRunResult result = w.Run(ServiceLike(), observer);
  ASSERT_EQ(result.outcome, ImportOutcome::Cancelled);
  // Only two facilities exist, so two entries mean the stop came in the second one.
  ASSERT_EQ(facilities.size(), 2);
  const QString finished = facilities[0], unfinished = facilities[1];
  // Only the finished facility gets its last run and its calculation queue entry.
  EXPECT_EQ(w.RootRows(QStringLiteral("SELECT FileName FROM g2_server_run")), QStringList({finished}));
  EXPECT_EQ(w.RootRows(QStringLiteral("SELECT facility FROM CALCQUEUE")), QStringList({finished}));
  const QStringList log = w.LogLines();
  EXPECT_EQ(log.last(), QStringLiteral("Import stopped on request before facility '") + unfinished +
                            QStringLiteral("' was finished; its last run date was not stored."));
  EXPECT_TRUE(log.contains(QStringLiteral("Session Statistics :")));
  EXPECT_FALSE(log.contains(QStringLiteral("Import was successful.")));
  // The slots written before the stop stay written; a later run redoes the facility from its old last run.
  EXPECT_EQ(result.counters.logicalWrites > 0, true);
  // The same world runs again with a default observer. Both facilities then end with last runs, so
  // the unfinished one is imported from where it stood.
  const ImportRunResult again = w.Run(ServiceLike());
  ASSERT_EQ(again.outcome, ImportOutcome::Successful);
  EXPECT_EQ(w.RootRows(QStringLiteral("SELECT FileName FROM g2_server_run ORDER BY FileName")),
            QStringList({QStringLiteral("PLANT1"), QStringLiteral("PLANT2")}));
}

}  // namespace
}  // namespace qor::e2e
