#pragma once
// Cutting names and texts of the world's files to their fixed lengths.
#include <string_view>

namespace world_text {

// At most n bytes of the text (Windows-1251: one byte per character).
inline std::string_view Cut(std::string_view text, std::size_t n) {
  return text.substr(0, n);
}

}  // namespace world_text
