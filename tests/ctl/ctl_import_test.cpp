// m30871ctl import into the embedded demo host: interactive ranges, test mode, service mode with
// last runs and calculation requests, and the ways an import does not run.
#include <cmath>
#include <utility>

#include "foundation/db/connection.h"
#include "foundation/db/query.h"
#include "tests/ctl/ctl_fixture.h"
#include "tools/demo_data/demo_plant.h"
#include "tools/demo_data/demo_signals.h"

namespace qor::ctl::test {
namespace {

using ImportCommand = CtlTest;

// Builds an interactive import of the range from..to, with both dates in SQL text form.
QStringList Interactive(const DateTime& from, const DateTime& to, const QStringList& more = {}) {
  return QStringList{QStringLiteral("import"), QStringLiteral("--from"), from.toText(DateFormat::Sql),
                     QStringLiteral("--to"), to.toText(DateFormat::Sql)} +
         more;
}

// Hourly averages of the tank level, stored by variable 101 with 2 decimals.
void ExpectTankLevelAverages(const QString& hostFolder, int hours) {
  // The first demo signal must be LT101. The expected average of each hour is recomputed from
  // SignalValue at each of its 60 minutes.
  const demo::Signal level = demo::DemoSignals().front();
  ASSERT_EQ(level.tag, QStringLiteral("LT101"));
  db::Connection c(demo::EmbeddedConnectionString(hostFolder, QStringLiteral("PLANT1")));
  db::Query q(c);
  // The rows are ordered by DATESTAMP, so row h must be the hour DemoDay plus h hours.
  ASSERT_TRUE(c.open() && q.exec(QStringLiteral("select DATESTAMP, CURVALUE from DATADDH where VARID = 101 "
                                                "order by DATESTAMP")));
  ASSERT_EQ(q.rowCount(), hours);
  for (int h = 0; q.next(); ++h) {
    const DateTime hour = DemoDay().addHours(h);
    double sum = 0;
    for (int m = 0; m < 60; ++m) sum += demo::SignalValue(level, hour.addMinutes(m)).toDouble();
    const double stored = q.value(1).toDouble();
    EXPECT_EQ(q.value(0).toString(), hour.toText(DateFormat::Sql));
    // The stored value may differ from the 60-minute mean by at most half a unit of the second
    // decimal, plus float slack. For example, a mean of 12.3449 stored as 12.34 is off by 0.0049.
    // The next check requires stored*100 to be whole, as in 12.34 giving 1234.
    EXPECT_LE(std::fabs(stored - sum / 60), 0.005 + 1e-9) << "hour " << h;
    EXPECT_NEAR(stored * 100, std::round(stored * 100), 1e-6) << "rounded to 2 decimals, hour " << h;
  }
}

// Twelve hours from midnight must give 12 hourly rows. Because the import is interactive, it
// records no last run and queues no calculation.
TEST_F(ImportCommand, InteractiveImportStoresTheRangeAndNoLastRun) {
  MakeDemoPlant();
  const CtlRun r = Run(Interactive(DemoDay(), DemoDay().addHours(12)));
  ASSERT_EQ(r.code, 0) << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Import started."))) << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Session Statistics :"))) << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Import was successful."))) << r.all();
  EXPECT_FALSE(r.out.contains(QStringLiteral("Wrote "))) << "written values go to the log unless --verbose";
  EXPECT_TRUE(r.out.contains(QStringLiteral("Log: ") + home())) << r.all();
  ExpectTankLevelAverages(hostFolder(), 12);
  EXPECT_EQ(CountRows(QStringLiteral("PLANT1"), QStringLiteral("select count(*) from DATADDH where VARID = 107 and TEXTVALUE = 'PREMIUM'")),
            4);  // the product grade from 08:00 to 12:00
  EXPECT_EQ(CountRows(QStringLiteral("QORROOT"), QStringLiteral("select count(*) from g2_server_run")), 0);
  EXPECT_EQ(CountRows(QStringLiteral("QORROOT"), QStringLiteral("select count(*) from CALCQUEUE")), 0);
}

// With --test and --verbose the "Wrote" lines are printed, yet all five PLANT1 data tables stay
// empty.
TEST_F(ImportCommand, TestImportStoresNothing) {
  MakeDemoPlant();
  const CtlRun r = Run(Interactive(DemoDay(), DemoDay().addHours(3), {QStringLiteral("--test"), QStringLiteral("--verbose")}));
  ASSERT_EQ(r.code, 0) << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Wrote "))) << "test mode counts logical writes";
  for (const char* table : {"DATADDH", "DATADD4", "DATADDF", "DATADD1", "DATATBL"}) {
    EXPECT_EQ(CountRows(QStringLiteral("PLANT1"), QStringLiteral("select count(*) from %1").arg(QLatin1String(table))), 0)
        << table;
  }
}

TEST_F(ImportCommand, ServiceImportPersistsLastRunsAndQueuesCalculations) {
  MakeDemoPlant();
  // Now is 00:30 the day after the data: the range is the data day, from DEFAULT_LAST_RUN.
  CtlRun r = Run({QStringLiteral("import"), QStringLiteral("--service")});
  ASSERT_EQ(r.code, 0) << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Import was successful."))) << r.all();
  ExpectTankLevelAverages(hostFolder(), 24);
  // 1440 rows is 24 hours times 60 minutes, one per minute of the demo day.
  EXPECT_EQ(CountRows(QStringLiteral("PLANT1"), QStringLiteral("select count(*) from DATADD1 where VARID = 105")), 1440);
  // Both facilities' last runs move to 2026-03-05 00:00:00, the end of the demo day, and two
  // calculation requests are queued.
  EXPECT_EQ(CountRows(QStringLiteral("QORROOT"), QStringLiteral("select count(*) from g2_server_run where interface_id = 1 "
                                                                "and LASTRUN = '2026-03-05 00:00:00'")),
            2);
  EXPECT_EQ(CountRows(QStringLiteral("QORROOT"), QStringLiteral("select count(*) from CALCQUEUE")), 2);
  r = Run({QStringLiteral("last-runs")});
  EXPECT_TRUE(r.out.contains(QStringLiteral("2026-03-05 00:00:00"))) << r.all();

  // The next tick an hour later finds no data file for that hour yet: nothing is stored and the
  // last run dates wait for the collector instead of moving past the missing hour.
  clock_.advanceSeconds(3600);
  r = Run({QStringLiteral("import"), QStringLiteral("--service")});
  ASSERT_EQ(r.code, 0) << r.all();
  // The clock is now 01:30. The hourly table still holds exactly the 24 rows of the first run.
  ExpectTankLevelAverages(hostFolder(), 24);
  EXPECT_EQ(CountRows(QStringLiteral("QORROOT"), QStringLiteral("select count(*) from g2_server_run "
                                                                "where LASTRUN = '2026-03-05 00:00:00'")),
            2);
}

TEST_F(ImportCommand, StopRequestEndsAtASlotAndKeepsTheLastRun) {
  MakeDemoPlant();
  int asked = 0;
  // stopRequested_ returns true from its 201st call onward.
  stopRequested_ = [&asked] { return ++asked > 200; };  // Ctrl+C somewhere in the first facility
  const CtlRun r = Run({QStringLiteral("import"), QStringLiteral("--service")});
  // The stopped run ends with kFailed and still prints its statistics, but reports no success.
  EXPECT_EQ(r.code, Exit::kFailed) << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Session Statistics :"))) << r.all();
  EXPECT_FALSE(r.out.contains(QStringLiteral("Import was successful."))) << r.all();
  EXPECT_EQ(CountRows(QStringLiteral("QORROOT"), QStringLiteral("select count(*) from g2_server_run")), 0)
      << "no last run may move past unfinished work";
}

TEST_F(ImportCommand, HostileSourceTagIsImportedAsNothing) {
  MakeDemoPlant();
  {
    db::Connection c(demo::EmbeddedConnectionString(hostFolder(), QStringLiteral("PLANT1")));
    ASSERT_TRUE(c.open());
    // Variable 150 is enabled for collector 1 (G2_Interface_ID 1, G2_Enabled -1), and its name and
    // scadatag hold quotes, markup and statement text.
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO Vardesc (Varid, varnum, name, vartype, scadatag, statistic, "
                                         "G2_Interface_ID, G2_Enabled) VALUES (150, 150, ?, 'H', ?, 'AVERAGE', 1, -1)"),
                          {QStringLiteral("Robert'); DROP TABLE Vardesc;--"),
                           QStringLiteral("FloatTable.</t_id><t_id>FIT101'; DELETE FROM DATADDH; --")}))
        << c.lastError().text().toStdString();
  }
  const CtlRun r = Run(Interactive(DemoDay(), DemoDay().addHours(2)));
  ASSERT_EQ(r.code, 0) << r.all();
  // Vardesc must still exist with the demo variables plus one. No value may be stored for variable
  // 150, and the tank level's two hours must be intact.
  EXPECT_EQ(CountRows(QStringLiteral("PLANT1"), QStringLiteral("select count(*) from Vardesc")),
            demo::DemoFacilities().first().variables.size() + 1);
  EXPECT_EQ(CountRows(QStringLiteral("PLANT1"), QStringLiteral("select count(*) from DATADDH where VARID = 150")), 0);
  ExpectTankLevelAverages(hostFolder(), 2);
}

// A facility whose lock date is not a date is skipped with the reason; the other facility, whose
// lock date a client typed as US text, is imported and only its last run moves.
TEST_F(ImportCommand, FacilityWithUnreadableLockDateIsSkippedAndTheOtherImported) {
  MakeDemoPlant();
  for (const auto& [facility, lockText] : {std::pair{"PLANT1", "end of February"}, {"PLANT2", "3/1/2026 5:00:00 PM"}}) {
    db::Connection c(demo::EmbeddedConnectionString(hostFolder(), QString::fromLatin1(facility)));
    ASSERT_TRUE(c.open());
    // The existing LockDate is deleted first, so each facility holds only the text inserted next.
    ASSERT_TRUE(c.execute(QStringLiteral("DELETE FROM Settings WHERE Setting = 'LockDate'")));
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO Settings (Setting, curvalue) VALUES ('LockDate', ?)"),
                          {QString::fromLatin1(lockText)}));
  }
  // A refused write would otherwise be retried for minutes.
  ASSERT_EQ(Run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("TARGET\\RECOVERY\\ATTEMPTS"),
                 QStringLiteral("1")})
                .code,
            0);
  const CtlRun r = Run({QStringLiteral("import"), QStringLiteral("--service")});
  EXPECT_EQ(r.code, 0) << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("because its Lock Date 'end of February' is not a date. The facility was "
                                            "skipped and its Last Run Date was not stored.")))
      << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Import was successful."))) << r.all();
  // PLANT1 stored nothing while PLANT2 stored data, and only PLANT2's last run row exists.
  EXPECT_EQ(CountRows(QStringLiteral("PLANT1"), QStringLiteral("select count(*) from DATADDH")), 0);
  EXPECT_GT(CountRows(QStringLiteral("PLANT2"), QStringLiteral("select count(*) from DATADDH")), 0);
  EXPECT_EQ(CountRows(QStringLiteral("QORROOT"), QStringLiteral("select count(*) from g2_server_run where FileName = 'PLANT1'")), 0);
  EXPECT_EQ(CountRows(QStringLiteral("QORROOT"), QStringLiteral("select count(*) from g2_server_run where FileName = 'PLANT2' "
                                                                "and LASTRUN = '2026-03-05 00:00:00'")),
            1);
}

// An unreachable datasource stops a service import with kUsage before any import starts. After the
// datasource is restored, collector 99, which the host lacks, stops an interactive import the same
// way.
TEST_F(ImportCommand, NoImportRunsWithoutAReachableHostOrCollector) {
  MakeDemoPlant();
  ASSERT_EQ(Run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("ZINTRA\\ZINTRA_CONNECTION_DATASOURCE"),
                 home_.filePath(QStringLiteral("unplugged"))})
                .code,
            0);
  CtlRun r = Run({QStringLiteral("import"), QStringLiteral("--service")});
  EXPECT_EQ(r.code, Exit::kUsage) << r.all();
  EXPECT_TRUE(r.err.contains(QStringLiteral("Failed to connect to Zintra"))) << r.all();
  EXPECT_TRUE(r.err.contains(QStringLiteral("No import ran."))) << r.all();

  ASSERT_EQ(Run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("ZINTRA\\ZINTRA_CONNECTION_DATASOURCE"),
                 hostFolder()})
                .code,
            0);
  ASSERT_EQ(Run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("ZINTRA\\G2_SERVER_INTERFACE_ID"),
                 QStringLiteral("99")})
                .code,
            0);
  r = Run(Interactive(DemoDay(), DemoDay().addHours(1)));
  EXPECT_EQ(r.code, Exit::kUsage) << r.all();
  EXPECT_TRUE(r.err.contains(QStringLiteral("Collector (id=99) does not exist"))) << r.all();
}

TEST_F(ImportCommand, MissingDataEndsTheImportWithErrors) {
  MakeDemoPlant();
  // With no source retries and a data path that does not exist, the import fails at once with
  // kFailed and reports that it ended with errors.
  ASSERT_EQ(Run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("SOURCE\\RECOVERY\\ATTEMPTS"),
                 QStringLiteral("0")})
                .code,
            0);
  ASSERT_EQ(Run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("M30871\\PATH"),
                 home_.filePath(QStringLiteral("unmounted"))})
                .code,
            0);
  const CtlRun r = Run(Interactive(DemoDay(), DemoDay().addHours(1)));
  EXPECT_EQ(r.code, Exit::kFailed) << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Unable to connect to source."))) << r.all();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Import terminated with error(s)."))) << r.all();
}

TEST_F(ImportCommand, RangeOptionsAreChecked) {
  // The cases are: import with no range, --from alone, a reversed range, dates that are not dates,
  // --service with a range, and --service with --test. Each must be a usage error with a message
  // on stderr.
  const QList<QStringList> cases{
      {QStringLiteral("import")},
      {QStringLiteral("import"), QStringLiteral("--from"), QStringLiteral("2026-03-04 00:00:00")},
      Interactive(DemoDay().addHours(2), DemoDay()),
      {QStringLiteral("import"), QStringLiteral("--from"), QStringLiteral("yesterday"), QStringLiteral("--to"),
       QStringLiteral("today")},
      {QStringLiteral("import"), QStringLiteral("--service"), QStringLiteral("--from"), QStringLiteral("2026-03-04 00:00:00")},
      {QStringLiteral("import"), QStringLiteral("--service"), QStringLiteral("--test")}};
  for (const QStringList& args : cases) {
    const CtlRun r = Run(args);
    EXPECT_EQ(r.code, Exit::kUsage) << args.join(' ').toStdString() << "\n" << r.all();
    EXPECT_FALSE(r.err.isEmpty());
  }
}

}  // namespace
}  // namespace qor::ctl::test
