// The two date-range windows on the offscreen platform: their controls by object name, the
// shortcut list on a settable clock (LAST QUATER on 1 January), pickers edited by hand, the UTC
// window's zone list and labels with the collector's zone, and how each window ends.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>

#include "foundation/time/time_utils.h"
#include "importer/core/daterange/common_ui_date_picker_model.h"
#include "importer/core/daterange/common_ui_date_picker_utc_model.h"
#include "importer/core/daterange/date_picker_host.h"
#include "importer/ui/import_dialogs/common_ui_date_picker.h"
#include "importer/ui/import_dialogs/common_ui_date_picker_utc.h"
#include "tests/foundation/scoped_time_zone.h"

namespace qor {
namespace {

// Shorthand for DateTime::of in which the time parts default to midnight.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return DateTime::of(y, mo, d, h, mi, s); }
// Formats a picker's value in the window's own display format, so expected strings read as they
// appear on screen.
QString Shown(const QDateTimeEdit* picker) { return picker->dateTime().toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")); }

template <typename T>
T* Find(QWidget* window, const char* name) {
  // Searches all descendants by object name. A missing widget records a failure but still returns
  // nullptr, so the caller's ASSERT can stop the test.
  T* widget = window->findChild<T*>(QString::fromLatin1(name));
  EXPECT_TRUE(widget) << "no " << name;
  return widget;
}

// The control's direct parent must be a QGroupBox for a title to be read. Otherwise this returns
// an empty string, which fails the comparison.
QString FrameTitle(QWidget* widget) {
  auto* frame = qobject_cast<QGroupBox*>(widget->parentWidget());
  return frame ? frame->title() : QString();
}

// setCurrentIndex alone does not emit activated, which Qt emits only on user choice. Emitting it
// by hand runs whatever the window connects to a user's pick.
void Choose(QComboBox* list, const QString& text) {
  const int index = list->findText(text);
  ASSERT_GE(index, 0) << text.toStdString();
  list->setCurrentIndex(index);
  emit list->activated(index);
}

// The actions are looked up inside the toolbar by object name. Only the import action's icon is
// checked, and the help action's text and tooltip are not checked.
void ExpectToolBar(QWidget* window) {
  auto* toolBar = Find<QToolBar>(window, "myToolBar");
  ASSERT_TRUE(toolBar);
  auto* import = toolBar->findChild<QAction*>(QStringLiteral("wizard"));
  auto* help = toolBar->findChild<QAction*>(QStringLiteral("help"));
  auto* cancel = toolBar->findChild<QAction*>(QStringLiteral("cancel"));
  ASSERT_TRUE(import && help && cancel);
  EXPECT_EQ(import->text(), QStringLiteral("Import"));
  EXPECT_EQ(import->toolTip(), QStringLiteral("Start Import for selected variables"));
  EXPECT_EQ(cancel->toolTip(), QStringLiteral("Cancels Import"));
  EXPECT_FALSE(import->icon().isNull());
}

// The clock at 00:20:05 on 1 January 2025 puts the shortcuts on a year, quarter and month boundary
// at once. The default YESTERDAY AND TODAY runs from 00:00 on 31 December to now with its seconds
// dropped: 00:20:05 shows as 00:20:00.
TEST(CommonUIDatePickerWindowTest, ShortcutsOnASettableClockAndTheRangeHandedBack) {
  ManualClock clock(At(2025, 1, 1, 0, 20, 5));
  CommonUIDatePickerModel model(clock);
  QList<int> helpTopics;
  CommonUIDatePicker window(model, [&helpTopics](int topic) { helpTopics << topic; });
  window.show();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Select Date Range to Import"));
  ExpectToolBar(&window);
  auto* shortcuts = Find<QComboBox>(&window, "cboRelDateSetting");
  auto* start = Find<QDateTimeEdit>(&window, "dtStart");
  auto* end = Find<QDateTimeEdit>(&window, "dtEnd");
  ASSERT_TRUE(shortcuts && start && end);
  EXPECT_EQ(FrameTitle(shortcuts), QStringLiteral("Set Using Start and End Date Shortcuts"));
  EXPECT_EQ(FrameTitle(start), QStringLiteral("Start Date and Time"));
  EXPECT_EQ(FrameTitle(end), QStringLiteral("End Date and Time"));
  EXPECT_EQ(start->displayFormat(), QStringLiteral("MM/dd/yyyy HH:mm:ss"));
  EXPECT_EQ(shortcuts->count(), 36);
  EXPECT_EQ(shortcuts->currentText(), QStringLiteral("YESTERDAY AND TODAY"));
  EXPECT_EQ(Shown(start), QStringLiteral("12/31/2024 00:00:00"));
  EXPECT_EQ(Shown(end), QStringLiteral("01/01/2025 00:20:00"));

  struct Case {
    const char* shortcut;
    const char* start;
    const char* end;
  };
  // LAST QUATER ends at 00:00 of the quarter's last day, LAST HOUR ends on the hour, MONTH TO DATE
  // gives two equal values on the first of the month, and ALL starts in 1970 and ends at now
  // without seconds.
  const Case cases[] = {
      {"LAST QUATER", "10/01/2024 00:00:00", "12/31/2024 00:00:00"},
      {"LAST YEAR", "01/01/2024 00:00:00", "01/01/2025 00:00:00"},
      {"LAST HOUR", "12/31/2024 23:00:00", "01/01/2025 00:00:00"},
      {"MONTH TO DATE", "01/01/2025 00:00:00", "01/01/2025 00:00:00"},
      {"ALL", "01/01/1970 00:00:00", "01/01/2025 00:20:00"},
  };
  // All shortcuts are chosen in turn on the same window, and SCOPED_TRACE names the shortcut in
  // any failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shortcut);
    Choose(shortcuts, QString::fromLatin1(c.shortcut));
    EXPECT_EQ(Shown(start), QString::fromLatin1(c.start));
    EXPECT_EQ(Shown(end), QString::fromLatin1(c.end));
  }

  // Edited by hand after a shortcut: the last values stand, even an end before the start.
  Choose(shortcuts, QStringLiteral("LAST QUATER"));
  // The end is set before the start of 1 October, and the range handed back keeps it as edited.
  end->setDateTime(ToPickerValue(At(2024, 9, 30, 6, 15)));
  // Help passes its topic number to the callback and leaves the window open.
  window.findChild<QAction*>(QStringLiteral("help"))->trigger();
  EXPECT_EQ(helpTopics, QList<int>{12058});
  EXPECT_TRUE(window.isVisible());
  // Import accepts and hides the window, and the model's range then holds the picker values.
  window.findChild<QAction*>(QStringLiteral("wizard"))->trigger();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_FALSE(model.WasCancelled());
  EXPECT_EQ(model.range().start, At(2024, 10, 1));
  EXPECT_EQ(model.range().end, At(2024, 9, 30, 6, 15));
}

// Each block uses a new model and window, so each cancel path is checked on its own.
TEST(CommonUIDatePickerWindowTest, CancelAndTheWindowFrameBothCancel) {
  ManualClock clock(At(2024, 5, 15, 10, 37, 42));
  {
    CommonUIDatePickerModel model(clock);
    CommonUIDatePicker window(model, {});
    window.show();
    window.findChild<QAction*>(QStringLiteral("cancel"))->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(model.WasCancelled());
  }
  {
    CommonUIDatePickerModel model(clock);
    CommonUIDatePicker window(model, {});
    window.show();
    // close() goes through the window's close handling, just as the frame's close button does.
    window.close();  // the frame's close button
    EXPECT_TRUE(model.WasCancelled());
  }
}

// The UTC window's host side as a fixed answer.
class FixedZoneHost final : public DatePickerHost {
 public:
  // Only zone id 7 has a name. Any other id gives an empty string.
  QString LookupTimeZoneName(int32_t zoneId) override { return zoneId == 7 ? QStringLiteral("Eastern Standard Time") : QString(); }
  bool SyncServerTime(TimeUtils&) override { return false; }
};

TEST(CommonUIDatePickerUTCWindowTest, CollectorZoneLabelsAndTheUtcRangeHandedBack) {
  test::ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
  ManualClock clock(At(2024, 5, 15, 1, 30));  // 05:30 UTC
  TimeUtils time(clock);
  FixedZoneHost host;
  CommonUIDatePickerUTCModel model(time, &host);
  // Zone id 7 is looked up through the host, which gives the collector entry its bracketed name.
  model.Init(7, -300, -240);
  CommonUIDatePickerUTC window(model, {});
  window.show();
  ExpectToolBar(&window);
  auto* zones = Find<QComboBox>(&window, "cboTimeZone");
  auto* start = Find<QDateTimeEdit>(&window, "dtStart");
  auto* end = Find<QDateTimeEdit>(&window, "dtEnd");
  auto* utcStart = Find<QLabel>(&window, "UTC_Start");
  auto* utcEnd = Find<QLabel>(&window, "UTC_End");
  ASSERT_TRUE(zones && start && end && utcStart && utcEnd);
  EXPECT_EQ(FrameTitle(zones), QStringLiteral("Display Time With Regard To:"));
  ASSERT_EQ(zones->count(), 3);
  EXPECT_EQ(zones->itemText(0), QStringLiteral("UTC [Greenwich Mean Time]"));
  EXPECT_EQ(zones->itemText(1), QStringLiteral("Collector [Eastern Standard Time]"));
  EXPECT_TRUE(zones->itemText(2).startsWith(QStringLiteral("Interface [")));
  EXPECT_EQ(zones->currentIndex(), 1);
  // YESTERDAY AND TODAY counted from UTC now, read in the collector's zone.
  EXPECT_EQ(Shown(start), QStringLiteral("05/14/2024 00:00:00"));
  EXPECT_EQ(Shown(end), QStringLiteral("05/15/2024 05:30:00"));
  // The label converts the shown end from the collector zone: 05:30 plus five hours reads 10:30.
  EXPECT_EQ(utcEnd->text(), QStringLiteral("05/15/2024 10:30:00"));

  start->setDateTime(ToPickerValue(At(2024, 5, 14)));
  end->setDateTime(ToPickerValue(At(2024, 5, 15)));
  // With the collector zone selected, the pickers hold collector times, so midnight shows as 05:00
  // UTC.
  EXPECT_EQ(utcStart->text(), QStringLiteral("05/14/2024 05:00:00"));
  EXPECT_EQ(utcEnd->text(), QStringLiteral("05/15/2024 05:00:00"));
  // Changing the zone reinterprets the same picker values. UTC makes the label equal the picker,
  // and the local zone, on daylight time in May, gives 04:00.
  zones->setCurrentIndex(0);
  EXPECT_EQ(utcStart->text(), QStringLiteral("05/14/2024 00:00:00"));
  zones->setCurrentIndex(2);  // this computer's zone, summer time now
  EXPECT_EQ(utcStart->text(), QStringLiteral("05/14/2024 04:00:00"));
  // The collector zone is selected again before import, so the values handed back are the
  // collector conversions.
  zones->setCurrentIndex(1);

  window.findChild<QAction*>(QStringLiteral("wizard"))->trigger();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(model.WasCancelled());
  // The interactive bounds are the UTC values that the labels showed, not the picker values.
  EXPECT_EQ(model.InteractiveStart(), At(2024, 5, 14, 5));
  EXPECT_EQ(model.InteractiveEnd(), At(2024, 5, 15, 5));
}

}  // namespace
}  // namespace qor
