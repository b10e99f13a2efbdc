#pragma once
// Cutting text files into lines and fields, shared by every reader of data files.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The lines of a whole file without their ends: LF or CR LF end a line, a last line without an
// end counts, and the end of the last line opens no further one.
std::vector<std::string_view> SplitLines(std::string_view text);

// Fields separated by any of the given characters; each separator ends one field, so two in a
// row give an empty field between them.
std::vector<std::string> SplitFields(std::string_view line, std::string_view separators);

// A piece of a data line for an error message: in quotes, cut to maxChars so garbage lines
// keep the message readable.
std::string QuotedForMessage(std::string_view text, std::size_t maxChars = 40);

}  // namespace orv
