// The whole ChS4 driven end to end on the unit bench: a novice led by the hint line from the
// ready state to a passenger train of ten cars under way at P 14, power off and a stop by a
// service reduction; the same without hints as a professional who finds the battery breaker off
// and the end cock shut; and the overload protection opening the main switch at standstill.
// Everything between the keys and the wheels is the unit's own logic and circuits. The random
// draws come from a fixed seed (the loads' reseeds from the clock are ignored), so a run repeats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/random.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs4/chs4.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/locos/chs4/chs4_bench_values.h"
#include "tests/locos/shared/chs4_family_drive.h"

namespace {

using orvtest::chs4family::DriveOptions;
using orvtest::chs4family::SeededDraws;
using Chs4Drive = orvtest::chs4family::Chs4FamilyDrive;

TEST_F(Chs4Drive, NoviceLedByTheHintsToP14AndAStop) {
  SeededDraws(1);
  orvbench::UnitBench bench(DriveOptions(523, watch_));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs4Values(bench);
  Start(bench, true);
  Notch(bench);
  Stop(bench);
  EXPECT_TRUE(bench.Breaches().empty());
  for (const auto& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

// A professional finds the battery breaker off (every run: the working state of every other draw)
// and the end cock shut, mends both on their pages, and then drives as the novice, without hints.
TEST_F(Chs4Drive, ProfessionalMendsTheBatteryBreakerAndTheEndCock) {
  SetRandomStub({[](std::int32_t n) { return n == 20 ? 10 : n == 3 ? 1 : 0; }, [] {}});
  orvbench::BenchOptions options = DriveOptions(523, watch_);
  options.Novice = false;
  orvbench::UnitBench bench(options);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs4Values(bench);
  EXPECT_TRUE(bench.Hint().empty()) << bench.Hint();
  EXPECT_EQ(bench.Element(823).Potential, 0);
  EXPECT_EQ(Breakers[static_cast<std::size_t>(BreakerIndex[8010])].State, 0);
  ASSERT_TRUE(bench.Click(orvbench::PageObject::Breaker, 8010));
  ASSERT_TRUE(bench.Click(orvbench::PageObject::Cock, 9712));
  bench.RunFor(2);
  ASSERT_EQ(Breakers[static_cast<std::size_t>(BreakerIndex[8010])].State, 1);
  ASSERT_EQ(AirCocks[static_cast<std::size_t>(AirCockIndexOf(9712))].Open, 1);
  Start(bench, false);
  Notch(bench);
  Stop(bench);
  EXPECT_TRUE(bench.Hint().empty()) << bench.Hint();
  for (const auto& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

// Q held at standstill: the motor current rises above 1760 A, an overload relay's contact closes
// (250212 first) and the main switch opens within three passes, the protection block's hint shows;
// E, then Shift+P closes the main switch again.
TEST_F(Chs4Drive, OverloadAtStandstillOpensTheMainSwitch) {
  SeededDraws(1);
  orvbench::BenchOptions options = DriveOptions(523, watch_);
  options.Invariants.Custom.erase(options.Invariants.Custom.begin());  // the main switch is meant to open
  orvbench::UnitBench bench(options);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs4Values(bench);
  Start(bench, true);
  bench.KeyDown(orvbench::KeyCode("Q"));
  double peak = 0;
  int overloadAt = -1, openAt = -1;
  float overloadPosition = 0;
  bool hinted = false;
  for (int i = 0; i < 400 && openAt < 0; ++i) {
    bench.RunPasses(1);
    for (int w = 1; w <= 6; ++w) peak = std::max(peak, double(Wheelsets[static_cast<std::size_t>(w)].MotorCurrent));
    if (overloadAt < 0 && bench.Element(250212).Contact == 1) {
      overloadAt = bench.Passes();
      overloadPosition = LocoSections[1].ControllerPosition;
      bench.KeyUp(orvbench::KeyCode("Q"));
    }
    if (ElementById(6).Contact == 0) {
      openAt = bench.Passes();
      charging_ = false;  // the charger stops with the main switch
    }
  }
  std::printf("overload at P %.2f, %.1f km/h, peak %.0f A\n", overloadPosition, bench.SpeedKmh(), peak);
  bench.KeyUp(orvbench::KeyCode("Q"));
  EXPECT_GT(peak, 1760);
  EXPECT_LE(overloadPosition, 12.0f);
  ASSERT_GE(overloadAt, 0) << "no overload contact closed; peak " << peak << " A";
  ASSERT_GE(openAt, 0);
  EXPECT_LE(openAt - overloadAt, 3);
  bench.RunPasses(2);
  if (bench.Element(85234).Contact == 1) hinted = HintIs(bench, 180);
  EXPECT_TRUE(hinted || bench.Element(85234).Contact == 0) << bench.Hint();
  ASSERT_TRUE(bench.Drive({
      {0.0, "key press E"},
      {0.0, "expect position = 0 within 20"},
      {20.0, "key press D"},
      {21.0, "key hold Shift+P 0.5"},
      {21.0, "expect element 6 closed within 2"},
  }));
}

}  // namespace
