// Dates on a PostgreSQL host whose sessions run west or east of UTC (libpq's PGTZ): what the
// importer writes is stored as meant and reads back the same, through Qt's driver and through
// psqlODBC. The stored values are checked as the server's own text (to_char), so neither the
// client's nor the server's zone can hide a shift. Slots near midnight show a shift as a wrong
// day; a slot just after the lock date must stay after it.
#include <gtest/gtest.h>

#include <tuple>

#include "foundation/db/connection.h"
#include "foundation/db/procedure_call.h"
#include "foundation/db/query.h"
#include "foundation/db/row_editor.h"
#include "foundation/db/server_time.h"
#include "foundation/db/sql_values.h"
#include "importer/target/value_table_int.h"
#include "tests/db/db_test_hosts.h"
#include "tests/support/session_zone.h"

namespace qor {
namespace {

using test::EngineKind;
using ZoneCase = std::tuple<EngineKind, const char*>;

// The server's text of a stored date, e.g. "2024-03-05 14:00:00".
QString storedText(db::Connection& c, const QString& sql, const QVariantList& params = {}) {
  // Runs the statement and returns the first column of its first row as text; when the statement
  // fails or returns no row, it returns the error text in angle brackets instead, so a failed
  // check prints the reason rather than an empty string.
  db::Query q(c);
  if (!q.exec(sql, params) || !q.next()) return QStringLiteral("<%1>").arg(q.lastError().text());
  return q.value(0).toString();
}

// Renders a DateTime as SQL text. The checks compare it with the server's to_char(..., 'YYYY-MM-DD
// HH24:MI:SS') output, so both sides have the same shape, e.g. "2024-03-05 14:00:00".
QString text(const DateTime& d) { return d.toText(DateFormat::Sql); }

// Runs once for each engine kind and zone pair. Each test gets a fresh host with the facility
// PLANT1 and two open connections, one to the facility and one to the root database.
class SessionZone : public ::testing::TestWithParam<ZoneCase> {
 protected:
  void SetUp() override {
    // The zone is set before the host is made and any connection opens. A libpq session takes its
    // zone when it starts, so a session opened earlier would not run in the zone under test.
    zone_.emplace(std::get<1>(GetParam()));
    QString error;
    host_ = test::makeTestHost(std::get<0>(GetParam()), {QStringLiteral("PLANT1")}, &error);
    ASSERT_TRUE(host_) << error.toStdString();
    // These calls only configure the two connections. They are opened below, so a failure there
    // reports the connection's own error.
    host_->manager().ConfigCnn4FACILITY(facility_, QStringLiteral("PLANT1"));
    host_->manager().ConfigCnn4QORROOT(root_);
    ASSERT_TRUE(facility_.open()) << facility_.lastError().text().toStdString();
    ASSERT_TRUE(root_.open()) << root_.lastError().text().toStdString();
    // The sessions really run in the zone asked for.
    EXPECT_EQ(test::sessionZoneName(root_, &error), QLatin1String(std::get<1>(GetParam()))) << error.toStdString();
  }
  // Closes the sessions before the zone is undone, reversing the order used in SetUp.
  void TearDown() override {
    facility_.close();
    root_.close();
    zone_.reset();
  }

  // Held in optionals so SetUp can build them from the test parameter and TearDown can drop the
  // zone at a chosen point.
  std::optional<test::ScopedSessionZone> zone_;
  std::optional<test::TestHost> host_;
  db::Connection facility_;
  db::Connection root_;
};

TEST_P(SessionZone, SlotsAreStoredAndSoughtAtTheTimeMeant) {
  struct Case {
    int intervalsInDay;
    QString table;
    DateTime slot;
  };
  // The slot length is 1440 / intervalsInDay minutes: 60 for 24, 15 for 96, 1 for 1440 and 240 for
  // 6. A west shift would move the midnight slot to March 4, and an east shift would move 23:45 to
  // March 6. 02:30 on 2024-03-10 does not exist on Chicago's clocks. The 6-interval slot at 00:00
  // on 2024-11-03 runs to 04:00 and spans the hour that repeats.
  const Case cases[] = {
      {24, QStringLiteral("DATADDH"), DateTime::of(2024, 3, 5, 14, 0)},
      {24, QStringLiteral("DATADDH"), DateTime::of(2024, 3, 5, 0, 0)},    // west: the day before
      {96, QStringLiteral("DATADDF"), DateTime::of(2024, 3, 5, 23, 45)},  // east: the day after
      {1440, QStringLiteral("DATADD1"), DateTime::of(2024, 3, 10, 2, 30)},  // in Chicago's spring gap
      {6, QStringLiteral("DATADD4"), DateTime::of(2024, 11, 3, 0, 0)},    // over Chicago's autumn hour
  };
  // Each case gets its own VARID, so the two DATADDH cases do not find each other's rows.
  int varId = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE((c.table + u' ' + text(c.slot)).toStdString());
    ++varId;
    DataDDInt dd;
    // The table read below is the one this case pairs with intervalsInDay, so the test expects
    // rows written at that interval count to land in c.table.
    ASSERT_TRUE(dd.ConnectTo(facility_, c.intervalsInDay)) << dd.lastError().text().toStdString();
    // For example, 96 intervals give 15 minutes, so the 23:45 slot ends at 2024-03-06 00:00:00,
    // and 6 intervals take the 00:00 slot to 04:00.
    const DateTime end = c.slot.addMinutes(1440 / c.intervalsInDay);
    // The check below expects the first argument in DATESTAMP and the second in SLOTSTART, with
    // SLOTEND one slot later.
    ASSERT_TRUE(dd.WriteData(c.slot, c.slot, varId, 1.5, QString(), 1)) << dd.lastError().text().toStdString();

    // The three columns are formatted by the server and joined with '|'. One comparison then
    // covers all three, and no client-side conversion can hide a shift.
    const QString stored = storedText(
        facility_,
        QStringLiteral("SELECT to_char(DATESTAMP, 'YYYY-MM-DD HH24:MI:SS') || '|' || to_char(SLOTSTART, "
                       "'YYYY-MM-DD HH24:MI:SS') || '|' || to_char(SLOTEND, 'YYYY-MM-DD HH24:MI:SS') FROM %1 "
                       "WHERE VARID = ?").arg(c.table),
        {varId});
    EXPECT_EQ(stored, text(c.slot) + u'|' + text(c.slot) + u'|' + text(end));

    DateTime dateOut;
    double value = 0;
    QString textValue;
    // The lookup binds the same slot it wrote, so a shift between how a value is written and how
    // it is sought shows here as a miss or as a wrong dateOut.
    ASSERT_TRUE(dd.SeekData(c.slot, varId, dateOut, value, textValue, {})) << dd.lastError().text().toStdString();
    EXPECT_FALSE(dd.NoMatch());
    EXPECT_EQ(dateOut, c.slot);
    EXPECT_DOUBLE_EQ(value, 1.5);
    // The neighbouring slots hold nothing.
    ASSERT_TRUE(dd.SeekData(c.slot.addMinutes(-1440 / c.intervalsInDay), varId, dateOut, value, textValue, {}));
    // The slot one length earlier, e.g. 13:00 for the 14:00 hourly slot, must be empty, so the row
    // has not landed one slot off.
    EXPECT_TRUE(dd.NoMatch());
  }
}

TEST_P(SessionZone, DaysAreStoredAndSoughtOnTheDayMeant) {
  // The day's midnight, and a late time of the day that must not reach the next day.
  const DateTime days[] = {DateTime::of(2024, 3, 5), DateTime::of(2024, 3, 6, 20, 0), DateTime::of(2024, 12, 31)};
  int varId = 0;
  for (const DateTime& day : days) {
    SCOPED_TRACE(text(day).toStdString());
    ++varId;
    DatatblInt daily;
    ASSERT_TRUE(daily.Connect(facility_)) << daily.lastError().text().toStdString();
    ASSERT_TRUE(daily.WriteData(day, varId, 2.5, QStringLiteral("ok"), 1)) << daily.lastError().text().toStdString();
    EXPECT_EQ(storedText(facility_,
                         QStringLiteral("SELECT to_char(DATESTAMP, 'YYYY-MM-DD HH24:MI:SS') FROM DATATBL WHERE VARID = ?"),
                         {varId}),
              text(day.date()));
    double value = 0;
    QString textValue;
    // The row must be found by its date, and the next day (checked below) must not match.
    ASSERT_TRUE(daily.SeekDateVarId(day.date(), varId, value, textValue, {})) << daily.lastError().text().toStdString();
    EXPECT_FALSE(daily.NoMatch());
    EXPECT_EQ(textValue, QStringLiteral("ok"));
    // For the 20:00 case this is March 7, the day a shift would have moved the row to.
    ASSERT_TRUE(daily.SeekDateVarId(day.date().addDays(1), varId, value, textValue, {}));
    EXPECT_TRUE(daily.NoMatch());
  }
}

// The lock date is stored as text and cast to timestamp on the server. The daily value at midnight
// equals the lock date, so only a backward shift counts. A slot written at 00:15 and moved back by
// a west offset would fall on March 4, inside the locked period.
TEST_P(SessionZone, ASlotJustAfterTheLockDateStaysAfterIt) {
  ASSERT_TRUE(facility_.execute(QStringLiteral("INSERT INTO Settings (Setting, curvalue) VALUES ('LockDate', ?)"),
                                {QStringLiteral("2024-03-05 00:00:00")}));
  DataDDInt dd;
  ASSERT_TRUE(dd.ConnectTo(facility_, 96));
  const DateTime justAfter = DateTime::of(2024, 3, 5, 0, 15);
  ASSERT_TRUE(dd.WriteData(justAfter, justAfter, 1, 3.0, QString(), 1)) << dd.lastError().text().toStdString();
  DatatblInt daily;
  ASSERT_TRUE(daily.Connect(facility_));
  ASSERT_TRUE(daily.WriteData(DateTime::of(2024, 3, 5), 1, 3.0, QString(), 1)) << daily.lastError().text().toStdString();
  // DATADDF is the table the 96-interval slot is written to, as in the slot test above.
  for (const char* table : {"DATADDF", "DATATBL"}) {
    EXPECT_EQ(storedText(facility_, QStringLiteral("SELECT count(*) FROM %1 d, Settings s WHERE s.Setting = 'LockDate' "
                                                   "AND d.DATESTAMP < CAST(s.curvalue AS timestamp)")
                                        .arg(QLatin1String(table))),
              QStringLiteral("0"))
        << table << " holds a value inside the locked period";
  }
}

// The first pass adds the row. The second pass finds it by interface_id and FileName and changes
// it, so both the insert path and the update path store a date. Both times sit near midnight, so a
// shift shows as a change of day.
TEST_P(SessionZone, LastRunsAndCalculationRequestsKeepTheirDates) {
  // The way last runs are stored: add the row, later change it; and found again by its date.
  const DateTime firstRun = DateTime::of(2024, 3, 5, 0, 30);
  const DateTime secondRun = DateTime::of(2024, 3, 5, 23, 30);
  for (const DateTime& lastRun : {firstRun, secondRun}) {
    SCOPED_TRACE(text(lastRun).toStdString());
    db::RowEditor row(root_);
    ASSERT_TRUE(row.open(QStringLiteral("g2_server_run"), {{QStringLiteral("interface_id"), 5}, {QStringLiteral("FileName"), QStringLiteral("PLANT1")}}))
        << row.lastError().text().toStdString();
    // Only adds a row when the key match finds none, so the key values set next also fill in a new
    // row.
    if (!row.found()) row.addNew();
    row.setValue(QStringLiteral("interface_id"), 5);
    row.setValue(QStringLiteral("FileName"), QStringLiteral("PLANT1"));
    row.setValue(QStringLiteral("LASTRUN"), db::dateValue(lastRun));
    row.setValue(QStringLiteral("AUDITTIMESTAMP"), db::dateValue(lastRun));
    ASSERT_TRUE(row.save()) << row.lastError().text().toStdString();

    // The query has no filter and reads the first row, so it expects this one row to be the
    // table's only row.
    EXPECT_EQ(storedText(root_, QStringLiteral("SELECT to_char(LASTRUN, 'YYYY-MM-DD HH24:MI:SS') || '|' || "
                                               "to_char(AUDITTIMESTAMP, 'YYYY-MM-DD HH24:MI:SS') FROM g2_server_run")),
              text(lastRun) + u'|' + text(lastRun));
    db::Query q(root_);
    // Looks the row up by equality on the bound date. If binding and storage disagree on the zone,
    // nothing is found.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT lastrun FROM g2_server_run WHERE interface_id = ? AND LASTRUN = ?"),
                       {5, db::dateValue(lastRun)}));
    ASSERT_TRUE(q.next()) << "the last run is not found by its own date";
    EXPECT_EQ(q.dateValue(QStringLiteral("lastrun")), lastRun);
  }

  // 23:30 on March 4 lies just before midnight, so a shift of any size in either direction changes
  // its day.
  const DateTime start = DateTime::of(2024, 3, 4, 23, 30);  // a start shifted back over midnight
  db::RowEditor request(root_);
  ASSERT_TRUE(request.open(QStringLiteral("CALCQUEUE"), {{QStringLiteral("ID"), 0}}));
  request.addNew();
  // ID is marked as generated, and its value is read back from the editor after save to find this
  // request's row.
  request.setGeneratedColumn(QStringLiteral("ID"));
  request.setValue(QStringLiteral("status"), 0);
  request.setValue(QStringLiteral("vlist"), QString(""));
  request.setValue(QStringLiteral("datestart"), db::dateValue(start));
  request.setValue(QStringLiteral("dateend"), db::dateValue(secondRun));
  request.setValue(QStringLiteral("facility"), QStringLiteral("PLANT1"));
  request.setValue(QStringLiteral("audituser"), QStringLiteral("VIA_M30871"));
  ASSERT_TRUE(request.save()) << request.lastError().text().toStdString();
  EXPECT_EQ(storedText(root_, QStringLiteral("SELECT to_char(datestart, 'YYYY-MM-DD HH24:MI:SS') || '|' || "
                                             "to_char(dateend, 'YYYY-MM-DD HH24:MI:SS') FROM CALCQUEUE WHERE ID = ?"),
                       {request.value(QStringLiteral("ID"))}),
            text(start) + u'|' + text(secondRun));
  db::Query q(root_);
  // Reads the first row with no filter, so it expects the fresh host to hold only this one
  // request.
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT datestart, dateend FROM CALCQUEUE")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.dateValue(QStringLiteral("datestart")), start);
  EXPECT_EQ(q.dateValue(QStringLiteral("dateend")), secondRun);
}

TEST_P(SessionZone, DatalogWindowsSelectTheMinuteMeant) {
  QString error;
  // A separate datalog database is made for the same engine kind. Its connection string is used
  // directly, outside the host's configured connections.
  const auto datalog = test::makeTestDatalog(std::get<0>(GetParam()), &error);
  ASSERT_TRUE(datalog) << error.toStdString();
  db::Connection c(datalog->connectionString());
  ASSERT_TRUE(c.open()) << c.lastError().text().toStdString();
  const DateTime minute = DateTime::of(2024, 3, 5, 0, 1);
  // The values land at 00:00:59, 00:01:00, 00:01:30, 00:01:59 and 00:02:00, each with its second
  // offset as Val, so every row names its own time.
  for (int second : {-1, 0, 30, 59, 60}) {
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO FloatTable (DateAndTime, TagIndex, Val) VALUES (?, 1, ?)"),
                          {db::dateValue(minute.addSeconds(second)), second}))
        << c.lastError().text().toStdString();
  }
  // The earliest row must still read 00:00:59 on March 5 in the server's text.
  EXPECT_EQ(storedText(c, QStringLiteral("SELECT to_char(min(DateAndTime), 'YYYY-MM-DD HH24:MI:SS') FROM FloatTable")),
            text(minute.addSeconds(-1)));
  db::Query q(c);
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT DateAndTime, Val FROM FloatTable WHERE TagIndex = 1 AND DateAndTime >= ? "
                                    "AND DateAndTime < ? ORDER BY DateAndTime"),
                     {db::dateValue(minute), db::dateValue(minute.addSeconds(60))}));
  // The half-open window [00:01:00, 00:02:00) takes the offsets 0, 30 and 59. A shifted bind or a
  // shifted stored value would let -1 or 60 in, or push rows out.
  ASSERT_EQ(q.rowCount(), 3);
  for (int second : {0, 30, 59}) {
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.dateValue(QStringLiteral("DateAndTime")), minute.addSeconds(second));
    EXPECT_EQ(q.value(QStringLiteral("Val")).toInt(), second);
  }
}

TEST_P(SessionZone, ServerTimeIsTheSessionZonesLocalTime) {
  db::ServerTimeQuery query(root_);
  const auto serverTime = query();
  ASSERT_TRUE(serverTime) << query.lastError().text().toStdString();
  QString error;
  const auto sessionNow = test::sessionZoneNow(root_, &error);
  ASSERT_TRUE(sessionNow) << error.toStdString();
  // The two-minute margin covers the time between the two queries. Any zone offset would exceed
  // it.
  EXPECT_LT(std::abs(sessionNow->secondsTo(*serverTime)), 120);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, SessionZone,
    ::testing::Combine(::testing::Values(EngineKind::PostgreSQL, EngineKind::PostgreSQLOverOdbc),
                       ::testing::Values(test::kZoneWest, test::kZoneEast)),
    [](const auto& info) {
      QString zone = QLatin1String(std::get<1>(info.param));
      // Gtest accepts only letters, digits and underscores in parameter names, so each '/' in the
      // zone name becomes '_' before it is joined to the engine name.
      zone.replace(u'/', u'_');
      return std::string(test::engineKindName(std::get<0>(info.param))) + "_" + zone.toStdString();
    });

}  // namespace
}  // namespace qor
