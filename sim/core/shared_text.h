#pragma once
// A text that one thread writes and another reads (hint line, score message, the safety
// device's message): every access takes a copy under the text's own lock.
#include <mutex>
#include <string>
#include <string_view>

class SharedText {
 public:
  SharedText() = default;
  SharedText(const SharedText&) = delete;
  SharedText& operator=(const SharedText&) = delete;

  void Set(std::string_view text) {
    std::lock_guard lock(mutex_);
    text_.assign(text);
  }
  std::string Get() const {
    std::lock_guard lock(mutex_);
    return text_;
  }
  bool Empty() const {
    std::lock_guard lock(mutex_);
    return text_.empty();
  }
  void Clear() { Set({}); }

 private:
  mutable std::mutex mutex_;
  std::string text_;
};
