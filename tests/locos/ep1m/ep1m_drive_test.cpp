// The EP1M driven on the unit bench on the demo line's level AC stretch with five cars: a novice
// follows the hint line (display, pantograph, main switch, traction and compressor switches, fans,
// the valve's isolating cock, the safety device, reverser, independent brake, speed setting),
// takes the train up under the automatic speed control with the handle at 36, brakes it by
// regeneration and stops it with the handle at 0 and a service application; a cold start first
// closes the open vent cock, opens the end cock and releases the handbrake on the plan page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/ep1m/ep1m.h"
#include "sim/locos/shared/unit_tables.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/locos/shared/electric_drive.h"

namespace {

using electrictest::ExpectHint;
using electrictest::Press;

// Set while the train is taken up: the main switch stays closed, no motor above 1500 A, and the
// speed stays near the setting of 50.
bool Driving = false;

orvbench::BenchOptions Ep1mRun(bool novice) {
  orvbench::BenchOptions o = electrictest::DemoLineRun(Ep1mTypeCode, novice);
  // Seed 113 draws the vent cock open at the cold start (one start in twenty), and no random event
  // of the professional run meets the drive.
  o.Seed = novice ? 1 : 113;
  o.Settings = {{"LocNum", "001"}, {"Route", "1"}, {"StartMeter", "8"}};
  o.Invariants.Custom = {
      {"the main switch holds while driving", 0,
       [] { return Driving && Ep1mMainSwitch == 0 ? std::string("the main switch opened") : std::string(); }},
      {"no motor above 1500 A", 0,
       [] {
         for (int k = 1; k <= WheelsetCount; ++k) {
           const float i = Wheelsets[static_cast<std::size_t>(k)].MotorCurrent;
           if (i > 1500) return "wheelset " + std::to_string(k) + " draws " + std::to_string(i) + " A";
         }
         return std::string();
       }},
      {"the automatic control holds the speed", 0, [] {
         // Past the setting the control asks for no current, but the current lags (each pass of
         // 0.1 s moves it by the per-tick share of its rate, a fortieth of 100 / (10 + speed)), so
         // five cars run on to about 61 km/h before it has died away.
         return Driving && SpeedKmh > 62 ? "the speed reached " + std::to_string(SpeedKmh) + " km/h" : std::string();
       }}};
  return o;
}

// The keys of the start in the order the hint line asks for them (asserted for a novice); Q
// brings the speed setting to `setting`.
void PrepareToDrive(orvbench::UnitBench& bench, bool novice, int setting = 50) {
  const auto hint = [&](int entry, const std::string& keys) {
    if (novice) ExpectHint(bench, entry, keys);
  };
  hint(186, " Shift+Y");
  Press(bench, "Shift+Y");
  EXPECT_EQ(Ep1mDisplayPage, 1);
  hint(170, " Shift+O");
  Press(bench, "Shift+O");
  EXPECT_TRUE(bench.RunUntil([] { return LocoSections[1].PantographSymbols[1].Raised > 0.9; }, 10));
  hint(172, " Shift+P, K");
  Press(bench, "Shift+P");
  Press(bench, "K", 0.5);
  EXPECT_EQ(Ep1mMainSwitch, 1) << "K closes the main switch";
  EXPECT_TRUE(bench.RunUntil([] { return LocoSections[1].LineVoltage > 19.0f; }, 2)) << "line voltage";
  hint(185, " Shift+T");
  Press(bench, "Shift+T");
  hint(168, " Shift+C");
  Press(bench, "Shift+C");
  hint(171, " Shift+F");
  Press(bench, "Shift+F");
  hint(171, " Shift+R");
  Press(bench, "Shift+R");
  hint(171, " Shift+U");
  Press(bench, "Shift+U");
  electrictest::KeyCockSafetyAndReverser(bench, novice, Ep1mSafetySwitchId);
  EXPECT_EQ(Ep1mReverser, 1);
  electrictest::ReleaseIndependentBrake(bench, novice);
  hint(187, " Q");
  for (int i = 0; i < 80 && Ep1mSpeedSetting < setting; ++i) {
    bench.PressKeys("Q", 0.025);
    bench.RunFor(0.1);
  }
  EXPECT_EQ(Ep1mSpeedSetting, setting);
  electrictest::ExpectStartDone(bench, novice);
  EXPECT_EQ(Bogies[1].TractionEnabled, 1);
  EXPECT_TRUE(bench.RunUntil([] { return LocoSections[1].Brake.BrakePipe.Pressure >= 4.8f; }, 60))
      << "the brake pipe charges";
}

// A held to 36 under the automatic control; the regenerative brake, then Ctrl+D and a service
// application to a stand.
void DriveAndStop(orvbench::UnitBench& bench) {
  const double start = bench.Time();
  Driving = true;
  const int a = orvbench::KeyCode("A");
  bench.KeyDown(a);
  EXPECT_TRUE(bench.RunUntil([] { return Ep1mControllerPos == 36.0f; }, 10)) << "the handle at " << Ep1mControllerPos;
  bench.KeyUp(a);
  EXPECT_FLOAT_EQ(Ep1mForceSetpoint, 1200.0f);
  const double left = start + 30 - bench.Time();
  EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() >= 40; }, std::max(left, 0.1)))
      << "40 km/h within 30 s of the first A; " << bench.SpeedKmh() << " km/h " << bench.When();
  bench.RunFor(20);  // the control takes the current off past the setting
  EXPECT_GT(bench.SpeedKmh(), 45);
  EXPECT_LT(Wheelsets[1].MotorCurrent, 100.0f);
  Driving = false;

  // Regenerative braking: the setting down to 0, the handle into the braking zone.
  bench.PressKeys("Shift+E", 1.5);
  bench.RunFor(1.6);
  EXPECT_EQ(Ep1mSpeedSetting, 0);
  bench.PressKeys("Ctrl+D");
  bench.RunFor(0.3);
  const int d = orvbench::KeyCode("D");
  bench.KeyDown(d);
  EXPECT_TRUE(bench.RunUntil([] { return Ep1mControllerPos <= -20.0f; }, 10));
  bench.KeyUp(d);
  EXPECT_EQ(Bogies[1].RheostaticBrake, 1);
  const double before = bench.SpeedKmh();
  EXPECT_TRUE(bench.RunUntil([] { return Wheelsets[1].TractionForce < -5.0f; }, 10))
      << "the motors brake: " << Wheelsets[1].TractionForce;
  bench.RunFor(5);
  EXPECT_LT(bench.SpeedKmh(), before - 2) << "regeneration slows the train";
  EXPECT_LT(Ep1mTractionPower, 0.0f) << "and feeds the line";

  bench.PressKeys("Ctrl+D");
  bench.RunFor(0.3);
  EXPECT_EQ(Ep1mControllerPos, 0.0f);
  electrictest::ServiceStop(bench);
  EXPECT_EQ(Ep1mMainSwitch, 1);
}

TEST(Ep1mDrive, NoviceFollowsTheHintsDrivesAndStops) {
  orvbench::UnitBench bench(Ep1mRun(true));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  electrictest::TrainPositionFirst(bench);
  PrepareToDrive(bench, true);
  if (testing::Test::HasFatalFailure()) return;
  DriveAndStop(bench);
  EXPECT_TRUE(bench.Breaches().empty());
}

TEST(Ep1mDrive, ColdStartClosesTheVentCockOpensTheEndCockReleasesTheHandbrakeAndDrives) {
  orvbench::UnitBench bench(Ep1mRun(false));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  // The seed opened the vent cock; the handbrake is set after the load (which reseeds).
  ASSERT_EQ(AirCockOpen(2), 1) << "the seed no longer opens the vent cock";
  Handbrakes[1].Applied = 1;
  Press(bench, "'");
  EXPECT_EQ(AirCockOpen(3), 0) << "a professional opens the end cock himself";
  bench.Click(orvbench::PageObject::Cock, 2);
  bench.Click(orvbench::PageObject::Cock, 3);
  bench.Click(orvbench::PageObject::Handbrake, 1);
  ASSERT_TRUE(
      bench.RunUntil([] { return AirCockOpen(2) == 0 && AirCockOpen(3) == 1 && Handbrakes[1].Applied == 0; }, 5));
  bench.RunFor(1.0);

  PrepareToDrive(bench, false);
  if (testing::Test::HasFatalFailure()) return;
  DriveAndStop(bench);
  EXPECT_TRUE(bench.Breaches().empty());
}

// The automatic speed control on the bench: the setting brought up by Q, the handle held to 36
// (a setpoint of 1200 A), the train of `cars` on a level, rising or falling line, two minutes from
// the first A. The control cannot brake: past the setting it only takes the current off, and that
// lags (each pass moves it by a fortieth of 100 / (10 + speed) of the way), so a light train runs
// on well past the setting. The six motors share one voltage, which each motor's call steps by
// speed / 20 + 1 toward its own target; wheelsets turning at different speeds thus draw different
// currents (a slipping bogie draws less, the others more). Each row keeps the highest speed, the
// highest motor current and whether the main switch opened (above 1500 A), as the control gives
// them.
struct RegulatorCase {
  int setting, cars;
  double gradePerMille;
  double highest;  // km/h
  float peak;      // A
  bool trips;
};

class Ep1mRegulator : public testing::TestWithParam<RegulatorCase> {};

TEST_P(Ep1mRegulator, TheAutomaticControlOverTrainsAndGrades) {
  const RegulatorCase c = GetParam();
  orvbench::BenchOptions o = Ep1mRun(true);
  o.Line = {.Kind = c.gradePerMille == 0 ? orvbench::LineKind::Level : orvbench::LineKind::Graded,
            .GradePerMille = c.gradePerMille};
  o.Train = {.Cars = c.cars};
  o.Settings = {{"LocNum", "001"}};
  o.Invariants.Custom.clear();  // the rows say what the control does
  orvbench::UnitBench bench(o);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  Press(bench, "'");
  PrepareToDrive(bench, true, c.setting);
  if (testing::Test::HasFatalFailure()) return;

  const int a = orvbench::KeyCode("A");
  bench.KeyDown(a);
  EXPECT_TRUE(bench.RunUntil([] { return Ep1mControllerPos == 36.0f; }, 10));
  bench.KeyUp(a);
  double highest = 0;
  float peak = 0;
  bool tripped = false;
  bench.RunUntil(
      [&] {
        highest = std::max(highest, bench.SpeedKmh());
        for (int k = 1; k <= WheelsetCount; ++k)
          peak = std::max(peak, Wheelsets[static_cast<std::size_t>(k)].MotorCurrent);
        tripped = tripped || Ep1mMainSwitch == 0;
        return false;
      },
      120);
  EXPECT_NEAR(highest, c.highest, 1.0);
  EXPECT_NEAR(peak, c.peak, 25.0f);
  EXPECT_EQ(tripped, c.trips);
}

INSTANTIATE_TEST_SUITE_P(SettingsMassesGrades, Ep1mRegulator,
                         testing::Values(RegulatorCase{52, 5, 0, 63.8, 1251, false},   // runs on to 64, back to 53.5
                                         RegulatorCase{52, 15, 0, 52.0, 1285, false},  // holds 52
                                         RegulatorCase{52, 5, -6, 74.8, 1251, false},  // runs away downhill
                                         RegulatorCase{52, 15, 6, 49.9, 1304, false},  // 49.9 uphill
                                         RegulatorCase{80, 10, 0, 81.2, 1222, false}));

}  // namespace
