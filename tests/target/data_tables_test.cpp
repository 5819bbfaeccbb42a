// The two value-table interfaces against real hosts: slot arithmetic, seeks of empty and filled
// rows, conversions of what the procedures hand back, and the refusal of unstorable resolutions.
#include <gtest/gtest.h>

#include "foundation/db/sql_values.h"
#include "importer/target/value_table_int.h"
#include "tests/target/target_test_host.h"

namespace qor {
namespace {

using test::HostEngine;
using test::TargetTestHost;

// Each count of slots a day maps to a one-letter suffix and a slot length of 1440 / perDay
// minutes, e.g. 96 slots give 1440 / 96 = 15 minutes and 288 give 5.
TEST(DataDDIntTable, SuffixAndSlotLengthFollowTheSlotsADay) {
  struct Case {
    int32_t perDay;
    const char* suffix;
    int32_t minutes;
  };
  // These six rows are the whole set the table lookup is expected to know; each length divides a
  // day exactly.
  const Case cases[] = {{6, "4", 240}, {24, "H", 60}, {48, "3", 30}, {96, "F", 15}, {288, "5", 5}, {1440, "1", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.perDay);
    const auto table = DataDDInt::TableFor(c.perDay);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->suffix, QString::fromLatin1(c.suffix));
    EXPECT_EQ(table->minutesPerInterval, c.minutes);
  }
}

// Only the six slot tables exist: any other count (one slot a day, the count of a type code in no
// set, among them) must not be written into the hourly table with slots of the wrong length.
TEST(DataDDIntTable, NoTableForOtherCounts) {
  // None of these is among the six counts above: 86400 and 2880 are finer than a minute, 0 and -24
  // are not counts at all, 1 is the day-long slot, and 7 and 2000 do not match any table.
  for (int32_t perDay : {86400, 2880, 0, -24, 1, 7, 2000}) {
    SCOPED_TRACE(perDay);
    EXPECT_FALSE(DataDDInt::TableFor(perDay).has_value());
  }
}

// Runs every test once per engine against a fresh host holding the one facility PLANT1, with a
// connection to it opened before each test.
class ValueTablesTest : public ::testing::TestWithParam<HostEngine> {
 protected:
  void SetUp() override {
    QString error;
    // ASSERT inside SetUp ends the test here when the host cannot be built, so no test body runs
    // without host_ and connection_.
    host_ = TargetTestHost::Make(GetParam(), {QStringLiteral("PLANT1")}, &error);
    ASSERT_TRUE(host_) << error.toStdString();
    connection_ = host_->Facility(QStringLiteral("PLANT1"));
    ASSERT_TRUE(connection_);
  }

  std::unique_ptr<TargetTestHost> host_;
  std::unique_ptr<db::Connection> connection_;
};

// Binding to 24 slots must name the hourly seek and write procedures; a refused count must then
// undo that binding.
TEST_P(ValueTablesTest, ConnectToNamesTheTableProcedures) {
  DataDDInt dd;
  ASSERT_TRUE(dd.ConnectTo(*connection_, 24)) << dd.lastError().text().toStdString();
  EXPECT_EQ(dd.SeekProcedure(), "SEEKFDDH");
  EXPECT_EQ(dd.WriteProcedure(), "WRITEDDH");
  EXPECT_EQ(dd.MinutesPerInterval(), 60);
  // A count without a table of its own binds to none, not to the hourly one.
  EXPECT_FALSE(dd.ConnectTo(*connection_, 7));
  // After the refusal the seek name falls back to the base name without a suffix and the slot
  // length to 0, so nothing of the earlier hourly binding survives.
  EXPECT_EQ(dd.SeekProcedure(), "SEEKFDD");
  EXPECT_EQ(dd.MinutesPerInterval(), 0);
  EXPECT_TRUE(dd.lastError().description.contains("No host table holds values of 7 intervals a day"))
      << dd.lastError().text().toStdString();
}

// A count of 86400 (one slot per second) must leave the object unbound and name the count in its
// error.
TEST_P(ValueTablesTest, SecondResolutionIsRefusedAndNothingIsWritten) {
  DataDDInt dd;
  EXPECT_FALSE(dd.ConnectTo(*connection_, 86400));
  EXPECT_FALSE(dd.IsBound());
  EXPECT_TRUE(dd.lastError().description.contains("86400"));
  const DateTime slot = DateTime::of(2026, 3, 5, 10, 0, 0);
  // A write on the unbound object fails instead of falling through to some default table; neither
  // table may gain a row.
  EXPECT_FALSE(dd.WriteData(slot, slot, 1, 1.0, QStringLiteral("1"), 0));
  for (const char* table : {"DATADDH", "DATADDX"}) {
    EXPECT_EQ(host_->FacilityValue("PLANT1", QStringLiteral("select count(*) from %1").arg(table)).toInt(), 0) << table;
  }
}

// A seek that finds no row still succeeds, but must report NoMatch and leave every output as the
// caller set it.
TEST_P(ValueTablesTest, SeekOfAnEmptySlotLeavesTheOutputsAlone) {
  DataDDInt dd;
  ASSERT_TRUE(dd.ConnectTo(*connection_, 96));
  DateTime dateOut = DateTime::of(2000, 1, 1);
  double value = 42.5;
  QString text = QStringLiteral("keep");
  int32_t status = 7;
  // The braced list gives the optional outputs in the order user, stamp, status, forced; nullptr
  // leaves an output unrequested, so only status is asked for here.
  ASSERT_TRUE(dd.SeekData(DateTime::of(2026, 3, 5, 10, 30), 5, dateOut, value, text, {nullptr, nullptr, &status}))
      << dd.lastError().text().toStdString();
  EXPECT_TRUE(dd.NoMatch());
  EXPECT_EQ(dateOut, DateTime::of(2000, 1, 1));
  EXPECT_EQ(value, 42.5);
  EXPECT_EQ(text, "keep");
  EXPECT_EQ(status, 7);
}

TEST_P(ValueTablesTest, WrittenSlotIsFoundWithAllItsOutputs) {
  // The clock is fixed on the day after the slot so the embedded engine's audit stamp can be
  // compared exactly.
  host_->clock().set(DateTime::of(2026, 3, 6, 8, 15, 0));
  DataDDInt dd;
  ASSERT_TRUE(dd.ConnectTo(*connection_, 96));
  // Quotes, a semicolon and a comment marker in the audit user must come back verbatim from the
  // seek, with DATADDF still there to be counted.
  dd.setAuditUser(QStringLiteral("O'Hara; DROP TABLE DATADDF;--"));
  const DateTime slot = DateTime::of(2026, 3, 5, 10, 30);
  // The padded text " 12.25 " is stored and must read back trimmed as "12.25".
  ASSERT_TRUE(dd.WriteData(slot, slot, 5, 12.25, QStringLiteral(" 12.25 "), 2)) << dd.lastError().text().toStdString();
  // The commands are re-used: a second write of another slot goes through the same objects.
  ASSERT_TRUE(dd.WriteData(slot.addMinutes(15), slot.addMinutes(15), 5, 13.0, QStringLiteral("13"), 2));

  DateTime dateOut;
  double value = 0;
  QString text;
  QString user;
  DateTime stamp;
  int32_t status = -1;
  int32_t forced = -1;
  // All four optional outputs are requested here, unlike the empty-slot seek.
  ASSERT_TRUE(dd.SeekData(slot, 5, dateOut, value, text, {&user, &stamp, &status, &forced}));
  EXPECT_FALSE(dd.NoMatch());
  EXPECT_EQ(dateOut, slot);
  EXPECT_EQ(value, 12.25);
  EXPECT_EQ(text, "12.25");
  EXPECT_EQ(user, "O'Hara; DROP TABLE DATADDF;--");
  // The embedded engine stamps with the connection's clock, a server with its own.
  if (GetParam() == HostEngine::SQLite) {
    EXPECT_EQ(stamp, DateTime::of(2026, 3, 6, 8, 15, 0));
  } else {
    EXPECT_GT(stamp, DateTime::of(2020, 1, 1));
  }
  EXPECT_EQ(status, 2);
  // The write passes no forced flag, so the stored row must carry 0.
  EXPECT_EQ(forced, 0);
  EXPECT_EQ(host_->FacilityValue("PLANT1", "select count(*) from DATADDF").toInt(), 2);
  // SLOTEND is the slot start plus the 15-minute length of the 96-slot table: 10:30 gives 10:45.
  EXPECT_EQ(db::toDateTime(host_->FacilityValue("PLANT1", "select SLOTEND from DATADDF where DATESTAMP = ?",
                                                {db::dateValue(slot)})),
            slot.addMinutes(15));
}

// The daily table's empty seek differs from the slot table's: forced is reset to 0 while value and
// text stay untouched.
TEST_P(ValueTablesTest, DailySeekOfAnEmptyDayClearsOnlyForced) {
  DatatblInt daily;
  ASSERT_TRUE(daily.Connect(*connection_));
  double value = 3.5;
  QString text = QStringLiteral("keep");
  int32_t forced = 9;
  ASSERT_TRUE(daily.SeekDateVarId(DateTime::of(2026, 3, 5), 5, value, text, {nullptr, nullptr, nullptr, &forced}));
  EXPECT_TRUE(daily.NoMatch());
  EXPECT_EQ(forced, 0);
  EXPECT_EQ(value, 3.5);
  EXPECT_EQ(text, "keep");
}

TEST_P(ValueTablesTest, DailyTextIsTrimmedAndNullTextReadsEmpty) {
  // Rows go in by plain SQL so the seek's conversions are tested on values the interface did not
  // write itself.
  const QString insert = QStringLiteral(
      "insert into DATATBL (DATESTAMP, VARID, CURVALUE, TEXTVALUE, AUDITUSER, STATUS, FORCED) values (?, ?, ?, ?, ?, ?, ?)");
  host_->FacilityExec("PLANT1", insert,
                      {db::dateValue(DateTime::of(2026, 3, 4)), 5, 1.0, QStringLiteral(" 12 "), QStringLiteral("X"), 1, 1});
  host_->FacilityExec("PLANT1", insert,
                      {db::dateValue(DateTime::of(2026, 3, 5)), 5, 2.0, QVariant(QMetaType(QMetaType::QString)), QVariant(), 3, 0});
  DatatblInt daily;
  ASSERT_TRUE(daily.Connect(*connection_));
  struct Case {
    DateTime day;
    double value;
    const char* text;
    const char* user;
    int32_t status;
    int32_t forced;
  };
  // The first day expects its padded " 12 " trimmed to "12"; the second day expects its nulls as
  // "".
  const Case cases[] = {{DateTime::of(2026, 3, 4), 1.0, "12", "X", 1, 1}, {DateTime::of(2026, 3, 5), 2.0, "", "", 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day.toText(DateFormat::Log).toStdString());
    double value = 0;
    // Outputs start as "old" and -1 so an output the seek forgot to set would show up as a
    // mismatch.
    QString text = QStringLiteral("old");
    QString user = QStringLiteral("old");
    int32_t status = -1;
    int32_t forced = -1;
    ASSERT_TRUE(daily.SeekDateVarId(c.day, 5, value, text, {&user, nullptr, &status, &forced}))
        << daily.lastError().text().toStdString();
    EXPECT_FALSE(daily.NoMatch());
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(text, QString::fromLatin1(c.text));
    EXPECT_EQ(user, QString::fromLatin1(c.user));
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(forced, c.forced);
  }
}

// A daily value written at midnight must be found by a seek for the same date.
TEST_P(ValueTablesTest, DailyWriteThenSeekAtMidnight) {
  DatatblInt daily;
  ASSERT_TRUE(daily.Connect(*connection_));
  daily.setAuditUser(QStringLiteral("VIA_M30871"));
  ASSERT_TRUE(daily.WriteData(DateTime::of(2026, 3, 5), 8, 99.5, QStringLiteral("99.5"), 1))
      << daily.lastError().text().toStdString();
  double value = 0;
  QString text;
  QString user;
  ASSERT_TRUE(daily.SeekDateVarId(DateTime::of(2026, 3, 5), 8, value, text, {&user}));
  EXPECT_FALSE(daily.NoMatch());
  EXPECT_EQ(value, 99.5);
  EXPECT_EQ(text, "99.5");
  EXPECT_EQ(user, "VIA_M30871");
}

// A found row whose CURVALUE is NULL cannot be converted; the seek must fail with error number
// "94".
TEST_P(ValueTablesTest, FoundRowWithoutValueFailsAndTouchesNothing) {
  host_->FacilityExec("PLANT1",
                      "insert into DATADDH (DATESTAMP, VARID, CURVALUE, TEXTVALUE, STATUS, FORCED) values (?, ?, NULL, 'x', 1, 0)",
                      {db::dateValue(DateTime::of(2026, 3, 5, 10)), 5});
  DataDDInt dd;
  ASSERT_TRUE(dd.ConnectTo(*connection_, 24));
  DateTime dateOut = DateTime::of(2000, 1, 1);
  double value = 1.5;
  QString text = QStringLiteral("keep");
  // No optional outputs are passed, only the three required ones.
  EXPECT_FALSE(dd.SeekData(DateTime::of(2026, 3, 5, 10), 5, dateOut, value, text));
  EXPECT_EQ(dd.lastError().number, "94");
  EXPECT_TRUE(dd.NoMatch());  // as before the failed seek
  EXPECT_EQ(value, 1.5);
  EXPECT_EQ(text, "keep");
  EXPECT_EQ(dateOut, DateTime::of(2000, 1, 1));
}

// After the connection is closed under it, the bound write must fail and leave a non-empty error,
// not succeed silently.
TEST_P(ValueTablesTest, CommandsOfAClosedConnectionFailCleanly) {
  DataDDInt dd;
  ASSERT_TRUE(dd.ConnectTo(*connection_, 24));
  connection_->close();
  const DateTime slot = DateTime::of(2026, 3, 5, 10);
  EXPECT_FALSE(dd.WriteData(slot, slot, 5, 1.0, QStringLiteral("1"), 0));
  EXPECT_FALSE(dd.lastError().text().isEmpty());
}

// Every TEST_P above runs once on SQLite and once on PostgreSQL, named by HostEngineNamer.
INSTANTIATE_TEST_SUITE_P(Engines, ValueTablesTest, ::testing::Values(HostEngine::SQLite, HostEngine::PostgreSQL),
                         test::HostEngineNamer());

}  // namespace
}  // namespace qor
