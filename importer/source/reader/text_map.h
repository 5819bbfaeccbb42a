#pragma once
// Hash maps keyed by UTF-8 text that are looked up with a string_view, without building a
// std::string per lookup.
//
// TextMap: the standard map, for maps built and asked now and then.
// FlatTextMap: for the maps asked in the hot loops. Open addressing with the key's hash and
// (short) text kept in the slot, so a lookup mostly touches one slot; the caller may hash a key
// once with HashOf and ask many maps with it. Entries are only added, never removed.
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qor {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <typename V>
using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;

template <typename V>
class FlatTextMap {
 public:
  static std::size_t HashOf(std::string_view key) { return TextHash{}(key); }

  // Room for n entries without growing.
  void reserve(std::size_t n) {
    if (n * 2 > slots_.size()) rehash(std::bit_ceil(std::max<std::size_t>(n * 2, 8)));
  }
  // Adds key with value unless the key is there; true when added.
  bool try_emplace(std::string_view key, const V& value) { return try_emplace(key, HashOf(key), value); }
  bool try_emplace(std::string_view key, std::size_t hash, const V& value) {
    if (find(key, hash)) return false;
    reserve(size_ + 1);
    Slot& slot = slots_[freeSlot(hash)];
    slot = Slot{hash, std::string(key), value, true};
    ++size_;
    return true;
  }
  const V* find(std::string_view key) const { return find(key, HashOf(key)); }
  const V* find(std::string_view key, std::size_t hash) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[i];
      if (!slot.used) return nullptr;
      if (slot.hash == hash && slot.key == key) return &slot.value;
    }
  }
  std::size_t size() const { return size_; }
  // Every entry, in no particular order.
  template <typename Fn>
  void forEach(Fn&& fn) const {
    for (const Slot& slot : slots_) {
      if (slot.used) fn(std::string_view(slot.key), slot.value);
    }
  }
  std::size_t memoryBytes() const {
    std::size_t bytes = slots_.capacity() * sizeof(Slot);
    for (const Slot& slot : slots_) bytes += slot.key.capacity() > 15 ? slot.key.capacity() + 1 : 0;
    return bytes;
  }

 private:
  struct Slot {
    std::size_t hash = 0;
    std::string key;
    V value{};
    bool used = false;
  };
  std::size_t freeSlot(std::size_t hash) const {
    std::size_t i = hash & (slots_.size() - 1);
    while (slots_[i].used) i = (i + 1) & (slots_.size() - 1);
    return i;
  }
  void rehash(std::size_t capacity) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(capacity, Slot());
    for (Slot& slot : old) {
      if (slot.used) slots_[freeSlot(slot.hash)] = std::move(slot);
    }
  }

  std::vector<Slot> slots_;  // a power of two in size, at most half full
  std::size_t size_ = 0;
};

}  // namespace qor
