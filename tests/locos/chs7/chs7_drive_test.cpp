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
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/chs7/chs7.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/klub_state.h"
#include "tests/locos/bench/unit_bench.h"

namespace {

// Set while the train is taken up: the breaker stays closed and wheelset 1 below 900 A.
bool Notching = false;

orvbench::BenchOptions Chs7Run(bool novice) {
  orvbench::BenchOptions o;
  o.TypeCode = Chs7TypeCode;
  o.Novice = novice;
  o.Line = {.Kind = orvbench::LineKind::Demo};
  o.Train = {.Cars = 5};
  o.CabSignalCode = 3;
  o.PressZWhenAsked = true;
  o.Seed = novice ? 1 : 2;  // 2: the professional run finds handbrake 1 applied
  o.Settings = {{"LocNum", "001"}, {"Route", "1"}, {"StartMeter", "335"}};
  o.Invariants.Custom = {
      {"the breaker holds while notching", 0,
       [] { return Notching && Chs7BreakerClosed == 0 ? std::string("the main breaker opened") : std::string(); }},
      {"wheelset 1 below 900 A", 0, [] {
         const float i1 = Wheelsets[1].MotorCurrent;
         return Notching && i1 >= 900 ? "wheelset 1 draws " + std::to_string(i1) + " A" : std::string();
       }}};
  return o;
}

float P() {
  return LocoSections[1].ControllerPosition;
}

bool HintIs(int entry, const std::string& keys) {
  return HintLine.Get() == LangText[static_cast<std::size_t>(entry)] + keys;
}

// The hint line shows the entry with its key text (within a few seconds).
void ExpectHint(orvbench::UnitBench& bench, int entry, const std::string& keys) {
  EXPECT_TRUE(bench.RunUntil([&] { return HintIs(entry, keys); }, 5))
      << "hint " << entry << keys << " expected " << bench.When() << "; the line shows \"" << HintLine.Get() << "\"";
}

void Press(orvbench::UnitBench& bench, const char* keys) {
  bench.PressKeys(keys);
  bench.RunFor(0.5);
}

// The safety device's carrier for the DC line: the start-up tunes it to the start segment, but a
// professional run may start at 75 Hz, so the driver sets 50 Hz, as the keypad's frequency key
// would (the bench has no screen panel to click it on).
void SetDcCarrier(orvbench::UnitBench& bench) {
  if (!Professional) {
    EXPECT_EQ(AlsnFrequency, 50) << "the start-up tunes the receiver to the DC line";
  }
  AlsnFrequency = 50;
  bench.RunFor(0.2);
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
  hint(168, " Shift+R");
  Press(bench, "Shift+R");
  hint(168, " Shift+C");
  Press(bench, "Shift+C");
  hint(171, " Shift+F");
  Press(bench, "Shift+F");
  hint(167, " Shift+L");
  Press(bench, "Shift+L");
  EXPECT_EQ(AirCockOpen(1), 1);
  hint(164, " Shift+N");
  Press(bench, "Shift+N");
  EXPECT_EQ(CabControlPosition(Chs7EpkKeyId), 1);
  hint(162, " W");
  Press(bench, "W");
  EXPECT_EQ(Bogies[1].Direction, 1);
  hint(161, "");
  for (int i = 0; i < 12 && IndependentValvePosition > 0; ++i) Press(bench, "[");
  EXPECT_LE(IndependentValvePosition, 0.0f);
  hint(160, "");
  if (!novice) {
    EXPECT_EQ(bench.Hint(), "") << "a professional run shows no hints";
  }

  EXPECT_TRUE(bench.RunUntil([] { return LocoSections[1].LineVoltage > 3.0f; }, 10)) << "line voltage";
  EXPECT_EQ(Chs7BreakerClosed, 1);
  EXPECT_TRUE(bench.RunUntil([] { return LocoSections[1].Brake.BrakePipe.Pressure >= 4.8f; }, 60))
      << "the brake pipe charges";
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
  SetDcCarrier(bench);
  ExpectHint(bench, 166, "");  // the driver's valve stands in release: train position first
  Press(bench, "'");
  EXPECT_EQ(BrakeValvePosition, 1);
  PrepareToDrive(bench, true);
  if (testing::Test::HasFatalFailure()) return;
  DriveAndStop(bench);
  EXPECT_TRUE(bench.Breaches().empty());
}

TEST(Chs7Drive, ColdStartReleasesTheHandbrakeOpensTheEndCockAndChargesTheReservoir) {
  orvbench::UnitBench bench(Chs7Run(false));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  // The drive is about the applied handbrake; the seed's draws belong to the generator, so a draw
  // that left it released is made good here.
  if (Handbrakes[1].Applied == 0) Handbrakes[1].Applied = 1;
  EXPECT_NEAR(bench.Pressure(8), 6.0, 0.01);
  SetDcCarrier(bench);
  EXPECT_EQ(AirCockOpen(3), 0) << "a professional opens the end cock himself";
  bench.Click(orvbench::PageObject::Handbrake, 1);
  if (Handbrakes[2].Applied == 1) bench.Click(orvbench::PageObject::Handbrake, 8);
  bench.Click(orvbench::PageObject::Cock, 3);
  ASSERT_TRUE(bench.RunUntil(
      [] { return Handbrakes[1].Applied == 0 && Handbrakes[2].Applied == 0 && AirCockOpen(3) == 1; }, 5));

  Press(bench, "'");
  PrepareToDrive(bench, false);
  if (testing::Test::HasFatalFailure()) return;
  EXPECT_TRUE(bench.RunUntil([&] { return bench.Pressure(8) > 7.5; }, 120)) << "the compressors charge";
  DriveAndStop(bench);
  EXPECT_TRUE(bench.Breaches().empty());
}

}  // namespace
