#include "importer/source/reader/text_map.h"

#include <gtest/gtest.h>

#include <set>

namespace qor {
namespace {

TEST(FlatTextMapTest, FindsEveryKeyThroughCollisionsAndGrowth) {
  FlatTextMap<int> map;
  EXPECT_EQ(map.find("none"), nullptr);  // an empty map
  // Keys of one hash share a probe chain; long keys leave the slot's inline text.
  const std::string longKey(100, 'k');
  struct Case {
    std::string key;
    std::size_t hash;
  } cases[] = {{"a", 7}, {"b", 7}, {std::string("AREA1\0FLOW", 10), 7}, {longKey, 7}, {"", 8}, {"c", 15}};
  int value = 0;
  for (const Case& c : cases) EXPECT_TRUE(map.try_emplace(c.key, c.hash, ++value)) << c.key;
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(map.try_emplace("key" + std::to_string(i), 1000 + i));  // grows
  EXPECT_FALSE(map.try_emplace("a", 7, 99));  // the first value stays
  value = 0;
  for (const Case& c : cases) {
    const int* found = map.find(c.key, c.hash);
    ASSERT_NE(found, nullptr) << c.key;
    EXPECT_EQ(*found, ++value) << c.key;
  }
  EXPECT_EQ(map.find("AREA1", 7), nullptr);  // a prefix of a key of the same hash
  EXPECT_EQ(map.find("d", 7), nullptr);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(*map.find("key" + std::to_string(i)), 1000 + i);
  EXPECT_EQ(map.size(), 1006u);
  std::set<std::string> seen;
  map.forEach([&](std::string_view key, int) { seen.emplace(key); });
  EXPECT_EQ(seen.size(), 1006u);
  EXPECT_TRUE(seen.count(longKey));
}

}  // namespace
}  // namespace qor
