// Hours across the daylight-saving changes of America/Chicago with a datalog that keeps local
// wall time: every UTC hour gets its own file, no file carries another hour's minutes, and every
// datalog row is written exactly once, whether one run covers the change or the scheduler's
// hourly runs step across it. A datalog that keeps UTC is read by UTC hours, measured against the
// UTC now.
#include <gtest/gtest.h>

#include <set>

#include "collector/source/tag_key.h"
#include "tests/collector/datalog_scenario.h"
#include "tests/foundation/scoped_time_zone.h"

namespace qor::test {
namespace {

const QString kFlow = QStringLiteral("[FloatTable].FIT101");
const QString kState = QStringLiteral("[StringTable].Batch\\State");

struct Change {
  const char* name;
  DateTime firstHourUtc;  // the run covers this hour and the five after it
  DateTime repeatedHourUtc;  // the UTC hour whose local hour repeats the one before (autumn), or none
};

class DaylightSaving : public ::testing::TestWithParam<std::tuple<DatalogEngine, Change, bool>> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.ready()) << world.error.toStdString();
    for (const QString& key : {kFlow, kState}) tagIndex[key] = world.datalog->addTag(tagName(key));
    // One row a minute of every real minute, each stored at its local wall time; within a local
    // minute that happens twice, the first occurrence has the lower millisecond.
    std::vector<DatalogRow> flows, states;
    for (int m = 0; m < 6 * 60; ++m) {
      const DateTime t = first().addMinutes(m).addSeconds(20);
      const int millitm = isRepeated(t) ? 2 : 1;
      flows.push_back({tagIndex[kFlow], t, millitm, QVariant(m + 0.25)});
      states.push_back({tagIndex[kState], t, millitm, QVariant(QStringLiteral("M%1").arg(m))});
      rows.push_back(t);
    }
    world.datalog->insert(QStringLiteral("FloatTable"), flows);
    world.datalog->insert(QStringLiteral("StringTable"), states);
    world.setTags({kFlow, kState});
    world.writeIni(QStringLiteral("[SETTINGS]\nLASTRUNDATE=%1\n").arg(first().utcToLocal().toText(DateFormat::Config)));
  }

  DateTime first() const { return std::get<1>(GetParam()).firstHourUtc; }
  bool isRepeated(const DateTime& t) const {
    const DateTime r = std::get<1>(GetParam()).repeatedHourUtc;
    return r != DateTime() && t >= r && t < r.addHours(1);
  }

  CollectorWorld world{std::get<0>(GetParam())};  // before the zone: see the end-to-end test
  ScopedTimeZone zone{"America/Chicago"};
  std::map<QString, int> tagIndex;
  std::vector<DateTime> rows;
};

TEST_P(DaylightSaving, EveryUtcHourHasItsFileAndEveryRowIsWrittenOnce) {
  world.clock.set(first().addMinutes(5).utcToLocal());
  CustomCollectorSourceReader& reader = world.makeReader();
  const DateTime end = first().addHours(6);
  if (std::get<2>(GetParam())) {
    // The scheduler's way: one run a few minutes into every hour.
    for (DateTime now = first().addHours(1); now <= end; now = now.addHours(1)) {
      world.clock.set(now.addMinutes(5).utcToLocal());
      const CollectorRunResult r = reader.ProcessData();
      ASSERT_TRUE(r.completed()) << r.failure.toStdString() << '\n' << world.activityText();
    }
  } else {
    world.clock.set(end.addMinutes(5).utcToLocal());
    const CollectorRunResult r = reader.ProcessData();
    ASSERT_TRUE(r.completed()) << r.failure.toStdString() << '\n' << world.activityText();
    EXPECT_EQ(r.hoursWritten, 6);
  }
  QStringList expectedFiles;
  for (int h = 0; h < 6; ++h) expectedFiles << CollectorWorld::fileName(first().addHours(h));
  EXPECT_EQ(world.liveFiles(), expectedFiles);

  std::multiset<QString> flowValues, stateValues;
  for (int h = 0; h < 6; ++h) {
    const DateTime hour = first().addHours(h);
    const ReadBackFile file = readDataFile(QDir(world.liveFolder()).filePath(CollectorWorld::fileName(hour)), kDataFileKey);
    ASSERT_TRUE(file.ok) << file.error.toStdString();
    EXPECT_EQ(file.nodes, QStringList({QStringLiteral("FloatTable"), QStringLiteral("StringTable")}));
    for (const auto& [node, tag] : {std::pair{QStringLiteral("FloatTable"), QStringLiteral("FIT101")},
                                    std::pair{QStringLiteral("StringTable"), QStringLiteral("Batch\\State")}}) {
      const std::vector<FileRecord>& records = file.of(node, tag);
      for (const FileRecord& r : records) {
        const DateTime d = DateTime::fromText(r.d, DateFormat::UtcStamp).value_or(DateTime());
        const bool ok = d >= hour && d < hour.addHours(1);
        EXPECT_TRUE(ok) << r.d.toStdString() << " in the file of " << hour.toText(DateFormat::UtcStamp).toStdString();
        (node == QLatin1String("FloatTable") ? flowValues : stateValues).insert(r.v);
      }
      const DateTime repeated = std::get<1>(GetParam()).repeatedHourUtc;
      if (repeated != DateTime() && hour == repeated) {
        EXPECT_TRUE(records.empty()) << "its local hour is read with the hour before";
      } else if (repeated == DateTime() || hour.addHours(1) != repeated) {
        // An ordinary hour: its own sixty rows, in order.
        ASSERT_EQ(records.size(), 60u) << hour.toText(DateFormat::UtcStamp).toStdString();
        for (int m = 0; m < 60; ++m) {
          EXPECT_EQ(records[m].d, hour.addMinutes(m).toText(DateFormat::UtcStamp));
        }
      } else {
        // The local hour that happened twice: both of its rows in each minute, the earlier first.
        ASSERT_EQ(records.size(), 120u);
        const int base = static_cast<int>(first().secondsTo(hour) / 60);
        for (int m = 0; m < 60; ++m) {
          EXPECT_EQ(records[2 * m].d, hour.addMinutes(m).toText(DateFormat::UtcStamp));
          EXPECT_EQ(records[2 * m + 1].d, hour.addMinutes(m).toText(DateFormat::UtcStamp));
          if (node == QLatin1String("StringTable")) {
            EXPECT_EQ(records[2 * m].v, QStringLiteral("M%1").arg(base + m));
            EXPECT_EQ(records[2 * m + 1].v, QStringLiteral("M%1").arg(base + 60 + m));
          }
        }
      }
    }
  }
  // Every row once: nothing lost, nothing doubled.
  std::multiset<QString> allStates;
  for (int m = 0; m < 6 * 60; ++m) allStates.insert(QStringLiteral("M%1").arg(m));
  EXPECT_EQ(stateValues, allStates);
  EXPECT_EQ(flowValues.size(), rows.size());
}

const Change kSpring{"Spring", DateTime::of(2024, 3, 10, 5), DateTime()};         // 02:00 CST -> 03:00 CDT at 08:00 UTC
const Change kAutumn{"Autumn", DateTime::of(2024, 11, 3, 4), DateTime::of(2024, 11, 3, 7)};  // 02:00 CDT -> 01:00 CST at 07:00 UTC

INSTANTIATE_TEST_SUITE_P(Changes, DaylightSaving,
                         ::testing::Combine(::testing::Values(DatalogEngine::SQLite, DatalogEngine::PostgreSQL),
                                            ::testing::Values(kSpring, kAutumn), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(datalogEngineName(std::get<0>(info.param))) + "_" +
                                  std::get<1>(info.param).name + (std::get<2>(info.param) ? "_HourlyRuns" : "_OneRun");
                         });

// A datalog in UTC on a machine east of UTC: the hours are UTC hours up to the UTC now, never
// hours that have not ended yet.
TEST(UtcDatalog, HoursAreUtcHoursUpToTheUtcNow) {
  CollectorWorld world(DatalogEngine::SQLite);
  ScopedTimeZone zone("Asia/Kolkata");
  ASSERT_TRUE(world.ready()) << world.error.toStdString();
  world.datalog->keepsUtc = true;
  world.set("COLLECTOR_OPTIONS\\UTCTIME", QStringLiteral("YES"));
  DatalogScenario scenario(*world.datalog);
  scenario.addKey(kFlow);
  for (int m = 0; m < 8 * 60; m += 7) scenario.addRow(kFlow, DateTime::of(2024, 1, 31, 12).addMinutes(m), m * 1.0);
  scenario.store();
  world.setTags(scenario.keys());
  world.clock.set(DateTime::of(2024, 1, 31, 20, 50));  // 15:20 UTC
  world.writeIni(QStringLiteral("[SETTINGS]\nLASTRUNDATE=01-31-2024 18:50:00\n"));  // 13:20 UTC
  const CollectorRunResult r = world.makeReader().ProcessData();
  ASSERT_TRUE(r.completed()) << r.failure.toStdString();
  EXPECT_EQ(world.liveFiles(), QStringList({QStringLiteral("20240131_13Z.xml"), QStringLiteral("20240131_14Z.xml")}));
  for (int h : {13, 14}) {
    const DateTime hour = DateTime::of(2024, 1, 31, h);
    scenario.expectFile(readDataFile(QDir(world.liveFolder()).filePath(CollectorWorld::fileName(hour)), kDataFileKey),
                        hour);
  }
  EXPECT_EQ(world.iniValue(), QStringLiteral("01-31-2024 20:30:00"));
}

}  // namespace
}  // namespace qor::test
