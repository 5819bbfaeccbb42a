// The tag value cache: keys in the order added, each once and case-sensitive, the latest value
// of each, and the lines it writes for unknown tags and indexes.
#include <gtest/gtest.h>

#include <QStringList>
#include <utility>
#include <vector>

#include "collector/cache/common_collector_data_in_memory_cache.h"

namespace qor {
namespace {

// Each test gets a fresh cache whose log callback appends (line, level) pairs to lines. Tests then
// compare exactly what was written, in order.
class CacheTest : public ::testing::Test {
 protected:
  std::vector<std::pair<QString, int>> lines;
  // lines is declared before cache, so it is constructed before the callback that captures this
  // can use it.
  CommonCollectorDataInMemoryCache cache{[this](const QString& line, int level) { lines.emplace_back(line, level); }};
};

TEST_F(CacheTest, KeepsKeysInOrderOnceEachAndCaseSensitive) {
  cache.AddSourceTag(QStringLiteral("[FloatTable].FIT101"));
  // A duplicate is ignored; a key that differs only in case is new; the empty string is not added.
  // That leaves 2.
  cache.AddSourceTag(QStringLiteral("[FloatTable].FIT101"));
  cache.AddSourceTag(QStringLiteral("[FloatTable].fit101"));
  cache.AddSourceTag(QString());
  EXPECT_EQ(cache.TagCount(), 2);
  EXPECT_EQ(cache.GetTag(0), QStringLiteral("[FloatTable].FIT101"));
  EXPECT_EQ(cache.GetTag(1), QStringLiteral("[FloatTable].fit101"));
  // Out-of-range indexes, past the end or negative, give the empty string and write no line, as
  // the final check shows.
  EXPECT_EQ(cache.GetTag(2), QString());
  EXPECT_EQ(cache.GetTag(-1), QString());
  EXPECT_TRUE(cache.Exists(QStringLiteral("[FloatTable].fit101")));
  EXPECT_FALSE(cache.Exists(QStringLiteral("[FLOATTABLE].FIT101")));
  EXPECT_FALSE(cache.Exists(QString()));
  EXPECT_TRUE(lines.empty());
}

TEST_F(CacheTest, AddingTheSameKeyTwiceLeavesOneEntry) {
  cache.AddSourceTag(QStringLiteral("A"));
  cache.AddSourceTag(QStringLiteral("A"));
  EXPECT_EQ(cache.TagCount(), 1);
  // After one key, index 1 is already past the end.
  EXPECT_EQ(cache.GetTag(1), QString());
}

TEST_F(CacheTest, HoldsTheLatestValueOfEachKindStartingWithTheEmptyText) {
  cache.AddSourceTag(QStringLiteral("A"));
  cache.AddSourceTag(QStringLiteral("B"));
  // A key with no value yet reads as an empty QString, not as an invalid QVariant.
  EXPECT_EQ(cache.GetCurrentValueByTag(QStringLiteral("A")), QVariant(QString()));
  cache.UpdateSourceTagValue(QStringLiteral("A"), 3.5);
  cache.UpdateSourceTagValue(QStringLiteral("A"), 4.25);
  cache.UpdateSourceTagValue(QStringLiteral("B"), QStringLiteral("RUNNING"));
  EXPECT_EQ(cache.GetCurrentValueByTag(QStringLiteral("A")).toDouble(), 4.25);
  EXPECT_EQ(cache.GetCurrentValueByIndex(1), QVariant(QStringLiteral("RUNNING")));
  // Storing an invalid QVariant gives a null value back; it does not fall back to the empty text.
  cache.UpdateSourceTagValue(QStringLiteral("B"), QVariant());
  EXPECT_TRUE(cache.GetCurrentValueByIndex(1).isNull());
}

TEST_F(CacheTest, WritesTheReadLinesAtLevelTwo) {
  cache.AddSourceTag(QStringLiteral("A"));
  cache.UpdateSourceTagValue(QStringLiteral("A"), 0.1);
  // A read by tag writes "name = value". A read by index writes its trace line even when the index
  // is valid. Both are at level 2.
  cache.GetCurrentValueByTag(QStringLiteral("A"));
  cache.GetCurrentValueByIndex(0);
  const std::vector<std::pair<QString, int>> expected{
      {QStringLiteral("A = 0.1"), 2}, {QStringLiteral("GetCurrentValueByIndex index='0' TagCount='1'"), 2}};
  EXPECT_EQ(lines, expected);
}

TEST_F(CacheTest, UnknownTagsAndIndexesChangeNothingAndSayWhy) {
  cache.AddSourceTag(QStringLiteral("A"));
  // " A" with a leading space does not match "A", so the update fails at level 1 and the key count
  // stays 1.
  cache.UpdateSourceTagValue(QStringLiteral(" A"), 7);
  EXPECT_EQ(cache.TagCount(), 1);
  EXPECT_EQ(cache.GetCurrentValueByTag(QStringLiteral("a")), QVariant(QString()));
  // A bad index writes two lines: the level-2 trace and then the level-1 failure.
  EXPECT_EQ(cache.GetCurrentValueByIndex(1), QVariant(QString()));
  const std::vector<std::pair<QString, int>> expected{
      {QStringLiteral("Not able to update source tag value for tag ' A' with value '7'"), 1},
      {QStringLiteral("Not able to find tag 'a'"), 1},
      {QStringLiteral("GetCurrentValueByIndex index='1' TagCount='1'"), 2},
      {QStringLiteral("Not able to find index '1' in the list of 1 items"), 1}};
  EXPECT_EQ(lines, expected);
  // The failed updates left A's value at the empty text.
  EXPECT_EQ(cache.GetCurrentValueByTag(QStringLiteral("A")), QVariant(QString()));
}

TEST_F(CacheTest, ClearForgetsEveryKeyAndValue) {
  cache.AddSourceTag(QStringLiteral("A"));
  cache.AddSourceTag(QStringLiteral("B"));
  cache.UpdateSourceTagValue(QStringLiteral("A"), 1);
  cache.Clear();
  EXPECT_EQ(cache.TagCount(), 0);
  // The indexes -1 to 2 cover negative, formerly used and past-the-end positions.
  for (int i = -1; i < 3; ++i) EXPECT_EQ(cache.GetTag(i), QString()) << i;
  EXPECT_FALSE(cache.Exists(QStringLiteral("A")));
  cache.AddSourceTag(QStringLiteral("B"));
  // A key added after Clear starts again at index 0 with the empty value.
  EXPECT_EQ(cache.GetTag(0), QStringLiteral("B"));
  EXPECT_EQ(cache.GetCurrentValueByTag(QStringLiteral("B")), QVariant(QString()));
}

TEST_F(CacheTest, KeepsTheTimeOfEachValueAndTellsTheObserver) {
  std::vector<std::pair<QString, QString>> seen;  // tag, time (empty: none)
  cache.setValueObserver([&](const QString& tag, const QVariant&, const std::optional<DateTime>& time) {
    // The observer gets the tag, the value and an optional time; the test keeps the time as SQL
    // text, or empty when there is none.
    seen.emplace_back(tag, time ? time->toText(DateFormat::Sql) : QString());
  });
  cache.AddSourceTag(QStringLiteral("A"));
  EXPECT_FALSE(cache.GetCurrentTimeByTag(QStringLiteral("A")).has_value());
  cache.UpdateSourceTagValue(QStringLiteral("A"), 2.5, DateTime::of(2024, 1, 31, 14, 59));
  EXPECT_EQ(cache.GetCurrentTimeByTag(QStringLiteral("A")), DateTime::of(2024, 1, 31, 14, 59));
  // A value without a time leaves none behind: the old time would belong to another value.
  cache.UpdateSourceTagValue(QStringLiteral("A"), 3.5);
  EXPECT_FALSE(cache.GetCurrentTimeByTag(QStringLiteral("A")).has_value());
  // An unknown key is not stored and not reported to the observer.
  cache.UpdateSourceTagValue(QStringLiteral("B"), 1, DateTime::of(2024, 1, 31, 15, 0));
  // The unknown key B gets no time, and expected lists only A's two updates, so the observer never
  // saw B.
  EXPECT_FALSE(cache.GetCurrentTimeByTag(QStringLiteral("B")).has_value());
  const std::vector<std::pair<QString, QString>> expected{{QStringLiteral("A"), QStringLiteral("2024-01-31 14:59:00")},
                                                          {QStringLiteral("A"), QString()}};
  EXPECT_EQ(seen, expected);
  cache.Clear();
  // Clear drops the stored times as well.
  EXPECT_FALSE(cache.GetCurrentTimeByTag(QStringLiteral("A")).has_value());
}

TEST_F(CacheTest, HoldsTwoThousandKeys) {
  // Keys are numbered from 1, so T2000 sits at index 1999 and T1234 at index 1233.
  for (int i = 1; i <= 2000; ++i) cache.AddSourceTag(QStringLiteral("[FloatTable].T%1").arg(i));
  ASSERT_EQ(cache.TagCount(), 2000);
  EXPECT_EQ(cache.GetTag(1999), QStringLiteral("[FloatTable].T2000"));
  cache.UpdateSourceTagValue(QStringLiteral("[FloatTable].T1234"), 12.5);
  EXPECT_EQ(cache.GetCurrentValueByIndex(1233).toDouble(), 12.5);
}

}  // namespace
}  // namespace qor
