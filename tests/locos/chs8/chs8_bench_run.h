#pragma once
// The ChS8 on the unit bench with its own load and ready state: the run's options (a level line
// under 27.5 kV, the safety device answered, the protections that must never fire, no breaker
// tripped) and the values its drives read.
#include <cstddef>
#include <string>

#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs8/chs8.h"
#include "tests/locos/bench/unit_bench.h"

namespace orvtest::chs8 {

inline orvbench::BenchOptions Chs8BenchRun(const std::string& number, int cars) {
  orvbench::BenchOptions o;
  o.TypeCode = Chs8TypeCode;
  o.Line = {.Kind = orvbench::LineKind::Level, .Electrification = 25};
  o.Train = {.Cars = cars};
  o.CabSignalCode = 3;
  o.PressZWhenAsked = true;
  o.Settings = {{"LocNum", number}};
  o.Invariants.NeverFlow2 = {151, 152, 20001, 20002, 22001, 22002, 7001, 7002, 2181, 2182};
  o.Invariants.StayOpen = {8501, 8502, 852134, 852234};
  o.Invariants.Custom = {
      {"no breaker trips", 0,
       [] {
         for (int i = 1; i <= BreakerCount; ++i)
           if (Breakers[static_cast<std::size_t>(i)].Armed == 0)
             return "breaker " + std::to_string(Breakers[static_cast<std::size_t>(i)].Id) + " tripped";
         return std::string();
       }},
  };
  return o;
}

inline float Chs8Setpoint(int section) {
  return orv::Shared(LocoSections[static_cast<std::size_t>(section)].ControllerPosition);
}

// drum1, drum2, set1, set2, kv1, kv2, pant2 (section 2's pantograph), unipuls1, unipuls2,
// eptline (the EPT line's voltage) and bogie1 .. bogie4 (the reversers' directions).
inline void DefineChs8Values(orvbench::UnitBench& bench) {
  bench.DefineValue("drum1", [] { return double(Chs8DrumPhase1); });
  bench.DefineValue("drum2", [] { return double(Chs8DrumPhase2); });
  bench.DefineValue("set1", [] { return double(Chs8Setpoint(1)); });
  bench.DefineValue("set2", [] { return double(Chs8Setpoint(2)); });
  bench.DefineValue("kv1", [] { return double(orv::Shared(LocoSections[1].LineVoltage)); });
  bench.DefineValue("kv2", [] { return double(orv::Shared(LocoSections[2].LineVoltage)); });
  bench.DefineValue("pant2", [] { return double(orv::Shared(LocoSections[2].PantographSymbols[0].Raised)); });
  bench.DefineValue("unipuls1", [] { return double(Chs8UnipulsOn1); });
  bench.DefineValue("unipuls2", [] { return double(Chs8UnipulsOn2); });
  bench.DefineValue("eptline", [] { return orv::Shared(ControlVoltmeterValue); });
  for (int b = 1; b <= 4; ++b)
    bench.DefineValue("bogie" + std::to_string(b),
                      [b] { return double(orv::Shared(Bogies[static_cast<std::size_t>(b)].Direction)); });
}

}  // namespace orvtest::chs8
