/*
 * Builds the date-range widgets shared by both date pickers: a shortcut list and start and end
 * pickers, each in its own titled frame. It also converts between DateTime and the pickers'
 * QDateTime. Both directions use UTC time, so values round-trip without a zone shift.
 * SetPickerQuietly is how the windows set a picker without triggering their own change handlers.
 */
#include "importer/ui/import_dialogs/date_range_controls.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "importer/core/daterange/relative_date_range.h"

namespace qor {
namespace {

// Each frame gets a QVBoxLayout that Picker, the shortcut list and UtcLabel add rows to.
QGroupBox* Frame(const QString& title, QWidget* parent) {
  auto* frame = new QGroupBox(title, parent);
  new QVBoxLayout(frame);
  return frame;
}

QDateTimeEdit* Picker(const QString& name, QGroupBox* frame) {
  auto* picker = new QDateTimeEdit(frame);
  picker->setObjectName(name);
  picker->setTimeSpec(Qt::UTC);  // naive values: every wall-clock time exists
  picker->setDisplayFormat(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
  picker->setCalendarPopup(true);
  // The picker accepts only dates from 1900-01-01 to 9999-12-31 23:59:59.
  picker->setMinimumDateTime(ToPickerValue(DateTime::of(1900, 1, 1)));
  picker->setMaximumDateTime(ToPickerValue(DateTime::of(9999, 12, 31, 23, 59, 59)));
  frame->layout()->addWidget(picker);
  return picker;
}

}  // namespace

DateRangeControls BuildDateRangeControls(QWidget* parent) {
  DateRangeControls c;
  c.shortcutFrame = Frame(QStringLiteral("Set Using Start and End Date Shortcuts"), parent);
  c.shortcuts = new QComboBox(c.shortcutFrame);
  c.shortcuts->setObjectName(QStringLiteral("cboRelDateSetting"));
  c.shortcuts->setEditable(false);
  // The list shows the relative-date shortcut names in the order RelativeDateShortcuts returns
  // them.
  c.shortcuts->addItems(RelativeDateShortcuts());
  c.shortcuts->setMaxVisibleItems(18);
  c.shortcutFrame->layout()->addWidget(c.shortcuts);
  c.startFrame = Frame(QStringLiteral("Start Date and Time"), parent);
  c.start = Picker(QStringLiteral("dtStart"), c.startFrame);
  c.endFrame = Frame(QStringLiteral("End Date and Time"), parent);
  c.end = Picker(QStringLiteral("dtEnd"), c.endFrame);
  return c;
}

// Uses UTC to match the pickers' time spec, so no local offset is applied.
QDateTime ToPickerValue(const DateTime& value) { return value.toQDateTime(Qt::UTC); }

DateTime FromPickerValue(const QDateTime& value) { return DateTime::fromQDateTime(value); }

// The signals are blocked so a value pushed from the model does not run dateTimeChanged and write
// itself back to the model.
void SetPickerQuietly(QDateTimeEdit* picker, const DateTime& value) {
  const QSignalBlocker block(picker);
  picker->setDateTime(ToPickerValue(value));
}

}  // namespace qor
