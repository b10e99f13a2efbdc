// A plugin with all six entry points. It counts its calls; "PluginCounts" lets a test read them.
#include <cstdint>

#include "engine/include/vextrel_plugin.h"

// Exports the plugin's entry points under C names, and each one only records its call in one
// static struct. PluginCounts returns the address of that struct, so a test sees the tallies
// change live without asking again.
#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// PluginCounts gives this out untyped, so a reader needs the same field order and types.
struct Counts {
  int32_t InitParam = 0;
  TWindowHandle InitWindow = 0;
  uint8_t InitInterval = 0;
  int32_t Inits = 0, DrawPres = 0, DrawPosts = 0, Processes = 0, Messages = 0, Frees = 0;
  uint32_t LastMessage = 0;
} counts;
}  // namespace

PLUGIN_EXPORT void Init(int32_t param, TWindowHandle window, uint8_t processInterval) {
  counts.InitParam = param;
  counts.InitWindow = window;
  counts.InitInterval = processInterval;
  ++counts.Inits;
}
PLUGIN_EXPORT void DrawPre() {
  ++counts.DrawPres;
}
PLUGIN_EXPORT void DrawPost() {
  ++counts.DrawPosts;
}
PLUGIN_EXPORT void Process() {
  ++counts.Processes;
}
PLUGIN_EXPORT void OnMessage(const TEngineMessage* msg) {
  ++counts.Messages;
  // A null message still counts but records 0.
  counts.LastMessage = msg ? msg->Message : 0;
}
PLUGIN_EXPORT void Free() {
  ++counts.Frees;
}
PLUGIN_EXPORT const void* PluginCounts() {
  return &counts;
}
