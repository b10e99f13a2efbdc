// One pass of step B of the loaded VL82M (the unit's equipment step, the circuit evaluation over
// its 1,226 elements and the air step), run in the built program's folder where the build
// generated the circuit description. Goal: well under 0.4 ms in a release build.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/locos/vl82/vl82.h"
#include "sim/main/equipment_step.h"
#include "sim/main/loco_dispatch.h"
#include "tests/locos/vl82/vl82_service.h"

namespace {

void LoadVl82InService() {
  std::filesystem::current_path(ORV_DIST_FOLDER);
  // Google Benchmark may run the function more than once: every run loads into empty tables.
  ResetCircuitTables();
  ResetCabTables();
  ResetRunningGear();
  ResetPneumatics();
  ResetResourceLists();
  Handbrakes = {};
  HandbrakeIndex = {};
  HandbrakeCount = 0;
  vl82test::SetLocNum("001");
  vl82test::RegisterMainProgramElements();
  SelectLocoUnit(Vl82TypeCode);
  LoadLocoUnit();

  // An AC line, charged batteries, every breaker on, pantographs raised and the reverser forward.
  vl82test::PutOnLine(27.5);
  vl82test::ChargeBatteriesAndSwitchOnBreakers();
  for (std::uint32_t id : {11u, 12u}) ElementById(id).Contact = 1;
  for (std::uint32_t id : {22314u, 22312u, 22310u, 22418u, 22414u, 22412u, 22410u})
    CabControls[static_cast<std::size_t>(ControlIndexOf(id))].Position = 1;
  CabControls[static_cast<std::size_t>(ControlIndexOf(340))].Position = 2;
}

void BM_Vl82StepB(benchmark::State& state) {
  LoadVl82InService();
  for (int i = 0; i < 20; ++i) {
    RunEquipmentStep();
    LocoStepPneumatics();
  }
  for (auto _ : state) {
    RunEquipmentStep();
    LocoStepPneumatics();
    benchmark::DoNotOptimize(ElectricalLoad);
  }
}
BENCHMARK(BM_Vl82StepB)->Unit(benchmark::kMicrosecond);

}  // namespace
