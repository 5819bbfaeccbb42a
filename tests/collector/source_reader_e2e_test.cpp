// The collector's data pump end to end, on the embedded datalog and on PostgreSQL, in zones west
// and east of UTC: numeric and text tags, several rows in a minute, empty minutes, nulls, hostile
// tag names, tables alternating in the tag list, the files read back with the importer's reader
// value for value, and the last run date the run leaves in the INI file.
#include <gtest/gtest.h>

#include <tuple>

#include "tests/collector/datalog_scenario.h"
#include "tests/foundation/scoped_time_zone.h"

namespace qor::test {
namespace {

DateTime utc(int h, int mi = 0, int s = 0) { return DateTime::of(2024, 1, 31, h, mi, s); }

const QString kHostile = QStringLiteral("x' OR '1'='1");
const QString kHostileDrop = QStringLiteral("y'); DROP TABLE FloatTable; --");

// The tag list of the end-to-end runs: tables alternate, one key has no table, one tag is not
// in the datalog, one has no rows, two have names built to break a pasted query.
void fillScenario(DatalogScenario& s) {
  const QString fit101 = QStringLiteral("[FloatTable].FIT101");
  const QString batch = QStringLiteral("[StringTable].Batch\\State");
  const QString hostile = QStringLiteral("[FloatTable].") + kHostile;
  const QString fit102 = QStringLiteral("FIT102");
  const QString level = QStringLiteral("[StringTable].Tank1\\Level");
  const QString ghost = QStringLiteral("[FloatTable].Ghost");
  const QString drop = QStringLiteral("[StringTable].") + kHostileDrop;
  const QString plain = QStringLiteral("[FloatTable].x");
  for (const QString& k : {fit101, batch, hostile, fit102, level}) s.addKey(k);
  s.addKey(ghost, false);
  s.addKey(drop);
  s.addKey(plain);
  s.addRow(fit101, utc(12, 59, 59), 11.0);  // before the first hour
  s.addRow(fit101, utc(13, 5, 10), 2.25, 500);
  s.addRow(fit101, utc(13, 5, 10), 1.5, 0);  // same second, earlier millisecond: written first
  s.addRow(fit101, utc(13, 5, 40), QVariant());
  s.addRow(fit101, utc(13, 7, 0), 0.1);
  s.addRow(fit101, utc(14, 59, 59), -3e-7);
  s.addRow(fit101, utc(15, 0, 0), 99.0);  // the hour in progress: not written
  s.addRow(batch, utc(13, 0, 0), QStringLiteral("RUNNING"));
  s.addRow(batch, utc(13, 0, 30), QStringLiteral("12.50"));
  s.addRow(batch, utc(13, 30, 0), QVariant());
  s.addRow(batch, utc(14, 10, 0), QStringLiteral("A&B <\"q\"> 'x'"), 1);
  s.addRow(batch, utc(14, 10, 0), QStringLiteral("Zone 2"), 2);
  s.addRow(hostile, utc(13, 10, 0), 42.0);
  s.addRow(fit102, utc(14, 0, 0), 7.0);
  s.addRow(fit102, utc(14, 0, 59), 1e21);
  s.addRow(drop, utc(13, 59, 0), QStringLiteral("kept"));
  s.addRow(plain, utc(13, 10, 0), 5.0);
  s.store();
}

class SourceReaderEndToEnd : public ::testing::TestWithParam<std::tuple<DatalogEngine, const char*>> {};

TEST_P(SourceReaderEndToEnd, WritesEachWholeHourValueForValueAndMovesTheLastRunDate) {
  // The world (and the test cluster, when this process starts one) before the zone: what zone a
  // server started in is not what this test is about.
  CollectorWorld world(std::get<0>(GetParam()));
  ScopedTimeZone zone(std::get<1>(GetParam()));
  ASSERT_TRUE(world.ready()) << world.error.toStdString();
  DatalogScenario scenario(*world.datalog);
  fillScenario(scenario);
  world.setTags(scenario.keys());
  world.clock.set(utc(15, 20).utcToLocal());
  world.writeIni(QStringLiteral("[SETTINGS]\nLASTRUNDATE=%1\n").arg(utc(13, 20).utcToLocal().toText(DateFormat::Config)));
  CustomCollectorSourceReader& reader = world.makeReader();
  EXPECT_TRUE(world.logged(QStringLiteral("Last Run Date = ") + utc(13, 20).utcToLocal().toText(DateFormat::Log)));

  const CollectorRunResult result = reader.ProcessData();
  ASSERT_TRUE(result.completed()) << result.failure.toStdString() << '\n' << world.activityText();
  EXPECT_EQ(result.hoursWritten, 2);
  EXPECT_EQ(world.liveFiles(), QStringList({QStringLiteral("20240131_13Z.xml"), QStringLiteral("20240131_14Z.xml")}));
  for (const DateTime& hour : {utc(13), utc(14)}) {
    scenario.expectFile(readDataFile(QDir(world.liveFolder()).filePath(CollectorWorld::fileName(hour)), kDataFileKey),
                        hour);
  }
  // The next run starts with the hour in progress, stored in the configuration's date form.
  EXPECT_EQ(reader.lastRunDate(), utc(15).utcToLocal());
  EXPECT_EQ(world.iniValue(), utc(15).utcToLocal().toText(DateFormat::Config));
  EXPECT_TRUE(result.lastRunDateSaved);
  // Nothing the hostile names carried reached the database as a statement.
  EXPECT_EQ(world.datalog->countRows(QStringLiteral("FloatTable")), 11);
  // The cache holds each tag's latest value.
  EXPECT_EQ(reader.cache().GetCurrentValueByTag(QStringLiteral("[FloatTable].FIT101")).toDouble(), -3e-7);
}

INSTANTIATE_TEST_SUITE_P(EnginesAndZones, SourceReaderEndToEnd,
                         ::testing::Combine(::testing::Values(DatalogEngine::SQLite, DatalogEngine::PostgreSQL),
                                            ::testing::Values("UTC", "America/Chicago", "Asia/Kolkata")),
                         [](const auto& info) {
                           QString zone = QString::fromLatin1(std::get<1>(info.param));
                           return std::string(datalogEngineName(std::get<0>(info.param))) + "_" +
                                  zone.replace(u'/', u'_').toStdString();
                         });

}  // namespace
}  // namespace qor::test
