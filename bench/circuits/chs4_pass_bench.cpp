// One equipment-step pass over the ChS4's circuit description (or the ChS4 KVR's, built with
// ORV_CHS4_FAMILY_UNIT "chs4kvr") in the running state: main switch closed, pantograph raised,
// auxiliary machines and fans on, reverser forward, a few notches taken. The contacts the unit's logic writes come from
// the circuit tests' stand-in.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "sim/main/equipment_step.h"
#include "tests/locos/chs4/chs4_logic_stand_in.h"

namespace {

using orvtest::chs4::ControlPosition;
using orvtest::chs4::LogicStandIn;

void Pass(LogicStandIn& logic) {
  logic.BeforePass();
  RunEquipmentStep();
  logic.AfterPass();
}

void Passes(LogicStandIn& logic, int n) {
  for (int i = 0; i < n; ++i) Pass(logic);
}

bool DriveToRunning(LogicStandIn& logic) {
  ResetCircuitTables();
  ResetCabTables();
  ResetRunningGear();
  std::string error;
  if (!orvtest::chs4::RegisterChs4Circuits(logic.CatenaryKv, &error)) return false;
  Passes(logic, 3);
  ControlPosition(368) = 1;
  Passes(logic, 2);
  ControlPosition(368) = 2;
  Passes(logic, 4);
  ControlPosition(368) = 1;
  ControlPosition(402) = 1;
  ControlPosition(418) = ControlPosition(420) = ControlPosition(414) = ControlPosition(1505) = 1;
  Passes(logic, 10);
  ControlPosition(3401) = 0;
  Passes(logic, 4);
  ControlPosition(34021) = 2;
  while (logic.P < 5) Pass(logic);
  ControlPosition(34021) = 0;
  Passes(logic, 10);
  return ElementById(6).Contact == 1 && ElementById(50).Potential == 1;
}

void BM_Chs4EquipmentPass(benchmark::State& state) {
  if (!std::getenv("ORV_DIST")) setenv("ORV_DIST", ORV_DIST_DIR, 0);
  LogicStandIn logic;
  if (!DriveToRunning(logic)) {
    state.SkipWithError("the ChS4 description did not load or did not reach the running state");
    return;
  }
  for (auto _ : state) {
    logic.BeforePass();
    RunEquipmentStep();
    logic.AfterPass();
    benchmark::DoNotOptimize(ElementById(50).Potential);
  }
}
BENCHMARK(BM_Chs4EquipmentPass)->Unit(benchmark::kMicrosecond);

}  // namespace
