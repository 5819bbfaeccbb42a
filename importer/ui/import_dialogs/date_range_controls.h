#pragma once
// The controls both date-range windows share: the shortcut list in its frame and the two
// date-and-time pickers in theirs, showing "MM/dd/yyyy HH:mm:ss". The pickers hold naive dates
// (no daylight-saving gap or doubled hour is applied to them): a picker value is exactly the
// DateTime the window's model holds.
#include <QDateTime>

#include "foundation/core/date_time.h"

class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QWidget;

namespace qor {

struct DateRangeControls {
  QGroupBox* shortcutFrame = nullptr;
  QComboBox* shortcuts = nullptr;  // cboRelDateSetting
  QGroupBox* startFrame = nullptr;
  QDateTimeEdit* start = nullptr;  // dtStart
  QGroupBox* endFrame = nullptr;
  QDateTimeEdit* end = nullptr;    // dtEnd
};

// The frames hold only their control; a window adds what else belongs in them.
DateRangeControls BuildDateRangeControls(QWidget* parent);

QDateTime ToPickerValue(const DateTime& value);
DateTime FromPickerValue(const QDateTime& value);
// Sets a picker without reporting it as the user's change.
void SetPickerQuietly(QDateTimeEdit* picker, const DateTime& value);

}  // namespace qor
