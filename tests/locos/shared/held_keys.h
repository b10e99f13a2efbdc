#pragma once
// The keys a unit's test holds down, and the engine's key query that answers from them: 1 for a
// held key, 0 else. A test installs KeyHeld as Vx.IsKeyPressed.
#include <cstdint>
#include <set>

namespace orvtest {

inline std::set<int>& HeldKeys() {
  static std::set<int> keys;
  return keys;
}
inline std::uint8_t KeyHeld(std::int32_t vk) {
  return HeldKeys().count(vk) ? 1 : 0;
}

}  // namespace orvtest
