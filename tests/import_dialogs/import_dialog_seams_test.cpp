// The import's windows plugged into the program (ImportDialogSeams) and whole interactive imports
// driven through them on real hosts: the super-user login before gathering, the variable picker,
// the local and the UTC date-range windows, cancelling, and a connection opened over its owner
// dialog with the progress window.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "common/importer_config_keys.h"
#include "foundation/db/connection.h"
#include "importer/core/driver/import_entry.h"
#include "importer/ui/import_dialogs/import_dialog_seams.h"
#include "tests/foundation/scoped_time_zone.h"
#include "tests/import_dialogs/dialog_world.h"
#include "tests/importer_ui_models/dialog_test_host.h"

namespace qor {
namespace {

using test::DialogWorld;
using test::HostEngine;
using test::ModalScript;

// Collector interface id inserted into g2_server below and matched by the "5" stored under
// kG2ServerInterfaceId.
constexpr int32_t kCollector = 5;

// A password prompt that always refuses; only its address matters, since the seams test checks the
// program keeps pointing at it.
class NoPrompt final : public ConfigPasswordPrompt {
 public:
  bool Ask(const QString&) override { return false; }
};

// Fires the window's action found by object name, the same way a toolbar click would.
void Trigger(QWidget* window, const char* key) { window->findChild<QAction*>(QString::fromLatin1(key))->trigger(); }

// click() emits clicked synchronously, so the login check has run by the time this helper returns.
void Login(QWidget* window, const char* user, const char* password) {
  window->findChild<QLineEdit*>(QStringLiteral("username"))->setText(QString::fromLatin1(user));
  window->findChild<QLineEdit*>(QStringLiteral("password"))->setText(QString::fromLatin1(password));
  window->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
}

// setCurrentIndex does not emit activated, so the helper emits it by hand to run the window's
// handler for the chosen shortcut.
void ChooseShortcut(QWidget* window, const char* shortcut) {
  auto* list = window->findChild<QComboBox*>(QStringLiteral("cboRelDateSetting"));
  const int index = list->findText(QString::fromLatin1(shortcut));
  list->setCurrentIndex(index);
  emit list->activated(index);
}

class ImportDialogSeamsTest : public ::testing::TestWithParam<HostEngine> {
 protected:
  void SetUp() override {
    QString error;
    world_ = DialogWorld::Make(GetParam(), {"PLANT1", "PLANT2"}, &error);
    ASSERT_TRUE(world_) << error.toStdString();
    test::TargetTestHost& host = world_->host();
    // Collector 5 is placed in time zone 3, which the indirect-type test reads back as the
    // collector's zone.
    host.RootExec(
        "insert into g2_server (interface_id, name, description, enabled, collector_qortimezoneid, lu_version) "
        "values (?, 'Line Collector', 'test', -1, 3, '1.0.1')",
        {kCollector});
    host.RootExec("insert into QORTIMEZONE (QORTIMEZONEID, TIMEZONENAME) values (3, 'Central Standard Time')");
    // Zone 3 gets a 2026 bias row with a standard bias of 300 and no start dates; this row gives
    // the 05:00 times expected in the UTC test.
    host.RootExec(
        "insert into qortimezone_bias (qortimezoneid, yearid, bias_standard, bias_daylight, start_standard, "
        "start_daylight) values (3, 2026, 300, 240, NULL, NULL)");
    // PLANT1 links variables 1 and 3, PLANT2 only variable 2, so picking South Plant and adding
    // all selects exactly PLANT2~2.
    test::AddLinkedVariables(host, "PLANT1", "North Plant", kCollector, {1, 3});
    test::AddLinkedVariables(host, "PLANT2", "South Plant", kCollector, {2});
    test::AddHostUser(host, "ADMIN", test::ScramblePassword("Secret99"), "Super");
    Set(ImporterKeys::kG2ServerInterfaceId, QStringLiteral("5"));
    Set(ImporterKeys::kSourceRecoverySeconds, QStringLiteral("0"));
    Set(ImporterKeys::kTargetRecoverySeconds, QStringLiteral("0"));
    // The data path lives in the fixture's temporary directory, which QTemporaryDir deletes when
    // the fixture is destroyed.
    Set(ImporterKeys::kM30871Path, data_.path());
    // FALSE leads the import to the local date window; the UTC test sets TRUE to get the UTC
    // window instead.
    Set(ImporterKeys::kG2IndirectType, QStringLiteral("FALSE"));
    world_->program().log().setVerbosity(1);
  }
  void Set(const char* key, const QString& value) { world_->program().config().setItem(QString::fromLatin1(key), value); }
  // Matches a whole log line exactly, not a substring.
  bool Logged(const QString& line) { return world_->LogLines().contains(line); }
  // selectedVariables decides whether the variable picker appears: the picked-variables tests pass
  // true and script CommonPickVariable, the UTC test passes false and scripts only the date
  // window.
  ImportRunResult Run(bool selectedVariables) {
    ImportRequest request;
    request.testMode = true;
    request.selectedVariables = selectedVariables;
    return RunCompleteImport(world_->program(), request);
  }

  std::unique_ptr<DialogWorld> world_;
  QTemporaryDir data_;
  // Plain parent widget handed to the seams as the owner of the windows they open.
  QWidget owner_;
};

TEST_P(ImportDialogSeamsTest, PlugsItsFourWindowsForItsLifetimeAndLeavesThePasswordPrompt) {
  // The seams live in the program, so the test can see them filled and emptied around the dialogs'
  // lifetime.
  ImportSeams& seams = world_->program().seams();
  NoPrompt prompt;
  world_->program().setConfigPasswordPrompt(&prompt);
  {
    // Constructing ImportDialogSeams plugs its four windows; leaving the block destroys it and
    // unplugs them, while the config password prompt set above stays untouched both times.
    ImportDialogSeams dialogs(world_->program(), &owner_);
    EXPECT_TRUE(seams.dateRange && seams.variablePicker && seams.superUserLogin && seams.connectProgress);
    EXPECT_EQ(seams.configPassword, &prompt);
  }
  EXPECT_FALSE(seams.dateRange || seams.variablePicker || seams.superUserLogin || seams.connectProgress);
  EXPECT_EQ(seams.configPassword, &prompt);
}

TEST_P(ImportDialogSeamsTest, ProtectedImportOfPickedVariablesThroughEveryWindow) {
  Set(ImporterKeys::kPasswordProtectInteractiveImport, QStringLiteral("YES"));
  ImportDialogSeams dialogs(world_->program(), &owner_);
  // ModalScript steps are consumed in order, each by the next modal window whose class name
  // matches; two login steps cover a refused and then an accepted try.
  ModalScript script;
  script.Then("CommonUISuperUserLogin", [](QWidget* w) { Login(w, "admin", "wrong"); });
  // Lower-case user and a lower-case password padded with blanks are accepted, as the login window
  // test also shows.
  script.Then("CommonUISuperUserLogin", [](QWidget* w) { Login(w, "admin", " secret99 "); });
  script.Then("CommonPickVariable", [](QWidget* w) {
    // Choosing South Plant limits the list to PLANT2 before addall selects what is listed.
    w->findChild<QComboBox*>(QStringLiteral("cboFacility"))->setCurrentText(QStringLiteral("South Plant"));
    Trigger(w, "addall");
    Trigger(w, "wizard");
  });
  script.Then("CommonUIDatePicker", [](QWidget* w) {
    ChooseShortcut(w, "YESTERDAY");
    Trigger(w, "wizard");
  });
  Run(true);
  EXPECT_TRUE(script.Finished()) << script.Pending().join(", ").toStdString();
  EXPECT_TRUE(script.unexpected.isEmpty()) << script.unexpected.join(", ").toStdString();
  // Only the wrong password produced a box; the accepted login and later windows show none.
  EXPECT_EQ(world_->presenter().prompts(), QStringList{QStringLiteral("Access Denied - Invalid Username or Password")});
  EXPECT_TRUE(Logged(QStringLiteral("Waiting for user to provide Zintra Super User credentials ...")));
  // The user is logged as 'ADMIN' although 'admin' was typed.
  EXPECT_TRUE(Logged(QStringLiteral("Zintra user 'ADMIN' credentials were provided.")));
  EXPECT_TRUE(Logged(QStringLiteral("User selected 1 variable(s) in 1 facility(s) that are linked to Collector 5")));
  EXPECT_TRUE(Logged(QStringLiteral("User Selected Variable Detail : PLANT2~2")));
  // The clock reads 03/05/2026 12:00:00.
  EXPECT_TRUE(Logged(QStringLiteral("Date Range selected : from 03/04/2026 00:00:00 to 03/05/2026 00:00:00")));
  EXPECT_TRUE(Logged(QStringLiteral("Import started.")));
}

TEST_P(ImportDialogSeamsTest, CancellingAWindowImportsNothing) {
  struct Case {
    const char* name;
    bool protectedImport;
    const char* window;
    const char* cancelKey;  // nullptr: the window's frame
  };
  const Case cases[] = {
      {"login", true, "CommonUISuperUserLogin", nullptr},
      {"picker", false, "CommonPickVariable", "cancel"},
      {"picker frame", false, "CommonPickVariable", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Protection is on only in the login case, so the picker cases reach the picker without a
    // login window.
    Set(ImporterKeys::kPasswordProtectInteractiveImport, QString::fromLatin1(c.protectedImport ? "YES" : "NO"));
    // A fresh seams object per case, destroyed at the end of each pass, so no case inherits
    // another's windows.
    ImportDialogSeams dialogs(world_->program(), &owner_);
    ModalScript script;
    // Uses the named action when given, else a btnCancel push button if the window has one, else
    // closes the window frame.
    script.Then(QString::fromLatin1(c.window), [&c](QWidget* w) {
      if (c.cancelKey) {
        Trigger(w, c.cancelKey);
      } else if (auto* cancel = w->findChild<QPushButton*>(QStringLiteral("btnCancel"))) {
        cancel->click();
      } else {
        w->close();
      }
    });
    const ImportRunResult result = Run(true);
    EXPECT_TRUE(script.Finished());
    // Each way of cancelling ends the run as NotRun, with the cancellation as the last log line.
    EXPECT_EQ(result.outcome, ImportOutcome::NotRun);
    EXPECT_EQ(world_->LogLines().last(), QStringLiteral("Import cancelled by user."));
  }
}

TEST_P(ImportDialogSeamsTest, IndirectTypeAsksForTheRangeInTheCollectorsZone) {
  // Forces the process time zone to UTC for this test's scope, so the local clock adds no offset
  // of its own.
  test::ScopedTimeZone zone("UTC");
  Set(ImporterKeys::kG2IndirectType, QStringLiteral("TRUE"));
  ImportDialogSeams dialogs(world_->program(), &owner_);
  QStringList zones;
  ModalScript script;
  script.Then("CommonUIDatePickerUTC", [&zones](QWidget* w) {
    auto* list = w->findChild<QComboBox*>(QStringLiteral("cboTimeZone"));
    // Every entry of the zone list is collected to check its length and that its second entry
    // names the collector's zone read from QORTIMEZONE.
    for (int i = 0; i < list->count(); ++i) zones << list->itemText(i);
    ChooseShortcut(w, "YESTERDAY");
    Trigger(w, "wizard");
  });
  // Run(false) skips the picker, so the script needs only the date window.
  Run(false);
  EXPECT_TRUE(script.Finished());
  ASSERT_EQ(zones.size(), 3);
  EXPECT_EQ(zones.at(1), QStringLiteral("Collector [Central Standard Time]"));
  // 03/04 to 03/05 in the collector's zone (UTC-5 in March before summer time) handed back in UTC.
  EXPECT_TRUE(Logged(QStringLiteral("Date Range selected : from 03/04/2026 05:00:00 to 03/05/2026 05:00:00")))
      << world_->LogLines().join("\n").toStdString();
  // Printing all prompts on failure shows which box appeared.
  EXPECT_TRUE(world_->presenter().boxes.isEmpty()) << world_->presenter().prompts().join(", ").toStdString();
}

TEST_P(ImportDialogSeamsTest, ConnectionOverItsOwnerDialogRunsOnceInTheProgressWindow) {
  ImportDialogSeams dialogs(world_->program(), &owner_);
  // The root connection comes back prepared but not open; OpenConnection opens it while the dialog
  // seams are plugged.
  auto connection = world_->program().hostContext(false).PrepareRootConnection();
  ASSERT_TRUE(connection);
  QString error;
  EXPECT_TRUE(OpenConnection(*connection, error, world_->program().openConnectionContext(false), true))
      << error.toStdString();
  EXPECT_TRUE(connection->isOpen());
  // A missing data source path makes the next prepared connection fail to open; the resulting
  // error text contains " - ".
  world_->program().config().setItem(QString::fromLatin1(ImporterKeys::kConnectionDataSource),
                                     QStringLiteral("/nonexistent/qor-host"));
  auto broken = world_->program().hostContext(false).PrepareRootConnection();
  EXPECT_FALSE(OpenConnection(*broken, error, world_->program().openConnectionContext(false), true));
  EXPECT_TRUE(error.contains(QStringLiteral(" - "))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, ImportDialogSeamsTest, ::testing::Values(HostEngine::SQLite, HostEngine::PostgreSQL),
                         test::HostEngineNamer());

}  // namespace
}  // namespace qor
