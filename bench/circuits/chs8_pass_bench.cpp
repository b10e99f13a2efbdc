// One pass of step B's equipment part over the loaded ChS8: the unit started on the unit bench
// (its real load and ready state, the demo world of dist/), control circuits on, both main
// switches closed, the pantograph up and the auxiliary machines running. Measured: the
// propagation of the circuits alone, and the whole equipment step with the unit's own logic.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/circuits/unit_pass_bench.h"
#include "sim/core/circuits.h"
#include "sim/locos/chs8/chs8.h"
#include "sim/main/circuit_eval.h"
#include "sim/main/equipment_step.h"
#include "tests/locos/bench/unit_bench.h"

namespace {

std::unique_ptr<orvbench::UnitBench> RunningChs8(std::string& error) {
  orvbench::BenchOptions o;
  o.TypeCode = Chs8TypeCode;
  o.Line = {.Kind = orvbench::LineKind::Level, .Electrification = 25};
  o.Train = {.Cars = 0};  // the light locomotive: no train to draw the main reservoir down
  o.PressZWhenAsked = true;
  o.Settings = {{"LocNum", "001"}};
  auto bench = orvbench::StartedBench(o, error);
  if (!bench) return nullptr;
  bench->RunFor(0.5);  // the drums come to rest
  bench->SetControl(3681, 1);
  bench->KeyDown('K');  // the main switches' push button
  bench->RunFor(1.0);
  bench->KeyUp('K');
  bench->SetControl(3971, 1);
  const bool running = bench->RunUntil(
      [] {
        return ElementById(60001).Contact == 1 && ElementById(60002).Contact == 1 && Chs8UnipulsOn1 == 1 &&
               Chs8UnipulsOn2 == 1;
      },
      20.0);
  if (!running) {
    error += "the ChS8 did not reach the running state: main switches " + std::to_string(ElementById(60001).Contact) +
             std::to_string(ElementById(60002).Contact) + ", converters " + std::to_string(Chs8UnipulsOn1) +
             std::to_string(Chs8UnipulsOn2);
    return nullptr;
  }
  bench->RunFor(5.0);
  return bench;
}

constexpr const char* kNotStarted = "the ChS8 did not start on the bench";

void BM_Chs8CircuitPropagation(benchmark::State& state) {
  orvbench::MeasurePasses<RunningChs8>(state, kNotStarted, [] {
    SeedCircuitStates();
    RunCircuitPropagation();
    benchmark::DoNotOptimize(ElementById(60001).Potential);
  });
}
BENCHMARK(BM_Chs8CircuitPropagation)->Unit(benchmark::kMicrosecond);

void BM_Chs8EquipmentStep(benchmark::State& state) {
  orvbench::MeasurePasses<RunningChs8>(state, kNotStarted, [] {
    RunEquipmentStep();
    benchmark::DoNotOptimize(ElementById(60001).Potential);
  });
}
BENCHMARK(BM_Chs8EquipmentStep)->Unit(benchmark::kMicrosecond);

}  // namespace
