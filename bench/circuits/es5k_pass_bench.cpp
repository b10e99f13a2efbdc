// One pass of step B's equipment part over the loaded 2ES5K: the unit started on the unit bench
// (its real load and ready state, the demo world of dist/) by the novice's keys up to the line
// contactors of both sections picked up. Measured: the propagation of the circuits alone, and the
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
  o.PressZWhenAsked = true;
  auto bench = orvbench::StartedBench(o, error);
  if (!bench) return nullptr;
  // The novice's start as the hint line leads it: control circuits, display, J, pantograph 2,
  // the main switches, compressors and fans, the safety device, the reverser, the independent
  // brake released, then the line contactors.
  bench->PressKeys("'");
  for (const char* keys : {"Shift+8", "Shift+Y", "Shift+J", "Shift+O"}) {
    bench->RunFor(0.5);
    bench->PressKeys(keys);
  }
  bench->RunFor(4.5);
  bench->PressKeys("Shift+P");
  bench->RunFor(0.5);
  bench->PressKeys("K", 1.0);
  bench->RunFor(5.0);
  for (const char* keys : {"Shift+C", "Shift+F", "Shift+R", "Shift+N"}) {
    bench->PressKeys(keys);
    bench->RunFor(0.5);
  }
  bench->RunFor(3.5);
  bench->PressKeys("W");
  for (int k = 0; k < 4; ++k) {
    bench->RunFor(0.3);
    bench->PressKeys("[");
  }
  bench->RunFor(1.0);
  bench->PressKeys("Shift+Q", 0.75);
  bench->RunFor(0.5);
  bench->PressKeys("K", 1.0);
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
