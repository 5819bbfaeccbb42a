// The facility writer against real hosts: lock date, approval and test-mode rules, slot
// addressing, refusals of unstorable types, lost connections, and the embedded engine's grouped
// writes that must survive a failure in the middle of a group.
#include <gtest/gtest.h>

#include "foundation/db/sql_values.h"
#include "importer/target/common_facility_writer.h"
#include "tests/target/target_test_host.h"

namespace qor {
namespace {

using test::HostEngine;
using test::TargetTestHost;

// The one facility every writer in these tests is pointed at.
const QString kPlant = QStringLiteral("PLANT1");
// A function, not a constant: the date arithmetic relies on other translation units' constants.
DateTime LockDay() { return DateTime::of(2026, 3, 1); }

// Builds a fresh host per engine and test; writers are made per test through NewWriter.
class FacilityWriterTest : public ::testing::TestWithParam<HostEngine> {
 protected:
  void SetUp() override {
    QString error;
    host_ = TargetTestHost::Make(GetParam(), {kPlant}, &error);
    ASSERT_TRUE(host_) << error.toStdString();
  }

  // A writer on the host's context for PLANT1 with the lock date set; no connection exists until
  // its first write.
  std::unique_ptr<CommonFacilityWriter> NewWriter(bool testMode = false) {
    auto writer = std::make_unique<CommonFacilityWriter>(host_->Context());
    writer->setFacilID(kPlant);
    writer->setLockDate(LockDay());
    writer->setTestMode(testMode);
    return writer;
  }

  // "P" maps to the daily table DATATBL; any other code is appended to DATADD, e.g. "H" gives
  // DATADDH and "F" gives DATADDF.
  static QString TableOf(const char* varType) {
    return QString::fromLatin1(varType) == QLatin1String("P") ? QStringLiteral("DATATBL")
                                                              : QStringLiteral("DATADD") + QLatin1String(varType);
  }
  // The stored value of a row; an invalid QVariant when the row does not exist.
  QVariant Stored(const char* varType, int32_t varId, const DateTime& date, const char* column = "CURVALUE") {
    // Only the column and table names are spliced into the text, and both come from the test
    // itself; the id and date are bound values.
    return host_->FacilityValue(kPlant, QStringLiteral("select %1 from %2 where VARID = ? and DATESTAMP = ?")
                                            .arg(QLatin1String(column), TableOf(varType)),
                                {varId, db::dateValue(date)});
  }
  // Counts the rows of one facility table by name; used to prove that nothing was written.
  int RowCount(const QString& table) {
    return host_->FacilityValue(kPlant, QStringLiteral("select count(*) from ") + table).toInt();
  }
  // Inserts a row behind the writer's back with text 'seeded', user OPERATOR and forced 0. Slot
  // rows also get SLOTSTART at the date and SLOTEND one hour later, whatever the type code.
  void Seed(const char* varType, int32_t varId, const DateTime& date, double value, int32_t status) {
    const bool daily = TableOf(varType) == QLatin1String("DATATBL");
    host_->FacilityExec(kPlant,
                        QStringLiteral("insert into %1 (DATESTAMP, VARID, CURVALUE, TEXTVALUE, AUDITUSER, STATUS, FORCED%2) "
                                       "values (?, ?, ?, 'seeded', 'OPERATOR', ?, 0%3)")
                            .arg(TableOf(varType), daily ? QString() : QStringLiteral(", SLOTSTART, SLOTEND"),
                                 daily ? QString() : QStringLiteral(", ?, ?")),
                        daily ? QVariantList{db::dateValue(date), varId, value, status}
                              : QVariantList{db::dateValue(date), varId, value, status, db::dateValue(date),
                                             db::dateValue(date.addHours(1))});
  }

  std::unique_ptr<TargetTestHost> host_;
};

// A snapshot of the writer's flags and addressed stamp taken right after one WriteToZintra call.
struct Outcome {
  bool result;
  bool logical;
  bool physical;
  bool disabled;
  DateTime stamp;
};

// The text written is the value printed by QString::number, and the approval level defaults to 2.
Outcome Write(CommonFacilityWriter& w, const char* varType, int32_t varId, const DateTime& date, double value,
              int32_t level = 2) {
  const bool result = w.WriteToZintra(QString::fromLatin1(varType), varId, date, value, QString::number(value), level);
  return {result, w.PerfromedLogicalWrite(), w.PerfromedPhysicalWrite(), w.ApprovalLevelDisabledWrite(),
          w.PerfromedWriteDateStamp()};
}

TEST_P(FacilityWriterTest, NothingBeforeTheLockDateIsChanged) {
  struct Case {
    const char* varType;
    DateTime stamp;
    bool refused;
    DateTime addressed;
  };
  // Daily stamps are addressed to their day and hourly stamps to the hour they fall in; for
  // example 23:59 the day before becomes 23:00 that day and is refused, while 00:59 on the lock
  // day becomes 00:00 and is stored.
  const Case cases[] = {
      {"P", LockDay().addHours(10), false, LockDay()},                       // the lock date itself
      {"P", LockDay().addHours(-1), true, LockDay().addDays(-1)},            // the day before
      {"H", LockDay().addMinutes(-1), true, LockDay().addHours(-1)},         // the last slot before
      {"H", LockDay().addMinutes(59), false, LockDay()},                     // the first slot on it
  };
  auto writer = NewWriter();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.varType) + " " + c.stamp.toText(DateFormat::Log).toStdString());
    const Outcome o = Write(*writer, c.varType, 5, c.stamp, 4.5);
    // A refusal is not a failure: the call still returns true and reports the refusal through the
    // disabled flag.
    EXPECT_TRUE(o.result);
    EXPECT_EQ(o.disabled, c.refused);
    EXPECT_EQ(o.logical, !c.refused);
    EXPECT_EQ(o.physical, !c.refused);
    EXPECT_EQ(o.stamp, c.addressed);
    // Each round is committed so the Stored query can see what was, or was not, written.
    ASSERT_TRUE(writer->CommitWrites());
    EXPECT_EQ(Stored(c.varType, 5, c.addressed).isValid(), !c.refused);
  }
}

// A row whose status is above the level written (2) must keep its value and status; an equal or
// lower status is overwritten.
TEST_P(FacilityWriterTest, RowsApprovedAboveTheInterfaceLevelStay) {
  struct Case {
    const char* varType;
    int32_t existingStatus;
    bool overwritten;
  };
  // Each case seeds its own variable (101, 102, …) so earlier cases cannot affect later ones.
  const Case cases[] = {{"P", 2, true}, {"P", 3, false}, {"H", 1, true}, {"H", 2, true}, {"H", 3, false}};
  int32_t varId = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.varType) + " status " + std::to_string(c.existingStatus));
    // Daily rows are addressed at midnight and hourly ones at 10:00.
    const DateTime slot = DateTime::of(2026, 3, 5, c.varType[0] == 'P' ? 0 : 10);
    Seed(c.varType, ++varId, slot, 1.0, c.existingStatus);
    auto writer = NewWriter();
    const Outcome o = Write(*writer, c.varType, varId, slot, 9.0, 2);
    EXPECT_TRUE(o.result);
    EXPECT_EQ(o.disabled, !c.overwritten);
    EXPECT_EQ(o.physical, c.overwritten);
    EXPECT_EQ(o.stamp, slot);
    // Dropping the writer commits whatever it still holds before the stored row is read.
    writer.reset();
    EXPECT_EQ(Stored(c.varType, varId, slot).toDouble(), c.overwritten ? 9.0 : 1.0);
    EXPECT_EQ(Stored(c.varType, varId, slot, "STATUS").toInt(), c.overwritten ? 2 : c.existingStatus);
  }
}

// In test mode the seeks and approval checks still run and report a logical write, but no physical
// write takes place.
TEST_P(FacilityWriterTest, TestModeChecksEverythingAndStoresNothing) {
  const DateTime slot = DateTime::of(2026, 3, 5, 10);
  Seed("H", 7, slot, 1.0, 1);
  auto writer = NewWriter(true);
  const Outcome fresh = Write(*writer, "H", 6, slot, 3.0);
  EXPECT_TRUE(fresh.result);
  EXPECT_TRUE(fresh.logical);
  EXPECT_FALSE(fresh.physical);
  const Outcome over = Write(*writer, "H", 7, slot, 3.0);
  EXPECT_TRUE(over.logical);
  EXPECT_FALSE(over.physical);
  // Level 0 is below the seeded status 1, so this write is refused even in test mode.
  const Outcome approved = Write(*writer, "H", 7, slot, 3.0, 0);  // the seek still runs: status 1 > level 0
  EXPECT_TRUE(approved.disabled);
  EXPECT_FALSE(approved.logical);
  writer.reset();
  // Only the seeded row exists afterwards, still holding its seeded value.
  EXPECT_EQ(RowCount("DATADDH"), 1);
  EXPECT_EQ(Stored("H", 7, slot).toDouble(), 1.0);
}

// With 96 slots of 15 minutes, 10:44 falls in the slot starting at 10:30, and that slot ends at
// 10:45.
TEST_P(FacilityWriterTest, StampIsMovedToTheStartOfItsSlot) {
  auto writer = NewWriter();
  const Outcome o = Write(*writer, "F", 5, DateTime::of(2026, 3, 5, 10, 44), 2.0);
  EXPECT_TRUE(o.logical);
  EXPECT_EQ(o.stamp, DateTime::of(2026, 3, 5, 10, 30));
  writer.reset();
  EXPECT_EQ(Stored("F", 5, DateTime::of(2026, 3, 5, 10, 30)).toDouble(), 2.0);
  EXPECT_EQ(db::toDateTime(Stored("F", 5, DateTime::of(2026, 3, 5, 10, 30), "SLOTEND")),
            DateTime::of(2026, 3, 5, 10, 45));
}

// One writer lacks a lock date and the other a facility id. Every type must fail for both, set no
// flag and open no connection.
TEST_P(FacilityWriterTest, WithoutLockDateOrFacilityEveryValueFails) {
  auto noLock = std::make_unique<CommonFacilityWriter>(host_->Context());
  noLock->setFacilID(kPlant);
  auto noFacility = NewWriter();
  // Clears the facility that NewWriter had just set.
  noFacility->setFacilID(QString());
  for (CommonFacilityWriter* w : {noLock.get(), noFacility.get()}) {
    for (const char* type : {"P", "H", "F"}) {
      const Outcome o = Write(*w, type, 5, DateTime::of(2026, 3, 5, 10), 1.0);
      EXPECT_FALSE(o.result) << type;
      EXPECT_FALSE(o.logical || o.physical || o.disabled);
      EXPECT_FALSE(w->HasConnection());
    }
  }
  noLock.reset();
  noFacility.reset();
  // Dropping both writers must not flush anything into any of the three tables.
  EXPECT_EQ(RowCount("DATATBL") + RowCount("DATADDH") + RowCount("DATADDF"), 0);
}

TEST_P(FacilityWriterTest, SecondResolutionAndUnknownCodesAreRefusedAndWrittenNowhere) {
  auto writer = NewWriter();
  // A code in no set counts one slot a day: no slot table is made of day-long slots.
  for (const char* type : {"9", "0", "8", "Z", "h"}) {
    // The stamp carries 30 seconds, so no minute-based slot could hold it either.
    const Outcome o = Write(*writer, type, 5, DateTime::of(2026, 3, 5, 10, 0, 30), 1.0);
    EXPECT_FALSE(o.result) << type;
    EXPECT_FALSE(o.logical || o.physical || o.disabled);
  }
  // The exact log lines are checked for two of the five codes; lowercase "h" is refused as well,
  // so codes are not case-folded.
  EXPECT_TRUE(host_->Logged(QStringLiteral("0|ERROR: WriteToZintra() No host table holds values of variable 5 (type '9')")));
  EXPECT_TRUE(host_->Logged(QStringLiteral("0|ERROR: WriteToZintra() No host table holds values of variable 5 (type 'Z')")));
  writer.reset();
  // Neither the daily table nor any slot table, whether suffixed "H", "1" or "X", may have gained
  // a row.
  for (const char* table : {"DATATBL", "DATADDH", "DATADD1", "DATADDX"}) EXPECT_EQ(RowCount(table), 0) << table;
}

// While the data source is broken the write fails and logs the open error; once the source is
// back, the same writer stores the value.
TEST_P(FacilityWriterTest, UnreachableHostFailsUntilItIsBack) {
  host_->BreakDataSource();
  auto writer = NewWriter();
  const DateTime slot = DateTime::of(2026, 3, 5, 10);
  EXPECT_FALSE(Write(*writer, "H", 5, slot, 1.0).result);
  EXPECT_TRUE(host_->Logged(QStringLiteral("1|Unable to Open Connection to Zintra. Error : ")));
  // The failed connection is dropped before the source is restored, so the next write opens a new
  // one.
  writer->DestroyConnection();
  host_->RestoreDataSource();
  const Outcome o = Write(*writer, "H", 5, slot, 1.0);
  EXPECT_TRUE(o.result);
  EXPECT_TRUE(o.physical);
  writer.reset();
  EXPECT_EQ(Stored("H", 5, slot).toDouble(), 1.0);
}

// ConnectionAlive is false before the first write opens a connection, true after it, and false
// again once the connection is destroyed.
TEST_P(FacilityWriterTest, ConnectionAliveProbesTheFacility) {
  auto writer = NewWriter();
  EXPECT_FALSE(writer->ConnectionAlive());  // no connection yet
  ASSERT_TRUE(Write(*writer, "H", 5, DateTime::of(2026, 3, 5, 10), 1.0).result);
  EXPECT_TRUE(writer->ConnectionAlive());
  writer->DestroyConnection();
  EXPECT_FALSE(writer->HasConnection());
  EXPECT_FALSE(writer->ConnectionAlive());
}

// Runs the writer tests on both engines.
INSTANTIATE_TEST_SUITE_P(Engines, FacilityWriterTest, ::testing::Values(HostEngine::SQLite, HostEngine::PostgreSQL),
                         test::HostEngineNamer());

// A server's sessions can be ended from outside; an embedded connection cannot be cut that way.
class ServerWriterTest : public FacilityWriterTest {};

// After the server ends the writer's sessions, the next write fails. Destroying the connection
// lets the retry succeed, and a writer made after a second termination also succeeds: three hourly
// rows in all.
TEST_P(ServerWriterTest, DeadConnectionFailsAndARetryOrAFreshWriterRecovers) {
  auto writer = NewWriter();
  const DateTime slot = DateTime::of(2026, 3, 5, 10);
  ASSERT_TRUE(Write(*writer, "H", 5, slot, 1.0).result);
  host_->TerminateFacilitySessions(kPlant);
  EXPECT_FALSE(Write(*writer, "H", 5, slot.addHours(1), 2.0).result);
  writer->DestroyConnection();
  EXPECT_TRUE(Write(*writer, "H", 5, slot.addHours(1), 2.0).result);

  host_->TerminateFacilitySessions(kPlant);
  auto fresh = NewWriter();
  EXPECT_TRUE(Write(*fresh, "H", 5, slot.addHours(2), 3.0).result);
  writer.reset();
  fresh.reset();
  EXPECT_EQ(RowCount("DATADDH"), 3);
}

// Only PostgreSQL, where sessions can be ended from outside.
INSTANTIATE_TEST_SUITE_P(Server, ServerWriterTest, ::testing::Values(HostEngine::PostgreSQL), test::HostEngineNamer());

// Grouped writes of the embedded engine.
class GroupedWritesTest : public FacilityWriterTest {};

// With grouping on, writes stay pending and invisible to other connections until CommitWrites.
TEST_P(GroupedWritesTest, WritesBecomeVisibleWhenCommitted) {
  auto writer = NewWriter();
  // A group of at most 10 writes; the second argument is left as given.
  writer->setWriteBatch(10, 600000);
  const DateTime slot = DateTime::of(2026, 3, 5, 0);
  for (int h = 0; h < 3; ++h) ASSERT_TRUE(Write(*writer, "H", 5, slot.addHours(h), h).result);
  EXPECT_EQ(writer->PendingWrites(), 3);
  EXPECT_EQ(RowCount("DATADDH"), 0);
  ASSERT_TRUE(writer->CommitWrites());
  EXPECT_EQ(writer->PendingWrites(), 0);
  EXPECT_EQ(RowCount("DATADDH"), 3);

  // A full group is committed by itself; DestroyConnection and dropping the writer commit the rest.
  writer->setWriteBatch(2, 600000);
  // With groups of 2, the first two of these writes commit as a full group, bringing 3 + 2 = 5
  // rows; the third stays pending.
  for (int h = 3; h < 6; ++h) ASSERT_TRUE(Write(*writer, "H", 5, slot.addHours(h), h).result);
  EXPECT_EQ(RowCount("DATADDH"), 5);
  // Destroying the connection commits that pending write: 6 rows.
  writer->DestroyConnection();
  EXPECT_EQ(RowCount("DATADDH"), 6);
  // This daily write reopens a connection; dropping the writer then commits it into DATATBL.
  ASSERT_TRUE(Write(*writer, "P", 5, slot, 1.0).result);
  writer.reset();
  EXPECT_EQ(RowCount("DATATBL"), 1);
}

// A failing insert rolls back the whole group, but the three writes already reported as done must
// be stored again on the retry, subject to the approval rules.
TEST_P(GroupedWritesTest, AFailureInsideAGroupLosesNoReportedWrite) {
  // SQLite trigger syntax that aborts any DATADDH insert for variable 666; this suite runs only on
  // SQLite.
  const QString trigger = QStringLiteral(
      "create trigger refuse_666 before insert on DATADDH when NEW.VARID = 666 begin select raise(abort, 'refused "
      "by the host'); end");
  host_->FacilityExec(kPlant, trigger);
  auto writer = NewWriter();
  writer->setWriteBatch(100, 600000);
  const DateTime slot = DateTime::of(2026, 3, 5, 0);
  for (int h = 0; h < 3; ++h) ASSERT_TRUE(Write(*writer, "H", 5, slot.addHours(h), 10 + h).result);
  EXPECT_FALSE(Write(*writer, "H", 666, slot, 1.0).result);
  EXPECT_TRUE(host_->Logged(QStringLiteral("refused by the host")));
  // The three earlier writes were in the same group, so the abort removed them all.
  EXPECT_EQ(RowCount("DATADDH"), 0);  // the group was rolled back
  writer->DestroyConnection();
  host_->FacilityExec(kPlant, QStringLiteral("drop trigger refuse_666"));
  // Before the writer is back someone approves one of its slots above its level: that row stays.
  Seed("H", 5, slot.addHours(1), 99.0, 5);

  // The retry replays the three lost writes together with 666; the seeded status 5 is above level
  // 2, so hour 1 keeps 99.0.
  const Outcome retried = Write(*writer, "H", 666, slot, 1.0);
  EXPECT_TRUE(retried.result);
  EXPECT_TRUE(retried.physical);
  ASSERT_TRUE(writer->CommitWrites());
  // Hours 0, 1 (the seeded row) and 2 of variable 5, plus variable 666: 4 rows.
  EXPECT_EQ(RowCount("DATADDH"), 4);
  EXPECT_EQ(Stored("H", 5, slot).toDouble(), 10.0);
  EXPECT_EQ(Stored("H", 5, slot.addHours(1)).toDouble(), 99.0);
  EXPECT_EQ(Stored("H", 5, slot.addHours(2)).toDouble(), 12.0);
  EXPECT_EQ(Stored("H", 666, slot).toDouble(), 1.0);
  // The replay of the lost group is logged with its count.
  EXPECT_TRUE(host_->Logged(QStringLiteral("Storing again 3 value(s) for facility PLANT1")));
}

// A writer dropped right after a failure must still store its two earlier writes on a fresh
// connection.
TEST_P(GroupedWritesTest, DroppedWriterStoresItsGroupOnAFreshConnection) {
  const DateTime slot = DateTime::of(2026, 3, 5, 0);
  host_->FacilityExec(kPlant, QStringLiteral(
      "create trigger refuse_7 before insert on DATADDH when NEW.VARID = 7 begin select raise(abort, 'no'); end"));
  {
    auto writer = NewWriter();
    writer->setWriteBatch(100, 600000);
    for (int h = 0; h < 2; ++h) ASSERT_TRUE(Write(*writer, "H", 5, slot.addHours(h), h).result);
    // The failed write rolls the group back; the writer is dropped before anyone retries.
    EXPECT_FALSE(Write(*writer, "H", 7, slot, 1.0).result);
  }
  // The trigger is still present, so only the two hours of variable 5 arrive and variable 7 never
  // does.
  EXPECT_EQ(RowCount("DATADDH"), 2);
  EXPECT_EQ(Stored("H", 7, slot).isValid(), false);
}

// Grouped writes are tested on SQLite only.
INSTANTIATE_TEST_SUITE_P(Embedded, GroupedWritesTest, ::testing::Values(HostEngine::SQLite), test::HostEngineNamer());

}  // namespace
}  // namespace qor
