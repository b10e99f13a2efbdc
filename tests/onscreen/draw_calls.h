/*
 * Turns the string arguments recorded by the fake engine for text, line and rectangle calls into
 * plain structs that tests can compare by value. Texts, Lines and Rects pick the calls by function
 * name and keep the order in which Calls returns them, so results can be indexed. FindText and
 * HasLine search such a result regardless of position.
 */
#pragma once
// Reading the recorded 2D calls of the fake engine.
#include <string>
#include <vector>

#include "tests/support/fake_engine.h"

namespace m8test {

struct TextCall {
  int x = 0, y = 0;
  std::string text;
  unsigned colour = 0;
  int alpha = 0;
  double scale = 0;
};

// Argument 0 is skipped; argument 3 is the text itself and is taken over unconverted.
inline std::vector<TextCall> Texts(const orvtest::FakeEngine& e) {
  std::vector<TextCall> out;
  for (const auto& c : e.Calls("DrawText2D"))
    out.push_back({c.Value<int32_t>(1), c.Value<int32_t>(2), c.args[3], c.Value<TEngineColor>(4), c.Value<uint8_t>(5),
                   c.Value<double>(6)});
  return out;
}

// Returns the first match as a pointer into the caller's vector, which must outlive it, or null
// when nothing contains the part.
inline const TextCall* FindText(const std::vector<TextCall>& texts, const std::string& part) {
  for (const auto& t : texts)
    if (t.text.find(part) != std::string::npos) return &t;
  return nullptr;
}

struct LineCall {
  int x1, y1, x2, y2;
  unsigned colour;
  int alpha;
  double width;
  // Width is compared exactly too, so an expected line must carry the very value drawn.
  bool operator==(const LineCall&) const = default;
};

inline std::vector<LineCall> Lines(const orvtest::FakeEngine& e) {
  std::vector<LineCall> out;
  for (const auto& c : e.Calls("DrawLine2D"))
    out.push_back({c.Value<int32_t>(0), c.Value<int32_t>(1), c.Value<int32_t>(2), c.Value<int32_t>(3),
                   c.Value<TEngineColor>(4), c.Value<uint8_t>(5), c.Value<double>(6)});
  return out;
}

inline bool HasLine(const std::vector<LineCall>& lines, const LineCall& l) {
  for (const auto& x : lines)
    if (x == l) return true;
  return false;
}

struct RectCall {
  int x, y, w, h;
  unsigned colour;
  int alpha;
  int fill;
  bool operator==(const RectCall&) const = default;
};

inline std::vector<RectCall> Rects(const orvtest::FakeEngine& e) {
  std::vector<RectCall> out;
  for (const auto& c : e.Calls("DrawRectangle2D"))
    out.push_back({c.Value<int32_t>(0), c.Value<int32_t>(1), c.Value<int32_t>(2), c.Value<int32_t>(3),
                   c.Value<TEngineColor>(4), c.Value<uint8_t>(5), c.Value<uint8_t>(6)});
  return out;
}

}  // namespace m8test
