// Last runs and lock dates against real hosts: the start/end/lock answers, storing a facility's
// last run (one row per collector and facility), queuing calculation requests, the viewer's row
// class, and hostile facility ids and user names that must be stored as plain values.
#include <gtest/gtest.h>

#include <optional>

#include "foundation/db/query.h"
#include "foundation/db/sql_values.h"
#include "common/importer_config_keys.h"
#include "importer/core/lastrun/common_last_run.h"
#include "importer/core/lastrun/common_last_run_read_write.h"
#include "tests/target/target_test_host.h"

namespace qor {
namespace {

using test::HostEngine;
using test::TargetTestHost;

// The collector id every test writes under; tests add one to it to stand for a second collector
// whose rows must stay apart.
constexpr int32_t kCollector = 5;

// Runs each test against a freshly provisioned host with facilities PLANT1 and PLANT2, once per
// engine given by the instantiation at the end.
class LastRunTest : public ::testing::TestWithParam<HostEngine> {
 protected:
  void SetUp() override {
    QString error;
    // Make returns nullptr and fills error when provisioning fails; the ASSERT stops the test
    // before host_ is used.
    host_ = TargetTestHost::Make(GetParam(), {QStringLiteral("PLANT1"), QStringLiteral("PLANT2")}, &error);
    ASSERT_TRUE(host_) << error.toStdString();
  }

  void StoreLastRun(const QString& facility, const DateTime& lastRun) {
    // Writes the g2_server_run row straight into the root schema, apart from CommonLastRun, so
    // reading can be tested on its own.
    host_->RootExec("insert into g2_server_run (interface_id, FileName, LASTRUN) values (?, ?, ?)",
                    {kCollector, facility, db::dateValue(lastRun)});
  }
  void SetLockDate(const QString& facility, const QString& text) {
    // Deleting first keeps at most one LockDate setting per facility, so the read sees only the
    // text given here.
    host_->FacilityExec(facility, "delete from Settings where Setting = 'LockDate'");
    host_->FacilityExec(facility, "insert into Settings (Setting, curvalue) values ('LockDate', ?)", {text});
  }
  // A last-run object that has read what the host holds.
  std::unique_ptr<CommonLastRun> Read(const QString& facilities) {
    auto lastRun = std::make_unique<CommonLastRun>(host_->Context());
    auto root = host_->Root();
    // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
    // void. A failed root connection just skips ReadZintra, and the object is still returned.
    EXPECT_TRUE(root);
    if (root) {
      EXPECT_TRUE(lastRun->ReadZintra(kCollector, *root));
    }
    EXPECT_TRUE(lastRun->ReadZintraFacilLockDates(facilities));
    return lastRun;
  }
  // An unreadable count comes back as an invalid QVariant, whose toInt is 0, after FirstValue has
  // already failed the test.
  int Rows(const QString& table) { return host_->RootValue(QStringLiteral("select count(*) from ") + table).toInt(); }

  std::unique_ptr<TargetTestHost> host_;
};

// Every date in these tests falls in March 2026, the month of the host clock that Make sets.
DateTime March(int day, int hour = 0, int minute = 0) { return DateTime::of(2026, 3, day, hour, minute); }

TEST_P(LastRunTest, StartEndAndLockAnswers) {
  struct Case {
    const char* name;
    bool service;
    std::optional<DateTime> stored;
    const char* lockText;  // nullptr: no LockDate setting
    DateTime defaultStart;
    DateTime defaultEnd;
    DateTime start;
    DateTime lock;
    bool violates;
  };
  // With a stored run and a lock date in service mode, the expected start is the later of the two:
  // 5 Mar 10:00 against a 1 Mar lock gives 5 Mar 10:00, and 5 Mar against 7 Mar gives 7 Mar. A
  // lock past the 8 Mar end sets violates. Outside service mode the stored run is not used. With
  // no LockDate setting the lock reads as 1 Jan 1970. The last three rows feed lock texts in other
  // client formats that must parse to the same dates.
  const Case cases[] = {
      {"last run after lock", true, March(5, 10), "2026-03-01 00:00:00", March(1), March(8), March(5, 10), March(1), false},
      {"lock after last run", true, March(5), "2026-03-07 00:00:00", March(1), March(8), March(7), March(7), false},
      {"lock after end", true, March(5), "2026-03-09 00:00:00", March(1), March(8), March(9), March(9), true},
      {"interactive ignores stored runs", false, March(5), nullptr, March(1), March(8), March(1),
       DateTime::of(1970, 1, 1), false},
      {"first scheduled run", true, std::nullopt, nullptr, March(2), March(8), March(2), DateTime::of(1970, 1, 1), false},
      // Lock dates typed by the host's clients
      {"US text with AM/PM", true, March(5), "3/7/2026 5:00:00 PM", March(1), March(8), March(7, 17), March(7, 17), false},
      {"Oracle text", true, March(5), "07-MAR-26", March(1), March(8), March(7), March(7), false},
      {"SQL Server text", true, March(5), "Mar  9 2026 12:00AM", March(1), March(8), March(9), March(9), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty log, no stored runs and no PLANT1 settings, so nothing from
    // an earlier case carries over.
    host_->ClearLog();
    host_->RootExec("delete from g2_server_run");
    if (c.stored) StoreLastRun(QStringLiteral("PLANT1"), *c.stored);
    host_->FacilityExec("PLANT1", "delete from Settings");
    if (c.lockText) SetLockDate(QStringLiteral("PLANT1"), QString::fromLatin1(c.lockText));
    host_->serviceMode = c.service;
    auto lastRun = Read(QStringLiteral("PLANT1"));
    lastRun->setDefaultStart(c.defaultStart);
    lastRun->setDefaultEnd(c.defaultEnd);
    // Facility ids are written in three casings across these lookups, and the answers must not
    // depend on case.
    EXPECT_EQ(lastRun->StartDate(QStringLiteral("plant1")), c.start);
    EXPECT_EQ(lastRun->EndDate(QStringLiteral("PLANT1")), c.defaultEnd);
    EXPECT_EQ(lastRun->LockDate(QStringLiteral("Plant1")), c.lock);
    EXPECT_EQ(lastRun->ViolatesLockDate(QStringLiteral("PLANT1")), c.violates);
    // The detection line is expected exactly when a stored run exists and the host is in service
    // mode.
    EXPECT_EQ(host_->Logged(QStringLiteral("0|Last Run Date for facility PLANT1 was detected to be ")),
              c.service && c.stored.has_value());
  }
}

// A facility whose lock date cannot be read does not hold up the ones after it; each unknown
// lock date keeps the reason the import will give for skipping its facility.
TEST_P(LastRunTest, EveryFacilityGetsItsLockDateOrTheReasonItHasNone) {
  SetLockDate(QStringLiteral("PLANT1"), QStringLiteral("LOCKED"));
  SetLockDate(QStringLiteral("PLANT2"), QStringLiteral("2026-03-03 00:00:00"));
  CommonLastRun lastRun(host_->Context());
  // GHOST names no facility database. The read returns false because of PLANT1 and GHOST, yet
  // PLANT2, listed after both, still gets its date.
  EXPECT_FALSE(lastRun.ReadZintraFacilLockDates(QStringLiteral("PLANT1~GHOST~PLANT2")));
  EXPECT_EQ(lastRun.LockDate(QStringLiteral("PLANT2")), March(3));
  EXPECT_EQ(lastRun.LockDateProblem(QStringLiteral("plant2")), QString());
  // An unreadable lock date reads as an invalid DateTime, not as the 1970 value given for a
  // missing setting.
  EXPECT_EQ(lastRun.LockDate(QStringLiteral("PLANT1")), DateTime());
  EXPECT_EQ(lastRun.LockDateProblem(QStringLiteral("PLANT1")), QStringLiteral("its Lock Date 'LOCKED' is not a date"));
  EXPECT_TRUE(host_->Logged(QStringLiteral("0|ERROR: The lock date of facility PLANT1 is not a date: 'LOCKED'")));
  EXPECT_EQ(lastRun.LockDate(QStringLiteral("GHOST")), DateTime());
  EXPECT_TRUE(lastRun.LockDateProblem(QStringLiteral("GHOST")).startsWith(QStringLiteral("its Lock Date could not be read: ")))
      << lastRun.LockDateProblem(QStringLiteral("GHOST")).toStdString();
  // PLANT9 was not in the list given to the read, and that case has its own reason text.
  EXPECT_EQ(lastRun.LockDateProblem(QStringLiteral("PLANT9")), QStringLiteral("its Lock Date was not read"));

  // Corrected in the host, it is read the next time.
  SetLockDate(QStringLiteral("PLANT1"), QStringLiteral("02-Mar-2026"));
  // A second read on the same object replaces the earlier date and problem for the facility.
  EXPECT_TRUE(lastRun.ReadZintraFacilLockDates(QStringLiteral("PLANT1")));
  EXPECT_EQ(lastRun.LockDate(QStringLiteral("PLANT1")), March(2));
  EXPECT_EQ(lastRun.LockDateProblem(QStringLiteral("PLANT1")), QString());
}

TEST_P(LastRunTest, UnreadableLastRunsFail) {
  host_->RootExec("drop table g2_server_run");
  CommonLastRun lastRun(host_->Context());
  auto root = host_->Root();
  ASSERT_TRUE(root);
  // With the table gone, ReadZintra must report failure, and StartDate then falls back to the
  // default start.
  EXPECT_FALSE(lastRun.ReadZintra(kCollector, *root));
  lastRun.setDefaultStart(March(1));
  EXPECT_EQ(lastRun.StartDate(QStringLiteral("PLANT1")), March(1));
}

TEST_P(LastRunTest, PersistedLastRunIsOneRowPerFacility) {
  // The clock sits half an hour after the run time, so the audit timestamp (from the clock) and
  // LASTRUN (from the argument) can be told apart below.
  host_->clock().set(March(8, 6, 30));
  host_->auditUser = QStringLiteral("SCHEDULER");
  // Calculation requests are turned off here so CALCQUEUE stays empty.
  host_->config().setItem(ImporterKeys::kSubmitCalcRequest, QStringLiteral("NO"));
  CommonLastRun lastRun(host_->Context());
  ASSERT_TRUE(lastRun.PersistLastRunDate(kCollector, QStringLiteral("plant1"), March(8, 6)));
  host_->clock().set(March(9, 6, 30));
  ASSERT_TRUE(lastRun.PersistLastRunDate(kCollector, QStringLiteral("PLANT1"), March(9, 6)));
  ASSERT_TRUE(lastRun.PersistLastRunDate(kCollector + 1, QStringLiteral("PLANT1"), March(4)));
  // The two writes under kCollector for PLANT1, one using the lower-case id, share one row; the
  // write under kCollector + 1 adds a second, giving 2.
  EXPECT_EQ(Rows("g2_server_run"), 2);
  // The log shows dates as MM/DD/YYYY HH:MM:SS.
  EXPECT_TRUE(host_->Logged(QStringLiteral("0|Updated Last Run Date for facility PLANT1 to 03/09/2026 06:00:00")));
  EXPECT_EQ(Rows("CALCQUEUE"), 0);

  auto root = host_->Root();
  ASSERT_TRUE(root);
  CommonLastRunReadWrite row;
  DateTime read;
  // Passing the collector id here lets the row be read even though setInterfaceID was never
  // called.
  ASSERT_TRUE(row.ReadLastRunInfo(QStringLiteral("PLANT1"), *root, &read, kCollector));
  EXPECT_EQ(read, March(9, 6));
  EXPECT_EQ(row.LastRun(), March(9, 6));
  EXPECT_EQ(row.AuditUser(), "SCHEDULER");
  EXPECT_EQ(row.FacilityID(), "PLANT1");
  // LocalPath is the programFolder that the host's Context sets.
  EXPECT_EQ(row.LocalPath(), "/opt/m30871");
  EXPECT_FALSE(row.WorkStation().isEmpty());
  // AUDITTIMESTAMP comes from the host clock at the second write, 9 Mar 06:30, not from the run
  // date.
  EXPECT_EQ(db::toDateTime(host_->RootValue("select AUDITTIMESTAMP from g2_server_run where interface_id = ?",
                                            {kCollector})),
            March(9, 6, 30));

  // The next scheduled run reads it back.
  auto next = Read(QStringLiteral("PLANT1"));
  next->setDefaultStart(March(1));
  // The stored run, 9 Mar 06:00, wins over the 1 Mar default start.
  EXPECT_EQ(next->StartDate(QStringLiteral("PLANT1")), March(9, 6));
}

TEST_P(LastRunTest, CalculationRequestCoversTheImportedPeriod) {
  struct Case {
    const char* submit;
    const char* shift;
    bool queued;
    DateTime start;
  };
  // The expected start is midnight of the default start's day, moved by the shift in minutes: 5
  // Mar 10:00 becomes 5 Mar 00:00, and with -30 it becomes 4 Mar 23:30. Only the exact text YES
  // queues a request; lower-case yes does not.
  const Case cases[] = {{"YES", "-30", true, March(4, 23, 30)},
                        {"YES", "0", true, March(5)},
                        {"yes", "0", false, DateTime()},
                        {"NO", "0", false, DateTime()}};
  host_->auditUser = QStringLiteral("VIA_M30871");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.submit) + " " + c.shift);
    host_->RootExec("delete from CALCQUEUE");
    host_->config().setItem(ImporterKeys::kSubmitCalcRequest, QString::fromLatin1(c.submit));
    host_->config().setItem(ImporterKeys::kStartdateShiftMinute, QString::fromLatin1(c.shift));
    CommonLastRun lastRun(host_->Context());
    lastRun.setDefaultStart(March(5, 10));
    ASSERT_TRUE(lastRun.PersistLastRunDate(kCollector, QStringLiteral("PLANT1"), March(8, 6)));
    // ASSERT so the row checks below never run against a queue of the wrong size.
    ASSERT_EQ(Rows("CALCQUEUE"), c.queued ? 1 : 0);
    if (!c.queued) continue;
    auto root = host_->Root();
    db::Query q(*root);
    ASSERT_TRUE(q.exec("select status, vlist, datestart, dateend, facility, audituser from CALCQUEUE"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    // The vlist column must hold an empty string, not NULL; the next line tells the two apart.
    EXPECT_EQ(q.value(1).toString(), "");
    EXPECT_FALSE(q.isNull(1));
    EXPECT_EQ(q.dateValue("datestart"), c.start);
    // The request ends at the run date just persisted.
    EXPECT_EQ(q.dateValue("dateend"), March(8, 6));
    EXPECT_EQ(q.value(4).toString(), "PLANT1");
    EXPECT_EQ(q.value(5).toString(), "VIA_M30871");
    EXPECT_TRUE(host_->Logged(QStringLiteral("0|Submitted Calc Request for facility PLANT1 for dates from ") +
                              c.start.toText(DateFormat::Log) + QStringLiteral(" to 03/08/2026 06:00:00")));
  }
}

TEST_P(LastRunTest, HostileFacilityAndUserAreStoredAsPlainValues) {
  // Both strings mix quotes and SQL, so any text pasted into a statement would change that
  // statement; the checks after the writes show both were bound as values.
  const QString facility = QStringLiteral("X' OR '1'='1; DROP TABLE G2_SERVER_RUN;--");
  const QString user = QStringLiteral("O'Hara'); DELETE FROM CALCQUEUE;--");
  // PLANT1's row must survive untouched next to the hostile facility's row.
  StoreLastRun(QStringLiteral("PLANT1"), March(3));
  host_->auditUser = user;
  host_->config().setItem(ImporterKeys::kSubmitCalcRequest, QStringLiteral("YES"));
  CommonLastRun lastRun(host_->Context());
  ASSERT_TRUE(lastRun.PersistLastRunDate(kCollector, facility, March(8)));
  ASSERT_TRUE(lastRun.PersistLastRunDate(kCollector, facility, March(9)));
  // The two writes for the hostile facility share one row, and PLANT1's row makes 2. Each write
  // with requests turned on queues one, giving 2 in CALCQUEUE.
  EXPECT_EQ(Rows("g2_server_run"), 2);
  EXPECT_EQ(Rows("CALCQUEUE"), 2);
  EXPECT_EQ(host_->RootValue("select facility from CALCQUEUE where audituser = ?", {user}).toString(), facility);

  auto root = host_->Root();
  ASSERT_TRUE(root);
  CommonLastRunReadWrite row;
  // nullptr for the out-date is accepted, and the values are read through the row's getters
  // instead.
  ASSERT_TRUE(row.ReadLastRunInfo(facility, *root, nullptr, kCollector));
  EXPECT_EQ(row.FacilityID(), facility);
  EXPECT_EQ(row.AuditUser(), user);
  EXPECT_EQ(row.LastRun(), March(9));
  ASSERT_TRUE(row.ReadLastRunInfo(QStringLiteral("PLANT1"), *root, nullptr, kCollector));
  EXPECT_EQ(row.LastRun(), March(3));

  // Read back by a scheduled run, the hostile id is just another facility.
  host_->serviceMode = true;
  auto next = std::make_unique<CommonLastRun>(host_->Context());
  ASSERT_TRUE(next->ReadZintra(kCollector, *root));
  EXPECT_EQ(next->StartDate(facility), March(9));
}

TEST_P(LastRunTest, ViewerRowSetsAndReadsOneRow) {
  auto root = host_->Root();
  ASSERT_TRUE(root);
  CommonLastRunReadWrite row;
  // Without setInterfaceID and without a collector argument, both writing and reading refuse.
  EXPECT_FALSE(row.SetLastRunDate(QStringLiteral("PLANT1"), March(5), *root));  // no interface id at all
  EXPECT_FALSE(row.ReadLastRunInfo(QStringLiteral("PLANT1"), *root));
  row.setInterfaceID(kCollector);
  EXPECT_FALSE(row.ReadLastRunInfo(QStringLiteral("PLANT1"), *root));  // no row yet
  // Lower-case and upper-case ids hit the same row, so the count stays 1.
  ASSERT_TRUE(row.SetLastRunDate(QStringLiteral("plant1"), March(5), *root));
  ASSERT_TRUE(row.SetLastRunDate(QStringLiteral("PLANT1"), March(6), *root));
  EXPECT_EQ(Rows("g2_server_run"), 1);
  DateTime read;
  ASSERT_TRUE(row.ReadLastRunInfo(QStringLiteral("PLANT1"), *root, &read));
  EXPECT_EQ(read, March(6));
  // SetLastRunDate writes only the date, so the audit and host columns read back empty.
  EXPECT_EQ(row.AuditUser(), "");  // audit and host columns are not touched
  EXPECT_EQ(row.WorkStation(), "");
  // A different collector id finds no row, even though PLANT1 has one under kCollector.
  EXPECT_FALSE(row.ReadLastRunInfo(QStringLiteral("PLANT1"), *root, &read, kCollector + 1));
}

TEST_P(LastRunTest, UnreachableRootStoresNothing) {
  host_->BreakDataSource();
  CommonLastRun lastRun(host_->Context());
  EXPECT_FALSE(lastRun.PersistLastRunDate(kCollector, QStringLiteral("PLANT1"), March(8)));
  // The data source is restored before counting because Rows opens a root connection itself.
  host_->RestoreDataSource();
  EXPECT_EQ(Rows("g2_server_run"), 0);
}

// Every test runs once on SQLite and once on PostgreSQL, named by HostEngineNamer.
INSTANTIATE_TEST_SUITE_P(Engines, LastRunTest, ::testing::Values(HostEngine::SQLite, HostEngine::PostgreSQL),
                         test::HostEngineNamer());

}  // namespace
}  // namespace qor
