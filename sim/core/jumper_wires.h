#pragma once
// The jumper wires the driver places between two terminal pins on the 2D panel pages. Placed and
// removed by the panel input on the window thread, read by the circuit propagation on the
// simulation thread and by the tape. Each field is one machine word: the window thread writes
// them, and the simulation thread reads them, through std::atomic_ref (relaxed); the
// propagation takes one snapshot of all wires at the start of its pass.
#include <array>
#include <cstdint>

struct TJumperWire {
  std::int32_t PinA;  // index into TerminalPins; 0 none
  std::int32_t PinB;  // 0 while the wire is being drawn
  std::int32_t Page;  // the 2D page the wire was placed on
};

inline constexpr int MaxJumperWires = 30;
inline std::array<TJumperWire, MaxJumperWires + 1> Jumpers{};  // 1..30
inline std::int32_t JumperCount = 0;
