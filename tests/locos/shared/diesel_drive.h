#pragma once
// What the drives of the diesel units (M62, TEP70) share on the unit bench: the run (a level line,
// ten cars, a green cab signal, Z pressed when asked), the values the drives read alike, and the
// newcomer's first two drives: the brake valve to train position and the fuel pump on, then, with
// the diesel running, the switches in the order the hint line asks for them, the reverser and the
// brakes released.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/running_gear.h"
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
      {0.0, "key press '"},
      {0.5, "expect valve = 1"},
      {0.5, "expect hint 188"},
      {0.5, "key press Shift+P"},
      {1.0, "expect control 1 = 1"},
      {1.0, "expect level = 0"},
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

}  // namespace dieseltest
