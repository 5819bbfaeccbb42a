#pragma once
// TagSelectionModel: the logic of the configuration dialog's "Select Tags" tab.
//
// Two lists of tag keys ("[FloatTable].name", "[StringTable].name"):
//  - the available list (lstAllTags) keeps the order the keys were added in (the datalog's order);
//  - the configured list (lstFilterTags) is always sorted alphabetically ignoring case, so the
//    keys of one table stand together; keys equal but for case keep the order they came in.
// Both allow several selected rows and have a current row (the one a search starts after).
//
// LoadConfiguredTags reads M52904\TAG1 .. TAGn, n = M52904\TAGCOUNT limited to 0..2000, empty
// entries included. ApplyTags writes the configured list in its sorted order as TAG1 .. TAGn,
// TAGCOUNT n, and empties every later TAG key up to TAG2000. When the stored count is not a number
// the configured list cannot be known: it loads empty and ApplyTags leaves every tag key as
// stored until the list is edited, so applying other settings never wipes the tags.
// Adding stops at 2000 configured tags with "You have reached the maximum allowed tags to
// export." CR LF "You can export up to 2000 tags." and the activity line "WARNING: Attempted to
// exceed the maximum allowed tag count of 2000". A key already configured (exact comparison) is
// not added again. Configuration reads and writes raise QorError for an undeclared key.
#include <QList>
#include <QString>
#include <QStringList>

#include "common/collector_settings/collector_settings_context.h"

namespace qor {

class TagSelectionModel {
 public:
  static constexpr int kMaxTags = 2000;

  explicit TagSelectionModel(const CollectorSettingsContext& context);

  // The available list.
  const QStringList& allTags() const { return allTags_; }
  QString allTagsLabel() const;  // "All Available Tags (<count>)"
  void clearAllTags();
  void appendAllTags(const QStringList& keys);
  // The configured list.
  const QStringList& filterTags() const { return filterTags_; }
  QString filterTagsLabel() const;  // "Filter Tag List (<count>)"

  // Selected rows (out-of-range rows are dropped) and the current row (-1: none).
  void setSelectedAll(const QList<int>& rows);
  QList<int> selectedAll() const { return selectedAll_; }
  void setSelectedFilter(const QList<int>& rows);
  QList<int> selectedFilter() const { return selectedFilter_; }
  void setCurrentAll(int row);
  int currentAll() const { return currentAll_; }
  void setCurrentFilter(int row);
  int currentFilter() const { return currentFilter_; }

  // False when M52904\TAGCOUNT is not a number (the list is then empty; see above).
  bool LoadConfiguredTags();
  void ApplyTags();
  bool storedTagsKept() const { return keepStoredTags_; }

  // ">" (and a double click on the available list), ">>": False when the limit stopped the adding.
  bool AddSelected();
  bool AddAll();
  // "<" and "<<".
  void RemoveSelected();
  void RemoveAll();

  // The first row from start on containing text (ignoring case); when there is none and start is
  // 2 or more, the first such row before start. -1 when nothing matches.
  static int FindItem(const QStringList& list, const QString& text, int start);
  // "Search" beside each list: from the row after the current one; a found row becomes the only
  // selected row and the current row. Returns the row, or -1 (nothing changes).
  int SearchAll(const QString& text);
  int SearchFilter(const QString& text);

 private:
  bool IsConfigured(const QString& key) const;
  void InsertSorted(const QString& key);
  // Adds a key unless it is configured; False (after telling the user) when the list is full.
  bool AddIfNew(const QString& key);
  QString TagKey(int n) const;

  CollectorSettingsContext context_;
  QStringList allTags_;
  QStringList filterTags_;
  QList<int> selectedAll_;
  QList<int> selectedFilter_;
  int currentAll_ = -1;
  int currentFilter_ = -1;
  bool keepStoredTags_ = false;
};

}  // namespace qor
