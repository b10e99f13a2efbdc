#pragma once
// The ChS4's values for bench drives: drum, position (the controller), direction1/2 and
// traction1/2 (the bogies' reversers and traction switches), linevoltage (kV), valve (the
// driver's brake valve handle, 0..6), charging (section 1's battery current, below 0 discharging).
#include "sim/core/running_gear.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs4/chs4.h"
#include "tests/locos/bench/unit_bench.h"

inline void DefineChs4Values(orvbench::UnitBench& bench) {
  bench.DefineValue("drum", [] { return double(Chs4DrumPosition.load()); });
  bench.DefineValue("position", [] { return double(LocoSections[1].ControllerPosition); });
  bench.DefineValue("direction1", [] { return double(Bogies[1].Direction); });
  bench.DefineValue("direction2", [] { return double(Bogies[2].Direction); });
  bench.DefineValue("traction1", [] { return double(Bogies[1].TractionEnabled); });
  bench.DefineValue("traction2", [] { return double(Bogies[2].TractionEnabled); });
  bench.DefineValue("linevoltage", [] { return double(LocoSections[1].LineVoltage); });
  bench.DefineValue("valve", [] { return double(BrakeValvePosition); });
  bench.DefineValue("charging", [] { return LocoSections[1].ChargeRate; });
}
