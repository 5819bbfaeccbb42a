// The host's seek and write procedures for every value table, through each dialect: the
// embedded engine's own implementation, PostgreSQL functions through Qt's driver, and the ODBC
// call escape through psqlODBC. And GETSERVERTIME with TimeUtils::SyncServerTime.
#include <gtest/gtest.h>

#include "foundation/core/clock.h"
#include "foundation/db/connection.h"
#include "foundation/db/host_procedures.h"
#include "foundation/db/procedure_call.h"
#include "foundation/db/query.h"
#include "foundation/db/server_time.h"
#include "foundation/db/sql_values.h"
#include "foundation/time/time_utils.h"
#include "tests/db/db_test_hosts.h"
#include "tests/support/session_zone.h"

namespace qor {
namespace {

using test::EngineKind;

// seek and write are procedure names. Only the day table is daily, and slotMinutes is the slot
// length used to compute a slot's end (1440 for the day table).
struct Table {
  QString name;      // DATATBL or DATADD + suffix
  QString seek;
  QString write;
  bool daily;
  int slotMinutes;
};

// The day table, then one slot table per character of kSlotSuffixes, paired by position with
// minutes. The suffix string must not be longer than the seven entries in minutes.
std::vector<Table> everyValueTable() {
  std::vector<Table> tables{{QStringLiteral("DATATBL"), QStringLiteral("seekddatevarid"), QStringLiteral("writedtbl"), true, 1440}};
  const int minutes[] = {240, 60, 30, 15, 5, 1, 0};
  const QString suffixes = QString::fromLatin1(db::host::kSlotSuffixes);
  for (int i = 0; i < suffixes.size(); ++i) {
    tables.push_back({QStringLiteral("DATADD") + suffixes[i], QStringLiteral("SEEKFDD") + suffixes[i],
                      QStringLiteral("WRITEDD") + suffixes[i], false, minutes[i]});
  }
  return tables;
}

// Each test gets a fresh host with the one facility PLANT1. The facility connection takes the
// manual clock before it opens.
class Procedures : public ::testing::TestWithParam<EngineKind> {
 protected:
  void SetUp() override {
    QString error;
    host_ = test::makeTestHost(GetParam(), {QStringLiteral("PLANT1")}, &error);
    ASSERT_TRUE(host_) << error.toStdString();
    host_->manager().ConfigCnn4FACILITY(facility_, QStringLiteral("PLANT1"));
    facility_.setClock(&clock_);
    ASSERT_TRUE(facility_.open()) << facility_.lastError().text().toStdString();
  }

  // Members are destroyed in reverse order: the connection goes before the clock it points to, and
  // the host with its folder goes last.
  std::optional<test::TestHost> host_;
  ManualClock clock_{DateTime::of(2024, 3, 5, 12, 34, 56)};
  db::Connection facility_;
};

// The procedures' outputs after one seek, by name.
struct Seen {
  // datestampOut is read only for slot tables and stays an empty QVariant for the daily one.
  QVariant curvalue, textvalue, varid, audituser, audittimestamp, datestampOut, status, forced;
};

TEST_P(Procedures, SeekAndWriteEveryValueTable) {
  for (const Table& t : everyValueTable()) {
    SCOPED_TRACE(t.name.toStdString());
    // A daily row is the day's; the caller's time of day does not make another row.
    const DateTime stamp = t.daily ? DateTime::of(2024, 3, 5) : DateTime::of(2024, 3, 5, 10, 0);
    const DateTime seekStamp = t.daily ? DateTime::of(2024, 3, 5, 13, 15) : stamp;
    // With 60-minute slots a write at 10:00 covers the slot that ends at 11:00.
    const DateTime slotEnd = stamp.addMinutes(t.slotMinutes);

    // Each call is prepared once per table and executed many times. Every input is set by name
    // before each execute.
    db::ProcedureCall seek(facility_);
    ASSERT_TRUE(seek.prepare(t.seek, t.daily ? db::host::seekDayParameters() : db::host::seekSlotParameters()))
        << seek.lastError().text().toStdString();
    db::ProcedureCall write(facility_);
    ASSERT_TRUE(write.prepare(t.write, t.daily ? db::host::writeDayParameters() : db::host::writeSlotParameters()))
        << write.lastError().text().toStdString();

    // The slot bounds come from the time being sought, so a seek one day later asks for a
    // different slot.
    auto doSeek = [&](int varId, const DateTime& at) {
      seek.setValue(QStringLiteral("datestamp_1"), db::dateValue(at));
      seek.setValue(QStringLiteral("varid_2"), varId);
      if (!t.daily) {
        seek.setValue(QStringLiteral("slotstarttime"), db::dateValue(at));
        seek.setValue(QStringLiteral("slotendtime"), db::dateValue(at.addMinutes(t.slotMinutes)));
      }
      EXPECT_TRUE(seek.execute()) << seek.lastError().text().toStdString() << " " << seek.statementForLog().toStdString();
      Seen s{seek.value(QStringLiteral("curvalue_3")), seek.value(QStringLiteral("textvalue_4")),
             seek.value(QStringLiteral("varid_5")),    seek.value(QStringLiteral("audituser")),
             seek.value(QStringLiteral("audittimestamp")), t.daily ? QVariant() : seek.value(QStringLiteral("datestamp_out")),
             seek.value(QStringLiteral("status")),     seek.value(QStringLiteral("forced"))};
      return s;
    };
    // Every write goes to variable 7 at the fixed stamp, so a second write must update the same
    // row.
    auto doWrite = [&](double value, const QVariant& text, int status) {
      write.setValue(QStringLiteral("date"), db::dateValue(stamp));
      write.setValue(QStringLiteral("varid"), 7);
      write.setValue(QStringLiteral("value"), value);
      write.setValue(QStringLiteral("textvalue"), text);
      write.setValue(QStringLiteral("audituser"), QStringLiteral("VIA_M30871"));
      write.setValue(QStringLiteral("status"), status);
      if (!t.daily) {
        write.setValue(QStringLiteral("slotstarttime"), db::dateValue(stamp));
        write.setValue(QStringLiteral("slotendtime"), db::dateValue(slotEnd));
      }
      ASSERT_TRUE(write.execute()) << write.lastError().text().toStdString() << " " << write.statementForLog().toStdString();
    };

    // A missing row: null in varid_5 and everywhere else.
    Seen s = doSeek(7, seekStamp);
    EXPECT_TRUE(s.varid.isNull());
    if (GetParam() == EngineKind::PostgreSQLOverOdbc) {
      // Through ODBC a double output has no null of its own (procedure_dialects.cpp): 0.
      EXPECT_EQ(s.curvalue.toDouble(), 0.0);
    } else {
      EXPECT_TRUE(s.curvalue.isNull());
    }
    EXPECT_TRUE(s.textvalue.isNull());
    EXPECT_TRUE(s.status.isNull());
    EXPECT_TRUE(s.forced.isNull());

    // An insert.
    doWrite(12.5, QStringLiteral(" 12 "), 1);
    // After the insert every output is non-null.
    s = doSeek(7, seekStamp);
    // Found outputs are not null (a null varid_5 means "no row" to every caller).
    for (const QVariant* found : {&s.varid, &s.curvalue, &s.textvalue, &s.audituser, &s.audittimestamp, &s.status, &s.forced}) {
      EXPECT_FALSE(found->isNull()) << db::sqlLiteral(*found).toStdString();
    }
    EXPECT_EQ(s.varid.toInt(), 7);
    EXPECT_DOUBLE_EQ(s.curvalue.toDouble(), 12.5);
    EXPECT_EQ(s.textvalue.toString(), QStringLiteral(" 12 "));
    EXPECT_EQ(s.audituser.toString().trimmed(), QStringLiteral("VIA_M30871"));
    EXPECT_EQ(s.status.toInt(), 1);
    EXPECT_EQ(s.forced.toInt(), 0);
    ASSERT_TRUE(db::toDateTime(s.audittimestamp));
    // Only the embedded engine takes its audit time from the connection's manual clock; the
    // servers stamp their own time.
    if (GetParam() == EngineKind::SQLite) {
      EXPECT_EQ(db::toDateTime(s.audittimestamp), clock_.now());
    }
    if (!t.daily) {
      EXPECT_EQ(db::toDateTime(s.datestampOut), stamp);
    }

    // An update with a null text; FORCED set by the host stays.
    ASSERT_TRUE(facility_.execute(QStringLiteral("UPDATE %1 SET FORCED = -1 WHERE VARID = ?").arg(t.name), {7}));
    // A typed text null, so the call passes a null for the text parameter rather than an empty
    // string.
    doWrite(20.25, db::typedNull(db::ParamType::WText), 2);
    s = doSeek(7, seekStamp);
    EXPECT_DOUBLE_EQ(s.curvalue.toDouble(), 20.25);
    EXPECT_TRUE(s.textvalue.isNull());
    EXPECT_EQ(s.status.toInt(), 2);
    EXPECT_EQ(s.forced.toInt(), -1);

    // Other variables and other slots stay missing; the table holds the one row.
    EXPECT_TRUE(doSeek(8, seekStamp).varid.isNull());
    // One day later is a different day for the daily table and a different slot for the others, so
    // nothing is found.
    EXPECT_TRUE(doSeek(7, stamp.addDays(1)).varid.isNull());
    db::Query rows(facility_);
    ASSERT_TRUE(rows.exec(QStringLiteral("SELECT DATESTAMP%1 FROM %2")
                              .arg(t.daily ? QString() : QStringLiteral(", SLOTSTART, SLOTEND"), t.name)));
    // One row after an insert and an update: the update replaced the row instead of adding
    // another.
    ASSERT_EQ(rows.rowCount(), 1);
    rows.next();
    EXPECT_EQ(rows.dateValue(QStringLiteral("DATESTAMP")), stamp);
    if (!t.daily) {
      EXPECT_EQ(rows.dateValue(QStringLiteral("SLOTSTART")), stamp);
      EXPECT_EQ(rows.dateValue(QStringLiteral("SLOTEND")), slotEnd);
    }
  }
}

TEST_P(Procedures, WritesGroupedInATransactionAreKeptOrDroppedTogether) {
  db::ProcedureCall write(facility_);
  ASSERT_TRUE(write.prepare(QStringLiteral("WRITEDD5"), db::host::writeSlotParameters()));
  // Twelve consecutive 5-minute slots, 10:00 up to 10:55, for one variable, each written with
  // value i and status 1.
  auto writeSlots = [&](int varId) {
    for (int i = 0; i < 12; ++i) {
      const DateTime slot = DateTime::of(2024, 3, 5, 10).addMinutes(5 * i);
      write.setValue(QStringLiteral("date"), db::dateValue(slot));
      write.setValue(QStringLiteral("varid"), varId);
      write.setValue(QStringLiteral("value"), double(i));
      write.setValue(QStringLiteral("audituser"), QStringLiteral("VIA_M30871"));
      write.setValue(QStringLiteral("slotstarttime"), db::dateValue(slot));
      write.setValue(QStringLiteral("slotendtime"), db::dateValue(slot.addMinutes(5)));
      write.setValue(QStringLiteral("status"), 1);
      ASSERT_TRUE(write.execute()) << write.lastError().text().toStdString();
    }
  };
  ASSERT_TRUE(facility_.beginTransaction()) << facility_.lastError().text().toStdString();
  writeSlots(1);
  // Variable 1's writes are rolled back and variable 2's committed, so only variable 2 with twelve
  // rows may remain.
  ASSERT_TRUE(facility_.rollback());
  ASSERT_TRUE(facility_.beginTransaction());
  writeSlots(2);
  ASSERT_TRUE(facility_.commit());
  db::Query q(facility_);
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT VARID, count(*) FROM DATADD5 GROUP BY VARID")));
  ASSERT_EQ(q.rowCount(), 1);
  q.next();
  EXPECT_EQ(q.value(0).toInt(), 2);
  EXPECT_EQ(q.value(1).toInt(), 12);
}

// One call object writing slot after slot, where a value comes back to one given before, or
// changes only between an empty and a null text: each row holds what its own call was given.
TEST_P(Procedures, RepeatedWritesStoreEachCallsOwnValues) {
  struct Case {
    int varId;
    QVariant text;
    int status;
  };
  // Null and empty texts alternate in the cases, and text "a" returns after another variable used
  // it, so each row must show its own call's text and not the previous one's.
  const QVariant nullText = db::typedNull(db::ParamType::WText);
  const std::vector<Case> cases{{7, QStringLiteral(""), 1}, {7, nullText, 1},           {7, QStringLiteral(""), 2},
                                {8, QStringLiteral("a"), 2}, {7, QStringLiteral("a"), 1}, {7, nullText, 1}};
  db::ProcedureCall write(facility_);
  ASSERT_TRUE(write.prepare(QStringLiteral("WRITEDD5"), db::host::writeSlotParameters()));
  for (size_t i = 0; i < cases.size(); ++i) {
    // Slot i starts 5·i minutes after 10:00, so ordering by DATESTAMP returns the rows in case
    // order.
    const DateTime slot = DateTime::of(2024, 3, 5, 10).addMinutes(5 * static_cast<int>(i));
    write.setValue(QStringLiteral("date"), db::dateValue(slot));
    write.setValue(QStringLiteral("varid"), cases[i].varId);
    write.setValue(QStringLiteral("value"), double(i));
    write.setValue(QStringLiteral("textvalue"), cases[i].text);
    write.setValue(QStringLiteral("audituser"), QStringLiteral("VIA_M30871"));
    write.setValue(QStringLiteral("slotstarttime"), db::dateValue(slot));
    write.setValue(QStringLiteral("slotendtime"), db::dateValue(slot.addMinutes(5)));
    write.setValue(QStringLiteral("status"), cases[i].status);
    ASSERT_TRUE(write.execute()) << write.lastError().text().toStdString();
  }
  db::Query q(facility_);
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT VARID, CURVALUE, TEXTVALUE, STATUS FROM DATADD5 ORDER BY DATESTAMP")));
  ASSERT_EQ(q.rowCount(), static_cast<int>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), cases[i].varId);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), double(i));
    // Null and empty are told apart by the null flag; the stored text is compared after trimming.
    EXPECT_EQ(q.isNull(2), cases[i].text.isNull());
    if (!cases[i].text.isNull()) EXPECT_EQ(q.value(2).toString().trimmed(), cases[i].text.toString());
    EXPECT_EQ(q.value(3).toInt(), cases[i].status);
  }
}

TEST_P(Procedures, AFailedCallLeavesTheOutputsAsTheyWere) {
  db::ProcedureCall seek(facility_);
  ASSERT_TRUE(seek.prepare(QStringLiteral("SEEKFDDH"), db::host::seekSlotParameters()));
  seek.setValue(QStringLiteral("datestamp_1"), db::dateValue(DateTime::of(2024, 3, 5, 10)));
  seek.setValue(QStringLiteral("varid_2"), 7);
  seek.setValue(QStringLiteral("slotstarttime"), db::dateValue(DateTime::of(2024, 3, 5, 10)));
  seek.setValue(QStringLiteral("slotendtime"), db::dateValue(DateTime::of(2024, 3, 5, 11)));
  // An output given an initial value before the call; after a failed execute it must still read
  // 99.
  seek.setValue(QStringLiteral("curvalue_3"), 99.0);
  // The closed connection makes execute fail.
  facility_.close();
  EXPECT_FALSE(seek.execute());
  EXPECT_EQ(seek.value(QStringLiteral("curvalue_3")).toDouble(), 99.0);

  db::ProcedureCall unknown(facility_);
  ASSERT_TRUE(facility_.open());
  const bool prepared = unknown.prepare(QStringLiteral("SEEKFDDQ"), db::host::seekSlotParameters());
  // An unknown name may fail at prepare or at execute depending on the dialect, but it must never
  // succeed at both, and it must leave an error description.
  EXPECT_FALSE(prepared && unknown.execute());
  EXPECT_FALSE(unknown.lastError().description.isEmpty());
  db::ProcedureCall hostile(facility_);
  EXPECT_FALSE(hostile.prepare(QStringLiteral("SEEKFDDH; DROP TABLE DATADDH"), db::host::seekSlotParameters()));
  // A name containing a statement separator is refused at prepare with 42602, the same code
  // DBReader logs for such a table name.
  EXPECT_EQ(hostile.lastError().number, QStringLiteral("42602"));
}

TEST_P(Procedures, ServerTimeIsReadForTimeUtils) {
  db::Connection root;
  host_->manager().ConfigCnn4QORROOT(root);
  root.setClock(&clock_);
  ASSERT_TRUE(root.open()) << root.lastError().text().toStdString();
  db::ServerTimeQuery query(root);
  const auto serverTime = query();
  ASSERT_TRUE(serverTime) << query.lastError().text().toStdString();
  SystemClock system;
  // TimeUtils runs on the system clock, so its offset is the difference between the server's
  // answer and real time.
  TimeUtils times(system);
  ASSERT_TRUE(times.SyncServerTime(db::serverTimeSource(root)));
  if (GetParam() == EngineKind::SQLite) {
    // The embedded engine's server clock is the connection's.
    EXPECT_EQ(*serverTime, clock_.now());
    // The embedded engine answers with the manual clock, so the offset is system-to-manual time,
    // within 2 seconds.
    EXPECT_NEAR(times.serverOffsetSeconds(), system.now().secondsTo(clock_.now()), 2);
  } else {
    // The server answers its local time in the session's zone (PGTZ when set): the offset it
    // gives is that zone's clock against ours.
    QString error;
    const auto sessionNow = test::sessionZoneNow(root, &error);
    ASSERT_TRUE(sessionNow) << error.toStdString();
    EXPECT_LT(std::abs(sessionNow->secondsTo(*serverTime)), 120);
    EXPECT_LT(std::abs(times.serverOffsetSeconds() - system.now().secondsTo(*sessionNow)), 120);
  }
}

INSTANTIATE_TEST_SUITE_P(Dialects, Procedures,
                         ::testing::Values(EngineKind::SQLite, EngineKind::PostgreSQL, EngineKind::PostgreSQLOverOdbc),
                         [](const auto& info) { return std::string(test::engineKindName(info.param)); });

// PostgreSQL only: on this fresh host getservertime is replaced with a function that returns null,
// and both the query and SyncServerTime must refuse that answer.
TEST(ServerTime, ANullAnswerLeavesTimeUtilsUnchanged) {
  QString error;
  const auto host = test::makeTestHost(EngineKind::PostgreSQL, {}, &error);
  ASSERT_TRUE(host) << error.toStdString();
  db::Connection root;
  host->manager().ConfigCnn4QORROOT(root);
  ASSERT_TRUE(root.open());
  ASSERT_TRUE(root.execute(QStringLiteral("CREATE OR REPLACE FUNCTION getservertime(OUT date_out timestamp) "
                                          "LANGUAGE sql AS $$ SELECT NULL::timestamp $$")));
  db::ServerTimeQuery query(root);
  EXPECT_FALSE(query());
  EXPECT_TRUE(query.lastError().description.contains(QLatin1String("null")));
  ManualClock clock(DateTime::of(2024, 1, 1));
  TimeUtils times(clock);
  EXPECT_FALSE(times.SyncServerTime(db::serverTimeSource(root)));
  // A fresh TimeUtils starts with zero offset and round trip; a refused sync must leave both at
  // zero.
  EXPECT_EQ(times.serverOffsetSeconds(), 0);
  EXPECT_EQ(times.roundTripSeconds(), 0);
}

}  // namespace
}  // namespace qor
