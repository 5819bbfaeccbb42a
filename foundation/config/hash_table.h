#pragma once
// HashTable<V>: the string-keyed table used across both programs (configuration store, variable
// lists, node index, caches). Its enumeration order is part of the contract (configuration files
// are written in it), so the layout is fixed:
//   - a bucket array of HashSize entries, each 0 or the number of the first slot of its chain;
//   - a slot pool numbered from 1, each slot holding key, value and the number of the next slot
//     of its chain (0 ends it); free slots form a chain of their own;
//   - hash: the key's characters as 8-bit codes, packed little-endian into 32-bit words (the last
//     word padded with zero bytes), all words XORed, taken as a signed 32-bit number; the bucket
//     is its non-negative remainder modulo HashSize;
//   - a new item takes the first free slot and is linked at the end of its bucket's chain; when
//     no slot is free the pool grows by ChunkSize slots, chained onto the front of the free chain
//     in ascending order; Remove puts the slot at the front of the free chain;
//   - Keys/Values/forEach go bucket 0..HashSize-1 and along each chain, so the items of one
//     bucket come out in insertion order.
// 8-bit code of a character: its Latin-1 code (U+0000..U+00FF); every other UTF-16 unit
// (including each half of a surrogate pair) counts as '?' (0x3F). Keys are still compared on
// their full text, so such keys only share buckets, never identities.
// Keys are compared exactly (case-sensitive); with IgnoreCase they are upper-cased before
// hashing, comparing and storing. Errors are raised as QorError: 1001 "Invalid key" (empty key),
// 1001 "The Hash Table isn't empty" (IgnoreCase changed on a non-empty table), 457 (Add of an
// existing key), 5 (Remove of an absent key; SetSize with HashSize below 1). A failed call changes
// nothing. Values are copied in and out; store pointers or shared_ptr to share objects.
// Untouched slots of the pool cost no memory: they are materialised when first taken.
// Not thread-safe; one owner thread.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/core/qor_error.h"

namespace qor {

template <typename V>
class HashTable {
 public:
  static constexpr int32_t kDefaultHashSize = 1024;
  static constexpr int32_t kDefaultListSize = 2048;
  static constexpr int32_t kDefaultChunkSize = 1024;

  HashTable() { rebuild(); }

  bool IgnoreCase() const { return ignoreCase_; }
  void setIgnoreCase(bool value) {
    if (count_ > 0) throw QorError(ErrorNumber::kHashTable, QStringLiteral("The Hash Table isn't empty"));
    ignoreCase_ = value;
  }

  // Empties the table and rebuilds it; a listSize or chunkSize of 0 or less keeps the current one.
  void SetSize(int32_t hashSize, int32_t listSize = 0, int32_t chunkSize = 0) {
    if (hashSize < 1) {
      throw QorError(ErrorNumber::kInvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
    }
    hashSize_ = hashSize;
    if (listSize > 0) listSize_ = listSize;
    if (chunkSize > 0) chunkSize_ = chunkSize;
    rebuild();
  }
  int32_t hashSize() const { return hashSize_; }
  int32_t listSize() const { return listSize_; }
  int32_t chunkSize() const { return chunkSize_; }

  bool Exists(const QString& key) const { return findSlot(normalized(key)) != 0; }

  void Add(const QString& key, const V& value) {
    const QString k = normalized(key);
    if (findSlot(k) != 0) {
      throw QorError(ErrorNumber::kKeyAlreadyExists,
                     QStringLiteral("This key is already associated with an element of this collection"));
    }
    insert(k, value);
  }

  // The value of the key, or V{} when it is absent.
  V item(const QString& key) const {
    const int32_t s = findSlot(normalized(key));
    return s != 0 ? slots_[s].value : V{};
  }
  // Stores the value, adding the key when it is absent.
  void setItem(const QString& key, const V& value) {
    const QString k = normalized(key);
    const int32_t s = findSlot(k);
    if (s != 0) {
      slots_[s].value = value;
    } else {
      insert(k, value);
    }
  }
  // In-place access without a copy; nullptr when the key is absent.
  const V* find(const QString& key) const {
    const int32_t s = findSlot(normalized(key));
    return s != 0 ? &slots_[s].value : nullptr;
  }
  V* find(const QString& key) {
    const int32_t s = findSlot(normalized(key));
    return s != 0 ? &slots_[s].value : nullptr;
  }

  void Remove(const QString& key) {
    const QString k = normalized(key);
    const int32_t b = bucketOf(k);
    int32_t prev = 0;
    for (int32_t s = buckets_[b]; s != 0; prev = s, s = slots_[s].next) {
      if (slots_[s].key != k) continue;
      (prev == 0 ? buckets_[b] : slots_[prev].next) = slots_[s].next;
      slots_[s] = Slot{};  // drop the value now: it may hold a shared object
      slots_[s].next = freeHead_;
      freeHead_ = s;
      --count_;
      return;
    }
    throw QorError(ErrorNumber::kInvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
  }

  // Empties the table, keeping its three sizes.
  void RemoveAll() { rebuild(); }

  int32_t Count() const { return count_; }

  QStringList Keys() const {
    QStringList out;
    out.reserve(count_);
    forEach([&out](const QString& k, const V&) { out.append(k); });
    return out;
  }
  QList<V> Values() const {
    QList<V> out;
    out.reserve(count_);
    forEach([&out](const QString&, const V& v) { out.append(v); });
    return out;
  }
  // Calls fn(key, value) for every item in enumeration order. fn must not change the table.
  template <typename Fn>
  void forEach(Fn&& fn) const {
    for (int32_t head : buckets_) {
      for (int32_t s = head; s != 0; s = slots_[s].next) fn(slots_[s].key, slots_[s].value);
    }
  }

  // The hash of a key as described above (before the modulo); exposed for diagnostics and tests.
  static int32_t HashOf(const QString& key) {
    uint32_t hash = 0;
    uint32_t word = 0;
    int shift = 0;
    for (const QChar c : key) {
      const uint32_t code = c.unicode() <= 0xFF ? c.unicode() : uint32_t('?');
      word |= code << shift;
      shift += 8;
      if (shift == 32) {
        hash ^= word;
        word = 0;
        shift = 0;
      }
    }
    return static_cast<int32_t>(hash ^ word);
  }
  // Slot number holding the key (0 when absent) and the current pool size; for diagnostics and tests.
  int32_t SlotOf(const QString& key) const { return findSlot(normalized(key)); }
  int32_t PoolSize() const { return poolSize_; }

 private:
  struct Slot {
    QString key;
    V value{};
    int32_t next = 0;
  };

  QString normalized(const QString& key) const {
    if (key.isEmpty()) throw QorError(ErrorNumber::kHashTable, QStringLiteral("Invalid key"));
    return ignoreCase_ ? key.toUpper() : key;
  }

  int32_t bucketOf(const QString& k) const {
    const int32_t r = HashOf(k) % hashSize_;
    return r < 0 ? r + hashSize_ : r;
  }

  int32_t findSlot(const QString& k) const {
    for (int32_t s = buckets_[bucketOf(k)]; s != 0; s = slots_[s].next) {
      if (slots_[s].key == k) return s;
    }
    return 0;
  }

  // The free chain is the explicit chain from freeHead_ followed by the never-used slots
  // freshNext_..poolSize_ in ascending order; both parts together are the chain the layout
  // describes, without materialising slots nobody has taken yet.
  int32_t takeFreeSlot() {
    if (freeHead_ != 0) {
      const int32_t s = freeHead_;
      freeHead_ = slots_[s].next;
      slots_[s].next = 0;
      return s;
    }
    if (freshNext_ > poolSize_) poolSize_ += chunkSize_;  // free chain empty: grow by one chunk
    slots_.emplace_back();
    return freshNext_++;
  }

  void insert(const QString& k, const V& value) {
    const int32_t b = bucketOf(k);
    const int32_t s = takeFreeSlot();
    slots_[s].key = k;
    slots_[s].value = value;
    slots_[s].next = 0;
    if (buckets_[b] == 0) {
      buckets_[b] = s;
    } else {
      int32_t tail = buckets_[b];
      while (slots_[tail].next != 0) tail = slots_[tail].next;
      slots_[tail].next = s;
    }
    ++count_;
  }

  void rebuild() {
    buckets_.assign(static_cast<size_t>(hashSize_), 0);
    slots_.clear();
    slots_.emplace_back();  // slot 0 is the chain terminator, never used
    freeHead_ = 0;
    freshNext_ = 1;
    poolSize_ = listSize_;
    count_ = 0;
  }

  bool ignoreCase_ = false;
  int32_t hashSize_ = kDefaultHashSize;
  int32_t listSize_ = kDefaultListSize;
  int32_t chunkSize_ = kDefaultChunkSize;
  std::vector<int32_t> buckets_;
  std::vector<Slot> slots_;
  int32_t freeHead_ = 0;
  int32_t freshNext_ = 1;
  int32_t poolSize_ = kDefaultListSize;
  int32_t count_ = 0;
};

}  // namespace qor
