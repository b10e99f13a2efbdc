// One equipment-step pass over a generated circuit the size of a large locomotive: 1,500
// elements (the supply and the return node included) and 400 links.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/circuit_eval.h"
#include "sim/main/equipment_step.h"

namespace {

constexpr int kElements = 1500;
constexpr int kLinks = 400;
constexpr std::uint32_t kFirstId = 1000;

// Branches fed from the supply: mostly closed contacts, some loads, some relay outputs driven by
// earlier elements, timed contacts on a few coils, and links across the branches and to the
// return node. Registered in a shuffled order, as real descriptions are not in feeding order.
void BuildCircuit() {
  ResetCircuitTables();
  ResetCabTables();
  std::mt19937 rng(1500);
  auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  const std::uint32_t count = kElements - 2;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t id = kFirstId + i;
    std::int32_t parent = i < 20 ? 100 : static_cast<std::int32_t>(kFirstId + pick(i));
    if (i >= 20 && pick(40) == 0) parent = -parent;  // a relay output
    const std::uint8_t load = pick(8) == 0 ? 1 : 0;
    const std::uint8_t contact = pick(10) == 0 ? 0 : 1;
    const std::uint32_t timer = i >= 20 && pick(25) == 0 ? kFirstId + pick(i) : 0;
    RegisterCircuitElement(id, parent, load, contact, timer, 0, 0, 0);
    if (timer != 0) ElementTimers[timer].Limit = static_cast<std::int16_t>(pick(2) == 0 ? 5 : -5);
  }
  for (int l = 0; l < kLinks; ++l) {
    const std::uint32_t a = kFirstId + pick(count);
    const std::uint32_t b = pick(4) == 0 ? 999 : kFirstId + pick(count);
    AddCircuitLink(a, b, static_cast<std::uint8_t>(pick(3) == 0));
  }
  CircuitBlockCount = 1;
  CircuitBlocks[1] = {2, static_cast<std::int16_t>(kElements - 100)};
}

void SetUpLine() {
  for (auto& track : TrackSegments) track.assign(3, TTrackSegment{});
  TrackSegments[1][1].Electrification = 3;
  TrackSegmentCount = 2;
  CurrentSegment = 1;
  Route = 1;
  CatenaryVoltage = 3.3;
}

// Seeding and the sweep schedule only.
void BM_CircuitPropagation(benchmark::State& state) {
  BuildCircuit();
  for (auto _ : state) {
    for (int k = 1; k <= CircuitElementCount; ++k) {
      CircuitElements[static_cast<std::size_t>(k)].Potential = 0;
      CircuitElements[static_cast<std::size_t>(k)].Flow = 0;
    }
    TCircuitElement& supply = ElementById(100);
    supply.Potential = supply.Flow = supply.Contact = 1;
    ElementById(999).Contact = 1;
    ElementById(999).Flow = 2;
    RunCircuitPropagation();
    benchmark::DoNotOptimize(CircuitElements[kElements - 1].Potential);
  }
}
BENCHMARK(BM_CircuitPropagation)->Unit(benchmark::kMicrosecond);

// A whole equipment step: seeding, propagation, timed contacts and the rest.
void BM_EquipmentStep(benchmark::State& state) {
  BuildCircuit();
  SetUpLine();
  for (auto _ : state) {
    RunEquipmentStep();
    benchmark::DoNotOptimize(ElectricalLoad);
  }
}
BENCHMARK(BM_EquipmentStep)->Unit(benchmark::kMicrosecond);

}  // namespace
