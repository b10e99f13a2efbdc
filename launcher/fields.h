#pragma once
// Field helpers for Windows-1251 lines, 1-based as the data formats count.
#include <string>
#include <string_view>

namespace orvantis {

// Position (1-based) of the first separator at or after start; 0 when there is none.
int PosFrom(std::string_view text, char separator, int start);
// The text from index up to the next separator; index moves past that separator.
std::string NextField(std::string_view text, char separator, int& index);

}  // namespace orvantis
