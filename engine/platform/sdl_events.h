#pragma once
// SDL events become the engine's window messages (TEngineMessage), which the window procedure handles the same
// way whether they come from the engine's own window or from a panel-mode host.
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <vector>

#include "engine/include/vextrel_exports.h"

namespace vx {

// Packs client coordinates the way the mouse messages carry them: x in the low 16 bits, y in the next 16,
// each as a signed 16-bit value (positions left of or above the window stay negative).
constexpr intptr_t PackPoint(int32_t x, int32_t y) {
  return static_cast<intptr_t>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}
constexpr int32_t PointX(intptr_t lParam) { return static_cast<int16_t>(lParam & 0xFFFF); }
constexpr int32_t PointY(intptr_t lParam) { return static_cast<int16_t>((lParam >> 16) & 0xFFFF); }

// The messages one SDL event stands for (usually one, none for events the engine ignores, several for typed
// text). quit is set for the application quit request (SDL_QUIT, which SDL also raises on SIGTERM and SIGINT).
void TranslateSdlEvent(const SDL_Event& event, TWindowHandle window, std::vector<TEngineMessage>& out, bool& quit);

}  // namespace vx
