// The tray window over the real source reader and an embedded datalog: the live data viewer shows
// each configured tag with its latest value and the time it was logged at, updated as a scheduled
// run reads them; it follows a changed tag list; and a historical import stopped with Cancel
// writes only the hours it finished.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <QPushButton>
#include <QTreeWidget>

#include "collector/ui/parts/collector_activity_list.h"
#include "collector/ui/parts/run_progress_panel.h"
#include "collector/ui/tray/common_collector_ui.h"
#include "collector/ui/tray/custom_collector_viewer.h"
#include "common/collector_config_keys.h"
#include "tests/collector_ui/collector_ui_world.h"
#include "tests/importer_config_ui/window_test_support.h"

namespace qor::test {
namespace {

// The bracketed prefix picks the datalog table and the rest is the tag name. With kFrom at 10:00
// and the world's clock at 15:20:30, the datalog holds minutes 10:00 through 15:20.
const QString kA = QStringLiteral("[FloatTable].Boiler\\Steam_Flow");
const QString kB = QStringLiteral("[FloatTable].Boiler\\Drum_Pressure");
const QString kS = QStringLiteral("[StringTable].Pump4\\Mode");
const DateTime kFrom = DateTime::of(2024, 1, 31, 10, 0);

class DataViewer : public ::testing::Test {
 protected:
  // The viewer setting must be in the map before start writes the configuration file.
  DataViewer() {
    world.settings[QLatin1String(CollectorKeys::kShowDataViewer)] = QStringLiteral("YES");
    world.writeDatalog({kA, kB, kS}, kFrom, world.clock.now());
  }
  // An absent row gives an empty list, so a comparison fails with a printable value rather than
  // crashing.
  static QStringList Row(QTreeWidget* list, int row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    return item ? QStringList{item->text(0), item->text(1), item->text(2)} : QStringList();
  }
  CollectorUiWorld world;
};

TEST_F(DataViewer, FollowsTheValuesAScheduledRunReads) {
  ASSERT_TRUE(world.start());
  CommonCollectorUI window(world.context());
  window.show();
  // The failure message prints the prompts of every box shown so far.
  ASSERT_EQ(window.runState().runState(), CollectorRunState::Running) << world.presenter.prompts().join(u'\n').toStdString();
  auto* viewer = window.findChild<CustomCollectorViewer*>(QStringLiteral("ctl1"));
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  auto* list = viewer->findChild<QTreeWidget*>(QStringLiteral("lstDataViewer"));
  ASSERT_EQ(list->topLevelItemCount(), 3);
  // Before any run, a row shows only its key.
  EXPECT_EQ(Row(list, 0), (QStringList{kA, QString(), QString()}));

  // The minute tick is called directly, so the run happens now rather than after a real minute.
  window.scheduler().MyMinuteTimer_Timer();
  ASSERT_TRUE(window.scheduler().lastRunResult().has_value());
  ASSERT_TRUE(window.scheduler().lastRunResult()->completed()) << window.scheduler().lastRunResult()->failure.toStdString();
  ASSERT_EQ(window.scheduler().lastRunResult()->hoursWritten, 1);
  // The last value of the run: the last minute of the UTC hour before the hour of now.
  const DateTime nowUtc = world.clock.now().localToUtc();
  // The remainder modulo 3600 is the offset into the UTC hour; subtracting it, then one more
  // minute, gives the last minute of the previous hour. With a whole-hour UTC offset and local
  // 15:20:30, going back 1230 seconds gives 15:00:00, then 14:59:00.
  const DateTime lastMinuteUtc = nowUtc.addSeconds(-(nowUtc.secondsSinceZero() % 3600)).addSeconds(-60);
  const DateTime lastMinute = lastMinuteUtc.utcToLocal();
  // Minutes since kFrom give the minute index the datalog stored: 10:00 to 14:59 gives 299, so the
  // rows read 299.1, 299.2 and STATE 299.
  const int index = static_cast<int>(kFrom.secondsTo(lastMinute) / 60);
  const QString time = lastMinute.toText(DateFormat::Log);
  EXPECT_EQ(Row(list, 0), (QStringList{kA, QString::number(index) + QStringLiteral(".1"), time}));
  EXPECT_EQ(Row(list, 1), (QStringList{kB, QString::number(index) + QStringLiteral(".2"), time}));
  EXPECT_EQ(Row(list, 2), (QStringList{kS, QStringLiteral("STATE %1").arg(index), time}));
  // Numeric values are right-aligned and text values left-aligned.
  EXPECT_EQ(list->topLevelItem(0)->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(list->topLevelItem(2)->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  // The completed hour left one file in the live folder.
  EXPECT_EQ(QDir(world.liveFolder()).entryList(QDir::Files).size(), 1);
}

TEST_F(DataViewer, StaysHiddenWhenNotEnabled) {
  world.settings[QLatin1String(CollectorKeys::kShowDataViewer)] = QStringLiteral("yes");  // exactly "YES" only
  ASSERT_TRUE(world.start());
  CommonCollectorUI window(world.context());
  window.show();
  auto* viewer = window.findChild<CustomCollectorViewer*>(QStringLiteral("ctl1"));
  EXPECT_FALSE(viewer->isVisible());
  // Not enabled means no lines in the model too, not just a hidden widget.
  EXPECT_EQ(viewer->model().lineCount(), 0);
}

TEST_F(DataViewer, ShowsTheNewTagListAfterTheConfigurationChanges) {
  ASSERT_TRUE(world.start());
  CommonCollectorUI window(world.context());
  window.show();
  // A run fills the values first, so empty values after the change show the list was rebuilt.
  window.scheduler().MyMinuteTimer_Timer();
  auto* list = window.findChild<QTreeWidget*>(QStringLiteral("lstDataViewer"));
  ASSERT_EQ(list->topLevelItemCount(), 3);
  // The tag list as the configuration dialog leaves it: B is gone.
  QorConfiguration& config = world.program().config();
  config.setItem(QStringLiteral("M52904\\TAGCOUNT"), QStringLiteral("2"));
  config.setItem(QStringLiteral("M52904\\TAG2"), kS);
  // Clearing TAG3 too leaves nothing beyond the new count of two.
  config.setItem(QStringLiteral("M52904\\TAG3"), QString());
  int configured = 0;
  ModalWatch configuration(QStringLiteral("CustomCollectorConfig"), [&](QDialog* dialog) {
    ++configured;
    Press(dialog, QStringLiteral("Close"));
  });
  ModalWatch proxy(QStringLiteral("CommonCollectorSettingsProxy"), [&](QDialog* dialog) {
    Click(dialog, QStringLiteral("btnConfigure"));
    Press(dialog, QStringLiteral("Close"));
  });
  // Settings opens the proxy dialog, and its Configure button opens the configuration dialog. The
  // watches answer each dialog as it appears, and closing both lets the viewer take up the new
  // list.
  Press(&window, QStringLiteral("settings"));
  EXPECT_EQ(configured, 1);
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(Row(list, 0), (QStringList{kA, QString(), QString()}));
  EXPECT_EQ(Row(list, 1), (QStringList{kS, QString(), QString()}));
}

TEST_F(DataViewer, AHistoricalImportCancelledBetweenTagsWritesOnlyTheHoursItFinished) {
  ASSERT_TRUE(world.start());
  CommonCollectorUI window(world.context());
  window.show();
  // Between tags the run lets events through: the fifth time, the user presses Cancel (hour 2).
  int pumps = 0;
  // An ASSERT inside the hook ends only the hook, but the test still records the failure.
  world.events.setHook([&] {
    if (++pumps == 5) {
      auto* cancel = window.findChild<QPushButton*>(QStringLiteral("btnCancelRun"));
      ASSERT_TRUE(cancel && cancel->isVisible() && cancel->isEnabled());
      cancel->click();
    }
  });
  ModalWatch answer(QStringLiteral("CommonCollectorFrmManual"), [](QDialog* dialog) {
    // 10:00 to 14:00 is four hours, the 4 in the expected outcome line.
    Type(dialog, QStringLiteral("txtStartDate"), QStringLiteral("01/31/2024 10:00:00"));
    Type(dialog, QStringLiteral("txtEndDate"), QStringLiteral("01/31/2024 14:00:00"));
    Click(dialog, QStringLiteral("btnRun"));
  });
  Press(&window, QStringLiteral("merge"));
  // Clearing the hook after the import keeps later event pumps from counting.
  world.events.setHook({});
  EXPECT_EQ(answer.seen(), 1);
  // One file: only the first hour was written before the cancel.
  EXPECT_EQ(QDir(world.historicalFolder()).entryList(QDir::Files).size(), 1);
  const QStringList lines = window.activityList().lines();
  const auto outcome = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
    // Only the prefix is matched, since the line goes on to name the hour.
    return line.startsWith(QStringLiteral("Historical import stopped (cancelled): 1 of 4 hours written; the hour "));
  });
  EXPECT_NE(outcome, lines.end()) << lines.join(u'\n').toStdString();
  // After a cancelled import the window stays in Manual and hides the progress panel.
  EXPECT_EQ(window.runState().runState(), CollectorRunState::Manual);
  EXPECT_FALSE(window.progress().isVisible());
}

}  // namespace
}  // namespace qor::test
