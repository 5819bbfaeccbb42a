/*
 * Keeps the tag tab's two lists: the available list, filled by clearAllTags and appendAllTags, and
 * the configured list, which InsertSorted keeps sorted ignoring case. Selected rows and current
 * rows are checked against their list when set. They are reset whenever the configured list is
 * loaded, added to or removed from, so the row numbers held never refer to shifted entries.
 * LoadConfiguredTags and ApplyTags move the configured list to and from the TAG keys.
 * keepStoredTags_ blocks writing when the stored count could not be read. Searches start after the
 * current row and wrap.
 */
#include "common/collector_settings/tag_selection_model.h"

#include <algorithm>

#include "common/collector_config_keys.h"
#include "common/collector_settings/settings_numbers.h"
#include "foundation/config/qor_configuration.h"
#include "foundation/host/common_collector_utilities.h"
#include "foundation/msgbox/qor_msgbox_handler.h"

namespace qor {
namespace {

// Fails the build if the model's limit and the key constants' limit differ, since ApplyTags
// empties TAG keys up to kMaxTags.
static_assert(TagSelectionModel::kMaxTags == CollectorKeys::kMaxTags);

// Used both to place keys and to search them, so the sort order and the search order agree.
bool LessIgnoringCase(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

// Valid rows only, each once, in ascending order.
QList<int> ValidRows(const QList<int>& rows, qsizetype count) {
  QList<int> result;
  // Rows {3, -1, 1, 3} with count 4 give {1, 3}.
  for (int row : rows)
    if (row >= 0 && row < count && !result.contains(row)) result << row;
  std::sort(result.begin(), result.end());
  return result;
}

}  // namespace

TagSelectionModel::TagSelectionModel(const CollectorSettingsContext& context) : context_(context) {}

QString TagSelectionModel::allTagsLabel() const {
  return QStringLiteral("All Available Tags (") + QString::number(allTags_.size()) + QStringLiteral(")");
}

QString TagSelectionModel::filterTagsLabel() const {
  return QStringLiteral("Filter Tag List (") + QString::number(filterTags_.size()) + QStringLiteral(")");
}

void TagSelectionModel::clearAllTags() {
  allTags_.clear();
  selectedAll_.clear();
  // Rows of the old list would name other keys in the new one.
  currentAll_ = -1;
}

// Appends in the given order without dropping duplicates; the selection is left as it was.
void TagSelectionModel::appendAllTags(const QStringList& keys) { allTags_ += keys; }

void TagSelectionModel::setSelectedAll(const QList<int>& rows) { selectedAll_ = ValidRows(rows, allTags_.size()); }

void TagSelectionModel::setSelectedFilter(const QList<int>& rows) {
  selectedFilter_ = ValidRows(rows, filterTags_.size());
}

// An out-of-range row becomes -1, so the next search starts at row 0.
void TagSelectionModel::setCurrentAll(int row) { currentAll_ = row >= 0 && row < allTags_.size() ? row : -1; }

void TagSelectionModel::setCurrentFilter(int row) {
  currentFilter_ = row >= 0 && row < filterTags_.size() ? row : -1;
}

QString TagSelectionModel::TagKey(int n) const {
  // For n = 7 this is the root, the tag prefix and "7" joined.
  return QLatin1String(CollectorKeys::kDefaultRoot) + QLatin1String(CollectorKeys::kTagPrefix) + QString::number(n);
}

bool TagSelectionModel::LoadConfiguredTags() {
  // Everything is reset first, so a failed load leaves the configured list empty and nothing
  // selected.
  filterTags_.clear();
  selectedFilter_.clear();
  currentFilter_ = -1;
  keepStoredTags_ = false;
  const QString countText =
      context_.config.item(QLatin1String(CollectorKeys::kDefaultRoot) + QLatin1String(CollectorKeys::kTagCount));
  int count = 0;
  // A blank count means no tags, not an error.
  if (!countText.trimmed().isEmpty()) {
    // "2500" loads 2000 tags. "abc" fails and sets keepStoredTags_, so ApplyTags later writes
    // nothing.
    const auto number = ClampedWholeNumber(countText, 0, kMaxTags);
    if (!number) {
      keepStoredTags_ = true;
      return false;
    }
    count = *number;
  }
  // Each stored entry is inserted unchecked, so an empty entry sorts first and duplicate entries
  // stay.
  for (int n = 1; n <= count; ++n) InsertSorted(context_.config.item(TagKey(n)));
  return true;
}

void TagSelectionModel::ApplyTags() {
  // Nothing is written, count included, until an edit clears the flag.
  if (keepStoredTags_) return;
  QorConfiguration& config = context_.config;
  const int count = static_cast<int>(filterTags_.size());
  // Written in sorted order, so a tag's number can differ from the one it was loaded under.
  for (int n = 1; n <= count; ++n) config.setItem(TagKey(n), filterTags_[n - 1]);
  config.setItem(QLatin1String(CollectorKeys::kDefaultRoot) + QLatin1String(CollectorKeys::kTagCount),
                 QString::number(count));
  // With 3 configured tags, TAG4 up to TAG2000 are set empty, removing leftovers of a longer list.
  for (int n = count + 1; n <= kMaxTags; ++n) config.setItem(TagKey(n), QString());
}

bool TagSelectionModel::IsConfigured(const QString& key) const {
  // Keys equal but for case stand together in the sorted list.
  auto it = std::lower_bound(filterTags_.cbegin(), filterTags_.cend(), key, LessIgnoringCase);
  for (; it != filterTags_.cend() && QString::compare(*it, key, Qt::CaseInsensitive) == 0; ++it) {
    // Only an exact match counts, so "Tag" and "tag" can both be configured.
    if (*it == key) return true;
  }
  return false;
}

void TagSelectionModel::InsertSorted(const QString& key) {
  // upper_bound places the key after any key equal to it but for case, keeping the order of
  // arrival among them.
  const auto at = std::upper_bound(filterTags_.cbegin(), filterTags_.cend(), key, LessIgnoringCase);
  filterTags_.insert(at - filterTags_.cbegin(), key);
}

bool TagSelectionModel::AddIfNew(const QString& key) {
  if (IsConfigured(key)) return true;
  // Same as size >= kMaxTags, so the key that would be the 2001st is refused.
  if (filterTags_.size() > kMaxTags - 1) {
    context_.msgBox.QorMsgBox(QStringLiteral("You have reached the maximum allowed tags to export.\r\n") +
                                  QStringLiteral("You can export up to %1 tags.").arg(kMaxTags),
                              MsgBox::kOkOnly | MsgBox::kExclamation);
    context_.utilities.writeActivity(
        QStringLiteral("WARNING: Attempted to exceed the maximum allowed tag count of %1").arg(kMaxTags), 0);
    // Keys added before the limit was reached stay added.
    return false;
  }
  InsertSorted(key);
  // After any addition the list is written by ApplyTags again, even if it was loaded empty because
  // of an unreadable count.
  keepStoredTags_ = false;
  return true;
}

bool TagSelectionModel::AddSelected() {
  // The rows shift in the configured list only; its selection no longer names the same keys.
  selectedFilter_.clear();
  currentFilter_ = -1;
  // selectedAll_ was checked against allTags_, which only grows until clearAllTags empties both,
  // so each row indexes a live key.
  for (int row : selectedAll_) {
    if (!AddIfNew(allTags_[row])) return false;
  }
  return true;
}

bool TagSelectionModel::AddAll() {
  selectedFilter_.clear();
  currentFilter_ = -1;
  for (const QString& key : allTags_) {
    if (!AddIfNew(key)) return false;
  }
  return true;
}

void TagSelectionModel::RemoveSelected() {
  // From the last row to the first, so the rows still to remove keep their numbers.
  for (auto it = selectedFilter_.crbegin(); it != selectedFilter_.crend(); ++it) filterTags_.removeAt(*it);
  // The flag is cleared only when something was removed, so removing with no selection keeps
  // stored tags protected.
  if (!selectedFilter_.isEmpty()) keepStoredTags_ = false;
  selectedFilter_.clear();
  currentFilter_ = -1;
}

void TagSelectionModel::RemoveAll() {
  filterTags_.clear();
  selectedFilter_.clear();
  currentFilter_ = -1;
  // Even the emptied list then overwrites the stored tags on the next ApplyTags.
  keepStoredTags_ = false;
}

int TagSelectionModel::FindItem(const QStringList& list, const QString& text, int start) {
  const int count = static_cast<int>(list.size());
  // For list {"a1", "b", "a2"} and text "a", start 1 finds row 2. Start 3 finds nothing in this
  // loop, and the loop below finds row 0.
  for (int i = std::max(start, 0); i < count; ++i) {
    if (list[i].contains(text, Qt::CaseInsensitive)) return i;
  }
  // With start 1 the only earlier row is the current row 0, so no wrap is tried.
  if (start >= 2) {
    // min keeps a start past the end in range: start 10 on 4 rows scans rows 0 to 3.
    for (int i = 0; i < std::min(start, count); ++i) {
      if (list[i].contains(text, Qt::CaseInsensitive)) return i;
    }
  }
  return -1;
}

int TagSelectionModel::SearchAll(const QString& text) {
  // A current row of -1 makes the search start at row 0.
  const int found = FindItem(allTags_, text, currentAll_ + 1);
  if (found >= 0) {
    // A miss returns -1 without touching the selection or the current row.
    selectedAll_ = {found};
    currentAll_ = found;
  }
  return found;
}

int TagSelectionModel::SearchFilter(const QString& text) {
  const int found = FindItem(filterTags_, text, currentFilter_ + 1);
  if (found >= 0) {
    selectedFilter_ = {found};
    currentFilter_ = found;
  }
  return found;
}

}  // namespace qor
