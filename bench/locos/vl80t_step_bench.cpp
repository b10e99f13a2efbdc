// One pass of step B of the loaded VL80T driving with both drums on the move (the equipment step
// with the logic's stand-in writing its contacts, the circuit evaluation over the 1,100 elements
// of both sections, and the air step), run in the built program's folder where the build
// generated the circuit description. Goal: well under 2 ms in a release build.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <utility>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/sim_state.h"
#include "sim/locos/vl80t/vl80t.h"
#include "sim/main/equipment_step.h"
#include "sim/main/loco_dispatch.h"
#include "tests/locos/vl80t/vl80t_logic_stand_in.h"
#include "tests/locos/vl80t/vl80t_service.h"

namespace {

void Pass(vl80ttest::Vl80tLogicStandIn& logic) {
  logic.BeforePass();
  RunEquipmentStep();
  LocoStepPneumatics();
  // The pantographs rise with their valves' air (the train dynamics closes 11 and 12).
  for (auto [pantograph, valve] : {std::pair{11u, 24501}, {12u, 24502}})
    ElementById(pantograph).Contact =
        AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(valve))].Pressure > 2.0f ? 1 : 0;
}

// Loads the unit into empty tables, makes it ready and starts it as a driver would: control
// circuits, pantographs, main breakers, auxiliary machines, then the drums running up.
bool LoadVl80tDriving(vl80ttest::Vl80tLogicStandIn& logic) {
  std::filesystem::current_path(ORV_DIST_FOLDER);
  // Google Benchmark may run the function more than once: every run loads into empty tables.
  vl80ttest::ResetUnitWorld();
  vl80ttest::SetLocNum("001");
  vl80ttest::RegisterMainProgramElements();
  SelectLocoUnit(Vl80tTypeCode);
  LoadLocoUnit();
  MakeLocoReady();
  vl80ttest::PutOnLine(25.0);
  vl80ttest::ChargeBatteries();
  for (int b = 1; b <= 4; ++b) Bogies[static_cast<std::size_t>(b)].Direction = 1;
  auto control = [](std::uint32_t id) -> std::int8_t& {
    return CabControls[static_cast<std::size_t>(ControlIndexOf(id))].Position;
  };
  auto passes = [&](int n) {
    for (int i = 0; i < n; ++i) Pass(logic);
  };
  passes(5);
  control(22413) = 1;
  control(2235) = 1;
  control(2239) = 1;
  passes(25);
  control(2231) = 1;
  passes(3);
  control(2233) = 1;
  passes(10);
  control(2233) = 0;
  passes(12);
  for (std::uint32_t id : {2241u, 2243u, 2245u, 2247u, 2249u, 22411u}) {
    control(id) = 1;
    passes(10);
  }
  control(22311) = 1;
  control(1212) = 1;
  passes(12);
  control(1214) = 6;
  passes(20);
  return ElementById(41).Contact == 1 && ElementById(191411).Flow == 1 && ElementById(14101).Flow == 1;
}

void BM_Vl80tStepB(benchmark::State& state) {
  vl80ttest::Vl80tLogicStandIn logic;
  if (!LoadVl80tDriving(logic)) {
    state.SkipWithError("the VL80T did not load or did not reach driving with its drums running");
    return;
  }
  for (auto _ : state) {
    Pass(logic);
    if (LocoSections[1].ControllerPosition > 30.0f) LocoSections[1].ControllerPosition = 10.0f;
    if (LocoSections[2].ControllerPosition > 30.0f) LocoSections[2].ControllerPosition = 10.0f;
    benchmark::DoNotOptimize(ElectricalLoad);
  }
}
BENCHMARK(BM_Vl80tStepB)->Unit(benchmark::kMicrosecond);

}  // namespace
