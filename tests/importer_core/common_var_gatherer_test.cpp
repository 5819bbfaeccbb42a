/*
 * Checks the gatherer that collects (facility, variable id) pairs and walks them with two nested
 * cursors. It also checks the free functions that fill collector settings from a server row,
 * compute collector and interface time zone offsets, and limit gathering to one facility. Pairs
 * are added with ADHOCAddVariable, and MoveFirst starts the facility cursor. Each facility's
 * variables are then walked with the variable cursor before MoveNext_Facility moves on. Facility
 * ids that differ only in case are treated as one facility.
 */
#include "importer/core/common_var_gatherer.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <ctime>
#include <utility>
#include <vector>

namespace qor {
namespace {

using Pair = std::pair<QString, int32_t>;

// The inner loop has no reset of its own; it relies on MoveFirst and MoveNext_Facility placing the
// variable cursor on the current facility's first variable.
std::vector<Pair> Walk(CommonVarGatherer& g) {
  std::vector<Pair> pairs;
  for (g.MoveFirst(); !g.EOF_Facility(); g.MoveNext_Facility()) {
    for (; !g.EOF_Variable(); g.MoveNext_Variable()) pairs.emplace_back(g.Current_Facility(), g.Current_Variable());
  }
  return pairs;
}

// Adding 5 to "Plant1" after "PLANT1" returns true yet counts nothing, while the same id under
// another facility is a new pair. An empty facility is refused with false, and Clear empties both
// counts.
TEST(CommonVarGathererTest, AddsEachVariableOncePerFacilityInTheOrderAdded) {
  CommonVarGatherer g;
  EXPECT_TRUE(g.ADHOCAddVariable("plant1", 50));
  EXPECT_TRUE(g.ADHOCAddVariable("PLANT1", 5));
  EXPECT_TRUE(g.ADHOCAddVariable("Plant1", 5));  // already listed: nothing counted
  EXPECT_TRUE(g.ADHOCAddVariable("PLANT2", 5));  // the same id in another facility is another pair
  EXPECT_EQ(g.TotalVariable(), 3);
  EXPECT_EQ(g.TotalFacility(), 2);
  // Variables keep the order they were added in, 50 before 5, not numeric order.
  EXPECT_EQ(g.VariablesOf("plant1"), (QList<int32_t>{50, 5}));
  EXPECT_FALSE(g.ADHOCAddVariable("", 1));
  g.Clear();
  EXPECT_EQ(g.TotalVariable(), 0);
  EXPECT_EQ(g.TotalFacility(), 0);
  EXPECT_TRUE(Walk(g).empty());
}

// Facilities come out in the order HashTable<int>::Keys gives for the same names, so the expected
// list is built from such a table rather than written out. Each facility's ids were added as 3, 2,
// 1 and come back in that order.
TEST(CommonVarGathererTest, WalksEveryPairOnceFacilityByFacility) {
  CommonVarGatherer g;
  g.ADHOCAddVariable("F", 7);
  g.ADHOCAddVariable("F", 12);
  EXPECT_EQ(Walk(g), (std::vector<Pair>{{"F", 7}, {"F", 12}}));
  EXPECT_EQ(g.TotalFacility(), 1);

  // Several facilities: facilities in the table's enumeration order, variables in the order added.
  CommonVarGatherer many;
  const QStringList names = {"NORTH", "SOUTH", "EAST", "WEST", "AB", "BA"};
  for (int i = 0; i < names.size(); ++i) {
    // Ids are i*10+v, so NORTH holds 3, 2, 1 and BA holds 53, 52, 51, which keeps every pair
    // distinct.
    for (int v = 3; v > 0; --v) many.ADHOCAddVariable(names[i], i * 10 + v);
  }
  HashTable<int> order;
  for (const QString& n : names) order.Add(n, 0);
  std::vector<Pair> expected;
  for (const QString& n : order.Keys()) {
    const int i = static_cast<int>(names.indexOf(n));
    for (int v = 3; v > 0; --v) expected.emplace_back(n, i * 10 + v);
  }
  EXPECT_EQ(Walk(many), expected);
  // After the walk the facility cursor stays at the end, and the current facility reads as empty
  // text.
  EXPECT_TRUE(many.EOF_Facility());
  EXPECT_EQ(many.Current_Facility(), "");
}

// A new gatherer reports both cursors at the end, and moving them then does nothing. A pair added
// afterwards stays unseen until MoveFirst is called.
TEST(CommonVarGathererTest, CursorBeforeMoveFirstAndOnAnEmptyGathererIsAtTheEnd) {
  CommonVarGatherer g;
  EXPECT_TRUE(g.EOF_Facility());
  EXPECT_TRUE(g.EOF_Variable());
  g.MoveNext_Facility();
  g.MoveNext_Variable();
  g.MoveFirst();
  EXPECT_TRUE(g.EOF_Facility());
  EXPECT_TRUE(g.EOF_Variable());
  g.ADHOCAddVariable("F", 1);
  EXPECT_TRUE(g.EOF_Facility());  // the walk starts only at MoveFirst
}

// The enabled column counts as true for -1, 1, the text "-1" and true, and as false for 0, null
// and non-numeric text. Texts are trimmed and a blank write-as-user override becomes empty. A null
// audit timestamp becomes a default DateTime, and the date adjustment text "1.5" reads as 1.5. The
// row never touches the timezone offset.
TEST(GathererRulesTest, CollectorRowConversions) {
  struct Case {
    QVariant enabled;
    bool expected;
  } cases[] = {{-1, true}, {1, true}, {0, false}, {QVariant(), false}, {"-1", true}, {"x", false}, {true, true}};
  for (const auto& c : cases) {
    G2ServerRow row;
    row.enabled = c.enabled;
    CollectorInfo info;
    ApplyCollectorRow(4, row, info);
    EXPECT_EQ(info.CollectorEnabled, c.expected) << c.enabled.toString().toStdString();
  }
  G2ServerRow row;
  row.name = "  Boiler house ";
  row.description = " FT SE ";
  row.override_audituser = "  ";
  row.audituser = " jdoe ";
  row.audittimestamp = QVariant();
  row.collector_qortimezoneid = 12;
  row.collector_dateadjust = "1.5";
  CollectorInfo info;
  info.CollectorTimezoneOffset = -300;  // offsets are computed separately and kept
  ApplyCollectorRow(4, row, info);
  EXPECT_EQ(info.CollectorID, 4);
  EXPECT_EQ(info.CollectorName, "Boiler house");
  EXPECT_EQ(info.CollectorDescription, "FT SE");
  EXPECT_EQ(info.CollectorWriteAsUser, "");
  EXPECT_EQ(info.CollectorChangedAuditUSer, "jdoe");
  EXPECT_EQ(info.CollectorChangedTimeStamp, DateTime());
  EXPECT_EQ(info.CollectorTimeZoneID, 12);
  EXPECT_EQ(info.CollectorDateAdjust, 1.5);
  EXPECT_EQ(info.CollectorTimezoneOffset, -300);
  row.audittimestamp = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
  ApplyCollectorRow(4, row, info);
  EXPECT_EQ(info.CollectorChangedTimeStamp, DateTime::of(2026, 3, 5, 10));

  // CopyCollectorInfo takes another gatherer's settings, so b reports a's name and id.
  CommonVarGatherer a, b;
  a.SetCollectorInfo(info);
  b.CopyCollectorInfo(a);
  EXPECT_EQ(b.CollectorName(), "Boiler house");
  EXPECT_EQ(b.CollectorID(), 4);
}

// The offset is the negated bias of the season in force, so a bias of 300 gives -300. With no
// daylight start, or an empty one, the standard bias applies. A missing row, a non-numeric bias or
// a start that is not a date gives 0. In the north, daylight runs from Mar 8 02:00, inclusive,
// until Nov 1 02:00. In the south February counts as daylight even though it precedes both switch
// dates, so a daylight season that crosses the year end is handled.
TEST(GathererRulesTest, CollectorTimezoneOffsetFromTheBiasRow) {
  auto bias = [](QVariant standard, QVariant daylight, QVariant startStandard, QVariant startDaylight) {
    return TimezoneBiasRow{standard, daylight, startStandard, startDaylight};
  };
  const QVariant north_std = QDateTime(QDate(2026, 11, 1), QTime(2, 0));
  const QVariant north_dst = QDateTime(QDate(2026, 3, 8), QTime(2, 0));
  const QVariant south_std = QDateTime(QDate(2026, 4, 5), QTime(3, 0));
  const QVariant south_dst = QDateTime(QDate(2026, 10, 4), QTime(2, 0));
  struct Case {
    const char* what;
    std::optional<TimezoneBiasRow> row;
    DateTime now;
    double expected;
  } cases[] = {
      {"no row", std::nullopt, DateTime::of(2026, 7, 1), 0},
      {"no daylight start", bias(300, 240, north_std, QVariant()), DateTime::of(2026, 7, 1), -300},
      {"empty daylight start", bias(-60, -120, north_std, ""), DateTime::of(2026, 7, 1), 60},
      {"north, summer", bias(300, 240, north_std, north_dst), DateTime::of(2026, 7, 1), -240},
      {"north, winter", bias(300, 240, north_std, north_dst), DateTime::of(2026, 1, 15), -300},
      {"north, at the daylight start", bias(300, 240, north_std, north_dst), DateTime::of(2026, 3, 8, 2), -240},
      {"north, at the standard start", bias(300, 240, north_std, north_dst), DateTime::of(2026, 11, 1, 2), -300},
      {"south, December is summer", bias(-600, -660, south_std, south_dst), DateTime::of(2026, 12, 1), 660},
      {"south, February is summer", bias(-600, -660, south_std, south_dst), DateTime::of(2026, 2, 1), 660},
      {"south, July is winter", bias(-600, -660, south_std, south_dst), DateTime::of(2026, 7, 1), 600},
      {"bias not a number", bias("x", 240, north_std, north_dst), DateTime::of(2026, 7, 1), 0},
      {"start not a date", bias(300, 240, "soon", north_dst), DateTime::of(2026, 7, 1), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CollectorTimezoneOffsetMinutes(c.row, c.now), c.expected);
  }
}

TEST(GathererRulesTest, InterfaceOffsetFollowsTheZoneAndDaylightSaving) {
  // Sets a POSIX rule string and calls tzset so the C library rereads TZ; January then gives -300
  // and July -240. TZ stays UTC0 for the rest of the process.
  qputenv("TZ", "EST5EDT,M3.2.0,M11.1.0");
  tzset();
  EXPECT_EQ(InterfaceTimezoneOffsetMinutes(DateTime::of(2026, 1, 15, 12)), -300);
  EXPECT_EQ(InterfaceTimezoneOffsetMinutes(DateTime::of(2026, 7, 15, 12)), -240);
  qputenv("TZ", "UTC0");
  tzset();
  EXPECT_EQ(InterfaceTimezoneOffsetMinutes(DateTime::of(2026, 7, 15, 12)), 0);
}

// A limit built from empty or blank text is unset and admits any facility. A set limit trims and
// upper-cases its id and admits only an exact match after the same normalising, so PLANT10 is
// refused under PLANT1.
TEST(GathererRulesTest, FacilityLimit) {
  const FacilityLimit none("");
  EXPECT_FALSE(none.isSet());
  EXPECT_TRUE(none.Admits("ANY"));
  const FacilityLimit blanks("   ");
  EXPECT_FALSE(blanks.isSet());
  const FacilityLimit plant1(" plant1 ");
  EXPECT_TRUE(plant1.isSet());
  EXPECT_EQ(plant1.facility(), "PLANT1");
  EXPECT_EQ(plant1.LimitingLine(), "Limiting gathering variables to facility: PLANT1");
  EXPECT_TRUE(plant1.Admits("Plant1"));
  EXPECT_TRUE(plant1.Admits("PLANT1  "));
  EXPECT_FALSE(plant1.Admits("PLANT10"));
  EXPECT_FALSE(plant1.Admits("PLANT2"));
  EXPECT_EQ(NormalizeFacilityId(" ab1 "), "AB1");
}

}  // namespace
}  // namespace qor
