#pragma once
// Locale-free number text: files always use "." as the decimal separator, whatever the
// process locale says.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The leading-integer rule: an optional sign and the digits that follow, as far as they go.
// "2.5" -> 2, "12abc" -> 12, "abc" -> 0, "" -> 0. Values beyond 32 bits saturate.
std::int32_t LeadingInt(std::string_view text);

// The whole text as an integer; nothing when any character is not part of it.
std::optional<std::int64_t> ParseInt(std::string_view text);

// The whole text as a decimal number with "." (leading and trailing blanks allowed, an
// exponent allowed); nothing when it is not a number.
std::optional<double> ParseDouble(std::string_view text);

// The float rule of the settings file: the number, or 0 when the text is not one.
double FloatOrZero(std::string_view text);

// Shortest text that reads back to the same double, with ".".
std::string FormatDouble(double v);
// Fixed number of decimals, with ".".
std::string FormatFixed(double v, int decimals);
// The same as the status lines and cab displays show a reading: a value that rounds to zero has
// no sign ("0", "0.00", never "-0").
std::string FormatRounded(double v, int decimals);

}  // namespace orv
