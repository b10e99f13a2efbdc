// One pass of the brake pipe along a freight train of 100 cars: 7 groups (6 of 15 cars and one of
// 10), as the start-up groups a freight train of more than 60 cars.
#include <benchmark/benchmark.h>

#include <cmath>

#include "sim/core/Pneumatic.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"

namespace {

TAirVolume Volume(float size, float pressure) {
  TAirVolume v{};
  v.Volume = size;
  v.Pressure = pressure;
  return v;
}

TWagon FreightGroup(int n, float charge) {
  TWagon g{};
  const auto k = static_cast<float>(n);
  g.BrakePipe = Volume(5 * k, charge);
  g.AuxReservoir = Volume(78 * k, charge);
  g.DischargeChamber = Volume(k, 0);
  g.AccelerationChamber = Volume(0.5f * k, charge);
  g.EptChamber = Volume(1.5f * k, 0);
  g.BrakeCylinder = Volume(23 * k, 0);
  g.WorkingChamber = Volume(6 * k, charge * 0.97f);
  g.ReferenceChamber = Volume(6 * k, charge * 0.97f);
  g.CarCount = static_cast<std::uint8_t>(n);
  g.CarCountRoot = std::sqrt(k);
  return g;
}

void MakeFreightTrain() {
  ResetPneumatics();
  Freight = 1;
  TMdensity = 0.5f;
  WagonsAmount = 100;
  TrainCoupled = 1;
  LocoSections[1].Brake.BrakePipe = Volume(40, 5.0f);
  for (int i = 0; i < 6; ++i) Wagons.Append() = FreightGroup(15, 5.0f);
  Wagons.Append() = FreightGroup(10, 5.0f);
  WagonCount = 7;
}

// The pipe held at the charging pressure (released train) or at a service reduction (braking).
void BM_FreightBrakePipePass(benchmark::State& state) {
  MakeFreightTrain();
  const float held = state.range(0) == 0 ? 5.0f : 4.3f;
  for (auto _ : state) {
    LocoSections[1].Brake.BrakePipe.Pressure = held;
    StepBrakePipe(1);
    benchmark::DoNotOptimize(Wagons[7].BrakeCylinder.Pressure);
  }
  state.SetLabel(state.range(0) == 0 ? "released" : "braking");
}
BENCHMARK(BM_FreightBrakePipePass)->Arg(0)->Arg(1);

}  // namespace
