#pragma once
// The VL82M put in service by hand for its tests and benches, before its logic (K15) exists: the
// main program's part of the start-up, the locomotive number, an electrified line, charged
// batteries with every breaker on, and the cam contacts of the driver's controller at a notch.
// No test framework here, so that benchmarks can share it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/Track.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "tests/locos/shared/unit_service.h"

namespace vl82test {

inline void SetLocNum(const std::string& value) {
  orvtest::SetLocNumSetting(value);
}

using orvtest::RegisterMainProgramElements;

// A level line under catenary of the given voltage (kV): AC above 10 kV, DC below.
inline void PutOnLine(double kv = 27.5) {
  for (auto& track : TrackSegments) track.assign(3, TTrackSegment{});
  TrackSegments[1][1].Electrification = kv > 10 ? 25 : 3;
  TrackSegmentCount = 2;
  CurrentSegment = 1;
  Route = 1;
  CatenaryVoltage = kv;
}

// Both sections' batteries charged and every breaker on.
inline void ChargeBatteriesAndSwitchOnBreakers() {
  for (int s = 1; s <= LocoSectionCount; ++s) LocoSections[static_cast<std::size_t>(s)].Charge = 0.99f * 5760000.0f;
  for (int i = 1; i <= BreakerCount; ++i) Breakers[static_cast<std::size_t>(i)].State = 1;
}

// The cam contacts of the driver's controller and the notches at which each is closed.
struct Cam {
  std::uint32_t id;
  std::vector<std::pair<int, int>> closed;  // notch ranges
};
inline const std::vector<Cam>& Cams() {
  static const std::vector<Cam> cams = {
      {1201119, {{0, 38}}},
      {1221121, {{0, 0}}},
      {1241123, {{1, 38}}},
      {66165, {{1, 1}}},
      {70169, {{1, 25}}},
      {72171, {{26, 38}}},
      {74173, {{27, 38}}},
      {76175, {{4, 16}, {28, 35}}},
      {78177, {{5, 17}, {27, 35}}},
      {80179, {{6, 25}, {29, 38}}},
      {82181, {{7, 25}, {29, 38}}},
      {84183, {{8, 25}, {30, 38}}},
      {86185, {{9, 25}, {30, 38}}},
      {88187, {{10, 25}, {31, 38}}},
      {90189, {{11, 25}, {31, 38}}},
      {92191, {{12, 25}, {32, 38}}},
      {94193, {{13, 25}, {32, 38}}},
      {96195, {{14, 18}, {33, 35}}},
      {98197, {{15, 19}, {33, 35}}},
      {100199, {{16, 20}, {34, 36}}},
      {1021101, {{17, 21}, {34, 36}}},
      {1041103, {{18, 22}, {35, 37}}},
      {1061105, {{19, 23}, {35, 37}}},
      {1081107, {{20, 24}, {36, 38}}},
      {1101109, {{21, 24}, {36, 38}}},
      {1121111, {{22, 25}, {37, 38}}},
      {1141113, {{23, 25}, {37, 38}}},
      {1161115, {{24, 25}, {38, 38}}},
      {1181117, {{25, 25}, {38, 38}}},
      {64163, {{1, 2}}},
      {68167, {{1, 38}}},
  };
  return cams;
}
inline bool CamClosed(const Cam& c, int notch) {
  for (auto [a, b] : c.closed)
    if (notch >= a && notch <= b) return true;
  return false;
}
// Every cam contact as at this notch; a negative notch opens them all (the controller taken out).
inline void SetNotch(int notch) {
  for (const Cam& c : Cams()) ElementById(c.id).Contact = CamClosed(c, notch) ? 1 : 0;
}

}  // namespace vl82test
