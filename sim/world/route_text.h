#pragma once
// Line and field splitting for the route's text files (LF or CR LF line ends).
#include <string>
#include <string_view>
#include <vector>

namespace orv_world {

// The lines of a whole file, without their line ends. A last line without an end counts.
inline std::vector<std::string_view> SplitTextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

// Fields separated by any of the given characters; each separator ends one field, so two in a
// row give an empty field between them.
inline std::vector<std::string> SplitFields(std::string_view line, std::string_view separators) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || separators.find(line[i]) != std::string_view::npos) {
      fields.emplace_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  return fields;
}

}  // namespace orv_world
