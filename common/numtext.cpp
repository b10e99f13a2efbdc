/*
 * Reads and writes numbers mostly through std::from_chars and std::to_chars, which ignore the
 * locale and do not throw on bad text. The strict parsers accept a text only when the conversion
 * ends exactly at its last character, and FloatOrZero turns their empty result into 0.
 */
#include "common/numtext.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace orv {

std::int32_t LeadingInt(std::string_view text) {
  size_t i = 0;
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    neg = text[i] == '-';
    ++i;
  }
  std::int64_t v = 0;
  bool any = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    any = true;
    // Growth stops once the value reaches 2^40: it cannot overflow 64 bits, yet stays far outside
    // the 32-bit range, so the clamps below still saturate. Further digits are only skipped.
    if (v < (std::int64_t{1} << 40)) v = v * 10 + (text[i] - '0');
    ++i;
  }
  if (!any) return 0;
  if (neg) v = -v;
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

std::optional<std::int64_t> ParseInt(std::string_view text) {
  // std::from_chars takes a minus sign but not a plus, so the plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<double> ParseDouble(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  // std::from_chars also reads "inf" and "nan", which are refused here.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

double FloatOrZero(std::string_view text) {
  return ParseDouble(text).value_or(0.0);
}

std::string FormatDouble(double v) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

std::string FormatRounded(double v, int decimals) {
  std::string text = FormatFixed(v + 0.0, decimals);
  // A text of only zeros, point and minus loses its sign: -0.004 with two decimals is "-0.00" and
  // becomes "0.00", while "-0.01" keeps it.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string FormatFixed(double v, int decimals) {
  char buf[128];
  // A negative number of decimals counts as none.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals < 0 ? 0 : decimals);
  return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

}  // namespace orv
