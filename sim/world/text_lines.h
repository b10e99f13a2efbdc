#pragma once
// Line splitting shared by the world's text-file readers.
#include <string_view>
#include <vector>

namespace world_text {

// LF or CR LF end a line; a last line without an end counts, and the end of the last line opens
// no further one.
std::vector<std::string_view> SplitLines(std::string_view text);

// At most n bytes of the text (Windows-1251: one byte per character).
inline std::string_view Cut(std::string_view text, std::size_t n) {
  return text.substr(0, n);
}

}  // namespace world_text
