// One pass of the 2TE10U's equipment step over both sections' circuits (819 elements, 160 links):
// the circuit evaluation, with both diesels' generators run by the test stand-in of the unit's
// step, in the built program's folder where the build generated the descriptions. Goal: under
// 2 ms in a release build.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/locos/te10u/te10u.h"
#include "sim/main/equipment_step.h"
#include "sim/main/loco_dispatch.h"
#include "tests/locos/vl82/vl82_service.h"

namespace {

void LoadTe10uWithBothDieselsStarting() {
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
  Te10uResetVariables();
  vl82test::SetLocNum("001");
  vl82test::RegisterMainProgramElements();
  SelectLocoUnit(Te10uTypeCode);
  LoadLocoUnit();
  Te10uMakeReady();
  for (int s = 1; s <= LocoSectionCount; ++s) LocoSections[static_cast<std::size_t>(s)].Charge = 5760000.0f;
  // Both start switches on and both buttons held, the reverser forward, the circuit switches on.
  for (std::uint32_t id : {Te10uStartSwitch1Id, Te10uStartSwitch2Id, Te10uStartButton1Id, Te10uStartButton2Id,
                           Te10uControlSwitchUId, Te10uControlSwitchYId, 1505u, Te10uReverserHandleId})
    CabControls[static_cast<std::size_t>(ControlIndexOf(id))].Position = 1;
  Te10uControllerNotch = 8;
}

void BM_Te10uStepB(benchmark::State& state) {
  LoadTe10uWithBothDieselsStarting();
  for (int i = 0; i < 200; ++i) {
    RunEquipmentStep();
    Te10uStepEquipment();
  }
  for (auto _ : state) {
    Te10uStepEquipment();
    RunEquipmentStep();
    benchmark::DoNotOptimize(ElectricalLoad);
  }
}
BENCHMARK(BM_Te10uStepB)->Unit(benchmark::kMicrosecond);

}  // namespace
