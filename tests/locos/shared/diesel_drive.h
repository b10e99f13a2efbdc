#pragma once
// What the drives of the diesel units (M62, TEP70) share on the unit bench: the run (a level line,
// ten cars, a green cab signal, Z pressed when asked), the values the drives read alike, and the
// newcomer's first two drives: the brake valve to train position and the fuel pump on, then, with
// the diesel running, the switches in the order the hint line asks for them, the reverser and the
// brakes released; then the ten notches, the service application and the lap that end a drive.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/sound/fake_sound_sink.h"

namespace dieseltest {

inline orvbench::BenchOptions DieselRun(std::uint16_t typeCode) {
  orvbench::BenchOptions o;
  o.TypeCode = typeCode;
  o.Line = {.Kind = orvbench::LineKind::Level};
  o.Train = {.Cars = 10};
  o.CabSignalCode = 3;
  o.PressZWhenAsked = true;
  return o;
}

// "contactors" (closed line contactors), "valve", "reverser", "keycock", "startsound",
// "stopsound".
inline void DefineDieselValues(orvbench::UnitBench& bench) {
  bench.DefineValue("contactors", [] {
    double closed = 0;
    for (int k = 1; k <= 6; ++k) closed += Wheelsets[static_cast<std::size_t>(k)].Id;
    return closed;
  });
  bench.DefineValue("valve", [] { return double(BrakeValvePosition); });
  bench.DefineValue("reverser", [] { return double(Bogies[1].Direction); });
  bench.DefineValue("keycock", [] { return double(AirCockOpen(1)); });
  bench.DefineValue("startsound", [&bench] { return double(bench.Sound().Slots[22].Plays); });
  bench.DefineValue("stopsound", [&bench] { return double(bench.Sound().Slots[23].Plays); });
}

// The brake valve to train position, the fuel pump on (reads "level").
inline std::vector<orvbench::DriveLine> PumpOnDrive() {
  return {
      {0.0, "expect hint 166"},  // the valve stands in release: the shared hint asks for '
      {0.0, "key press '"},       {0.5, "expect valve = 1"},     {0.5, "expect hint 188"},
      {0.5, "key press Shift+P"}, {1.0, "expect control 1 = 1"}, {1.0, "expect level = 0"},
  };
}

// With the diesel started: the switches as the hint line asks, the reverser, the brake released.
inline std::vector<orvbench::DriveLine> SwitchOnDrive() {
  return {
      {0.0, "expect startsound = 1"},
      {0.0, "expect hint 167 within 0.5"},
      {0.5, "key press Shift+L"},
      {1.0, "expect keycock = 1"},
      {1.0, "expect hint 164 within 0.5"},
      {1.5, "key press Shift+N"},
      {2.0, "expect hint 131 within 2"},
      {4.0, "key press Shift+U"},
      {4.0, "expect contactors = 6 within 1.1"},
      {5.5, "expect hint 162 within 0.5"},
      {6.0, "key press W"},
      {6.5, "expect reverser = 1"},
      {6.5, "expect hint 161 within 0.5"},
      {7.0, "key press ["},
      {7.5, "key press ["},
      {8.0, "key press ["},
      {8.5, "key press ["},
      {8.5, "expect pressure 17 < 0.15 within 20"},
      {8.5, "expect hint 160 within 20"},
  };
}

// Ten presses of A half a second apart, the first putting force on the wheels within a second.
inline std::vector<orvbench::DriveLine> TenNotchesDrive() {
  std::vector<orvbench::DriveLine> notches;
  for (int n = 0; n < 10; ++n) {
    notches.emplace_back(0.5 * n, "key press A");
    if (n == 0) notches.emplace_back(0.0, "expect force > 0 within 1");
  }
  return notches;
}

// Back to 0 (ten presses of D), the force gone within `forceGoneWithin` seconds, then the
// driver's valve to service (four presses of ').
inline std::vector<orvbench::DriveLine> ServiceDrive(const std::string& forceGoneWithin) {
  std::vector<orvbench::DriveLine> release;
  for (int n = 0; n < 10; ++n) release.emplace_back(0.5 * n, "key press D");
  release.emplace_back(5.5, "expect force < 1 within " + forceGoneWithin);
  for (int n = 0; n < 4; ++n) release.emplace_back(6.0 + 0.5 * n, "key press '");
  release.emplace_back(8.0, "expect valve = 5");
  return release;
}

// Whether the brake pipe falls to 1.5 bar below its charge within 30 s.
inline bool BrakePipeFallsBelowCharge(orvbench::UnitBench& bench) {
  const double charge = ChargingPressure;
  return bench.RunUntil([charge] { return LocoSections[1].Brake.BrakePipe.Pressure <= charge - 1.5; }, 30);
}

// The driver's valve from service to lap (three presses of ;).
inline std::vector<orvbench::DriveLine> LapDrive() {
  return {
      {0.0, "key press ;"},
      {0.5, "key press ;"},
      {1.0, "key press ;"},
      {1.5, "expect valve = 2"},
  };
}

}  // namespace dieseltest
