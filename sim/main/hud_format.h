#pragma once
// Number text and small drawing calls shared by the head-up display, the on-screen texts, the
// diagnostic lines, the screen panels and the circuit-diagram viewer. Every 2D text uses Font2D;
// a slot the engine lacks is skipped.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/numtext.h"
#include "sim/core/engine_binding.h"
#include "sim/world/shared_resources.h"

namespace hud {

// A value shown as an integer: to the nearest, halves to the even neighbour (the default
// rounding mode); a value that is no number shows 0.
inline std::int32_t RoundEven(double v) {
  if (!std::isfinite(v)) return 0;
  v = std::clamp(v, -2147483648.0, 2147483647.0);
  return static_cast<std::int32_t>(std::nearbyint(v));
}
inline std::string Int(double v) {
  return std::to_string(RoundEven(v));
}
// Fixed-point text with "." and exactly d decimals, no padding.
inline std::string Fixed(double v, int d) {
  return orv::FormatFixed(std::isfinite(v) ? v : 0.0, d);
}

inline void Text(std::int32_t x, std::int32_t y, std::string_view text, TEngineColor colour, std::uint8_t alpha,
                 double scale) {
  if (!Vx.DrawText2D) return;
  const std::string t(text);
  Vx.DrawText2D(Font2D, x, y, t.c_str(), colour, alpha, scale);
}
inline std::int32_t TextWidth(std::string_view text, double scale) {
  if (!Vx.GetTextWidth) return 0;
  const std::string t(text);
  return Vx.GetTextWidth(Font2D, t.c_str(), scale);
}
inline std::int32_t TextHeight(std::string_view text, double scale) {
  if (!Vx.GetTextHeight) return 0;
  const std::string t(text);
  return Vx.GetTextHeight(Font2D, t.c_str(), scale);
}
// Lines of the 2D layer are never smoothed.
inline void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, TEngineColor colour,
                 std::uint8_t alpha, double width) {
  if (Vx.DrawLine2D) Vx.DrawLine2D(x1, y1, x2, y2, colour, alpha, width, 0);
}
inline void Rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, TEngineColor colour,
                 std::uint8_t alpha, bool fill) {
  if (Vx.DrawRectangle2D) Vx.DrawRectangle2D(x, y, w, h, colour, alpha, fill ? 1 : 0);
}
// An alpha computed from game values, kept within 0..255.
inline std::uint8_t Alpha(std::int64_t a) {
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(a, 0, 255));
}
// Rows 1..n of a 1-based table that the table really holds (the count may claim more, or be
// negative, and an empty table holds none).
inline int UsableRows(std::int64_t count, std::size_t size) {
  const std::int64_t held = static_cast<std::int64_t>(size) - 1;
  return static_cast<int>(std::clamp<std::int64_t>(std::min(count, held), 0, INT32_MAX));
}
// The language text of an entry, empty for entries outside the table.
std::string Lang(int entry);

}  // namespace hud
