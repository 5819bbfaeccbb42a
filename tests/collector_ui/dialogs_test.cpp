// The collector's dialogs offscreen: the historical import dialog's date corrections, the proxy
// settings dialog (what it enables, the restart message), the single-instance rule of the tray
// application, and the configuration password asked before a protected configuration is saved.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "collector/service/historical_import.h"
#include "collector/ui/dialogs/common_collector_frm_manual.h"
#include "collector/ui/dialogs/common_collector_settings_proxy.h"
#include "collector/ui/tray/common_collector_ui.h"
#include "collector/ui/windowed_collector.h"
#include "collector/windows/single_instance_lock.h"
#include "common/collector_config_keys.h"
#include "common/importer_config_keys.h"
#include "tests/collector_service/fake_run_source.h"
#include "tests/collector_ui/collector_ui_world.h"
#include "tests/importer_config_ui/window_test_support.h"

namespace qor::test {
namespace {

// ---- historical import dialog --------------------------------------------------------------------

class HistoricalDialog : public ::testing::Test {
 protected:
  // Now is 15:20:30; the dialog's defaults and its end-date correction come from this clock.
  ManualClock clock{DateTime::of(2024, 1, 31, 15, 20, 30)};
  QStringList lines;
  // The model reports corrections as lines, kept here without their level.
  CommonCollectorFrmManualModel model{clock, [this](const QString& line, int) { lines << line; }};

  static QString Field(QWidget* dialog, const QString& name) { return dialog->findChild<QLineEdit*>(name)->text(); }
};

// Start is midnight of the clock's day and end is the clock's time, both in month/day/year form.
TEST_F(HistoricalDialog, OpensOnTodayAtMidnightToNow) {
  CommonCollectorFrmManual dialog(model, QStringLiteral("Tray - Historical Import"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tray - Historical Import"));
  EXPECT_EQ(Field(&dialog, QStringLiteral("txtStartDate")), QStringLiteral("01/31/2024 00:00:00"));
  EXPECT_EQ(Field(&dialog, QStringLiteral("txtEndDate")), QStringLiteral("01/31/2024 15:20:30"));
}

TEST_F(HistoricalDialog, RunCorrectsTheDatesAndSaysWhy) {
  struct Case {
    QString start, end;
    DateTime expectedStart, expectedEnd;
    QStringList expectedLines;
  };
  // An unreadable start, or one a whole hour or more after the end, becomes midnight of the day
  // before the end's day, with a line saying why: an end at 12:00 on one day gives 00:00 the day
  // before. An unreadable end becomes now, also with a line.
  const QList<Case> cases = {
      {QStringLiteral("01/30/2024 06:00:00"), QStringLiteral("01/30/2024 12:00:00"), DateTime::of(2024, 1, 30, 6),
       DateTime::of(2024, 1, 30, 12), {}},
      // An end in the future becomes now, without a word.
      {QStringLiteral("01/31/2024 00:00:00"), QStringLiteral("02/01/2024 00:00:00"), DateTime::of(2024, 1, 31),
       DateTime::of(2024, 1, 31, 15, 20, 30), {}},
      {QStringLiteral("abc"), QStringLiteral("01/30/2024 12:00:00"), DateTime::of(2024, 1, 29),
       DateTime::of(2024, 1, 30, 12), {QStringLiteral("Invalid Start Date, using: 01/29/2024 00:00:00")}},
      {QStringLiteral("01/30/2024 06:00:00"), QStringLiteral("31/31/2024"), DateTime::of(2024, 1, 30, 6),
       DateTime::of(2024, 1, 31, 15, 20, 30), {QStringLiteral("Invalid End Date, using: 01/31/2024 15:20:30")}},
      {QStringLiteral("01/30/2024 18:00:00"), QStringLiteral("01/30/2024 12:00:00"), DateTime::of(2024, 1, 29),
       DateTime::of(2024, 1, 30, 12),
       {QStringLiteral("Start date can not come after end date, using: 01/29/2024 00:00:00")}},
      // Less than a whole hour after the end is kept.
      {QStringLiteral("01/30/2024 12:30:00"), QStringLiteral("01/30/2024 12:00:00"), DateTime::of(2024, 1, 30, 12, 30),
       DateTime::of(2024, 1, 30, 12), {}},
  };
  // Each case gets a fresh dialog over the same model; only lines are cleared, since each Run
  // overwrites both dates.
  for (const Case& c : cases) {
    lines.clear();
    CommonCollectorFrmManual dialog(model, QStringLiteral("Historical Import"));
    dialog.show();
    Type(&dialog, QStringLiteral("txtStartDate"), c.start);
    Type(&dialog, QStringLiteral("txtEndDate"), c.end);
    Click(&dialog, QStringLiteral("btnRun"));
    const std::string name = (c.start + QStringLiteral(" / ") + c.end).toStdString();
    // Run answers kRunResponse and hides the dialog, even when it had to correct a date.
    EXPECT_EQ(dialog.response(), CommonCollectorFrmManualModel::kRunResponse) << name;
    EXPECT_EQ(model.StartDate(), std::optional<DateTime>(c.expectedStart)) << name;
    EXPECT_EQ(model.EndDate(), std::optional<DateTime>(c.expectedEnd)) << name;
    EXPECT_EQ(lines, c.expectedLines) << name;
    EXPECT_FALSE(dialog.isVisible()) << name;
  }
}

TEST_F(HistoricalDialog, CloseAndTheFrameAnswerTwo) {
  {
    CommonCollectorFrmManual dialog(model, QStringLiteral("Historical Import"));
    dialog.show();
    // The Close button and closing the frame give the same response.
    Click(&dialog, QStringLiteral("btnClose"));
    EXPECT_EQ(dialog.response(), CommonCollectorFrmManualModel::kCloseResponse);
  }
  {
    CommonCollectorFrmManual dialog(model, QStringLiteral("Historical Import"));
    dialog.show();
    dialog.close();
    EXPECT_EQ(dialog.response(), CommonCollectorFrmManualModel::kCloseResponse);
  }
  // Neither path runs, so the model never gets a start date.
  EXPECT_FALSE(model.StartDate().has_value());
}

// ---- proxy settings dialog -------------------------------------------------------------------------

class ProxyDialog : public ::testing::Test {
 protected:
  // The windows drive the fake source instead of the real reader; start is checked with EXPECT, so
  // a failed start is reported and the test goes on.
  ProxyDialog() {
    world.fakeSource = &source;
    EXPECT_TRUE(world.start());
  }
  // Builds a model over the program's proxy configuration and message boxes, with both saves bound
  // to the program. The lambdas hold a reference to the program, which lives as long as world.
  CommonCollectorSettingsProxyModel Model() {
    CollectorProgram& program = world.program();
    return CommonCollectorSettingsProxyModel(
        program.proxy(), program.core().msgBox(), [&program] { return program.SaveProxyConfiguration(); },
        [&program] { return program.SaveConfiguration(); });
  }
  static QRadioButton* Option(QWidget* dialog, const QString& name) { return dialog->findChild<QRadioButton*>(name); }
  static bool Enabled(QWidget* dialog, const QString& name) { return dialog->findChild<QWidget*>(name)->isEnabled(); }

  CollectorUiWorld world;
  FakeRunSource source;
};

TEST_F(ProxyDialog, ConfigureCollectorOnlyForTheStandaloneFileAndNamesOnlyForTheirStartOption) {
  auto model = Model();
  int configured = 0;
  CommonCollectorSettingsProxy dialog(model, QStringLiteral("Proxy"), {}, [&configured] { ++configured; });
  // Defaults: the local configuration and the tray start option, with the tray name field showing
  // the world's service name.
  EXPECT_TRUE(Option(&dialog, QStringLiteral("optLocal"))->isChecked());
  EXPECT_TRUE(Option(&dialog, QStringLiteral("optTrayApp"))->isChecked());
  EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("o_trayapp_name"))->text(),
            QStringLiteral("Zintra_M52904_Collector"));
  // Configure is enabled only with the local configuration file, and each name field only with its
  // own start option.
  EXPECT_TRUE(Enabled(&dialog, QStringLiteral("btnConfigure")));
  EXPECT_TRUE(Enabled(&dialog, QStringLiteral("o_trayapp_name")));
  EXPECT_FALSE(Enabled(&dialog, QStringLiteral("o_ntservice_name")));
  Click(&dialog, QStringLiteral("btnConfigure"));
  // Configure calls the callback the dialog was given.
  EXPECT_EQ(configured, 1);

  Option(&dialog, QStringLiteral("optInterface"))->setChecked(true);
  Option(&dialog, QStringLiteral("optNTService"))->setChecked(true);
  // Switching both options swaps which controls are enabled.
  EXPECT_FALSE(Enabled(&dialog, QStringLiteral("btnConfigure")));
  EXPECT_FALSE(Enabled(&dialog, QStringLiteral("o_trayapp_name")));
  EXPECT_TRUE(Enabled(&dialog, QStringLiteral("o_ntservice_name")));
}

TEST_F(ProxyDialog, SavingAnotherConfigurationFileAsksForARestartAfterTheSaveMessages) {
  auto model = Model();
  CommonCollectorSettingsProxy dialog(model, QStringLiteral("Proxy"), {}, {});
  // Only the configuration file choice changes, and that change brings the restart message after
  // the save message.
  Option(&dialog, QStringLiteral("optInterface"))->setChecked(true);
  Type(&dialog, QStringLiteral("o_trayapp_name"), QStringLiteral("  Plant 7 Tray  "));
  Press(&dialog, QStringLiteral("save"));
  // Boxes are compared in order, with their buttons and empty titles.
  EXPECT_EQ(world.presenter.boxes,
            (QList<ShownBox>{{QStringLiteral("Saved successfully"), MsgBox::kInformation, QString()},
                             {QStringLiteral("You must restart the collector for your changes to take affect."),
                              MsgBox::kOkOnly, QString()}}));
  // Reading the proxy file back from disk shows what the save wrote: YES and the trimmed name.
  QorConfiguration stored;
  stored.setPath(world.collectorFolder() + QStringLiteral("/m52904.proxy.xml"));
  DefineCollectorProxyKeys(stored);
  ASSERT_TRUE(stored.ReadConfig());
  EXPECT_EQ(stored.item(QLatin1String(CollectorKeys::kProxyUseInterfaceConfig)), QStringLiteral("YES"));
  EXPECT_EQ(stored.item(QLatin1String(CollectorKeys::kProxyInstanceTrayAppName)), QStringLiteral("Plant 7 Tray"));

  // Saving again with the same choice asks for nothing more.
  world.presenter.boxes.clear();
  // With the choice unchanged since the last save, only the saved message appears.
  Press(&dialog, QStringLiteral("save"));
  EXPECT_EQ(world.presenter.prompts(), QStringList{QStringLiteral("Saved successfully")});
}

// ---- single-instance rule ---------------------------------------------------------------------------

TEST(SingleInstance, ASecondTrayOfTheSameNameIsToldAndOpensNothingAnotherNameOpens) {
  // Every tray here uses the world's runtime folder, where the single-instance rule applies per
  // name.
  CollectorUiWorld world;
  FakeRunSource source;
  world.fakeSource = &source;
  ASSERT_TRUE(world.start());
  TrayApplication first = StartTrayApplication(world.context(), world.runtimeFolder());
  ASSERT_NE(first.window, nullptr);
  EXPECT_TRUE(world.presenter.boxes.isEmpty());

  // Same name: an exclamation box and no window.
  TrayApplication second = StartTrayApplication(world.context(), world.runtimeFolder());
  EXPECT_EQ(second.window, nullptr);
  EXPECT_EQ(world.presenter.boxes,
            (QList<ShownBox>{{QStringLiteral("The Collector is already running."), MsgBox::kExclamation, QString()}}));

  // Only the tray name changed, and that is enough to open another.
  world.program().proxy().setItem(QLatin1String(CollectorKeys::kProxyInstanceTrayAppName), QStringLiteral("Plant 2"));
  TrayApplication other = StartTrayApplication(world.context(), world.runtimeFolder());
  EXPECT_NE(other.window, nullptr);
  // Assigning a default TrayApplication ends the instance, as is done for the first below.
  other = TrayApplication();

  // Once the first has ended, its name is free again.
  world.program().proxy().setItem(QLatin1String(CollectorKeys::kProxyInstanceTrayAppName),
                                  QStringLiteral("Zintra_M52904_Collector"));
  // With its name restored, the first instance ends, which frees the name for the next start
  // without any box.
  first = TrayApplication();
  world.presenter.boxes.clear();
  TrayApplication again = StartTrayApplication(world.context(), world.runtimeFolder());
  EXPECT_NE(again.window, nullptr);
  EXPECT_TRUE(world.presenter.boxes.isEmpty());
}

// ---- configuration password ----------------------------------------------------------------------

TEST(ProtectedConfiguration, IsSavedOnlyWithTheRightPassword) {
  // No fakeSource is set, so the real reader is used here.
  CollectorUiWorld world;
  ASSERT_TRUE(world.start());
  CollectorProgram& program = world.program();
  QorConfiguration& config = program.config();
  // Protection as the importer sets it in the configuration file.
  config.setItem(QLatin1String(ImporterKeys::kPasswordProtectConfig), QStringLiteral("YES"));
  config.setItem(QLatin1String(ImporterKeys::kPasswordProtectConfigPassword), QStringLiteral("s3cret"));
  config.setItem(QLatin1String(CollectorKeys::kLogVerbosity), QStringLiteral("3"));
  // With protection on and no prompt installed, the save refuses.
  EXPECT_FALSE(program.SaveConfiguration()) << "no prompt: nothing is saved";
  QStringList asked;
  bool answer = false;
  // The prompt is given the configured password and answers whether the save may go on; a false
  // answer leaves the configuration unsaved.
  program.setConfigPasswordPrompt([&](const QString& expected) {
    asked << expected;
    return answer;
  });
  EXPECT_FALSE(program.SaveConfiguration());
  answer = true;
  EXPECT_TRUE(program.SaveConfiguration());
  // The prompt is asked once per save attempt made with a prompt set, each time with the
  // configured password; the attempt before the prompt asked nobody.
  EXPECT_EQ(asked, (QStringList{QStringLiteral("s3cret"), QStringLiteral("s3cret")}));
}

}  // namespace
}  // namespace qor::test
