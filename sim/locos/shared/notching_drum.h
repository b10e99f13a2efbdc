#pragma once
// The air-driven notching drum of the ChS4 family: an eight-position air motor (10, 15 .. 45,
// cyclic) driven by two servo cylinders. Each pair of cylinder states has a rest position
// (low/low 10, high/low 20, high/high 30, low/high 40); the drum steps by 5 toward it, through the
// half position between, forward or backward whichever the neighbouring pair is. A pressure is
// high above 2.0 and low below it; exactly 2.0 is neither and moves nothing.
#include <array>
#include <cstdint>

struct NotchingDrumMove {
  std::int32_t To;
  std::int32_t Step;  // +1 forward, -1 backward, 0 no move
};

inline NotchingDrumMove NextNotchingDrumPosition(std::int32_t drum, double a, double b) {
  struct Rule {
    std::int32_t At;
    bool HighA, HighB;
    std::int32_t To, Step;
  };
  static constexpr std::array<Rule, 16> kRules = {{
      {10, true, false, 15, 1},
      {15, true, false, 20, 1},
      {20, true, true, 25, 1},
      {25, true, true, 30, 1},
      {30, false, true, 35, 1},
      {35, false, true, 40, 1},
      {40, false, false, 45, 1},
      {45, false, false, 10, 1},
      {10, false, true, 45, -1},
      {45, false, true, 40, -1},
      {40, true, true, 35, -1},
      {35, true, true, 30, -1},
      {30, true, false, 25, -1},
      {25, true, false, 20, -1},
      {20, false, false, 15, -1},
      {15, false, false, 10, -1},
  }};
  const bool highA = a > 2.0, lowA = a<2.0, highB = b> 2.0, lowB = b < 2.0;
  for (const Rule& r : kRules)
    if (r.At == drum && (r.HighA ? highA : lowA) && (r.HighB ? highB : lowB)) return {r.To, r.Step};
  return {drum, 0};
}
