// The ChS2K driven on the unit bench on the demo line's level DC stretch with five cars: a novice
// follows the hint line (pantographs, breaker, compressors, fan, the valve's isolating cock, the
// EPK key, reverser, independent brake), lets the automatic controller take the train up to the
// series notch with one press of Q and stops it with a run-down to 0 and a service application; a
// cold start finds the brake-pipe vent cock open, closes it and opens the end cock by mouse, and
// the compressors charge the main reservoir past 9.0 and stop.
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
#include "sim/locos/chs2k/chs2k.h"
#include "sim/locos/shared/unit_tables.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/locos/shared/electric_drive.h"

namespace {

using electrictest::ExpectHint;
using electrictest::Press;

// Set while the train is taken up: the breaker stays closed and wheelset 1 below 900 A.
bool Notching = false;

orvbench::BenchOptions Chs2kRun(bool novice) {
  orvbench::BenchOptions o = electrictest::DemoLineRun(Chs2kTypeCode, novice);
  o.Seed = novice ? 1 : 2;
  o.Settings = {{"LocNum", "001"}, {"Route", "1"}, {"StartMeter", "335"}};
  o.Invariants.Custom = electrictest::NotchingChecks(Notching, Chs2kMainBreakerOn);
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
  Press(bench, "Shift+I");
  EXPECT_EQ(Chs2kPantograph1Switch, 1);
  hint(170, " Shift+O");
  Press(bench, "Shift+O");
  EXPECT_EQ(Chs2kPantograph2Switch, 1);
  EXPECT_TRUE(bench.RunUntil([] { return LocoSections[1].LineVoltage > 3.0f; }, 10)) << "line voltage";
  hint(172, " Shift+P");
  Press(bench, "Shift+P");
  Press(bench, "Shift+P");
  EXPECT_TRUE(bench.RunUntil([] { return Chs2kMainBreakerOn == 1; }, 1)) << "the breaker closes";
  EXPECT_TRUE(bench.RunUntil([] { return Chs2kMainBreakerSwitch == 1; }, 2)) << "the switch springs back";
  electrictest::ChsAuxiliariesToBrakePipe(bench, novice, Chs2kEpkKeyId, Chs2kMainBreakerOn);
}

// One press of Q: the controller runs to the series notch by itself; then E held to 0 and a
// service application.
void DriveAndStop(orvbench::UnitBench& bench) {
  const double press = bench.Time();
  Notching = true;
  const int q = orvbench::KeyCode("Q");
  bench.KeyDown(q);
  bench.RunFor(0.3);
  bench.KeyUp(q);
  // The run waits while wheelset 1 draws the setpoint (400 A) and goes on as the train gathers
  // speed.
  EXPECT_TRUE(bench.RunUntil([] { return P() == 20.0f; }, 60)) << "the run stops on 20; at " << P();
  const double left = press + 60 - bench.Time();
  EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() >= 40; }, std::max(left, 0.1)))
      << "40 km/h within 60 s of the press; " << bench.SpeedKmh() << " km/h " << bench.When();
  EXPECT_EQ(P(), 20.0f);
  Notching = false;
  EXPECT_EQ(Chs2kMainBreakerOn, 1);

  const int e = orvbench::KeyCode("E");
  bench.KeyDown(e);
  EXPECT_TRUE(bench.RunUntil([] { return P() == 0.0f; }, 20)) << "E held runs down to 0";
  bench.KeyUp(e);
  electrictest::ServiceStop(bench);
  EXPECT_TRUE(bench.RunUntil([&] { return bench.Pressure(17) > 1.0; }, 10)) << "the locomotive's brake cylinder";
}

TEST(Chs2kDrive, NoviceFollowsTheHintsDrivesAndStops) {
  orvbench::UnitBench bench(Chs2kRun(true));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  electrictest::SetDcCarrier(bench);
  electrictest::TrainPositionFirst(bench);
  PrepareToDrive(bench, true);
  if (testing::Test::HasFatalFailure()) return;
  DriveAndStop(bench);
  EXPECT_TRUE(bench.Breaches().empty());
}

TEST(Chs2kDrive, ColdStartClosesTheVentCockOpensTheEndCockAndChargesTheReservoir) {
  orvbench::UnitBench bench(Chs2kRun(false));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  // The drive is about the open vent cock; the seed's draws belong to the generator, so a draw
  // that left it closed is made good here.
  TAirCock& vent = AirCocks[static_cast<std::size_t>(AirCockIndexOf(2))];
  if (vent.Open == 0) vent.Open = 1;
  EXPECT_NEAR(bench.Pressure(8), 7.0, 0.05);
  electrictest::SetDcCarrier(bench);
  Press(bench, "'");
  EXPECT_EQ(AirCockOpen(3), 0) << "a professional opens the end cock himself";
  bench.Click(orvbench::PageObject::Cock, 2);
  bench.Click(orvbench::PageObject::Cock, 3);
  ASSERT_TRUE(bench.RunUntil([] { return AirCockOpen(2) == 0 && AirCockOpen(3) == 1; }, 5));
  bench.RunFor(1.0);

  PrepareToDrive(bench, false);
  if (testing::Test::HasFatalFailure()) return;
  EXPECT_TRUE(bench.RunUntil([&] { return bench.Pressure(8) > 9.0; }, 300)) << "the compressors charge";
  EXPECT_TRUE(bench.RunUntil([] { return Chs2kGovernorContact == 0; }, 5)) << "and stop";
  const double stopped = bench.Pressure(8);
  bench.RunFor(5);
  EXPECT_LE(bench.Pressure(8), stopped + 1e-3);
  EXPECT_TRUE(bench.Breaches().empty());
}

}  // namespace
