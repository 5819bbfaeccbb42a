#pragma once
// CommonUIDatePickerModel: the local date-range window ("Select Date Range to Import") without
// its window. Start and end are local times of this computer and are handed back as they stand.
//   Load()            now := the clock's time; the pickers take "YESTERDAY AND TODAY" and the
//                     shortcut list selects that entry (which runs the choice once more)
//   ChooseShortcut()  now := the clock's time; the pickers take the shortcut's range
//   setStart/setEnd   the pickers edited by hand; the last values stand
//   Import / Cancel   the toolbar's "wizard" and "cancel" (no check that start lies before end)
// WasCancelled is False at creation and after Import.
#include <QString>

#include "foundation/core/clock.h"
#include "foundation/core/date_time.h"
#include "importer/core/driver/import_seams.h"

namespace qor {

class CommonUIDatePickerModel {
 public:
  static constexpr const char* kCaption = "Select Date Range to Import";
  static constexpr int kHelpTopic = 12058;

  explicit CommonUIDatePickerModel(const Clock& clock) : clock_(clock) {}

  void Load();
  // False (pickers and selection unchanged) for a text that names no shortcut.
  bool ChooseShortcut(const QString& shortcut);
  // The list entry chosen last (-1 before any).
  int shortcutIndex() const { return shortcutIndex_; }

  DateTime now() const { return now_; }
  DateTime start() const { return range_.start; }
  DateTime end() const { return range_.end; }
  void setStart(const DateTime& value) { range_.start = value; }
  void setEnd(const DateTime& value) { range_.end = value; }
  DateRange range() const { return range_; }

  void Import() { wasCancelled_ = false; }
  void Cancel() { wasCancelled_ = true; }
  bool WasCancelled() const { return wasCancelled_; }

 private:
  const Clock& clock_;
  DateTime now_;
  DateRange range_;
  int shortcutIndex_ = -1;
  bool wasCancelled_ = false;
};

}  // namespace qor
