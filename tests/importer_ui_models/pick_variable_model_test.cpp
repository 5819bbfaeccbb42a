// The variable picker without its window: the rows and facility choices of a gatherer, the
// facility filter and the search, sorting, Select All / None and the gatherer handed back; the
// details read from real hosts.
#include <gtest/gtest.h>

#include <QMap>

#include "common/importer_config_keys.h"
#include "importer/core/picker/common_pick_variable_model.h"
#include "importer/core/picker/variable_details.h"
#include "tests/importer_ui_models/recording_presenter.h"
#include "tests/target/target_test_host.h"

namespace qor {
namespace {

using M = CommonPickVariableModel;
using test::HostEngine;
using test::TargetTestHost;

// Every variable gets interval Hour, kind Parameter, statistic AVERAGE and scale factor 1.5, which
// is why searching "1.5" matches all rows. The tag carries the number, so MILL's number 2 gives
// "[FloatTable]T_2".
VariableDetails Details(int32_t varNum, const char* name, const char* units, const char* decPlaces = "2") {
  VariableDetails d;
  d.varNum = varNum;
  d.name = QString::fromLatin1(name);
  d.units = QString::fromLatin1(units);
  d.intervalName = QStringLiteral("Hour");
  d.kindName = QStringLiteral("Parameter");
  d.decPlaces = QString::fromLatin1(decPlaces);
  d.scadaTag = QStringLiteral("[FloatTable]T_%1").arg(varNum);
  d.statistic = QStringLiteral("AVERAGE");
  d.scaleFactor = 1.5;
  return d;
}

// Details from a table; a facility listed in unreachable cannot be opened.
class TableDetails final : public VariableDetailsSource {
 public:
  // Every attempt is recorded, refused ones too, so tests can count how often the model tried a
  // facility. A refused open leaves current_ at the facility opened before it.
  bool OpenFacility(const QString& facilityId) override {
    opened << facilityId;
    if (unreachable.contains(facilityId)) return false;
    current_ = facilityId;
    return true;
  }
  std::optional<VariableDetails> ReadVariableDetails(int32_t variableId) override {
    // Details are keyed by the current facility plus the id, so the same id can hold different
    // details in two facilities.
    const auto it = table.find(current_ + QStringLiteral("~") + QString::number(variableId));
    if (it == table.end()) return std::nullopt;
    return *it;
  }
  // Counted so a test can check that preloading releases the source once.
  void Release() override { ++released; }

  QMap<QString, VariableDetails> table;  // "FACILITY~varid"
  QStringList unreachable;
  QStringList opened;
  int released = 0;

 private:
  QString current_;
};

class PickVariableModelTest : public ::testing::Test {
 protected:
  // The five variables are added out of order (PLANT's 3 before its 1) so the preload's sorting
  // shows. The collector info is checked again in the gatherer the model hands back.
  void SetUp() override {
    Add("PLANT", "Plant", 3, Details(120, "Flow", "m3/h"));
    Add("PLANT", "Plant", 1, Details(7, "Level", "%", "12"));  // 12 only in the decimal places
    Add("PLANT2", "Plant 2", 5, Details(9, "Temp", "degC"));
    Add("PLANT2", "Plant 2", 6, Details(30, "Pressure", "bar12"));
    Add("MILL", "Mill", 8, Details(2, "Speed", "rpm"));
    CollectorInfo info;
    info.CollectorID = 5;
    info.CollectorName = QStringLiteral("Line Collector");
    info.CollectorTimezoneOffset = -300;
    gatherer_.SetCollectorInfo(info);
  }
  void Add(const char* facility, const char* name, int32_t varId, const VariableDetails& d) {
    // Each variable goes into the gatherer, its facility name into the gatherer's name table, and
    // its details into details_ under "FACILITY~varid".
    gatherer_.ADHOCAddVariable(QString::fromLatin1(facility), varId);
    gatherer_.FacilID2FacilNameHash.setItem(QString::fromLatin1(facility), QString::fromLatin1(name));
    details_.table.insert(QStringLiteral("%1~%2").arg(QString::fromLatin1(facility)).arg(varId), d);
  }
  // "FACILITY~varid" of the visible (or selected) rows, in list order.
  static QStringList Rows(const M& m, bool selectedOnly = false) {
    QStringList list;
    for (int r = 0; r < m.rowCount(); ++r) {
      if (selectedOnly ? m.isSelected(r) : m.isVisible(r)) list << m.cell(r, M::kFacilId) + "~" + m.cell(r, M::kVarId);
    }
    return list;
  }
  static QStringList Walk(CommonVarGatherer& g) {
    QStringList pairs;
    // Visits each facility and each of its variables. The pairs are sorted afterwards so two
    // gatherers compare equal whatever their internal order.
    for (g.MoveFirst(); !g.EOF_Facility(); g.MoveNext_Facility()) {
      for (; !g.EOF_Variable(); g.MoveNext_Variable()) pairs << QStringLiteral("%1~%2").arg(g.Current_Facility()).arg(g.Current_Variable());
    }
    pairs.sort();
    return pairs;
  }

  CommonVarGatherer gatherer_;
  TableDetails details_;
};

TEST_F(PickVariableModelTest, PreloadFillsRowsChoicesAndDetailsSortedByFacilityAndNumber) {
  M model(&details_);
  model.PreLoadVariables(gatherer_);
  ASSERT_EQ(model.rowCount(), 5);
  // Sorted by facility id, then by number: PLANT sorts before PLANT2 as its prefix, and PLANT's 1
  // comes before 3 although 3 was added first.
  EXPECT_EQ(Rows(model), (QStringList{"MILL~8", "PLANT~1", "PLANT~3", "PLANT2~5", "PLANT2~6"}));
  // Facility choices: "All", then the names in the gatherer's facility order.
  QStringList names{QStringLiteral("All")};
  CommonVarGatherer walk = gatherer_;
  for (walk.MoveFirst(); !walk.EOF_Facility(); walk.MoveNext_Facility()) {
    names << gatherer_.FacilID2FacilNameHash.item(walk.Current_Facility());
  }
  EXPECT_EQ(model.facilityChoices(), names);
  EXPECT_EQ(model.facility(), QStringLiteral("All"));
  // Preloading has released the details source once it has read all rows.
  EXPECT_EQ(details_.released, 1);
  // The PLANT facility's database was opened once for its two rows.
  EXPECT_EQ(details_.opened.count(QStringLiteral("PLANT")), 1);

  // Index 2 follows from the sort order above: MILL~8, PLANT~1, then PLANT~3.
  const int r = 2;  // PLANT~3
  const QStringList expected{"PLANT", "3",     "Plant",       "120",  "",          "Flow", "m3/h",
                             "[FloatTable]T_120", "AVERAGE", "Hour", "Parameter", "",     "1.5",  "2"};
  // Each column is compared by index, with its name in any failure message.
  for (int c = 0; c < M::kColumnCount; ++c) EXPECT_EQ(model.cell(r, c), expected.at(c)) << M::ColumnName(c).toStdString();
  EXPECT_EQ(M::ColumnHeader(M::kLocPath), QStringLiteral("Location Path"));
  EXPECT_EQ(M::ColumnName(M::kLocPath), QStringLiteral("LocPath"));
  EXPECT_EQ(M::ColumnHeader(M::kDecPlaces), QStringLiteral("Dec Pl"));
}

TEST_F(PickVariableModelTest, FacilityFilterAndSearch) {
  M model(&details_);
  model.PreLoadVariables(gatherer_);
  struct Case {
    const char* facility;
    const char* search;
    QStringList visible;
  };
  const Case cases[] = {
      {"All", "", {"MILL~8", "PLANT~1", "PLANT~3", "PLANT2~5", "PLANT2~6"}},
      // "contains": PLANT also shows the rows of "Plant 2".
      {"Plant", "", {"PLANT~1", "PLANT~3", "PLANT2~5", "PLANT2~6"}},
      {"Plant 2", "", {"PLANT2~5", "PLANT2~6"}},
      // 12 in Var # 120 and in units bar12; a match only in Dec Pl (PLANT~1) does not count.
      {"All", "12", {"PLANT~3", "PLANT2~6"}},
      {"Plant 2", "12", {"PLANT2~6"}},
      {"All", "flow", {"PLANT~3"}},
      {"All", "t_2", {"MILL~8"}},   // the source tag
      {"All", "1.5", {"MILL~8", "PLANT~1", "PLANT~3", "PLANT2~5", "PLANT2~6"}},  // the scale factor
      {"All", "nothing like it", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.facility) + " / " + c.search);
    model.setSearchText(QString::fromLatin1(c.search));
    // Each case sets the search before the facility, so both filters are set when the rows are
    // read.
    model.setFacility(QString::fromLatin1(c.facility));
    EXPECT_EQ(Rows(model), c.visible);
    EXPECT_EQ(model.visibleCount(), c.visible.size());
  }
  // Clearing the search filters again at once.
  model.setSearchText(QStringLiteral("flow"));
  model.setFacility(QStringLiteral("All"));
  // ClearSearch alone brings all five rows back, with no setFacility or FilterVariableList call
  // after it.
  model.ClearSearch();
  EXPECT_EQ(model.searchText(), QString());
  EXPECT_EQ(model.visibleCount(), 5);
}

TEST_F(PickVariableModelTest, SelectAllAfterFilteringHandsBackExactlyTheVisibleVariables) {
  M model(&details_);
  model.PreLoadVariables(gatherer_);
  // Row 0 is MILL~8 in the preload order. It contains no "12", so the filter below hides it.
  model.setSelected(0, true);  // MILL~8, about to be hidden
  model.setSearchText(QStringLiteral("12"));
  model.FilterVariableList();
  EXPECT_EQ(model.selectedCount(), 0);  // a hidden row is never selected
  // Selects only the two rows still visible.
  model.SelectAll();
  EXPECT_EQ(Rows(model, true), (QStringList{"PLANT~3", "PLANT2~6"}));
  model.Import();
  EXPECT_FALSE(model.WasCancelled());
  std::unique_ptr<CommonVarGatherer> result = model.resultVarGatherer();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->TotalVariable(), 2);
  EXPECT_EQ(result->TotalFacility(), 2);
  // PLANT2~6 sorts before PLANT~3 because '2' comes before '~' in character order.
  EXPECT_EQ(Walk(*result), (QStringList{"PLANT2~6", "PLANT~3"}));
  // The name table is carried over whole, so MILL keeps its name although none of its variables
  // was chosen.
  EXPECT_EQ(result->FacilID2FacilNameHash.item(QStringLiteral("MILL")), QStringLiteral("Mill"));
  // The collector id and the -300 offset set in SetUp come back in the result.
  EXPECT_EQ(result->CollectorID(), 5);
  EXPECT_EQ(result->CollectorTimezoneOffset(), -300);

  // Hidden rows cannot be selected by hand; Select None clears all.
  const int mill = 0;
  model.setSelected(mill, true);
  EXPECT_FALSE(model.isSelected(mill));
  model.SelectNone();
  EXPECT_EQ(model.selectedCount(), 0);
  result = model.resultVarGatherer();
  ASSERT_TRUE(result);
  // With nothing selected the result is still a gatherer, holding no variables.
  EXPECT_EQ(result->TotalVariable(), 0);
  // Showing everything again keeps nothing selected that was not.
  model.ClearSearch();
  // All five rows are visible again, so SelectAll picks all five and the result holds the same
  // pairs as the fixture.
  model.SelectAll();
  EXPECT_EQ(model.selectedCount(), 5);
  EXPECT_EQ(Walk(*model.resultVarGatherer()), Walk(gatherer_));
}

TEST_F(PickVariableModelTest, HeaderClicksSortByTheColumnThenTheFacility) {
  M model(&details_);
  model.PreLoadVariables(gatherer_);
  const auto column = [&model](int c) {
    QStringList cells;
    for (int r = 0; r < model.rowCount(); ++r) cells << model.cell(r, c);
    return cells;
  };
  // Var # is sorted ascending after preloading (the second key): the first click reverses it.
  model.SortByHeader(M::kVarNum);
  // Descending by value, 120 first, because the click reversed the ascending preload order.
  EXPECT_EQ(column(M::kVarNum), (QStringList{"120", "30", "9", "7", "2"}));
  EXPECT_EQ(model.sortOrderOf(M::kVarNum), M::SortOrder::Descending);
  model.SortByHeader(M::kVarNum);  // by number, not as text
  // Ascending by value: 30 after 9, which a text comparison would put before it.
  EXPECT_EQ(column(M::kVarNum), (QStringList{"2", "7", "9", "30", "120"}));
  EXPECT_EQ(model.sortOrderOf(M::kVarNum), M::SortOrder::Ascending);
  // The clicked column becomes the first key, and the facility id stays as the second.
  EXPECT_EQ(model.sortKeys().size(), 2);
  EXPECT_EQ(model.sortKeys().at(1).column, M::kFacilId);
  model.SortByHeader(M::kType);  // all equal: the facility decides
  EXPECT_EQ(column(M::kFacilId), (QStringList{"MILL", "PLANT", "PLANT", "PLANT2", "PLANT2"}));
  // Clicking another column drops Var # from the keys, so its order reads None.
  EXPECT_EQ(model.sortOrderOf(M::kVarNum), M::SortOrder::None);
  model.SortByHeader(M::kVarName);
  EXPECT_EQ(column(M::kVarName), (QStringList{"Flow", "Level", "Pressure", "Speed", "Temp"}));
  // The facility id, ascending as the second key, reverses on its first click and is the only key.
  model.SortByHeader(M::kFacilId);
  // PLANT2 leads in descending order, since PLANT is its prefix.
  EXPECT_EQ(column(M::kFacilId).first(), QStringLiteral("PLANT2"));
  EXPECT_EQ(model.sortKeys().size(), 1);
  model.SortByHeader(M::kFacilId);
  EXPECT_EQ(column(M::kFacilId).first(), QStringLiteral("MILL"));
}

TEST_F(PickVariableModelTest, AFacilityThatCannotBeOpenedKeepsItsIdsAndName) {
  // PLANT2's open is refused, so both of its rows must come out without details.
  details_.unreachable << QStringLiteral("PLANT2");
  M model(&details_);
  model.PreLoadVariables(gatherer_);
  EXPECT_EQ(details_.opened.count(QStringLiteral("PLANT2")), 1);  // tried once, not once per row
  for (int r = 0; r < model.rowCount(); ++r) {
    if (model.cell(r, M::kFacilId) != QLatin1String("PLANT2")) continue;
    // The facility name comes from the gatherer, not the details source, so it survives the
    // refused open.
    EXPECT_EQ(model.cell(r, M::kFacility), QStringLiteral("Plant 2"));
    // Never another facility's details for the same variable id.
    for (int c = M::kVarNum; c < M::kColumnCount; ++c) EXPECT_EQ(model.cell(r, c), QString());
  }
  model.setFacility(QStringLiteral("Plant 2"));
  // The rows without details still count when filtering by facility name.
  EXPECT_EQ(model.visibleCount(), 2);

  M bare(nullptr);  // no details at all
  bare.PreLoadVariables(gatherer_);
  EXPECT_EQ(bare.rowCount(), 5);
  // Even without a source the rows keep the preload order and the gatherer's names, so row 0 is
  // MILL.
  EXPECT_EQ(bare.cell(0, M::kFacility), QStringLiteral("Mill"));
}

TEST_F(PickVariableModelTest, CancelledUntilImportIsChosen) {
  M model(&details_);
  model.PreLoadVariables(gatherer_);
  // A model counts as cancelled from the start, before any choice is made.
  EXPECT_TRUE(model.WasCancelled());
  model.Import();
  EXPECT_FALSE(model.WasCancelled());
  model.Cancel();
  // Cancel after Import makes the model cancelled again.
  EXPECT_TRUE(model.WasCancelled());
}

// The details read from real hosts.
class VariableDetailsHostTest : public ::testing::TestWithParam<HostEngine> {
 protected:
  void SetUp() override {
    QString error;
    host_ = TargetTestHost::Make(GetParam(), {QStringLiteral("PLANT1"), QStringLiteral("PLANT2")}, &error);
    ASSERT_TRUE(host_) << error.toStdString();
    boxes_.setPresenter(&presenter_);
    // Location 2 is a child of location 1, which gives PLANT1's variable 10 the path North
    // Plant\Feed Area.
    host_->RootExec("insert into LOCATION (LOCID, LOCATION, PARENTID) values (1, 'North Plant', NULL)");
    host_->RootExec("insert into LOCATION (LOCID, LOCATION, PARENTID) values (2, 'Feed Area', 1)");
    // The statement fixes G2_Interface_ID at 5 and G2_Enabled at -1. The eleven bound values fill
    // the other columns in order.
    const char* insert =
        "insert into Vardesc (Varid, varnum, name, vartype, units, decplaces, description, scadatag, statistic, "
        "scalefactor, LOCID, G2_Interface_ID, G2_Enabled) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 5, -1)";
    host_->FacilityExec("PLANT1", insert,
                        {10, 100, "Flow", "H", "m3/h", 9999, "Feed flow", "[FloatTable]FIT_1", "AVERAGE", 2.5, 2});
    // Variable 11 leaves units, decimal places, description, tag, scale factor and location null,
    // so the defaults the reader substitutes can be checked.
    host_->FacilityExec("PLANT1", insert,
                        {11, 110, "Note", "T", QVariant(), QVariant(), QVariant(), QVariant(), "LAST", QVariant(), QVariant()});
    // PLANT2 reuses Varid 10 with different details and location 0.
    host_->FacilityExec("PLANT2", insert, {10, 200, "Other flow", "H", "l/s", 3, "", "[FloatTable]FIT_2", "TOTAL", 1, 0});
  }
  HostContext Context() {
    HostContext context = host_->Context();
    context.msgBox = &boxes_;
    return context;
  }

  std::unique_ptr<TargetTestHost> host_;
  test::RecordingPresenter presenter_;
  QormsgBoxHandler boxes_;
};

TEST_P(VariableDetailsHostTest, ReadsTheVariableRowOfTheOpenFacility) {
  HostVariableDetails details(Context());
  ASSERT_TRUE(details.OpenFacility(QStringLiteral("PLANT1")));
  std::optional<VariableDetails> d = details.ReadVariableDetails(10);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->varNum, 100);
  EXPECT_EQ(d->name, QStringLiteral("Flow"));
  EXPECT_EQ(d->units, QStringLiteral("m3/h"));
  EXPECT_EQ(d->intervalName, QStringLiteral("Hour"));
  EXPECT_EQ(d->kindName, QStringLiteral("Parameter"));
  // The stored 9999 decimal places read back as the text "Not Fixed".
  EXPECT_EQ(d->decPlaces, QStringLiteral("Not Fixed"));
  EXPECT_EQ(d->description, QStringLiteral("Feed flow"));
  EXPECT_EQ(d->scadaTag, QStringLiteral("[FloatTable]FIT_1"));
  EXPECT_EQ(d->statistic, QStringLiteral("AVERAGE"));
  EXPECT_EQ(d->scaleFactor, 2.5);
  EXPECT_EQ(d->locationPath, QStringLiteral("North Plant\\Feed Area"));

  d = details.ReadVariableDetails(11);  // nulls
  ASSERT_TRUE(d);
  // Type "T" gives "Text Parameter", where "H" gave "Parameter".
  EXPECT_EQ(d->kindName, QStringLiteral("Text Parameter"));
  EXPECT_EQ(d->decPlaces, QStringLiteral("0"));
  EXPECT_EQ(d->scaleFactor, 1.0);
  EXPECT_EQ(d->units, QString());
  EXPECT_EQ(d->locationPath, QString());
  // An id with no Vardesc row gives no details at all, not empty ones.
  EXPECT_FALSE(details.ReadVariableDetails(12));

  ASSERT_TRUE(details.OpenFacility(QStringLiteral("PLANT2")));
  // The same id read after opening PLANT2 returns PLANT2's row, not PLANT1's.
  d = details.ReadVariableDetails(10);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->name, QStringLiteral("Other flow"));
  EXPECT_EQ(d->decPlaces, QStringLiteral("3"));
  EXPECT_EQ(d->locationPath, QString());  // location 0 names none
  // An unknown facility fails to open without raising a box.
  EXPECT_FALSE(details.OpenFacility(QStringLiteral("NOSUCH")));
  EXPECT_TRUE(presenter_.boxes.isEmpty());
}

TEST_P(VariableDetailsHostTest, PickerFilledFromTheHost) {
  HostVariableDetails details(Context());
  CommonVarGatherer gatherer;
  gatherer.ADHOCAddVariable(QStringLiteral("PLANT1"), 10);
  gatherer.ADHOCAddVariable(QStringLiteral("PLANT1"), 11);
  gatherer.ADHOCAddVariable(QStringLiteral("PLANT1"), 99);  // no Vardesc row
  gatherer.ADHOCAddVariable(QStringLiteral("PLANT2"), 10);
  gatherer.FacilID2FacilNameHash.setItem(QStringLiteral("PLANT1"), QStringLiteral("North"));
  gatherer.FacilID2FacilNameHash.setItem(QStringLiteral("PLANT2"), QStringLiteral("South"));
  M model(&details);
  model.PreLoadVariables(gatherer);
  // Variable 99 still gets a row, holding its ids and facility name but no details.
  ASSERT_EQ(model.rowCount(), 4);
  QStringList rows;
  for (int r = 0; r < model.rowCount(); ++r) {
    rows << QStringList{model.cell(r, M::kFacilId), model.cell(r, M::kVarId), model.cell(r, M::kFacility),
                        model.cell(r, M::kVarNum), model.cell(r, M::kVarName), model.cell(r, M::kDecPlaces)}
                .join(QLatin1Char('|'));
  }
  // Sorted by facility id, then Var # (the row without details has none and sorts first).
  EXPECT_EQ(rows, (QStringList{"PLANT1|99|North|||", "PLANT1|10|North|100|Flow|Not Fixed",
                               "PLANT1|11|North|110|Note|0", "PLANT2|10|South|200|Other flow|3"}));
}

TEST_P(VariableDetailsHostTest, RefusedConnectionSettingsAreReported) {
  // With no connection provider, the first open fails and is reported in one box. This differs
  // from the last-run viewer, which stays silent in the same case.
  host_->config().setItem(ImporterKeys::kConnectionProvider, QString());
  HostVariableDetails details(Context());
  EXPECT_FALSE(details.OpenFacility(QStringLiteral("PLANT1")));
  EXPECT_EQ(presenter_.prompts(), QStringList{QStringLiteral("Unable to init Zintra Connection Manager")});
}

// Each TEST_P runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, VariableDetailsHostTest, ::testing::Values(HostEngine::SQLite, HostEngine::PostgreSQL),
                         test::HostEngineNamer());

}  // namespace
}  // namespace qor
