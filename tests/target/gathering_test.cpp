// The gathering reads against real hosts: the collector row and its zone's offset, facilities with
// their enabled linked variables, the facility limit, the variable records, and hostile facility
// ids and limits that must be treated as plain values.
#include <gtest/gtest.h>

#include "foundation/db/sql_values.h"
#include "importer/core/common_type_var.h"
#include "importer/core/common_var_gatherer.h"
#include "importer/core/gatherer_rules.h"
#include "importer/core/gathering/zintra_gather_reader.h"
#include "common/importer_config_keys.h"
#include "tests/target/target_test_host.h"

namespace qor {
namespace {

using test::HostEngine;
using test::TargetTestHost;

// The collector whose variables are gathered, and a second one whose links must be ignored.
constexpr int32_t kCollector = 5;
constexpr int32_t kOtherCollector = 6;

// Times of day are stored as a date-time on 1899-12-30; the reader turns them into minutes, e.g.
// 00:05 becomes 5.
QVariant TimeOfDay(int hour, int minute) { return db::dateValue(DateTime::of(1899, 12, 30, hour, minute)); }

// Two facilities with names, one collector row with padded text, and zone 3 with bias rows for
// 2026 only.
class GatheringTest : public ::testing::TestWithParam<HostEngine> {
 protected:
  void SetUp() override {
    QString error;
    host_ = TargetTestHost::Make(GetParam(), {QStringLiteral("PLANT1"), QStringLiteral("PLANT2")}, &error);
    ASSERT_TRUE(host_) << error.toStdString();
    host_->RootExec("update Facility set name = ? where filename = ?", {QStringLiteral("North Plant"), QStringLiteral("PLANT1")});
    host_->RootExec("update Facility set name = ? where filename = ?", {QStringLiteral("South Plant"), QStringLiteral("PLANT2")});
    // Enabled is stored as -1, the audit timestamp as NULL, and the name, description and write-as
    // user with surrounding spaces.
    host_->RootExec(
        "insert into g2_server (interface_id, name, description, enabled, override_audituser, audituser, audittimestamp, "
        "collector_dateadjust, collector_qortimezoneid, lu_id, lu_version) values (?, ?, ?, -1, ?, ?, NULL, 1.5, 3, "
        "30871, '1.0.1')",
        {kCollector, QStringLiteral(" Line Collector "), QStringLiteral(" Hourly tags "), QStringLiteral(" WRITER "),
         QStringLiteral("ADMIN")});
    // Zone 3 in 2026: bias 300 in standard time and 240 from the daylight start on 8 March until 1
    // November.
    host_->RootExec(
        "insert into qortimezone_bias (qortimezoneid, yearid, bias_standard, bias_daylight, start_standard, "
        "start_daylight) values (3, 2026, 300, 240, ?, ?)",
        {db::dateValue(DateTime::of(2026, 11, 1, 2)), db::dateValue(DateTime::of(2026, 3, 8, 2))});
    // PLANT1: 7 and 12 enabled for the collector, 9 disabled, 11 linked to another collector.
    AddVariable("PLANT1", 12, kCollector, -1, "H", TimeOfDay(0, 5), QVariant());
    AddVariable("PLANT1", 7, kCollector, -1, "P", QVariant(), TimeOfDay(23, 59));
    AddVariable("PLANT1", 9, kCollector, 0, "H", QVariant(), QVariant());
    AddVariable("PLANT1", 11, kOtherCollector, -1, "H", QVariant(), QVariant());
    // PLANT2's only variable belongs to the other collector, so PLANT2 contributes no variables.
    AddVariable("PLANT2", 20, kOtherCollector, -1, "H", QVariant(), QVariant());
  }

  // Each Vardesc row gets varnum id × 10, NULL decimal places, scale factor 0, a padded tag, a
  // lowercase statistic, approval 2 and interface type 'same'.
  void AddVariable(const char* facility, int32_t varId, int32_t collector, int32_t enabled, const char* varType,
                   const QVariant& start, const QVariant& stop) {
    host_->FacilityExec(
        QString::fromLatin1(facility),
        "insert into Vardesc (Varid, varnum, name, vartype, units, decplaces, description, scadatag, statistic, "
        "scalefactor, SOURCE_CNN_APPROVAL, INTERFACETYPE, STARTTIME, STOPTIME, G2_Interface_ID, G2_Enabled) values "
        "(?, ?, ?, ?, 'degC', NULL, 'test', ' [FloatTable]T1 ', 'avg', 0, 2, 'same', ?, ?, ?, ?)",
        {varId, varId * 10, QStringLiteral("Var %1").arg(varId), QString::fromLatin1(varType), start, stop, collector,
         enabled});
  }

  // The facility/variable pairs in walk order.
  static QStringList Walk(CommonVarGatherer& g) {
    // The inner loop has no reset of its own; it relies on MoveFirst and MoveNext_Facility to
    // place the variable cursor at each facility's first variable.
    QStringList pairs;
    for (g.MoveFirst(); !g.EOF_Facility(); g.MoveNext_Facility()) {
      for (; !g.EOF_Variable(); g.MoveNext_Variable()) pairs << QStringLiteral("%1~%2").arg(g.Current_Facility()).arg(g.Current_Variable());
    }
    return pairs;
  }

  // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
  // void.
  bool Gather(CommonVarGatherer& g) {
    auto root = host_->Root();
    EXPECT_TRUE(root);
    return root && ZintraGatherReader(host_->Context()).ReadZintra(g, kCollector, *root);
  }

  std::unique_ptr<TargetTestHost> host_;
};

// The collector offset is the negated bias in force at the clock's date: -300 on 5 March, before
// daylight time starts, and -240 on 1 June. 2027 has no bias row and gives 0.
TEST_P(GatheringTest, CollectorRowAndZoneOffsets) {
  struct Case {
    DateTime now;
    double collectorOffset;
  };
  const Case cases[] = {{DateTime::of(2026, 3, 5, 12), -300.0}, {DateTime::of(2026, 6, 1, 12), -240.0},
                        {DateTime::of(2027, 6, 1, 12), 0.0}};  // no row for 2027
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now.toText(DateFormat::Log).toStdString());
    host_->clock().set(c.now);
    CommonVarGatherer g;
    auto root = host_->Root();
    ASSERT_TRUE(root);
    ASSERT_TRUE(ZintraGatherReader(host_->Context()).ReadAboutCollector(g, kCollector, *root));
    EXPECT_EQ(g.CollectorID(), kCollector);
    EXPECT_EQ(g.CollectorName(), "Line Collector");
    EXPECT_EQ(g.CollectorDescription(), "Hourly tags");
    EXPECT_TRUE(g.CollectorEnabled());
    EXPECT_EQ(g.CollectorWriteAsUser(), "WRITER");
    EXPECT_EQ(g.CollectorChangedAuditUSer(), "ADMIN");
    // The NULL audit timestamp reads as a default DateTime.
    EXPECT_EQ(g.CollectorChangedTimeStamp(), DateTime());
    EXPECT_EQ(g.CollectorTimeZoneID(), 3);
    EXPECT_EQ(g.CollectorDateAdjust(), 1.5);
    EXPECT_EQ(g.CollectorTimezoneOffset(), c.collectorOffset);
    // The interface offset must equal the shared helper's value for the same clock.
    EXPECT_EQ(g.InterfaceTimezoneOffset(), InterfaceTimezoneOffsetMinutes(c.now));
  }
}

// An unknown collector id fails the read and leaves the collector id at its default 0.
TEST_P(GatheringTest, MissingCollectorLeavesTheGathererUnset) {
  CommonVarGatherer g;
  auto root = host_->Root();
  ASSERT_TRUE(root);
  EXPECT_FALSE(ZintraGatherReader(host_->Context()).ReadAboutCollector(g, 99, *root));
  EXPECT_EQ(g.CollectorID(), 0);
}

// Only PLANT1 has enabled variables linked to the collector, so it alone is counted. Its variables
// walk as 7 then 12 although 12 was added first. Both facilities still appear in the name hash.
TEST_P(GatheringTest, EnabledLinkedVariablesOfEveryFacility) {
  CommonVarGatherer g;
  ASSERT_TRUE(Gather(g));
  EXPECT_EQ(g.TotalFacility(), 1);
  EXPECT_EQ(g.TotalVariable(), 2);
  EXPECT_EQ(Walk(g), QStringList({"PLANT1~7", "PLANT1~12"}));
  ASSERT_NE(g.FacilID2FacilNameHash.find("PLANT2"), nullptr);
  EXPECT_EQ(*g.FacilID2FacilNameHash.find("PLANT1"), "North Plant");
  EXPECT_EQ(*g.FacilID2FacilNameHash.find("PLANT2"), "South Plant");
  EXPECT_FALSE(host_->Logged(QStringLiteral("Limiting gathering")));
}

TEST_P(GatheringTest, FacilityLimitGathersOnlyThatFacility) {
  struct Case {
    const char* limit;
    QStringList names;
    int variables;
  };
  // Limits are trimmed and upper-cased before matching, so "plant2" finds PLANT2. Quote-laden
  // limits match no facility, and the final count proves nothing was deleted.
  const Case cases[] = {{"plant2", {"PLANT2"}, 0},
                        {" Plant1 ", {"PLANT1"}, 2},
                        {"PLANT1' OR '1'='1", {}, 0},
                        {"x'; DELETE FROM Facility;--", {}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    host_->ClearLog();
    host_->config().setItem(ImporterKeys::kLimitFacility, QString::fromLatin1(c.limit));
    CommonVarGatherer g;
    ASSERT_TRUE(Gather(g));
    EXPECT_EQ(g.FacilID2FacilNameHash.Keys(), c.names);
    EXPECT_EQ(g.TotalVariable(), c.variables);
    // The log shows the limit in its trimmed, upper-cased form.
    EXPECT_TRUE(host_->Logged(QStringLiteral("1|Limiting gathering variables to facility: ") +
                              QString::fromLatin1(c.limit).trimmed().toUpper()));
  }
  EXPECT_EQ(host_->RootValue("select count(*) from Facility").toInt(), 2);
}

// GHOST is not one of the facilities the host was built with, and the hostile id is kept as a
// plain value. Both enter the name hash upper-cased without adding variables, and the Facility
// table keeps all four rows.
TEST_P(GatheringTest, UnreachableOrHostileFacilitiesContributeNothing) {
  host_->RootExec("insert into Facility (filename, name) values (?, 'ghost')", {QStringLiteral("GHOST")});
  host_->RootExec("insert into Facility (filename, name) values (?, 'hostile')",
                  {QStringLiteral("bad'; DROP TABLE Facility;--")});
  CommonVarGatherer g;
  ASSERT_TRUE(Gather(g));
  EXPECT_EQ(Walk(g), QStringList({"PLANT1~7", "PLANT1~12"}));
  EXPECT_TRUE(g.FacilID2FacilNameHash.Exists("GHOST"));
  EXPECT_TRUE(g.FacilID2FacilNameHash.Exists("BAD'; DROP TABLE FACILITY;--"));
  EXPECT_EQ(host_->RootValue("select count(*) from Facility").toInt(), 4);
}

// A variable added by hand with no Vardesc row gets no record; the facility id is matched
// regardless of case.
TEST_P(GatheringTest, RecordsOfTheGatheredVariables) {
  CommonVarGatherer g;
  ASSERT_TRUE(Gather(g));
  ASSERT_TRUE(g.ADHOCAddVariable("plant1", 404));  // picked by hand, but without a Vardesc row
  g.MoveFirst();
  // Moves the caller's cursor to the second variable (12) so the read can be seen to leave it
  // there.
  g.MoveNext_Variable();
  CommonTypeVar table;
  ASSERT_TRUE(ZintraGatherReader(host_->Context()).ReadVariableTable(table, g));
  EXPECT_EQ(g.Current_Variable(), 12);  // the caller's cursor stays where it was
  EXPECT_EQ(table.Count(), 2);
  EXPECT_EQ(table.GetVarRecord("PLANT1", 404), nullptr);

  const CommonTypeVarRec* hourly = table.GetVarRecord("plant1", 12);
  ASSERT_NE(hourly, nullptr);
  EXPECT_EQ(hourly->gID(), 12);
  EXPECT_EQ(hourly->gNumber(), 120);
  EXPECT_EQ(hourly->gFacilID(), "PLANT1");
  EXPECT_EQ(hourly->gName(), "Var 12");
  EXPECT_EQ(hourly->gVarType(), "H");
  EXPECT_EQ(hourly->gDecPlaces(), 5);       // null
  EXPECT_EQ(hourly->gScadaFactor(), 1.0);   // 0
  // The padded tag comes back trimmed.
  EXPECT_EQ(hourly->gScadaTag(), "[FloatTable]T1");
  // The lowercase statistic comes back upper-cased.
  EXPECT_EQ(hourly->gScadaStat(), "AVG");
  EXPECT_EQ(hourly->gDataApproval(), 2);
  // Interface type 'same' reads as 0.
  EXPECT_EQ(hourly->gInterfaceType(), 0);
  // A start of 00:05 reads as 5 minutes.
  EXPECT_EQ(hourly->gStartTimeMinutes(), 5);
  // With no stop time the hourly variable's stop is 60 minutes, and the daily variable's 23:59
  // reads as 1440 below.
  EXPECT_EQ(hourly->gStopTimeMinutes(), 60);

  const CommonTypeVarRec* daily = table.GetVarRecord("PLANT1", 7);
  ASSERT_NE(daily, nullptr);
  EXPECT_EQ(daily->gStopTimeMinutes(), 1440);
}

// If a facility cannot be reached after gathering, the read still succeeds with no records and
// logs the facility.
TEST_P(GatheringTest, UnreachableFacilityGetsNoRecords) {
  CommonVarGatherer g;
  ASSERT_TRUE(Gather(g));
  host_->BreakDataSource();
  CommonTypeVar table;
  EXPECT_TRUE(ZintraGatherReader(host_->Context()).ReadVariableTable(table, g));
  EXPECT_EQ(table.Count(), 0);
  EXPECT_TRUE(host_->Logged(QStringLiteral("Unable to read the variables of facility PLANT1")));
}

// Runs the gathering tests on both engines.
INSTANTIATE_TEST_SUITE_P(Engines, GatheringTest, ::testing::Values(HostEngine::SQLite, HostEngine::PostgreSQL),
                         test::HostEngineNamer());

}  // namespace
}  // namespace qor
