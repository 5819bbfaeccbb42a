// The variable picker window on the offscreen platform: its controls by object name, the facility
// choice, the delayed search typed into txtSearch, the clear button, header clicks, and Select All
// after filtering producing exactly the visible variables.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMap>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "importer/core/common_var_gatherer.h"
#include "importer/core/picker/common_pick_variable_model.h"
#include "importer/core/picker/variable_details.h"
#include "importer/ui/import_dialogs/common_pick_variable.h"

namespace qor {
namespace {

using M = CommonPickVariableModel;

// Details keyed "FACILITY~varid": OpenFacility only remembers the facility, and later reads look
// up keys with that prefix, so OpenFacility("PLANT2") then ReadVariableDetails(6) finds
// "PLANT2~6"; unknown keys give nullopt.
class TableDetails final : public VariableDetailsSource {
 public:
  bool OpenFacility(const QString& facilityId) override {
    current_ = facilityId;
    return true;
  }
  std::optional<VariableDetails> ReadVariableDetails(int32_t variableId) override {
    const auto it = table.find(current_ + QStringLiteral("~") + QString::number(variableId));
    if (it == table.end()) return std::nullopt;
    return *it;
  }
  QMap<QString, VariableDetails> table;

 private:
  QString current_;
};

class PickVariableWindowTest : public ::testing::Test {
 protected:
  // Five variables in three facilities; each Add registers the id with the gatherer, the
  // facility's display name and a details row.
  void SetUp() override {
    Add("PLANT", "Plant", 3, 120, "m3/h", "2");
    Add("PLANT", "Plant", 1, 7, "%", "12");  // 12 only in the decimal places
    Add("PLANT2", "Plant 2", 5, 9, "degC", "2");
    // Units "bar12" let the search for 12 match through the units column.
    Add("PLANT2", "Plant 2", 6, 30, "bar12", "2");
    Add("MILL", "Mill", 8, 2, "rpm", "Not Fixed");
    // PreLoadVariables fills the list from the gatherer before show, so the lookups below find a
    // populated window.
    window_ = std::make_unique<CommonPickVariable>(model_, [this](int topic) { helpTopics_ << topic; });
    window_->PreLoadVariables(gatherer_);
    window_->show();
    list_ = window_->findChild<QTableView*>(QStringLiteral("lpVars"));
    search_ = window_->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    facility_ = window_->findChild<QComboBox*>(QStringLiteral("cboFacility"));
    // Timer1 is the delay timer behind the search box; tests wait for it to stop before checking
    // the filtered list.
    timer_ = window_->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_TRUE(list_ && search_ && facility_ && timer_);
  }
  void Add(const char* facility, const char* name, int32_t varId, int32_t varNum, const char* units,
           const char* decPlaces) {
    gatherer_.ADHOCAddVariable(QString::fromLatin1(facility), varId);
    gatherer_.FacilID2FacilNameHash.setItem(QString::fromLatin1(facility), QString::fromLatin1(name));
    VariableDetails d;
    d.varNum = varNum;
    d.name = QStringLiteral("Var %1").arg(varNum);
    d.units = QString::fromLatin1(units);
    d.decPlaces = QString::fromLatin1(decPlaces);
    details_.table.insert(QStringLiteral("%1~%2").arg(QString::fromLatin1(facility)).arg(varId), d);
  }
  // "FACILITY~varid" of the rows the list shows.
  QStringList Listed() const {
    QStringList rows;
    // Reads the facility and varid columns row by row in the order the view shows them, so sorting
    // changes the result.
    for (int r = 0; r < list_->model()->rowCount(); ++r) {
      rows << list_->model()->index(r, M::kFacilId).data().toString() + "~" +
                  list_->model()->index(r, M::kVarId).data().toString();
    }
    return rows;
  }
  QStringList SelectedInList() const {
    QStringList rows;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows(M::kFacilId)) {
      rows << index.data().toString() + "~" + index.siblingAtColumn(M::kVarId).data().toString();
    }
    // Sorted as strings, so "PLANT2~6" comes before "PLANT~3" because '2' sorts before '~'.
    rows.sort();
    return rows;
  }
  void Trigger(const char* key) { window_->findChild<QAction*>(QString::fromLatin1(key))->trigger(); }

  CommonVarGatherer gatherer_;
  TableDetails details_;
  // Declared after details_ so the model is built with a live source; window_ comes later and is
  // destroyed before the model it uses.
  M model_{&details_};
  QList<int> helpTopics_;
  std::unique_ptr<CommonPickVariable> window_;
  QTableView* list_ = nullptr;
  QLineEdit* search_ = nullptr;
  QComboBox* facility_ = nullptr;
  QTimer* timer_ = nullptr;
};

TEST_F(PickVariableWindowTest, ControlsAndColumns) {
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Pick Zintra Variables to Import Into"));
  EXPECT_TRUE(window_->findChild<QToolButton*>(QStringLiteral("btnClearSearch")));
  EXPECT_EQ(search_->placeholderText(), QStringLiteral("Search"));
  EXPECT_EQ(timer_->interval(), 600);
  EXPECT_TRUE(timer_->isSingleShot());
  EXPECT_EQ(list_->selectionMode(), QAbstractItemView::ExtendedSelection);
  // The M::k constants index these 14 columns.
  ASSERT_EQ(list_->model()->columnCount(), 14);
  QStringList headers;
  for (int c = 0; c < 14; ++c) headers << list_->model()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(headers, (QStringList{"FacilID", "varid", "Facility", "Var #", "Location Path", "Var Name", "Units",
                                  "Scada Tag", "Statistic", "Track Every", "Type", "Description", "Scale Factor",
                                  "Dec Pl"}));
  EXPECT_EQ(facility_->itemText(0), QStringLiteral("All"));
  // "All" plus the three facilities makes four entries.
  EXPECT_EQ(facility_->count(), 4);
  EXPECT_EQ(Listed(), (QStringList{"MILL~8", "PLANT~1", "PLANT~3", "PLANT2~5", "PLANT2~6"}));
  auto* toolBar = window_->findChild<QToolBar*>(QStringLiteral("myToolBar"));
  ASSERT_TRUE(toolBar);
  QStringList keys;
  for (QAction* action : toolBar->actions()) {
    if (!action->isSeparator()) keys << action->objectName();
  }
  // Separators are skipped, so only the five named actions are compared, in toolbar order.
  EXPECT_EQ(keys, (QStringList{"wizard", "addall", "removeall", "help", "cancel"}));
  EXPECT_EQ(window_->findChild<QAction*>(QStringLiteral("addall"))->toolTip(), QStringLiteral("Selects All Variables"));
  Trigger("help");
  EXPECT_EQ(helpTopics_, QList<int>{12059});
}

TEST_F(PickVariableWindowTest, SearchWaitsForTypingToPauseThenSelectAllTakesExactlyTheVisibleRows) {
  // MILL~8 is selected first to show that filtering it out drops its selection.
  list_->selectRow(0);  // MILL~8, about to be filtered out
  search_->setFocus();
  QTest::keyClicks(search_, QStringLiteral("12"));
  // Still typing: nothing filtered yet.
  EXPECT_TRUE(timer_->isActive());
  EXPECT_EQ(Listed().size(), 5);
  // Waits up to 3000 ms for the timer to fire; processEvents then lets the filtering it starts
  // take effect before Listed() is read.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !timer_->isActive(); }, 3000));
  QCoreApplication::processEvents();
  // Var # 120 and units bar12; PLANT~1 has 12 only in Dec Pl.
  EXPECT_EQ(Listed(), (QStringList{"PLANT~3", "PLANT2~6"}));
  EXPECT_EQ(model_.selectedCount(), 0);  // the hidden row lost its selection

  // addall selects only the two rows still visible after the search.
  Trigger("addall");
  EXPECT_EQ(SelectedInList(), (QStringList{"PLANT2~6", "PLANT~3"}));
  Trigger("wizard");
  EXPECT_FALSE(window_->isVisible());
  EXPECT_FALSE(model_.WasCancelled());
  std::unique_ptr<CommonVarGatherer> result = model_.resultVarGatherer();
  ASSERT_TRUE(result);
  QStringList picked;
  // The result gatherer is walked facility by facility and variable by variable to collect every
  // picked "FACILITY~varid".
  for (result->MoveFirst(); !result->EOF_Facility(); result->MoveNext_Facility()) {
    for (; !result->EOF_Variable(); result->MoveNext_Variable()) {
      picked << QStringLiteral("%1~%2").arg(result->Current_Facility()).arg(result->Current_Variable());
    }
  }
  picked.sort();
  EXPECT_EQ(picked, (QStringList{"PLANT2~6", "PLANT~3"}));
}

TEST_F(PickVariableWindowTest, FacilityChoiceClearButtonAndSelection) {
  facility_->setCurrentText(QStringLiteral("Plant"));  // "contains": Plant 2 too
  EXPECT_EQ(Listed(), (QStringList{"PLANT~1", "PLANT~3", "PLANT2~5", "PLANT2~6"}));
  facility_->setCurrentText(QStringLiteral("Plant 2"));
  EXPECT_EQ(Listed(), (QStringList{"PLANT2~5", "PLANT2~6"}));
  // Index 0 is "All", so every facility is shown again before the search part.
  facility_->setCurrentIndex(0);

  search_->setFocus();
  QTest::keyClicks(search_, QStringLiteral("rpm"));
  ASSERT_TRUE(QTest::qWaitFor([this] { return !timer_->isActive(); }, 3000));
  EXPECT_EQ(Listed(), QStringList{"MILL~8"});
  // The clear button empties the text and the full list is back at once, without waiting for the
  // timer.
  QTest::mouseClick(window_->findChild<QToolButton*>(QStringLiteral("btnClearSearch")), Qt::LeftButton);
  EXPECT_EQ(search_->text(), QString());
  EXPECT_EQ(Listed().size(), 5);

  // Rows selected by hand survive a sort; Select None clears them.
  list_->selectionModel()->select(list_->model()->index(1, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_EQ(SelectedInList(), QStringList{"PLANT~1"});
  emit list_->horizontalHeader()->sectionClicked(M::kVarNum);  // ascending after preload: now descending
  EXPECT_EQ(Listed().first(), QStringLiteral("PLANT~3"));  // Var # 120
  EXPECT_EQ(list_->horizontalHeader()->sortIndicatorSection(), M::kVarNum);
  EXPECT_EQ(list_->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
  EXPECT_EQ(SelectedInList(), QStringList{"PLANT~1"});
  // removeall clears the view's selection and the model's count alike.
  Trigger("removeall");
  EXPECT_TRUE(SelectedInList().isEmpty());
  EXPECT_EQ(model_.selectedCount(), 0);
}

TEST_F(PickVariableWindowTest, CancelAndTheWindowFrameCancel) {
  // The cancel action hides the window and marks the model cancelled.
  Trigger("cancel");
  EXPECT_FALSE(window_->isVisible());
  EXPECT_TRUE(model_.WasCancelled());
  window_->show();
  Trigger("addall");
  // Closing the frame counts as cancelling even after addall selected rows.
  window_->close();
  EXPECT_TRUE(model_.WasCancelled());
}

}  // namespace
}  // namespace qor
