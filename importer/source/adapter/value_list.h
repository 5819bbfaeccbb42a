#pragma once
// ValueList: the source adapter's cache of samples. Entry 0 is a placeholder with time 0; real
// entries follow from 1 in the order the files were read, each with a time stamp, a value and a
// filter value: a number, NaN for a missing value, or a text cell (text_cell.h) made by AddText
// and read back with text(). Entries that were reserved but never filled keep time 0. A merge
// cursor (entry number, from 1) serves the filter merge.
//
// MergeFilterValue(t, v): from the cursor to the last entry, the first entry stamped exactly t
// gets v as its filter value and becomes the cursor; nothing changes when there is none.
// forEachInWindow(start, end, fn): the walk from entry 1 that hands fn every entry stamped at or
// after start, ending at the first entry stamped at or after end (the list is in time order).
// Both give the results of the plain linear walks, in time independent of the list's length.
#include <cmath>
#include <cstdint>
#include <limits>
#include <QString>
#include <unordered_map>
#include <vector>

#include "foundation/core/date_time.h"
#include "importer/source/cache/text_cell.h"
#include "importer/source/stats/source_value.h"

namespace qor {

class ValueList {
 public:
  static constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
  struct Entry {
    int64_t time = 0;  // seconds since the zero date
    double value = kMissing;
    double filter = kMissing;
  };

  ValueList() { Reset(); }

  // Back to the placeholder alone, cursor at 1.
  void Reset();
  // Adds n empty entries after the last one; returns the number of the last entry before them.
  std::size_t AppendEmpty(std::size_t n);
  std::size_t LastIndex() const { return entries_.size() - 1; }
  // Real entries (the placeholder not counted).
  std::size_t Count() const { return entries_.size() - 1; }
  const Entry& at(std::size_t index) const { return entries_[index]; }
  // Fills an entry appended by AppendEmpty.
  void Set(std::size_t index, int64_t time, double value);
  // Keeps a text until the next Reset; returns the cell that stands for it in Set or the merge.
  double AddText(const QString& text);
  const QString& text(double cell) const { return texts_[text_cell::indexOf(cell)]; }
  // A value or filter value of an entry as the statistics take it: missing, a number or a text.
  SourceValue sourceValue(double cell) const {
    if (text_cell::isText(cell)) return SourceValue(text(cell));
    return std::isnan(cell) ? SourceValue() : SourceValue(cell);
  }
  void MergeFilterValue(int64_t time, double value);
  std::size_t MergeCursor() const { return cursor_; }

  template <typename Fn>
  void forEachInWindow(DateTime start, DateTime end, Fn&& fn) {
    std::size_t first = 0, stop = 0;
    window(start.secondsSinceZero(), end.secondsSinceZero(), &first, &stop);
    const int64_t from = start.secondsSinceZero();
    for (std::size_t i = first; i < stop; ++i) {
      if (entries_[i].time >= from) fn(entries_[i]);
    }
  }

 private:
  void window(int64_t start, int64_t end, std::size_t* first, std::size_t* stop);
  void indexTimes();

  std::vector<Entry> entries_;
  std::vector<QString> texts_;
  std::size_t cursor_ = 1;
  // Running maximum of the time stamps from entry 1 on: the walk's stops are where it first
  // reaches a bound. Rebuilt after the list changed.
  std::vector<int64_t> runningMax_;
  bool runningMaxValid_ = false;
  // Entry numbers by time stamp, ascending, for the merge: head and tail of a chain through next_.
  struct Chain {
    uint32_t head, tail;
  };
  std::unordered_map<int64_t, Chain> byTime_;
  std::vector<uint32_t> next_;
  std::size_t indexedUpTo_ = 0;  // entries 1..indexedUpTo_ are in byTime_
};

}  // namespace qor
