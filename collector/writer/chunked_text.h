#pragma once
// Text made in small pieces and handed on in chunks of about kChunkBytes, so a writer can
// produce a file of any size in a fixed amount of memory: append to text(), call
// passOnWhenFull() after each piece, and passOn() at the end.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace qor {

class ChunkedText {
 public:
  static constexpr std::size_t kChunkBytes = std::size_t(1) << 20;
  using Sink = std::function<void(std::string_view chunk)>;

  explicit ChunkedText(Sink sink) : sink_(std::move(sink)) { text_.reserve(kChunkBytes + 4096); }

  std::string& text() { return text_; }
  void passOnWhenFull() {
    if (text_.size() >= kChunkBytes) passOn();
  }
  void passOn() {
    if (text_.empty()) return;
    sink_(text_);
    text_.clear();
  }

 private:
  Sink sink_;
  std::string text_;
};

}  // namespace qor
