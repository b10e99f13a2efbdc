// The ChS7 driven on the unit bench on the demo line's level DC stretch with five cars: a novice
// follows the hint line (pantographs, breaker, compressors, fans, the valve's isolating cock, the
// EPK key, reverser, independent brake), takes the train up to 40 km/h notch by notch and stops it
// with the controller run down and a service application; a cold start does the same after
// releasing a handbrake and opening the end cock by mouse, with the compressors charging the main
// reservoir first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/klub_state.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/chs7/chs7.h"
#include "sim/locos/shared/unit_tables.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/locos/shared/electric_drive.h"

namespace {

using electrictest::ExpectHint;
using electrictest::Press;

// Set while the train is taken up: the breaker stays closed and wheelset 1 below 900 A.
bool Notching = false;

orvbench::BenchOptions Chs7Run(bool novice) {
  orvbench::BenchOptions o = electrictest::DemoLineRun(Chs7TypeCode, novice);
  o.Seed = novice ? 1 : 2;  // 2: the professional run finds handbrake 1 applied
  o.Settings = {{"LocNum", "001"}, {"Route", "1"}, {"StartMeter", "335"}};
  o.Invariants.Custom = electrictest::NotchingChecks(Notching, Chs7BreakerClosed);
  return o;
}

float P() {
  return LocoSections[1].ControllerPosition;
}

// The keys of the start in the order the hint line asks for them (asserted for a novice).
void PrepareToDrive(orvbench::UnitBench& bench, bool novice) {
  const auto hint = [&](int entry, const std::string& keys) {
    if (novice) ExpectHint(bench, entry, keys);
  };
  hint(170, " Shift+I");
  bench.KeyDown(orvbench::KeyCode("Shift"));
  bench.KeyDown(orvbench::KeyCode("I"));
  ASSERT_TRUE(bench.RunUntil([] { return Chs7PantoSwitch1 == 2; }, 3)) << "pantograph switch 1 to reset";
  bench.KeyUp(orvbench::KeyCode("I"));
  bench.KeyUp(orvbench::KeyCode("Shift"));
  ASSERT_TRUE(bench.RunUntil([] { return Chs7PantoSwitch1 == 1; }, 1)) << "it springs back to 1";

  hint(170, " Shift+O");
  Press(bench, "Shift+O");
  Press(bench, "Shift+O");
  EXPECT_EQ(Chs7PantoSwitch2, 1);
  hint(172, " Shift+P");
  Press(bench, "Shift+P");
  Press(bench, "Shift+P");
  EXPECT_TRUE(bench.RunUntil([] { return Chs7BreakerClosed == 1; }, 1)) << "the breaker closes";
  electrictest::ChsAuxiliariesToBrakePipe(bench, novice, Chs7EpkKeyId, Chs7BreakerClosed);
}

// A's taps up to the series-parallel running position; then E and a service application.
void DriveAndStop(orvbench::UnitBench& bench) {
  const double firstNotch = bench.Time();
  Notching = true;
  const int a = orvbench::KeyCode("A");
  for (int tap = 0; tap < 80 && P() < 38; ++tap) {
    bench.KeyDown(a);
    bench.RunFor(0.5);
    bench.KeyUp(a);
    bench.RunFor(1.0);
  }
  EXPECT_EQ(P(), 38.0f);
  const double left = firstNotch + 60 - bench.Time();
  EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() >= 40; }, std::max(left, 0.1)))
      << "40 km/h within 60 s of the first notch; " << bench.SpeedKmh() << " km/h " << bench.When();
  Notching = false;
  EXPECT_EQ(Chs7BreakerClosed, 1);

  ASSERT_TRUE(bench.Drive(
      {
          {0.0, "key press E"},
          {0.5, "key press '"},
          {1.0, "key press '"},
          {1.5, "key press '"},
          {2.0, "key press '"},
          {2.5, "expect speed < 0.5 within 60"},
      },
      "stop"));
  EXPECT_EQ(Chs7ControllerHandle, -2);
  EXPECT_EQ(P(), 0.0f);
  EXPECT_TRUE(bench.RunUntil([&] { return bench.Pressure(17) > 1.0; }, 10)) << "the locomotive's brake cylinder";
  EXPECT_GT(LocoSections[1].Brake.BrakeCylinder.Pressure, 1.0f);
}

TEST(Chs7Drive, NoviceFollowsTheHintsDrivesAndStops) {
  orvbench::UnitBench bench(Chs7Run(true));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  electrictest::SetDcCarrier(bench);
  electrictest::TrainPositionFirst(bench);
  PrepareToDrive(bench, true);
  if (testing::Test::HasFatalFailure()) return;
  DriveAndStop(bench);
  EXPECT_TRUE(bench.Breaches().empty());
}

TEST(Chs7Drive, ColdStartReleasesTheHandbrakeOpensTheEndCockAndChargesTheReservoir) {
  orvbench::UnitBench bench(Chs7Run(false));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  electrictest::ReleaseHandbrakesAndOpenTheEndCock(bench);
  if (testing::Test::HasFatalFailure()) return;

  Press(bench, "'");
  PrepareToDrive(bench, false);
  if (testing::Test::HasFatalFailure()) return;
  EXPECT_TRUE(bench.RunUntil([&] { return bench.Pressure(8) > 7.5; }, 120)) << "the compressors charge";
  DriveAndStop(bench);
  EXPECT_TRUE(bench.Breaches().empty());
}

}  // namespace
