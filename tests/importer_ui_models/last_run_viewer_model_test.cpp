// The last-run dates window without its window, on real hosts: the grid read for the designated
// collector, saving edited dates (a text that is no date leaves its row unsaved but not the
// others), no designation, and a host that cannot be reached.
#include <gtest/gtest.h>

#include "common/importer_config_keys.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/core/lastrun/common_last_run_viewer_model.h"
#include "tests/importer_ui_models/dialog_test_host.h"
#include "tests/importer_ui_models/recording_presenter.h"

namespace qor {
namespace {

using M = CommonLastRunViewerModel;
using test::HostEngine;
using test::TargetTestHost;

// The collector the configuration designates. Facilities linked only to kCollector + 1 must stay
// out of the grid.
constexpr int32_t kCollector = 5;

class LastRunViewerModelTest : public ::testing::TestWithParam<HostEngine> {
 protected:
  void SetUp() override {
    QString error;
    // Four facility databases. Three are linked to kCollector, and IDLE is linked only to
    // kCollector + 1.
    host_ = TargetTestHost::Make(GetParam(), {"PLANT1", "PLANT2", "PLANT3", "IDLE"}, &error);
    ASSERT_TRUE(host_) << error.toStdString();
    host_->serviceMode = false;
    // The designation is stored as text. The no-designation test overwrites it with "0" after
    // SetUp.
    host_->config().setItem(ImporterKeys::kG2ServerInterfaceId, QString::number(kCollector));
    test::AddLinkedVariables(*host_, "PLANT1", "North Plant", kCollector, {1, 2});
    test::AddLinkedVariables(*host_, "PLANT2", "South Plant", kCollector, {3});
    test::AddLinkedVariables(*host_, "PLANT3", "Mill", kCollector, {4});
    test::AddLinkedVariables(*host_, "IDLE", "Other collector's", kCollector + 1, {5});
    // PLANT1 gets the default audit user ADMIN and PLANT3 a named one. PLANT2's only stored run
    // belongs to kCollector + 1, so its last-run columns must load empty.
    test::StoreLastRun(*host_, kCollector, "PLANT1", DateTime::of(2026, 3, 1, 6));
    test::StoreLastRun(*host_, kCollector, "PLANT3", DateTime::of(2026, 2, 27, 23, 15, 5), "ANNE");
    test::StoreLastRun(*host_, kCollector + 1, "PLANT2", DateTime::of(2025, 1, 1));  // another collector's
    // Context hands boxes_ to every model, so each box a model raises is recorded by presenter_
    // and none is shown.
    boxes_.setPresenter(&presenter_);
  }
  HostContext Context() {
    HostContext context = host_->Context();
    context.msgBox = &boxes_;
    return context;
  }
  // The row of a facility id; -1 when the grid has none.
  static int RowOf(const M& model, const char* facilityId) {
    for (int r = 0; r < model.rowCount(); ++r) {
      if (model.cell(r, M::kFacilityId) == QLatin1String(facilityId)) return r;
    }
    return -1;
  }

  std::unique_ptr<TargetTestHost> host_;
  test::RecordingPresenter presenter_;
  QormsgBoxHandler boxes_;
};

TEST_P(LastRunViewerModelTest, LoadsOneRowPerFacilityOfTheCollector) {
  M model(Context());
  model.LoadLastRunDates();
  EXPECT_TRUE(presenter_.boxes.isEmpty()) << presenter_.prompts().join(", ").toStdString();
  // IDLE's variable points at kCollector + 1, which leaves three rows.
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(RowOf(model, "IDLE"), -1);
  EXPECT_EQ(model.record().InterfaceID(), kCollector);
  // A row in column order: facility name, id, last run, audit user, then the four columns
  // StoreLastRun fills from its fixed values.
  const M::Row north = model.rows().at(RowOf(model, "PLANT1"));
  EXPECT_EQ(QStringList(north.begin(), north.end()),
            (QStringList{"North Plant", "PLANT1", "03/01/2026 06:00:00", "ADMIN", "WS1", "jdoe", "10.0.0.5",
                         "/opt/m30871"}));
  const M::Row south = model.rows().at(RowOf(model, "PLANT2"));  // only another collector's row
  EXPECT_EQ(QStringList(south.begin(), south.end()), (QStringList{"South Plant", "PLANT2", "", "", "", "", "", ""}));
  EXPECT_EQ(model.cell(RowOf(model, "PLANT3"), M::kLastRunDate), QStringLiteral("02/27/2026 23:15:05"));
  EXPECT_EQ(model.cell(RowOf(model, "PLANT3"), M::kAuditUser), QStringLiteral("ANNE"));
  EXPECT_EQ(M::ColumnHeader(M::kNetuser), QStringLiteral("Netuser"));
}

TEST_P(LastRunViewerModelTest, SavingAGridWithOneBadDateSavesTheOthers) {
  M model(Context());
  model.LoadLastRunDates();
  ASSERT_EQ(model.rowCount(), 3);
  // The bad row sits between good ones whatever order the facilities came in.
  model.setCell(RowOf(model, "PLANT1"), M::kLastRunDate, QStringLiteral("03/04/2026 07:30:00"));
  model.setCell(RowOf(model, "PLANT3"), M::kLastRunDate, QStringLiteral("yesterday-ish"));
  // A second date format is accepted and stored in the log form 03/02/2026 05:00:00. PLANT2 had no
  // run for kCollector, so this save creates one.
  model.setCell(RowOf(model, "PLANT2"), M::kLastRunDate, QStringLiteral("2026-03-02 05:00"));
  // One bad row makes Save return false and show a single exclamation box. The checks below show
  // the other two rows are still written and the other collector's row is untouched.
  EXPECT_FALSE(model.Save());
  EXPECT_EQ(presenter_.prompts(), QStringList{QStringLiteral("Unable to save last run dates")});
  EXPECT_EQ(presenter_.boxes.first().buttons, MsgBox::kExclamation);
  EXPECT_EQ(test::StoredLastRun(*host_, kCollector, "PLANT1"), QStringLiteral("03/04/2026 07:30:00"));
  EXPECT_EQ(test::StoredLastRun(*host_, kCollector, "PLANT2"), QStringLiteral("03/02/2026 05:00:00"));
  EXPECT_EQ(test::StoredLastRun(*host_, kCollector, "PLANT3"), QStringLiteral("02/27/2026 23:15:05"));
  EXPECT_EQ(test::StoredLastRun(*host_, kCollector + 1, "PLANT2"), QStringLiteral("01/01/2025 00:00:00"));
  EXPECT_TRUE(host_->Logged(QStringLiteral("0|Last run date 'yesterday-ish' of facility 'PLANT3' is not a date")));

  // Corrected (and one emptied, which is skipped): everything saved.
  presenter_.boxes.clear();
  model.setCell(RowOf(model, "PLANT3"), M::kLastRunDate, QStringLiteral("02/28/2026 00:00:00"));
  // A text of spaces counts as emptied, so the row is skipped. PLANT2 keeps the 05:00 value from
  // the first save.
  model.setCell(RowOf(model, "PLANT2"), M::kLastRunDate, QStringLiteral("  "));
  EXPECT_TRUE(model.Save());
  EXPECT_EQ(presenter_.prompts(), QStringList{QStringLiteral("Saved successfully")});
  EXPECT_EQ(presenter_.boxes.first().buttons, MsgBox::kInformation);
  EXPECT_EQ(test::StoredLastRun(*host_, kCollector, "PLANT3"), QStringLiteral("02/28/2026 00:00:00"));
  EXPECT_EQ(test::StoredLastRun(*host_, kCollector, "PLANT2"), QStringLiteral("03/02/2026 05:00:00"));
  // The audit columns of a stored row are left as they were.
  EXPECT_EQ(host_->RootValue("select AUDITUSER from g2_server_run where interface_id = ? and FileName = 'PLANT3'",
                             {kCollector})
                .toString(),
            QStringLiteral("ANNE"));
}

TEST_P(LastRunViewerModelTest, WithoutADesignatedCollectorNothingIsListedOrSaved) {
  // "0" means no designation. Loading lists nothing and shows no box, while Save still fails with
  // its usual box.
  host_->config().setItem(ImporterKeys::kG2ServerInterfaceId, QStringLiteral("0"));
  M model(Context());
  model.LoadLastRunDates();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_TRUE(presenter_.boxes.isEmpty());
  EXPECT_FALSE(model.Save());
  EXPECT_EQ(presenter_.prompts(), QStringList{QStringLiteral("Unable to save last run dates")});
}

TEST_P(LastRunViewerModelTest, UnreachableHostIsReportedWithTheError) {
  // The host is unreachable before the model is built, so loading fails and raises exactly one
  // box.
  host_->BreakDataSource();
  M model(Context());
  model.LoadLastRunDates();
  EXPECT_EQ(model.rowCount(), 0);
  ASSERT_EQ(presenter_.boxes.size(), 1);
  // The message, a line break, then "number - description" (the server's description may run
  // over several lines).
  const QString prompt = presenter_.boxes.first().prompt;
  const QString head = QStringLiteral("Unable to read last run dates from Zintra\n");
  ASSERT_TRUE(prompt.startsWith(head)) << prompt.toStdString();
  // After the first line only the " - " separator is checked, because the number and description
  // come from the server.
  EXPECT_TRUE(prompt.mid(head.size()).contains(QStringLiteral(" - "))) << prompt.toStdString();
  EXPECT_EQ(presenter_.boxes.first().buttons, MsgBox::kExclamation);

  // Refused connection settings: an empty grid, nothing reported.
  presenter_.boxes.clear();
  host_->RestoreDataSource();
  // The same model is loaded again with the data source back but no connection provider. Its grid
  // ends empty and, unlike the unreachable case, no box appears.
  host_->config().setItem(ImporterKeys::kConnectionProvider, QString());
  model.LoadLastRunDates();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_TRUE(presenter_.boxes.isEmpty());
}

TEST_P(LastRunViewerModelTest, HostGoneAtSaveTimeSavesNothing) {
  M model(Context());
  model.LoadLastRunDates();
  ASSERT_EQ(model.rowCount(), 3);
  model.setCell(RowOf(model, "PLANT1"), M::kLastRunDate, QStringLiteral("03/04/2026 07:30:00"));
  // The break comes after a successful load, so the edited row reaches Save but cannot be written.
  host_->BreakDataSource();
  EXPECT_FALSE(model.Save());
  EXPECT_EQ(presenter_.prompts(), QStringList{QStringLiteral("Unable to save last run dates")});
  host_->RestoreDataSource();
  // Read only after RestoreDataSource, since StoredLastRun needs a reachable host. PLANT1 still
  // holds its 06:00 run from SetUp.
  EXPECT_EQ(test::StoredLastRun(*host_, kCollector, "PLANT1"), QStringLiteral("03/01/2026 06:00:00"));
}

// Every TEST_P runs once per engine, named by HostEngineNamer.
INSTANTIATE_TEST_SUITE_P(Engines, LastRunViewerModelTest, ::testing::Values(HostEngine::SQLite, HostEngine::PostgreSQL),
                         test::HostEngineNamer());

}  // namespace
}  // namespace qor
