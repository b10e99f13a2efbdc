// The VL11M driven on the unit bench on the demo line's level DC stretch with five cars: a novice
// follows the hint line (pantographs, main breaker, compressor, fans, the valve's isolating cock,
// the safety device, reverser, independent brake), takes the train up notch by notch to the
// series-parallel running notch and stops it with the controller at 0 and a service application;
// a cold start first releases the applied handbrake and opens the end cock on the plan page, and
// lets the compressor charge the main reservoir before it drives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/klub_state.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/vl11m/vl11m.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/locos/shared/electric_drive.h"

namespace {

using electrictest::ExpectHint;
using electrictest::Press;

// Set while the train is taken up: the breaker stays closed and wheelset 1 at 900 A or below.
bool Notching = false;

orvbench::BenchOptions Vl11mRun(bool novice) {
  orvbench::BenchOptions o = electrictest::DemoLineRun(Vl11mTypeCode, novice);
  o.Seed = novice ? 1 : 3;  // 3: the professional run finds handbrake 1 applied
  o.Settings = {{"LocNum", "001"}, {"Route", "1"}, {"StartMeter", "335"}, {"WagonsAmount", "5"}, {"Freight", "0"}};
  o.Invariants.Custom = {
      {"the breaker holds while notching", 0,
       [] { return Notching && Vl11mMainBreaker == 0 ? std::string("the main breaker opened") : std::string(); }},
      {"wheelset 1 at 900 A or below", 0, [] {
         const float i1 = Wheelsets[1].MotorCurrent;
         return i1 > 900 ? "wheelset 1 draws " + std::to_string(i1) + " A" : std::string();
       }}};
  return o;
}

// The keys of the start in the order the hint line asks for them (asserted for a novice).
void PrepareToDrive(orvbench::UnitBench& bench, bool novice) {
  const auto hint = [&](int entry, const std::string& keys) {
    if (novice) ExpectHint(bench, entry, keys);
  };
  hint(170, " Shift+U, Shift+O");
  Press(bench, "Shift+U");
  Press(bench, "Shift+O");
  EXPECT_TRUE(bench.RunUntil([] { return Vl11mPantograph2 > 0.7f; }, 3)) << "pantograph 2 rises";
  hint(172, " Shift+P, K");
  Press(bench, "Shift+P");
  Press(bench, "K", 0.5);
  EXPECT_EQ(Vl11mMainBreaker, 1) << "K closes the main breaker";
  hint(168, " Shift+C");
  Press(bench, "Shift+C");
  hint(171, " Shift+F");
  Press(bench, "Shift+F");
  electrictest::KeyCockSafetyAndReverser(bench, novice, Vl11mSafetySwitchId);
  EXPECT_EQ(Vl11mReverser, 1);
  EXPECT_EQ(Bogies[1].Direction, 1);
  electrictest::ReleaseIndependentBrake(bench, novice);
  electrictest::ExpectStartDone(bench, novice);

  EXPECT_GT(LocoSections[1].LineVoltage, 3.0f) << "line voltage";
  EXPECT_EQ(Vl11mMainBreaker, 1);
  EXPECT_TRUE(bench.RunUntil([] { return LocoSections[1].Brake.BrakePipe.Pressure > 3.5f; }, 60))
      << "the brake pipe charges";
}

// A tapped once every 1.5 s up to the series-parallel running notch; then the controller back to
// 0 and a service application to a stand.
void DriveAndStop(orvbench::UnitBench& bench) {
  const double firstNotch = bench.Time();
  Notching = true;
  for (int tap = 0; tap < 60 && Vl11mControllerPos < 33; ++tap) {
    bench.PressKeys("A", 0.1);
    bench.RunFor(1.5);
  }
  EXPECT_EQ(Vl11mControllerPos, 33);
  EXPECT_EQ(Bogies[1].TractionEnabled, 1);
  const double left = firstNotch + 75 - bench.Time();
  EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() >= 40; }, std::max(left, 0.1)))
      << "40 km/h within 75 s of the first notch; " << bench.SpeedKmh() << " km/h " << bench.When();
  Notching = false;
  EXPECT_EQ(Vl11mMainBreaker, 1);

  const int d = orvbench::KeyCode("D");
  bench.KeyDown(d);
  EXPECT_TRUE(bench.RunUntil([] { return Vl11mControllerPos == 0; }, 15)) << "notch " << int(Vl11mControllerPos);
  bench.KeyUp(d);
  electrictest::ServiceStop(bench);
  EXPECT_TRUE(bench.RunUntil([&] { return bench.Pressure(17) > 1.0; }, 10)) << "the locomotive's brake cylinders";
}

TEST(Vl11mDrive, NoviceFollowsTheHintsDrivesAndStops) {
  orvbench::UnitBench bench(Vl11mRun(true));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  electrictest::SetDcCarrier(bench);
  EXPECT_NEAR(bench.Pressure(8), 9.0, 0.05) << "the ready state charges the main reservoir";
  electrictest::TrainPositionFirst(bench);
  PrepareToDrive(bench, true);
  if (testing::Test::HasFatalFailure()) return;
  DriveAndStop(bench);
  EXPECT_TRUE(bench.Breaches().empty());
}

TEST(Vl11mDrive, ColdStartReleasesTheHandbrakeOpensTheEndCockAndChargesTheReservoir) {
  orvbench::UnitBench bench(Vl11mRun(false));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  electrictest::ReleaseHandbrakesAndOpenTheEndCock(bench);
  if (testing::Test::HasFatalFailure()) return;

  bench.RunFor(1.0);  // the clicks' key pause runs out
  Press(bench, "'");
  EXPECT_EQ(BrakeValvePosition, 1);
  PrepareToDrive(bench, false);
  if (testing::Test::HasFatalFailure()) return;
  EXPECT_TRUE(bench.RunUntil([&] { return bench.Pressure(8) > 7.5; }, 120)) << "the compressor charges";
  DriveAndStop(bench);
  EXPECT_TRUE(bench.Breaches().empty());
}

}  // namespace
