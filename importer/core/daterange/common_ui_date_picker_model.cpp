/*
 * Fills the plain date-range model from a shortcut name worked out against the clock.
 */
#include "importer/core/daterange/common_ui_date_picker_model.h"

#include "importer/core/daterange/relative_date_range.h"

namespace qor {

void CommonUIDatePickerModel::Load() {
  now_ = clock_.now();
  // Load sets the range from its first clock reading; ChooseShortcut then reads the clock again
  // and overwrites both now and the range.
  const QString initial = RelativeDateShortcuts().at(kDefaultShortcutIndex);
  if (const std::optional<DateRange> range = RelativeDateRange(initial, now_)) range_ = *range;
  ChooseShortcut(initial);
}

bool CommonUIDatePickerModel::ChooseShortcut(const QString& shortcut) {
  const DateTime now = clock_.now();
  const std::optional<DateRange> range = RelativeDateRange(shortcut, now);
  if (!range) return false;
  now_ = now;
  range_ = *range;
  shortcutIndex_ = ShortcutIndex(shortcut);
  return true;
}

}  // namespace qor
