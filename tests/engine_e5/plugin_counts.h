#pragma once
// The call counts the test plugin keeps (the layout of its "PluginCounts" record).
#include <cstdint>

#include "engine/include/vextrel_exports.h"

namespace e5test {
struct PluginCounts {
  int32_t InitParam;
  TWindowHandle InitWindow;
  uint8_t InitInterval;
  int32_t Inits, DrawPres, DrawPosts, Processes, Messages, Frees;
  uint32_t LastMessage;
};
}  // namespace e5test
