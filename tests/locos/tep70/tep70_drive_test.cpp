// The TEP70 driven on the unit bench as a newcomer drives it: from the novice state the fuel
// pump is switched on and the start button pressed once, the diesel primes, starts and runs up
// by itself; the switches are set as the hint line asks, the brakes released, the train of ten
// passenger cars taken up to speed with the main program's force for the unit's contactors,
// braked to a stand with the driver's valve, and the diesel stopped.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/locos/tep70/tep70.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/locos/shared/diesel_drive.h"
#include "tests/sound/fake_sound_sink.h"

namespace {

orvbench::BenchOptions Tep70Run() {
  orvbench::BenchOptions o = dieseltest::DieselRun(Tep70TypeCode);
  o.Settings = {{"LocNum", "001"}};
  return o;
}

void DefineTep70Values(orvbench::UnitBench& bench) {
  bench.DefineValue("level", [] { return double(Tep70DieselLevel); });
  bench.DefineValue("power", [] { return double(LocoSections[1].DieselPower); });
  dieseltest::DefineDieselValues(bench);
  bench.DefineValue("fuel", [] { return double(LocoSections[1].EnergyMeter); });
}

TEST(Tep70Drive, NoviceStartsDrivesAndStops) {
  orvbench::UnitBench bench(Tep70Run());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineTep70Values(bench);

  // The brake valve to train position, the fuel pump on.
  ASSERT_TRUE(bench.Drive(dieseltest::PumpOnDrive()));

  // K held for 0.3 s: the pump primes by itself and the diesel starts and runs up.
  const double pressed = bench.Time();
  bench.PressKeys("K", 0.3);
  ASSERT_TRUE(bench.RunUntil([] { return Tep70DieselLevel == 1.0f; }, 20)) << "the diesel does not run up";
  EXPECT_LE(bench.Time() - pressed, 20.0) << "level 1.0 within 20 s of K";
  EXPECT_GE(bench.Time() - pressed, 13.0) << "the pump primes for 13 s first";

  // The switches in the order the hint line asks for them, the reverser, the brake released.
  ASSERT_TRUE(bench.Drive(dieseltest::SwitchOnDrive()));

  // Ten notches: force at once, the generator's 1671 kW at notch 10, the train takes up speed.
  const double fuelBefore = LocoSections[1].EnergyMeter;
  std::vector<orvbench::DriveLine> notches = dieseltest::TenNotchesDrive();
  notches.emplace_back(5.0, "expect power > 1670 within 0.5");
  notches.emplace_back(5.5, "expect power < 1672");
  notches.emplace_back(5.5, "expect speed >= 30 within 55");
  ASSERT_TRUE(bench.Drive(notches, "notches"));
  EXPECT_EQ(LocoSections[1].ControllerPosition, 10.0f);
  EXPECT_GT(LocoSections[1].EnergyMeter, fuelBefore) << "the diesel burns fuel under load";

  // Back to 0, the driver's valve to service until the pipe is 1.5 bar below its charge.
  ASSERT_TRUE(bench.Drive(dieseltest::ServiceDrive("2"), "service"));
  const double service = bench.Time() - 2.0;
  ASSERT_TRUE(dieseltest::BrakePipeFallsBelowCharge(bench)) << "the brake pipe does not fall";

  // Lap, and the train comes to a stand within a minute of the service application.
  ASSERT_TRUE(bench.Drive(dieseltest::LapDrive()));
  ASSERT_TRUE(bench.RunUntil([&bench] { return bench.SpeedKmh() == 0; }, 60));
  EXPECT_LE(bench.Time() - service, 60.0) << "a stand within 60 s of the service application";

  // The diesel stops with the fuel pump switch, with its stop sound.
  ASSERT_TRUE(bench.Drive({
      {0.0, "expect cylinder > 1.0"},
      {0.0, "key press P"},
      {0.5, "expect level = 0"},
      {0.5, "expect stopsound = 1"},
      {0.5, "expect contactors = 0 within 1.1"},
  }));
  EXPECT_TRUE(bench.Breaches().empty());
}

}  // namespace
