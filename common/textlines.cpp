/*
 * Cuts text at line ends and separators and shortens pieces of it for messages. SplitLines returns
 * views into the caller's text, which must outlive them, while SplitFields returns copies.
 */
#include "common/textlines.h"

namespace orv {

std::vector<std::string_view> SplitLines(std::string_view text) {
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

std::vector<std::string> SplitFields(std::string_view line, std::string_view separators) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  // Runs one step past the last character so the final field is closed too: "a," gives "a" and an
  // empty field, and an empty line gives one empty field.
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || separators.find(line[i]) != std::string_view::npos) {
      fields.emplace_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  return fields;
}

std::string QuotedForMessage(std::string_view text, std::size_t maxChars) {
  std::string q = "\"";
  q.append(text.substr(0, maxChars));
  if (text.size() > maxChars) q += "...";
  q += '"';
  return q;
}

}  // namespace orv
