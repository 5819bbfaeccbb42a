// The windows that read the host, on the embedded engine and the test cluster: the super-user
// login (refusals keep it open, case- and blank-different passwords pass), the last-run viewer
// (its grid, a save with one bad date, its help), and the connection progress window's one
// attempt.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

#include "common/importer_config_keys.h"
#include "importer/core/login/common_ui_super_user_login_model.h"
#include "importer/ui/import_dialogs/common_last_run_viewer.h"
#include "importer/ui/import_dialogs/common_ui_connect_progress.h"
#include "importer/ui/import_dialogs/common_ui_super_user_login.h"
#include "tests/import_dialogs/dialog_world.h"
#include "tests/importer_ui_models/dialog_test_host.h"

namespace qor {
namespace {

using test::DialogWorld;
using test::HostEngine;

constexpr int32_t kCollector = 5;

// Fixture parameterised by host engine, so every TEST_P below runs once for each engine listed in
// INSTANTIATE_TEST_SUITE_P.
class HostWindowsTest : public ::testing::TestWithParam<HostEngine> {
 protected:
  // Each test gets a fresh DialogWorld holding the facilities PLANT1 and PLANT2; an ASSERT failing
  // in SetUp skips the test body, and the streamed error explains why the world could not be made.
  void SetUp() override {
    QString error;
    world_ = DialogWorld::Make(GetParam(), {"PLANT1", "PLANT2"}, &error);
    ASSERT_TRUE(world_) << error.toStdString();
  }
  test::TargetTestHost& host() { return world_->host(); }

  std::unique_ptr<DialogWorld> world_;
};

TEST_P(HostWindowsTest, SuperUserLoginRefusesAndAccepts) {
  // ADMIN has the Super role and OPERATOR does not, both with scrambled passwords, while SHORT is
  // stored with the raw two-character text "ab"; the cases below refuse each one for a different
  // reason.
  test::AddHostUser(host(), "ADMIN", test::ScramblePassword("Secret99"), "Super");
  test::AddHostUser(host(), "OPERATOR", test::ScramblePassword("shift1"), "Operator");
  test::AddHostUser(host(), "SHORT", "ab", "Super");
  auto root = host().Root();
  ASSERT_TRUE(root);
  // The model reports through the world's message box, so every refusal lands in
  // presenter().boxes, which the loop clears before each attempt.
  CommonUISuperUserLoginModel model(world_->program().msgBox(), {});
  QList<int> helpTopics;
  // The help callback records topic ids rather than opening help, so the test can check which
  // topic the button asks for.
  CommonUISuperUserLogin window(model, [&helpTopics](int topic) { helpTopics << topic; });
  // The window checks credentials against this root connection, which is why the ASSERT above
  // requires it to exist.
  window.setCon(root.get());
  window.show();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Must Provide Zintra Super User Credentials"));
  auto* user = window.findChild<QLineEdit*>(QStringLiteral("username"));
  auto* password = window.findChild<QLineEdit*>(QStringLiteral("password"));
  auto* ok = window.findChild<QPushButton*>(QStringLiteral("btnOK"));
  auto* help = window.findChild<QPushButton*>(QStringLiteral("btnHelpMe"));
  ASSERT_TRUE(user && password && ok && help && window.findChild<QPushButton*>(QStringLiteral("btnCancel")));
  // Each caption comes from the group box that directly holds the edit, not from a label.
  EXPECT_EQ(qobject_cast<QGroupBox*>(user->parentWidget())->title(), QStringLiteral("Zintra User Name"));
  EXPECT_EQ(qobject_cast<QGroupBox*>(password->parentWidget())->title(), QStringLiteral("Zintra Password"));
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  EXPECT_EQ(ok->toolTip(), QStringLiteral("Attempts logon to selected facility based on specified credentials"));
  QTest::mouseClick(help, Qt::LeftButton);
  EXPECT_EQ(helpTopics, QList<int>{12057});

  // One refused try: box is the single prompt expected afterwards, or nullptr when the refusal
  // shows no box at all.
  struct Attempt {
    const char* user;
    const char* password;
    const char* box;  // nullptr: none
  };
  // The cases are a wrong last character, a right password without the Super role, SHORT given "x"
  // (refused with no box), and a blank user name.
  const Attempt refused[] = {
      {"ADMIN", "Secret98", "Access Denied - Invalid Username or Password"},
      {"OPERATOR", "shift1", "Access Denied - You need to have Super User priviledges"},
      {"SHORT", "x", nullptr},
      {"", "Secret99", "Access Denied - Invalid Username or Password"},
  };
  for (const Attempt& a : refused) {
    SCOPED_TRACE(a.user);
    world_->presenter().boxes.clear();
    user->setText(QString::fromLatin1(a.user));
    password->setText(QString::fromLatin1(a.password));
    QTest::mouseClick(ok, Qt::LeftButton);
    // CancelPressed stays true after every refusal, so it turns false only on an accepted login.
    EXPECT_TRUE(window.isVisible());  // stays open for another try
    EXPECT_TRUE(window.CancelPressed());
    EXPECT_EQ(world_->presenter().prompts(), a.box ? QStringList{QString::fromLatin1(a.box)} : QStringList());
  }
  world_->presenter().boxes.clear();
  // A leading blank and lower case in the user name, with upper case and trailing blanks in the
  // password, are still accepted; userName() returns the text as typed, blank included.
  user->setText(QStringLiteral(" admin"));
  password->setText(QStringLiteral("SECRET99  "));
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.CancelPressed());
  EXPECT_EQ(window.userName(), QStringLiteral(" admin"));
  EXPECT_TRUE(world_->presenter().boxes.isEmpty());
}

TEST_P(HostWindowsTest, LastRunViewerSavesAGridWithOneBadDate) {
  // Pointing the viewer at interface 5 matches kCollector, so it lists the facilities linked to
  // that collector.
  world_->program().config().setItem(QString::fromLatin1(ImporterKeys::kG2ServerInterfaceId), QStringLiteral("5"));
  test::AddLinkedVariables(host(), "PLANT1", "North Plant", kCollector, {1});
  test::AddLinkedVariables(host(), "PLANT2", "South Plant", kCollector, {2});
  // Only PLANT1 gets a stored last run, so the PLANT2 row starts with an empty date.
  test::StoreLastRun(host(), kCollector, "PLANT1", DateTime::of(2026, 3, 1, 6));
  CommonLastRunViewer window(world_->program());
  window.show();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Last Run Dates"));
  auto* grid = window.findChild<QTableWidget*>(QStringLiteral("grdLastRunDates"));
  ASSERT_TRUE(grid);
  QStringList headers;
  // The header order fixes the column indexes used later: 1 is Facility ID, 2 Last Run Date and 4
  // Workstation.
  for (int c = 0; c < grid->columnCount(); ++c) headers << grid->horizontalHeaderItem(c)->text();
  EXPECT_EQ(headers, (QStringList{"Facility", "Facility ID", "Last Run Date", "Audit User", "Workstation", "Netuser",
                                  "IP", "Local Path"}));
  ASSERT_EQ(grid->rowCount(), 2);
  auto* toolBar = window.findChild<QToolBar*>(QStringLiteral("myToolBar"));
  ASSERT_TRUE(toolBar);
  auto* save = toolBar->findChild<QAction*>(QStringLiteral("save"));
  ASSERT_TRUE(save);
  EXPECT_EQ(save->text(), QStringLiteral("Save Changes"));
  EXPECT_EQ(save->toolTip(), QStringLiteral("Save last run dates to database"));
  EXPECT_EQ(toolBar->findChild<QAction*>(QStringLiteral("Close"))->toolTip(), QStringLiteral("Closes this form"));
  // Row order is not fixed, so the north row is found by its facility id in column 1 and the south
  // row is the other of the two.
  int north = grid->item(0, 1)->text() == QLatin1String("PLANT1") ? 0 : 1;
  const int south = 1 - north;
  EXPECT_EQ(grid->item(north, 2)->text(), QStringLiteral("03/01/2026 06:00:00"));
  // WS1 is the workstation written together with the date by StoreLastRun.
  EXPECT_EQ(grid->item(north, 4)->text(), QStringLiteral("WS1"));
  EXPECT_EQ(grid->item(south, 2)->text(), QString());
  // Only the date can be edited.
  EXPECT_TRUE(grid->item(north, 2)->flags() & Qt::ItemIsEditable);
  // Facility ID is read-only, unlike the date column checked just above.
  EXPECT_FALSE(grid->item(north, 1)->flags() & Qt::ItemIsEditable);

  // One valid date and one impossible one ("31/31/2026", month 31): the save reports failure, yet
  // the PLANT1 date is written while PLANT2 stays empty.
  grid->item(north, 2)->setText(QStringLiteral("03/04/2026 07:30:00"));
  grid->item(south, 2)->setText(QStringLiteral("31/31/2026"));
  save->trigger();
  EXPECT_EQ(world_->presenter().prompts(), QStringList{QStringLiteral("Unable to save last run dates")});
  EXPECT_EQ(test::StoredLastRun(host(), kCollector, "PLANT1"), QStringLiteral("03/04/2026 07:30:00"));
  EXPECT_EQ(test::StoredLastRun(host(), kCollector, "PLANT2"), QString());

  // Clearing the boxes makes prompts() show only this save's messages.
  world_->presenter().boxes.clear();
  grid->item(south, 2)->setText(QStringLiteral("03/05/2026 00:00:00"));
  save->trigger();
  EXPECT_EQ(world_->presenter().prompts(), QStringList{QStringLiteral("Saved successfully")});
  // The success message uses the information button set rather than an error box.
  EXPECT_EQ(world_->presenter().boxes.first().buttons, MsgBox::kInformation);
  EXPECT_EQ(test::StoredLastRun(host(), kCollector, "PLANT2"), QStringLiteral("03/05/2026 00:00:00"));

  // No help page beside the program.
  world_->presenter().boxes.clear();
  toolBar->findChild<QAction*>(QStringLiteral("help"))->trigger();
  EXPECT_EQ(world_->presenter().prompts(), QStringList{QStringLiteral("Unable to display help")});
  // Close hides the window without any further prompt.
  toolBar->findChild<QAction*>(QStringLiteral("Close"))->trigger();
  EXPECT_FALSE(window.isVisible());
}

TEST_P(HostWindowsTest, LastRunViewerOnAnUnreachableHostShowsAnEmptyGrid) {
  // A data source path that does not exist makes reading the host fail when the viewer opens.
  world_->program().config().setItem(QString::fromLatin1(ImporterKeys::kConnectionDataSource),
                                     QStringLiteral("/nonexistent/qor-host"));
  CommonLastRunViewer window(world_->program());
  window.show();
  EXPECT_EQ(window.findChild<QTableWidget*>(QStringLiteral("grdLastRunDates"))->rowCount(), 0);
  // Exactly one box; only its prefix is checked because the details after the newline depend on
  // the engine's error.
  ASSERT_EQ(world_->presenter().boxes.size(), 1);
  EXPECT_TRUE(world_->presenter().boxes.first().prompt.startsWith(
      QStringLiteral("Unable to read last run dates from Zintra\n")));
}

// HostEngineNamer gives each instance a readable name in test output.
INSTANTIATE_TEST_SUITE_P(Engines, HostWindowsTest, ::testing::Values(HostEngine::SQLite, HostEngine::PostgreSQL),
                         test::HostEngineNamer());

// Not parameterised: the progress window needs no host.
TEST(ConnectProgressWindowTest, RunsTheAttemptOnceAndEndsWhenItHides) {
  CommonUIConnectProgress window;
  EXPECT_TRUE(window.findChild<QProgressBar*>());
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblConnecting"))->text(), QStringLiteral("Connecting to Zintra..."));
  int attempts = 0;
  bool visibleDuringAttempt = false;
  // RunModal shows the window, runs the attempt while it is visible, and returns with it hidden;
  // attempts counts calls to prove the attempt runs exactly once.
  window.RunModal([&] {
    ++attempts;
    visibleDuringAttempt = window.isVisible();
    // Activations during the attempt (another window in front for a moment) start nothing.
    QEvent activate(QEvent::WindowActivate);
    // sendEvent delivers the activation synchronously, so if activation started another attempt,
    // attempts would already be 2 when checked.
    QCoreApplication::sendEvent(&window, &activate);
    QCoreApplication::processEvents();
    // Hiding from inside the attempt is what ends this first showing.
    window.hide();
  });
  EXPECT_EQ(attempts, 1);
  EXPECT_TRUE(visibleDuringAttempt);
  EXPECT_FALSE(window.isVisible());
  // An attempt that does not hide the window still ends the showing.
  window.RunModal([&] { ++attempts; });
  // Both runs together count two attempts, one each.
  EXPECT_EQ(attempts, 2);
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace qor
