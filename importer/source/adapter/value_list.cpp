/*
 * Keeps the samples of one fill in file order and finds quickly which entries lie in a time window
 * and which entry a filter value merges into. The window search uses a running maximum of the time
 * stamps, rebuilt on demand after any change. The merge uses byTime_, which maps each time stamp
 * to a chain of entry numbers in ascending order; it grows as entries are appended and is rebuilt
 * when Set changes an indexed entry.
 */
#include "importer/source/adapter/value_list.h"

#include <algorithm>

namespace qor {

void ValueList::Reset() {
  entries_.assign(1, Entry());
  texts_.clear();
  cursor_ = 1;
  runningMax_.clear();
  runningMaxValid_ = false;
  byTime_.clear();
  // next_[0] stays 0, and entry number 0 ends every chain; the placeholder is never indexed.
  next_.assign(1, 0);
  indexedUpTo_ = 0;
}

std::size_t ValueList::AppendEmpty(std::size_t n) {
  const std::size_t last = LastIndex();
  entries_.resize(entries_.size() + n);
  runningMaxValid_ = false;
  return last;
}

void ValueList::Set(std::size_t index, int64_t time, double value) {
  Entry& e = entries_[index];
  e.time = time;
  e.value = value;
  e.filter = kMissing;
  runningMaxValid_ = false;
  if (index <= indexedUpTo_) {  // an entry the merge index already holds changed its time: index afresh
    byTime_.clear();
    indexedUpTo_ = 0;
  }
}

double ValueList::AddText(const QString& text) {
  texts_.push_back(text);
  return text_cell::make(static_cast<uint32_t>(texts_.size() - 1));
}

void ValueList::indexTimes() {
  if (indexedUpTo_ == 0) next_.assign(entries_.size(), 0);
  next_.resize(entries_.size(), 0);
  for (std::size_t i = indexedUpTo_ + 1; i < entries_.size(); ++i) {
    const auto index = static_cast<uint32_t>(i);
    auto [it, added] = byTime_.try_emplace(entries_[i].time, Chain{index, index});
    if (!added) {
      next_[it->second.tail] = index;
      it->second.tail = index;
    }
  }
  indexedUpTo_ = entries_.size() - 1;
}

void ValueList::MergeFilterValue(int64_t time, double value) {
  if (indexedUpTo_ != LastIndex()) indexTimes();
  const auto it = byTime_.find(time);
  if (it == byTime_.end()) return;
  for (uint32_t i = it->second.head; i != 0; i = next_[i]) {
    // Entries before the cursor are skipped; the cursor moves to the match itself, so a later
    // merge with the same time lands on that entry again.
    if (i >= cursor_) {
      entries_[i].filter = value;
      cursor_ = i;
      return;
    }
  }
}

void ValueList::window(int64_t start, int64_t end, std::size_t* first, std::size_t* stop) {
  if (!runningMaxValid_) {
    runningMax_.resize(entries_.size());
    int64_t max = std::numeric_limits<int64_t>::min();
    runningMax_[0] = max;  // the placeholder is never walked
    for (std::size_t i = 1; i < entries_.size(); ++i) runningMax_[i] = max = std::max(max, entries_[i].time);
    runningMaxValid_ = true;
  }
  const auto begin = runningMax_.begin() + 1;
  *first = static_cast<std::size_t>(std::lower_bound(begin, runningMax_.end(), start) - runningMax_.begin());
  *stop = static_cast<std::size_t>(std::lower_bound(begin, runningMax_.end(), end) - runningMax_.begin());
}

}  // namespace qor
