/*
 * Checks ValueList against Naive, which writes the same operations as plain linear walks. Index 0
 * is a placeholder in both, real entries start at 1, and the merge cursor starts at 1. A fixed
 * case traces the cursor by hand. Random lists are then built block by block with AppendEmpty and
 * Set, with merges between blocks, and compared on times, filter values, the final cursor and the
 * entries visited in random time windows.
 */
#include "importer/source/adapter/value_list.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace qor {
namespace {

// The walks as written out: what ValueList must give, however it finds it.
struct Naive {
  // The default entry at index 0 keeps Naive's indices equal to ValueList's, whose first real
  // entry is index 1.
  std::vector<ValueList::Entry> entries{ValueList::Entry()};
  std::size_t cursor = 1;

  // Searches forward from the cursor, including the cursor entry itself, fills the first entry
  // with that time and moves the cursor to it. A time that lies only behind the cursor, or that no
  // entry has, changes nothing.
  void merge(int64_t time, double value) {
    for (std::size_t i = cursor; i < entries.size(); ++i) {
      if (entries[i].time == time) {
        entries[i].filter = value;
        cursor = i;
        return;
      }
    }
  }
  // Visits entries with start <= time < end and stops at the first entry at or after end, so a
  // smaller time placed after it is never visited. An end at or before start visits nothing.
  std::vector<std::size_t> window(int64_t start, int64_t end) const {
    std::vector<std::size_t> fed;
    for (std::size_t i = 1; i < entries.size(); ++i) {
      if (entries[i].time >= end) break;
      if (entries[i].time >= start) fed.push_back(i);
    }
    return fed;
  }
};

TEST(ValueListTest, MergeMovesTheCursorToTheEntryItFilled) {
  ValueList list;
  // AppendEmpty returns the last index before the append (0 on an empty list), so the new entries
  // are before+1 to before+4.
  const std::size_t before = list.AppendEmpty(4);
  EXPECT_EQ(before, 0u);
  const int64_t times[] = {10, 20, 20, 30};
  for (std::size_t i = 0; i < 4; ++i) list.Set(i + 1, times[i], double(i));
  list.MergeFilterValue(20, 1.0);  // the first of the two entries at 20
  EXPECT_EQ(list.MergeCursor(), 2u);
  list.MergeFilterValue(20, 2.0);  // the cursor entry itself is searched again
  EXPECT_EQ(list.at(2).filter, 2.0);
  EXPECT_TRUE(std::isnan(list.at(3).filter));
  list.MergeFilterValue(10, 3.0);  // behind the cursor: nothing changes
  EXPECT_TRUE(std::isnan(list.at(1).filter));
  list.MergeFilterValue(25, 4.0);  // no entry at that time
  EXPECT_EQ(list.MergeCursor(), 2u);
  list.MergeFilterValue(30, 5.0);
  EXPECT_EQ(list.at(4).filter, 5.0);
  list.Reset();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.MergeCursor(), 1u);
}

TEST(ValueListTest, AgreesWithTheLinearWalksOnRandomLists) {
  std::mt19937 random(2026);
  for (int round = 0; round < 200; ++round) {
    ValueList list;
    Naive naive;
    const int blocks = 1 + int(random() % 5);
    for (int b = 0; b < blocks; ++b) {
      // A block of a file: mostly rising times, some left empty (time 0), some out of order.
      const std::size_t n = 1 + random() % 12;
      const std::size_t last = list.AppendEmpty(n);
      naive.entries.resize(naive.entries.size() + n);
      for (std::size_t i = 1; i <= n; ++i) {
        if (random() % 4 == 0) continue;
        // Times rise as b*10+i, but one in six is lowered by up to 7, so times can repeat or fall.
        // Skipped entries keep time 0.
        const int64_t time = int64_t(b * 10 + i) + (random() % 6 == 0 ? -int64_t(random() % 8) : 0);
        list.Set(last + i, time, double(i));
        naive.entries[last + i].time = time;
        naive.entries[last + i].value = double(i);
      }
      for (int m = 0; m < 6; ++m) {
        // Merge times run from -2 to 57, so some match no entry and some match only entries behind
        // the cursor.
        const int64_t time = int64_t(random() % 60) - 2;
        list.MergeFilterValue(time, double(m));
        naive.merge(time, double(m));
      }
    }
    ASSERT_EQ(list.LastIndex(), naive.entries.size() - 1);
    for (std::size_t i = 1; i < naive.entries.size(); ++i) {
      EXPECT_EQ(list.at(i).time, naive.entries[i].time);
      const double a = list.at(i).filter, e = naive.entries[i].filter;
      EXPECT_TRUE(a == e || (std::isnan(a) && std::isnan(e))) << "round " << round << " entry " << i;
    }
    EXPECT_EQ(list.MergeCursor(), naive.cursor);
    for (int w = 0; w < 10; ++w) {
      // end can lie up to 3 below start, which gives empty and inverted windows.
      const int64_t start = int64_t(random() % 70) - 5, end = start + int64_t(random() % 25) - 3;
      std::vector<std::size_t> fed;
      list.forEachInWindow(DateTime::fromSeconds(start), DateTime::fromSeconds(end),
                           [&](const ValueList::Entry& e) { fed.push_back(std::size_t(&e - &list.at(0))); });
      EXPECT_EQ(fed, naive.window(start, end)) << "round " << round << " window " << start << ".." << end;
    }
  }
}

}  // namespace
}  // namespace qor
