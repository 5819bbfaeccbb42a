#pragma once
// A hash map keyed by UTF-8 text that is looked up with a string_view, without building a
// std::string per lookup.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qor {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <typename V>
using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;

}  // namespace qor
