// Imports from the main window against the embedded demo host: a test import reports everything
// and changes nothing; Cancel stops a real import at a slot boundary; while an import runs the
// window keeps handling events, shows its progress and refuses to start a second import; closing
// the window during an import stops it first.
#include <QAction>
#include <QComboBox>
#include <QTableWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "importer/ui/main_window/import_progress_panel.h"
#include "importer/ui/main_window/interactive_import.h"
#include "tests/importer_ui/main_window_fixture.h"
#include "tools/demo_data/demo_plant.h"

namespace qor::ui::test {
namespace {

// The commands that start an import or change what it reads.
const QStringList kImportCommands{"mnuImportAll",      "mnuImportSelected",  "mnuTestImportAll", "mnuTestImportSelected",
                                  "tbr_wizard",        "tbr_selectvar",      "mnuConfigZintra",  "mnuConfigCollector",
                                  "mnuConfigSource",   "mnuConfigNTSvc",     "mnuConfigAdvanced", "mnuSourceReadTest"};

class MainWindowImportTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MakeDemoPlant();
    ImportTheDemoDay();
    OpenWindow();
  }
  QPushButton* CancelButton() const { return window_->findChild<QPushButton*>(QStringLiteral("btnCancelImport")); }
  QWidget* ProgressPanel() const { return window_->findChild<QWidget*>(QStringLiteral("pnlImportProgress")); }
};

TEST_F(MainWindowImportTest, TestImportAllFillsTheActivityListAndLeavesTheHostUnchanged) {
  const QStringList before = HostSnapshot();
  ASSERT_FALSE(before.isEmpty());
  ImportOutcome outcome = ImportOutcome::NotRun;
  QObject::connect(&window().imports(), &InteractiveImport::finished, [&](ImportOutcome o) { outcome = o; });

  Action(QStringLiteral("mnuTestImportAll"))->trigger();

  EXPECT_EQ(outcome, ImportOutcome::Successful);
  const QStringList lines = ListLines();
  for (const char* expected : {"Import started.", "Processing facility 'North Plant' (PLANT1)",
                               "Processing facility 'South Plant' (PLANT2)", "Session Statistics :",
                               "Import was successful."}) {
    EXPECT_TRUE(lines.contains(QLatin1String(expected))) << expected;
  }
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const QString& l) { return l.startsWith(QStringLiteral("Processing Tank 1 level (#101)")); }));
  // Everything the list shows of the import went to the log too.
  const QStringList log = LogLines();
  EXPECT_TRUE(log.contains(QStringLiteral("Import was successful.")));
  EXPECT_TRUE(log.contains(QStringLiteral("Session Statistics :")));
  // A test import writes nothing, stores no last run, queues no calculation.
  EXPECT_EQ(HostSnapshot(), before);
  EXPECT_EQ(AllValueRows(QStringLiteral("PLANT1")), 0);
  // Idle again: the progress strip gone, the commands back.
  EXPECT_FALSE(ProgressPanel()->isVisible());
  EXPECT_TRUE(Action(QStringLiteral("mnuImportAll"))->isEnabled());
}

TEST_F(MainWindowImportTest, CancelStopsARealImportAtTheNextSlotBoundary) {
  // Tank 1 level (#101) is the first variable: hourly, 24 slots of the demo day.
  constexpr int kCancelAtSlot = 5;
  ImportOutcome outcome = ImportOutcome::NotRun;
  QStringList cancelButtonStates;
  QObject::connect(&window().imports(), &InteractiveImport::finished, [&](ImportOutcome o) { outcome = o; });
  QObject::connect(&window().imports(), &InteractiveImport::progressed, [&](const ImportProgress& p) {
    if (!cancelButtonStates.isEmpty() || p.variableIndex != 1 || p.slotIndex != kCancelAtSlot) return;
    QPushButton* cancel = CancelButton();
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(cancel->isVisible());
    ASSERT_TRUE(cancel->isEnabled());
    cancel->click();
    cancelButtonStates << cancel->text() << (cancel->isEnabled() ? "enabled" : "disabled");
  });

  Action(QStringLiteral("mnuImportAll"))->trigger();

  EXPECT_EQ(outcome, ImportOutcome::Cancelled);
  EXPECT_EQ(cancelButtonStates, (QStringList{"Cancelling...", "disabled"}));
  // The slot under way when Cancel was pressed was finished, and no further one was started.
  EXPECT_EQ(ValueRows(QStringLiteral("PLANT1"), QStringLiteral("DATADDH"), 101), kCancelAtSlot);
  EXPECT_EQ(AllValueRows(QStringLiteral("PLANT1")), kCancelAtSlot);
  EXPECT_EQ(AllValueRows(QStringLiteral("PLANT2")), 0);
  const QStringList lines = ListLines();
  EXPECT_TRUE(lines.contains(QStringLiteral("Cancel requested: the import stops at the next time slot.")));
  EXPECT_TRUE(lines.contains(QStringLiteral(
      "Import stopped on request before facility 'PLANT1' was finished; its last run date was not stored.")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Session Statistics :")));
  EXPECT_FALSE(lines.contains(QStringLiteral("Import was successful.")));
  EXPECT_FALSE(lines.contains(QStringLiteral("Processing facility 'South Plant' (PLANT2)")));

  // The next import runs in full: Cancel belonged to the one before.
  Action(QStringLiteral("mnuImportAll"))->trigger();
  EXPECT_EQ(outcome, ImportOutcome::Successful);
  EXPECT_GT(AllValueRows(QStringLiteral("PLANT2")), 0);
}

TEST_F(MainWindowImportTest, WhileAnImportRunsItShowsProgressAndNoSecondImportCanStart) {
  struct Seen {
    QStringList enabledCommands;
    bool panelVisible = false;
    QString label;
    int variablesMaximum = 0;
    int slotsMaximum = 0;
    ImportOutcome secondRun = ImportOutcome::Successful;
  };
  std::optional<Seen> seen;
  int started = 0;
  bool timerFiredDuringImport = false;
  QObject::connect(&window().imports(), &InteractiveImport::started, [&] { ++started; });
  // Posted before the import: it can only run while the import lets events through.
  QTimer::singleShot(0, [&] { timerFiredDuringImport = window().imports().running(); });
  QObject::connect(&window().imports(), &InteractiveImport::progressed, [&](const ImportProgress& p) {
    if (seen || p.variableIndex != 2 || p.slotIndex != 1) return;
    QCoreApplication::processEvents();  // the panel's labels follow the signal
    Seen s;
    for (const QString& name : kImportCommands) {
      if (Action(name)->isEnabled()) s.enabledCommands << name;
    }
    s.panelVisible = ProgressPanel()->isVisible();
    s.label = window().findChild<QLabel*>(QStringLiteral("lblImportProgress"))->text();
    s.variablesMaximum = window().findChild<QProgressBar*>(QStringLiteral("prgImportVariables"))->maximum();
    s.slotsMaximum = window().findChild<QProgressBar*>(QStringLiteral("prgImportSlots"))->maximum();
    // Every way of starting another one is refused while this one runs.
    Action(QStringLiteral("mnuImportAll"))->trigger();
    Action(QStringLiteral("mnuTestImportAll"))->trigger();
    window().ButtonClick(QStringLiteral("wizard"));
    s.secondRun = window().imports().Run(ImportRequest{}).outcome;
    seen = s;
  });

  Action(QStringLiteral("mnuTestImportAll"))->trigger();

  ASSERT_TRUE(seen.has_value());
  EXPECT_TRUE(seen->enabledCommands.isEmpty()) << seen->enabledCommands.join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(seen->panelVisible);
  EXPECT_EQ(seen->label, QStringLiteral("Test import: facility PLANT1 (1 of 2), Tank 1 level peak (#102)"));
  int variables = 0;
  for (const SeedFacility& f : demo::DemoFacilities()) variables += f.variables.size();
  EXPECT_EQ(seen->variablesMaximum, variables);
  EXPECT_EQ(seen->slotsMaximum, 6);  // 4-hourly slots of one day
  EXPECT_EQ(seen->secondRun, ImportOutcome::NotRun);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(ListLines().count(QStringLiteral("Import started.")), 1);
  EXPECT_TRUE(timerFiredDuringImport);
  // Afterwards each command is available again (the selected-variable ones need the picker).
  const bool picker = program_->seams().variablePicker != nullptr;
  for (const QString& name : kImportCommands) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(Action(name)->isEnabled(), !name.contains(QStringLiteral("elect")) || picker);
  }
  EXPECT_FALSE(ProgressPanel()->isVisible());
}

TEST_F(MainWindowImportTest, ClosingTheWindowDuringAnImportStopsItFirstThenEndsTheProgram) {
  ImportOutcome outcome = ImportOutcome::NotRun;
  bool visibleAfterClose = false;
  QObject::connect(&window().imports(), &InteractiveImport::finished, [&](ImportOutcome o) { outcome = o; });
  QObject::connect(&window().imports(), &InteractiveImport::progressed, [&](const ImportProgress& p) {
    if (p.variableIndex != 1 || p.slotIndex != 3) return;
    window().ButtonClick(QStringLiteral("exit"));
    visibleAfterClose = window().isVisible();
  });

  Action(QStringLiteral("mnuImportAll"))->trigger();

  EXPECT_TRUE(visibleAfterClose);  // not torn down in the middle of a slot
  EXPECT_EQ(outcome, ImportOutcome::Cancelled);
  EXPECT_EQ(ValueRows(QStringLiteral("PLANT1"), QStringLiteral("DATADDH"), 101), 3);
  EXPECT_FALSE(window().isVisible());
  EXPECT_EQ(programEnded_, 1);
}

TEST_F(MainWindowImportTest, ImportForSelectedVariablesIsOfferedExactlyWhenThePickerWindowIsThere) {
  const bool picker = program_->seams().variablePicker != nullptr;
  for (const char* name : {"mnuImportSelected", "mnuTestImportSelected", "tbr_selectvar"}) {
    SCOPED_TRACE(name);
    QAction* selected = Action(QLatin1String(name));
    EXPECT_EQ(selected->isEnabled(), picker);
    if (!picker) {
      EXPECT_TRUE(selected->toolTip().contains(QStringLiteral("variable picker")));
    }
  }
}

TEST_F(MainWindowImportTest, ImportForVarsImportsOnlyThePickedVariables) {
  ASSERT_NE(program_->seams().variablePicker, nullptr);  // the main window plugs the import's windows in
  QString picker;
  WhenModal([&](QWidget* w) {
    picker = w->objectName();
    w->findChild<QComboBox*>(QStringLiteral("cboFacility"))->setCurrentText(QStringLiteral("South Plant"));
    w->findChild<QAction*>(QStringLiteral("addall"))->trigger();
    w->findChild<QAction*>(QStringLiteral("wizard"))->trigger();
  });
  ImportOutcome outcome = ImportOutcome::NotRun;
  QObject::connect(&window().imports(), &InteractiveImport::finished, [&](ImportOutcome o) { outcome = o; });

  window().ButtonClick(QStringLiteral("selectvar"));

  EXPECT_EQ(picker, QStringLiteral("CommonPickVariable"));
  EXPECT_EQ(outcome, ImportOutcome::Successful);
  EXPECT_EQ(AllValueRows(QStringLiteral("PLANT1")), 0);
  EXPECT_GT(AllValueRows(QStringLiteral("PLANT2")), 0);
  const QStringList lines = ListLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
    return l.startsWith(QStringLiteral("User selected ")) && l.contains(QStringLiteral(" variable(s) in 1 facility(s)"));
  }));
}

TEST_F(MainWindowImportTest, LastRunDatesOpensTheLastRunViewer) {
  QString shown;
  int rows = -1;
  WhenModal([&](QWidget* w) {
    shown = w->objectName();
    QCoreApplication::processEvents();
    if (auto* grid = w->findChild<QTableWidget*>(QStringLiteral("grdLastRunDates"))) rows = grid->rowCount();
    w->close();
  });
  Action(QStringLiteral("mnuLastRunDates"))->trigger();
  EXPECT_EQ(shown, QStringLiteral("CommonLastRunViewer"));
  EXPECT_EQ(rows, 2);  // one per facility of the designated collector
}

}  // namespace
}  // namespace qor::ui::test
