/*
 * Checks a string-keyed hash table whose keys hash by packing their Latin-1 codes four to a 32-bit
 * word and XOR-ing the words, with the bucket taken as the non-negative remainder. Entries live in
 * numbered slots of a pool that starts at the list size and grows by the chunk size. Keys and
 * Values enumerate bucket by bucket, each bucket in insertion order. Failing calls raise QorError
 * with fixed numbers and descriptions and leave the table as it was.
 */
#include "foundation/config/hash_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/config/expect_qor_error.h"

namespace qor {
namespace {

// Builds the expected key lists from UTF-8 literals, so non-ASCII keys compare as Qt strings.
QStringList keysOf(std::initializer_list<const char*> keys) {
  QStringList out;
  for (const char* k : keys) out << QString::fromUtf8(k);
  return out;
}

TEST(HashTableTest, HashPacksLatin1CodesLittleEndianAndXorsTheWords) {
  struct Case {
    const char* key;
    int32_t hash;
  } cases[] = {
      {"A", 0x41},
      {"ABCD", 0x44434241},
      {"ABCDE", 0x44434241 ^ 0x45},
      {"ABCDABCD", 0},                                  // equal words cancel out
      {"abc\xC3\xA9", static_cast<int32_t>(0xE9636261)},  // "abcé": é is Latin-1 0xE9, the word is negative
      {"\xE2\x82\xAC", 0x3F},                           // "€" is outside Latin-1: counts as '?'
  };
  // HashOf is static, so it is checked without any table.
  for (const auto& c : cases) EXPECT_EQ(HashTable<int>::HashOf(QString::fromUtf8(c.key)), c.hash) << c.key;
}

// HashSize 8: the bucket is the low three bits of the XOR of the characters at positions 0, 4, 8 ...
//   "H" 0x48 -> 0, "P" 0x50 -> 0, "A" 0x41 -> 1, "I" 0x49 -> 1, "Q" 0x51 -> 1, "é" 0xE9 -> 1,
//   "B" 0x42 -> 2, "ABCDE" 0x41^0x45 -> 4, "€" ('?' 0x3F) -> 7, "?" 0x3F -> 7.
// Pool of 4 slots growing by 2: slots are taken 1, 2, 3 ... and freed slots are reused last freed first.
TEST(HashTableTest, EnumerationFollowsBucketsThenInsertionOrderThroughRemovalAndGrowth) {
  HashTable<QString> table;
  // 8 buckets, a pool of 4 slots, growth by 2.
  table.SetSize(8, 4, 2);
  struct Step {
    bool add;  // false: remove
    const char* key;
    int32_t slot;  // slot taken by an add
    int32_t pool;
    QStringList order;
  } steps[] = {
      {true, "B", 1, 4, keysOf({"B"})},
      {true, "A", 2, 4, keysOf({"A", "B"})},
      {true, "H", 3, 4, keysOf({"H", "A", "B"})},
      {true, "I", 4, 4, keysOf({"H", "A", "I", "B"})},
      {true, "P", 5, 6, keysOf({"H", "P", "A", "I", "B"})},  // pool full: grows by 2
      {true, "ABCDE", 6, 6, keysOf({"H", "P", "A", "I", "B", "ABCDE"})},
      {false, "A", 0, 6, keysOf({"H", "P", "I", "B", "ABCDE"})},  // frees slot 2
      {false, "H", 0, 6, keysOf({"P", "I", "B", "ABCDE"})},       // frees slot 3, now first free
      {true, "Q", 3, 6, keysOf({"P", "I", "Q", "B", "ABCDE"})},
      {true, "A", 2, 6, keysOf({"P", "I", "Q", "A", "B", "ABCDE"})},  // back at the end of its chain
      {true, "\xC3\xA9", 7, 8, keysOf({"P", "I", "Q", "A", "\xC3\xA9", "B", "ABCDE"})},
      {true, "\xE2\x82\xAC", 8, 8, keysOf({"P", "I", "Q", "A", "\xC3\xA9", "B", "ABCDE", "\xE2\x82\xAC"})},
      {true, "?", 9, 10, keysOf({"P", "I", "Q", "A", "\xC3\xA9", "B", "ABCDE", "\xE2\x82\xAC", "?"})},
  };
  // Slot numbers start at 1. The fifth add finds slots 1..4 taken and grows the pool from 4 to 6;
  // "é" needs slot 7 and grows it to 8, and "?" needs slot 9 and grows it to 10.
  for (const auto& s : steps) {
    const QString key = QString::fromUtf8(s.key);
    if (s.add) {
      // Each value is its key lowered, so Values can be checked against the expected key order.
      table.Add(key, key.toLower());
      EXPECT_EQ(table.SlotOf(key), s.slot) << s.key;
    } else {
      table.Remove(key);
      EXPECT_FALSE(table.Exists(key)) << s.key;
    }
    EXPECT_EQ(table.PoolSize(), s.pool) << s.key;
    // ASSERT stops at the first wrong order, since every later step builds on it.
    ASSERT_EQ(table.Keys(), s.order) << "after " << (s.add ? "adding " : "removing ") << s.key;
    EXPECT_EQ(table.Count(), s.order.size());
    QStringList lowered;
    for (const QString& k : s.order) lowered << k.toLower();
    EXPECT_EQ(table.Values(), QList<QString>(lowered.begin(), lowered.end()));
  }
  // "€" and "?" share a bucket but stay two keys.
  EXPECT_EQ(table.item(QStringLiteral("?")), QStringLiteral("?"));
  EXPECT_EQ(table.item(QString::fromUtf8("\xE2\x82\xAC")), QString::fromUtf8("\xE2\x82\xAC"));
}

TEST(HashTableTest, BucketOfANegativeHashIsTheNonNegativeRemainder) {
  // HashOf("abcé") = -379362719: the remainder modulo 10 is 1 (taken as unsigned it would be 7).
  HashTable<int> table;
  table.SetSize(10);
  for (const char* key : {"1", "abc\xC3\xA9", "3", "("}) table.Add(QString::fromUtf8(key), 0);
  // buckets: "(" 0x28 -> 0, "abcé" -> 1, "3" 0x33 -> 1, "1" 0x31 -> 9
  EXPECT_EQ(table.Keys(), keysOf({"(", "abc\xC3\xA9", "3", "1"}));
}

TEST(HashTableTest, ItemGetsAndSetsWithoutErrorsForAbsentKeys) {
  HashTable<int> numbers;
  // Reading an absent key gives the value type's default and adds nothing, so Count is 1 after the
  // two setItem calls.
  EXPECT_EQ(numbers.item(QStringLiteral("missing")), 0);
  numbers.setItem(QStringLiteral("k"), 7);
  // setItem adds a missing key and replaces the value of an existing one.
  numbers.setItem(QStringLiteral("k"), 8);
  EXPECT_EQ(numbers.item(QStringLiteral("k")), 8);
  EXPECT_EQ(numbers.Count(), 1);
  EXPECT_EQ(numbers.item(QStringLiteral("K")), 0) << "keys are case-sensitive by default";

  // Object references are shared, not copied.
  HashTable<std::shared_ptr<QString>> objects;
  EXPECT_EQ(objects.item(QStringLiteral("missing")), nullptr);
  auto shared = std::make_shared<QString>(QStringLiteral("before"));
  objects.Add(QStringLiteral("o"), shared);
  *shared = QStringLiteral("after");
  EXPECT_EQ(*objects.item(QStringLiteral("o")), QStringLiteral("after"));
  objects.Remove(QStringLiteral("o"));
  EXPECT_EQ(shared.use_count(), 1) << "a removed item releases its object";
}

TEST(HashTableTest, IgnoreCaseUpperCasesKeysAndCanOnlyChangeWhileEmpty) {
  HashTable<int> table;
  table.setIgnoreCase(true);
  // The key is stored upper-cased, as Keys shows, and lookups in any case find it.
  table.Add(QStringLiteral("Options\\Log"), 1);
  EXPECT_TRUE(table.Exists(QStringLiteral("OPTIONS\\LOG")));
  EXPECT_EQ(table.item(QStringLiteral("options\\log")), 1);
  EXPECT_EQ(table.Keys(), QStringList{QStringLiteral("OPTIONS\\LOG")});
  // Changing the mode while entries exist raises 1001 and leaves it on; after RemoveAll it may
  // change.
  test::expectQorError(1001, QStringLiteral("The Hash Table isn't empty"), [&] { table.setIgnoreCase(false); },
                       "non-empty");
  EXPECT_TRUE(table.IgnoreCase());
  table.RemoveAll();
  table.setIgnoreCase(false);
  EXPECT_FALSE(table.IgnoreCase());
}

TEST(HashTableTest, ErrorsLeaveTheTableUnchanged) {
  HashTable<int> table;
  table.Add(QStringLiteral("a"), 1);
  const QString invalidKey = QStringLiteral("Invalid key");
  struct Case {
    const char* what;
    int number;
    QString description;
    std::function<void()> call;
  } cases[] = {
      {"Add of an existing key", 457,
       QStringLiteral("This key is already associated with an element of this collection"),
       [&] { table.Add(QStringLiteral("a"), 2); }},
      {"Remove of an absent key", 5, QStringLiteral("Invalid procedure call or argument"),
       [&] { table.Remove(QStringLiteral("b")); }},
      {"SetSize with no buckets", 5, QStringLiteral("Invalid procedure call or argument"), [&] { table.SetSize(0); }},
      {"Exists with an empty key", 1001, invalidKey, [&] { table.Exists(QString()); }},
      {"Add with an empty key", 1001, invalidKey, [&] { table.Add(QString(), 1); }},
      {"item with an empty key", 1001, invalidKey, [&] { table.item(QString()); }},
      {"setItem with an empty key", 1001, invalidKey, [&] { table.setItem(QString(), 1); }},
      {"Remove with an empty key", 1001, invalidKey, [&] { table.Remove(QString()); }},
  };
  // Every failure, SetSize(0) included, leaves the one entry and the 1024 buckets in place; an
  // empty key is refused with 1001 by each operation.
  for (const auto& c : cases) {
    test::expectQorError(c.number, c.description, c.call, c.what);
    EXPECT_EQ(table.Count(), 1) << c.what;
    EXPECT_EQ(table.item(QStringLiteral("a")), 1) << c.what;
    EXPECT_EQ(table.hashSize(), 1024) << c.what;
  }
}

TEST(HashTableTest, SetSizeEmptiesAndKeepsUnsetSizesRemoveAllKeepsAll) {
  HashTable<int> table;
  EXPECT_EQ(table.hashSize(), 1024);
  EXPECT_EQ(table.listSize(), 2048);
  EXPECT_EQ(table.chunkSize(), 1024);
  table.Add(QStringLiteral("a"), 1);
  // SetSize empties the table, and 0 and -1 for the pool sizes keep the current 2048 and 1024.
  table.SetSize(16, 0, -1);
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(table.hashSize(), 16);
  EXPECT_EQ(table.listSize(), 2048);
  EXPECT_EQ(table.chunkSize(), 1024);
  table.SetSize(16, 2, 3);
  for (const char* k : {"a", "b", "c"}) table.Add(QString::fromLatin1(k), 1);
  // Three keys in a pool of 2 grow it once by 3, to 5.
  EXPECT_EQ(table.PoolSize(), 5);
  table.RemoveAll();
  EXPECT_EQ(table.Count(), 0);
  EXPECT_TRUE(table.Keys().isEmpty());
  EXPECT_EQ(table.PoolSize(), 2) << "the pool starts again at ListSize";
  EXPECT_EQ(table.hashSize(), 16);
  table.Add(QStringLiteral("z"), 1);
  // After RemoveAll, slot numbering starts again at 1.
  EXPECT_EQ(table.SlotOf(QStringLiteral("z")), 1);
}

}  // namespace
}  // namespace qor
