#pragma once
// The ChS4's values for bench drives: drum, position (the controller), direction1/2 and
// traction1/2 (the bogies' reversers and traction switches), linevoltage (kV), valve (the
// driver's brake valve handle, 0..6), charging (section 1's battery current, below 0 discharging).
#include <atomic>
#include <cstdint>

#include "sim/core/running_gear.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs4/chs4.h"
#include "tests/locos/bench/unit_bench.h"

// `drum`: the unit's own drum position (the ChS4's, or a family member's).
inline void DefineChs4Values(orvbench::UnitBench& bench, const std::atomic<std::int32_t>& drum = Chs4DrumPosition) {
  bench.DefineValue("drum", [&drum] { return double(drum.load()); });
  bench.DefineValue("position", [] { return double(LocoSections[1].ControllerPosition); });
  bench.DefineValue("direction1", [] { return double(Bogies[1].Direction); });
  bench.DefineValue("direction2", [] { return double(Bogies[2].Direction); });
  bench.DefineValue("traction1", [] { return double(Bogies[1].TractionEnabled); });
  bench.DefineValue("traction2", [] { return double(Bogies[2].TractionEnabled); });
  bench.DefineValue("linevoltage", [] { return double(LocoSections[1].LineVoltage); });
  bench.DefineValue("valve", [] { return double(BrakeValvePosition); });
  bench.DefineValue("charging", [] { return LocoSections[1].ChargeRate; });
}
