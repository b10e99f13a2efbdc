#pragma once
// What the drives of the electric units on the demo line (ChS2K, ChS7, VL11M, EP1M) share on the
// unit bench: the run (five cars, a green cab signal, Z pressed when asked), the hint line's
// checks, the start's common keys in the order the hint line asks for them, the handbrakes and end
// cock of a cold start, and the service application that ends a drive.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/klub_state.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "tests/locos/bench/unit_bench.h"

namespace electrictest {

// The demo line with five cars behind the unit; the seed, settings and invariants are the unit's.
inline orvbench::BenchOptions DemoLineRun(std::uint16_t typeCode, bool novice) {
  orvbench::BenchOptions o;
  o.TypeCode = typeCode;
  o.Novice = novice;
  o.Line = {.Kind = orvbench::LineKind::Demo};
  o.Train = {.Cars = 5};
  o.CabSignalCode = 3;
  o.PressZWhenAsked = true;
  return o;
}

// While `notching` is set: the main breaker (1 closed) stays closed and wheelset 1 below 900 A.
template <typename Flag>
std::vector<orvbench::UnitInvariants::Check> NotchingChecks(const bool& notching, const std::atomic<Flag>& breaker) {
  return {{"the breaker holds while notching", 0,
           [&] { return notching && breaker == 0 ? std::string("the main breaker opened") : std::string(); }},
          {"wheelset 1 below 900 A", 0, [&] {
             const float i1 = Wheelsets[1].MotorCurrent;
             return notching && i1 >= 900 ? "wheelset 1 draws " + std::to_string(i1) + " A" : std::string();
           }}};
}

inline bool HintIs(int entry, const std::string& keys) {
  return HintLine.Get() == LangText[static_cast<std::size_t>(entry)] + keys;
}

// The hint line shows the entry with its key text (within a few seconds).
inline void ExpectHint(orvbench::UnitBench& bench, int entry, const std::string& keys) {
  EXPECT_TRUE(bench.RunUntil([&] { return HintIs(entry, keys); }, 5))
      << "hint " << entry << keys << " expected " << bench.When() << "; the line shows \"" << HintLine.Get() << "\"";
}

// The keys pressed for `seconds`, then half a second to act on them.
inline void Press(orvbench::UnitBench& bench, const char* keys, double seconds = 0.1) {
  bench.PressKeys(keys, seconds);
  bench.RunFor(0.5);
}

// The driver's valve stands in release at the start: the hint asks for train position first.
inline void TrainPositionFirst(orvbench::UnitBench& bench) {
  ExpectHint(bench, 166, "");
  Press(bench, "'");
  EXPECT_EQ(BrakeValvePosition, 1);
}

// The safety device's carrier for the DC line: the start-up tunes it to the start segment, but a
// professional run may start at 75 Hz, so the driver sets 50 Hz, as the keypad's frequency key
// would (the bench has no screen panel to click it on).
inline void SetDcCarrier(orvbench::UnitBench& bench) {
  if (!Professional) {
    EXPECT_EQ(AlsnFrequency, 50) << "the start-up tunes the receiver to the DC line";
  }
  AlsnFrequency = 50;
  bench.RunFor(0.2);
}

// The valve's isolating cock, the safety device's switch `safetyId` and the reverser forward, as
// the hint line asks for them (asserted for a novice).
inline void KeyCockSafetyAndReverser(orvbench::UnitBench& bench, bool novice, std::uint32_t safetyId) {
  if (novice) ExpectHint(bench, 167, " Shift+L");
  Press(bench, "Shift+L");
  EXPECT_EQ(AirCockOpen(1), 1);
  if (novice) ExpectHint(bench, 164, " Shift+N");
  Press(bench, "Shift+N");
  EXPECT_EQ(CabControlPosition(safetyId), 1);
  if (novice) ExpectHint(bench, 162, " W");
  Press(bench, "W");
}

// The independent brake released, as the hint line asks (asserted for a novice).
inline void ReleaseIndependentBrake(orvbench::UnitBench& bench, bool novice) {
  if (novice) ExpectHint(bench, 161, "");
  for (int i = 0; i < 12 && IndependentValvePosition > 0; ++i) Press(bench, "[");
  EXPECT_LE(IndependentValvePosition, 0.0f);
}

// The start is done: a novice's hint line says so, a professional's shows nothing.
inline void ExpectStartDone(orvbench::UnitBench& bench, bool novice) {
  if (novice) ExpectHint(bench, 160, "");
  if (!novice) {
    EXPECT_EQ(bench.Hint(), "") << "a professional run shows no hints";
  }
}

// The ChS units' start once the breaker (1 closed) is in: the compressors and fans, the valve's
// cock, the EPK key `epkKeyId`, the reverser and the brakes as the hint line asks for them
// (asserted for a novice); then the line live, the breaker still in and the brake pipe charged.
template <typename Flag>
void ChsAuxiliariesToBrakePipe(orvbench::UnitBench& bench, bool novice, std::uint32_t epkKeyId,
                               const std::atomic<Flag>& breaker) {
  const auto hint = [&](int entry, const std::string& keys) {
    if (novice) ExpectHint(bench, entry, keys);
  };
  hint(168, " Shift+R");
  Press(bench, "Shift+R");
  hint(168, " Shift+C");
  Press(bench, "Shift+C");
  hint(171, " Shift+F");
  Press(bench, "Shift+F");
  KeyCockSafetyAndReverser(bench, novice, epkKeyId);
  EXPECT_EQ(Bogies[1].Direction, 1);
  ReleaseIndependentBrake(bench, novice);
  ExpectStartDone(bench, novice);

  EXPECT_TRUE(bench.RunUntil([] { return LocoSections[1].LineVoltage > 3.0f; }, 10)) << "line voltage";
  EXPECT_EQ(breaker, 1);
  EXPECT_TRUE(bench.RunUntil([] { return LocoSections[1].Brake.BrakePipe.Pressure >= 4.8f; }, 60))
      << "the brake pipe charges";
}

// A cold start with handbrake 1 applied (and maybe 2) and the end cock closed: both released and
// the end cock opened on the plan page (the reservoir still at 6.0).
inline void ReleaseHandbrakesAndOpenTheEndCock(orvbench::UnitBench& bench) {
  // The drive is about the applied handbrake; should the generator's draws change, a draw that
  // left it released is made good here.
  if (Handbrakes[1].Applied == 0) Handbrakes[1].Applied = 1;
  EXPECT_NEAR(bench.Pressure(8), 6.0, 0.01);
  SetDcCarrier(bench);
  EXPECT_EQ(AirCockOpen(3), 0) << "a professional opens the end cock himself";
  bench.Click(orvbench::PageObject::Handbrake, 1);
  if (Handbrakes[2].Applied == 1) bench.Click(orvbench::PageObject::Handbrake, 8);
  bench.Click(orvbench::PageObject::Cock, 3);
  ASSERT_TRUE(bench.RunUntil(
      [] { return Handbrakes[1].Applied == 0 && Handbrakes[2].Applied == 0 && AirCockOpen(3) == 1; }, 5));
}

// A service application (four presses of ') to a stand within 60 s.
inline void ServiceStop(orvbench::UnitBench& bench) {
  for (int i = 0; i < 4; ++i) Press(bench, "'");
  EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() < 0.5; }, 60)) << "a stand within 60 s";
}

}  // namespace electrictest
