/*
 * Scans separator-delimited text by 1-based positions, either finding a separator or cutting out
 * one field and advancing the caller's index.
 */
#include "launcher/fields.h"

namespace orvantis {

int PosFrom(std::string_view text, char separator, int start) {
  if (start < 1) start = 1;
  for (std::size_t i = static_cast<std::size_t>(start) - 1; i < text.size(); ++i)
    if (text[i] == separator) return static_cast<int>(i) + 1;
  return 0;
}

std::string NextField(std::string_view text, char separator, int& index) {
  if (index < 1) index = 1;
  std::string out;
  std::size_t i = static_cast<std::size_t>(index) - 1;
  while (i < text.size() && text[i] != separator) out += text[i++];
  // For "ab;cd" from 1, i stops at 2 and index becomes 4.
  index = static_cast<int>(i) + 2;
  return out;
}

}  // namespace orvantis
