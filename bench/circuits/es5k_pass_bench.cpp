// One pass of step B's equipment part over the loaded 2ES5K: the unit started on the unit bench
// (its real load and ready state, the demo world of dist/), the control circuits on, both main
// switches' coils fed and the line contactors' coils of both sections picked up (the contacts the
// unit's logic writes are set here). Measured: the propagation of the circuits alone, and the
// whole equipment step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/circuits/unit_pass_bench.h"
#include "sim/core/circuits.h"
#include "sim/locos/es5k/es5k.h"
#include "sim/main/circuit_eval.h"
#include "sim/main/equipment_step.h"
#include "tests/locos/bench/unit_bench.h"

namespace {

std::unique_ptr<orvbench::UnitBench> RunningEs5k(std::string& error) {
  orvbench::BenchOptions o;
  o.TypeCode = Es5kTypeCode;
  o.Line = {.Kind = orvbench::LineKind::Level, .Electrification = 25};
  o.Train = {.Cars = 0};
  o.Settings = {{"LocNum", "001"}};
  auto bench = orvbench::StartedBench(o, error);
  if (!bench) return nullptr;
  for (std::uint32_t id : {Es5kSwitch8, Es5kSwitchY, Es5kSwitchJ, Es5kSwitchO, Es5kSwitchI, Es5kSwitchP})
    bench->SetControl(id, 1);
  for (std::uint32_t id : {191112u, 191212u, 1761112u, 1761212u, 1761134u, 1761234u, 19315u, 19311u, 193115u})
    ElementById(id).Contact = 1;
  bench->RunFor(1.0);
  if (ElementById(1761101).Flow != 1 || ElementById(1761102).Flow != 1) {
    error += "the 2ES5K's line contactors did not pick up on the bench";
    return nullptr;
  }
  return bench;
}

constexpr const char* kNotStarted = "the 2ES5K did not start on the bench";

void BM_Es5kCircuitPropagation(benchmark::State& state) {
  orvbench::MeasurePasses<RunningEs5k>(state, kNotStarted, [] {
    SeedCircuitStates();
    RunCircuitPropagation();
    benchmark::DoNotOptimize(ElementById(1761101).Flow);
  });
}
BENCHMARK(BM_Es5kCircuitPropagation)->Unit(benchmark::kMicrosecond);

void BM_Es5kEquipmentStep(benchmark::State& state) {
  orvbench::MeasurePasses<RunningEs5k>(state, kNotStarted, [] {
    RunEquipmentStep();
    benchmark::DoNotOptimize(ElementById(1761101).Flow);
  });
}
BENCHMARK(BM_Es5kEquipmentStep)->Unit(benchmark::kMicrosecond);

}  // namespace
