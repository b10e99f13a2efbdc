// One pass of step B of the loaded, ready ChS4T on an AC line with its battery charged: the
// equipment step (the circuit evaluation over its 1,082 elements, 362 links and three ranges) and
// the air step, run in the built program's folder where the build generated the circuit
// description. Goal: under 2 ms in a release build.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs4t/chs4t.h"
#include "sim/main/equipment_step.h"
#include "sim/main/loco_dispatch.h"
#include "tests/locos/chs4t/chs4t_service.h"

namespace {

bool LoadChs4tReady() {
  std::filesystem::current_path(ORV_DIST_FOLDER);
  // Google Benchmark may run the function more than once: every run loads into empty tables.
  chs4ttest::ResetUnitTables();
  chs4ttest::SetLocNum("001");
  chs4ttest::RegisterMainProgramElements();
  SelectLocoUnit(Chs4tTypeCode);
  LoadLocoUnit();
  MakeLocoReady();
  chs4ttest::PutOnLineCharged();
  for (int i = 0; i < 20; ++i) {
    RunEquipmentStep();
    LocoStepPneumatics();
  }
  return CircuitElementCount == 1082 && ElementById(823).Potential == 1;
}

void BM_Chs4tStepB(benchmark::State& state) {
  if (!LoadChs4tReady()) {
    state.SkipWithError("the ChS4T did not load or its control bus stayed dark");
    return;
  }
  for (auto _ : state) {
    RunEquipmentStep();
    LocoStepPneumatics();
    benchmark::DoNotOptimize(ElectricalLoad);
  }
}
BENCHMARK(BM_Chs4tStepB)->Unit(benchmark::kMicrosecond);

}  // namespace
