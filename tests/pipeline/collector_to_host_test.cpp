// The collector and the importer together: the collector's scheduled run reads a datalog and
// writes its hourly files; the importer imports exactly those files into a host. What reaches the
// host is worked out here from the datalog rows alone, so a record the collector drops, doubles,
// misdates or mangles (a word, a null, a hostile tag name) shows up as a wrong stored value.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>
#include <map>
#include <tuple>

#include "tests/collector/datalog_scenario.h"
#include "tests/e2e_import/e2e_world.h"
#include "tests/foundation/scoped_time_zone.h"

namespace qor::test {
namespace {

using e2e::HostEngine;
using e2e::ImportWorld;
using e2e::StoredRow;

// Runs the collector and the importer on one datalog, once with SQLite on both sides and once with
// PostgreSQL on both. A DatalogScenario gets three hours of rows for a flow tag, a grade tag and a
// tag whose name holds quotes and SQL. The expected samples and maxima for each hour are gathered
// in maps alongside it. The collector runs once from a fixed clock and LASTRUNDATE and must write
// three hours. The importer world is then given a collector and a facility with five variables on
// those tags, receives copies of the live files and imports 10:00 to 13:00. Each stored hourly row
// is compared with a value worked out from the maps.
DateTime utc(int h, int mi = 0, int s = 0) { return DateTime::of(2024, 1, 31, h, mi, s); }

const QString kFlowKey = QStringLiteral("[FloatTable].FIT101");
const QString kGradeKey = QStringLiteral("[StringTable].Grade");
// The name closes a quote and carries a statement, so it is stored and read correctly only if
// every query treats it as a value.
const QString kHostileKey = QStringLiteral("[FloatTable].O'Brien'); DROP TABLE FloatTable; --");
// The collector seed and every variable share this id, which ties the variables to that collector.
constexpr int32_t kInterfaceId = 7;

// The flow every 20 seconds from 10:00 to 12:59:40, a null at 10:30:20 and nothing 11:30-11:31.
double flowAt(int hour, int minute, int second) { return 40.0 + hour + minute * 0.25 + second / 20 * 0.125; }
// The whole minute 11:30 has no flow rows, so 11:30:00, 11:30:20 and 11:30:40 are all missing.
bool flowMissing(int hour, int minute) { return hour == 11 && minute == 30; }
bool flowNull(int hour, int minute, int second) { return hour == 10 && minute == 30 && second == 20; }
// Hour 10 is REGULAR throughout. From 11:00 to 12:39 the grade is MIDGRADE, and from 12:40 it is
// PREMIUM, so hour 12 begins and ends with different grades.
QString gradeAt(int hour, int minute) {
  if (hour == 12 && minute >= 40) return QStringLiteral("PREMIUM");
  return hour < 11 ? QStringLiteral("REGULAR") : QStringLiteral("MIDGRADE");
}

// The scale factor 1 stores samples unchanged, and 6 decimal places match the rounding of the
// expected average below.
SeedVariable hostVariable(int32_t id, const char* name, const char* type, const QString& tag, const char* stat) {
  SeedVariable v;
  v.varid = id;
  v.varnum = id + 1000;
  v.name = QString::fromLatin1(name);
  v.vartype = QString::fromLatin1(type);
  v.units = QStringLiteral("u");
  v.decplaces = 6;
  v.scadatag = tag;
  v.statistic = QString::fromLatin1(stat);
  v.scalefactor = 1.0;
  v.approval = 2;
  v.interfacetype = QStringLiteral("SAME");
  v.interfaceId = kInterfaceId;
  return v;
}

class CollectorToHost : public ::testing::TestWithParam<std::tuple<DatalogEngine, HostEngine>> {};

TEST_P(CollectorToHost, TheImporterStoresWhatTheCollectorReadFromTheDatalog) {
  CollectorWorld collector(std::get<0>(GetParam()));
  ASSERT_TRUE(collector.ready()) << collector.error.toStdString();
  // With the zone set to UTC, local times equal the utc() times, so the hours in the files and in
  // the host line up with the expected datestamps.
  ScopedTimeZone zone("UTC");

  DatalogScenario scenario(*collector.datalog);
  for (const QString& key : {kFlowKey, kGradeKey, kHostileKey}) scenario.addKey(key);
  std::map<int, std::vector<double>> flowOfHour;
  std::map<int, double> hostileMaxOfHour;
  // Each hour gets a grade row every minute at 5 seconds, a row for the quoted-name tag every ten
  // minutes and a flow row every 20 seconds.
  for (int h = 10; h <= 12; ++h) {
    for (int mi = 0; mi < 60; ++mi) {
      scenario.addRow(kGradeKey, utc(h, mi, 5), gradeAt(h, mi));
      if (mi % 10 == 0) {
        // With integer division, hour 10 runs from 25 at :00 to 30 at :50, and hour 11 from 28 to
        // 33. Values rise within each hour, so the maximum is the :50 value.
        const double v = -5.0 + h * 3 + mi / 10;
        scenario.addRow(kHostileKey, utc(h, mi), v);
        hostileMaxOfHour[h] = std::max(hostileMaxOfHour.count(h) ? hostileMaxOfHour[h] : v, v);
      }
      // This skip comes after the grade and quoted-name rows, so only the flow has the gap.
      if (flowMissing(h, mi)) continue;
      for (int s = 0; s < 60; s += 20) {
        if (flowNull(h, mi, s)) {
          // The null is stored in the datalog but left out of flowOfHour, so it is expected to
          // count as a missing sample.
          scenario.addRow(kFlowKey, utc(h, mi, s), QVariant());
          continue;
        }
        scenario.addRow(kFlowKey, utc(h, mi, s), flowAt(h, mi, s));
        flowOfHour[h].push_back(flowAt(h, mi, s));
      }
    }
  }
  scenario.store();
  collector.setTags(scenario.keys());
  // At 13:20 hour 13 is not finished, so starting from a LASTRUNDATE of 10:00 only hours 10, 11
  // and 12 can be written.
  collector.clock.set(utc(13, 20));
  collector.writeIni(QStringLiteral("[SETTINGS]\nLASTRUNDATE=%1\n").arg(utc(10).toText(DateFormat::Config)));
  const CollectorRunResult run = collector.makeReader(true).ProcessData();
  ASSERT_TRUE(run.completed()) << run.failure.toStdString() << '\n' << collector.activityText();
  ASSERT_EQ(run.hoursWritten, 3);

  // The importer reads the files with the key the collector wrote them with.
  qputenv("QOR_DATAFILE_KEY", kDataFileKey.toUtf8());
  // The importer's clock at 13:30 puts the requested range wholly in the past.
  ImportWorld importer(std::get<1>(GetParam()), utc(13, 30));
  ASSERT_TRUE(importer.error().isEmpty()) << importer.error().toStdString();
  SeedCollector c;
  c.interfaceId = kInterfaceId;
  c.name = QStringLiteral("LINE1_COLLECTOR");
  c.luVersion = QStringLiteral("1.0.1");
  for (int year = 2023; year <= 2025; ++year) c.biases << SeedTimezoneBias{year, 0, std::nullopt, std::nullopt, std::nullopt};
  SeedFacility plant;
  plant.id = QStringLiteral("PLANT1");
  plant.name = QStringLiteral("Plant One");
  // The host tags drop the square brackets of the collector keys. The flow and the grade each feed
  // two statistics.
  plant.variables << hostVariable(1, "Flow hourly average", "H", QStringLiteral("FloatTable.FIT101"), "AVERAGE")
                  << hostVariable(2, "Flow hourly samples", "H", QStringLiteral("FloatTable.FIT101"), "COUNT")
                  << hostVariable(3, "Grade hourly last", "B", QStringLiteral("StringTable.Grade"), "LAST")
                  << hostVariable(4, "Grade hourly first", "B", QStringLiteral("StringTable.Grade"), "FIRST")
                  << hostVariable(5, "Hostile hourly maximum", "H",
                                  QStringLiteral("FloatTable.O'Brien'); DROP TABLE FloatTable; --"), "MAXIMUM");
  ASSERT_TRUE(importer.Provision(c, {plant})) << importer.error().toStdString();
  // Only the files this collector run wrote are copied, so every stored value comes from them.
  for (const QString& name : collector.liveFiles()) {
    ASSERT_TRUE(QFile::copy(QDir(collector.liveFolder()).filePath(name), QDir(importer.dataFolder()).filePath(name)));
  }

  ImportRequest request;
  // The range ends at 13:00 and so covers exactly the three written hours.
  request.fixedRange = DateRange{utc(10), utc(13)};
  const ImportRunResult result = importer.Run(request);
  ASSERT_EQ(result.outcome, ImportOutcome::Successful) << importer.LogLines().join('\n').toStdString();

  const QList<StoredRow> average = importer.Rows("PLANT1", "DATADDH", 1);
  const QList<StoredRow> count = importer.Rows("PLANT1", "DATADDH", 2);
  const QList<StoredRow> last = importer.Rows("PLANT1", "DATADDH", 3);
  const QList<StoredRow> first = importer.Rows("PLANT1", "DATADDH", 4);
  const QList<StoredRow> hostile = importer.Rows("PLANT1", "DATADDH", 5);
  ASSERT_EQ(average.size(), 3);
  ASSERT_EQ(count.size(), 3);
  ASSERT_EQ(last.size(), 3);
  ASSERT_EQ(first.size(), 3);
  ASSERT_EQ(hostile.size(), 3);
  for (int i = 0; i < 3; ++i) {
    const int h = 10 + i;
    SCOPED_TRACE(h);
    const std::vector<double>& samples = flowOfHour[h];
    double sum = 0;
    for (double v : samples) sum += v;
    EXPECT_EQ(average[i].datestamp, utc(h));
    ASSERT_TRUE(average[i].value.has_value());
    // The expected average is rounded to six decimals, as the variables are stored.
    EXPECT_NEAR(*average[i].value, std::round(sum / samples.size() * 1e6) / 1e6, 1e-9);
    ASSERT_TRUE(count[i].value.has_value());
    // The count includes only non-null samples, so the null at 10:30:20 leaves 179 for hour 10.
    EXPECT_EQ(*count[i].value, static_cast<double>(samples.size()));
    EXPECT_EQ(last[i].datestamp, utc(h));
    EXPECT_EQ(last[i].text, gradeAt(h, 59));
    // Hour 12 shows both ends: its first grade is MIDGRADE and its last is PREMIUM.
    EXPECT_EQ(first[i].text, gradeAt(h, 0));
    ASSERT_TRUE(hostile[i].value.has_value());
    // Exact equality is enough here because every value of this tag is a whole number.
    EXPECT_EQ(*hostile[i].value, hostileMaxOfHour[h]);
  }
  // The gap and the null are missing samples, not zeros.
  EXPECT_EQ(flowOfHour[10].size(), 179u);
  // 60 minutes of 3 samples give 180, and losing the three samples of 11:30 leaves 177.
  EXPECT_EQ(flowOfHour[11].size(), 177u);
}

INSTANTIATE_TEST_SUITE_P(Engines, CollectorToHost,
                         ::testing::Values(std::make_tuple(DatalogEngine::SQLite, HostEngine::SQLite),
                                           std::make_tuple(DatalogEngine::PostgreSQL, HostEngine::PostgreSQL)),
                         [](const auto& info) {
                           // Runs are named after their engines, for example
                           // SQLiteDatalog_SQLiteHost.
                           return std::string(datalogEngineName(std::get<0>(info.param))) + "Datalog_" +
                                  e2e::EngineName(std::get<1>(info.param)) + "Host";
                         });

}  // namespace
}  // namespace qor::test
