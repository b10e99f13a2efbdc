// The M62 driven on the unit bench as a newcomer drives it: from the novice state the diesel is
// primed and started, the switches are set as the hint line asks, the brakes released, the train
// of ten cars taken up to speed, braked to a stand with the driver's valve and the diesel stopped.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/locos/m62/m62.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/locos/shared/diesel_drive.h"
#include "tests/sound/fake_sound_sink.h"

namespace {

orvbench::BenchOptions M62Run() {
  orvbench::BenchOptions o = dieseltest::DieselRun(M62TypeCode);
  o.Settings = {{"Adhesion", "0.28"}};
  o.Invariants.Custom = {{"no wheel slips", 0, [] {
                            for (int k = 1; k <= WheelsetCount; ++k)
                              if (Wheelsets[static_cast<std::size_t>(k)].SlipState == 2)
                                return "wheelset " + std::to_string(k) + " slips";
                            return std::string();
                          }}};
  return o;
}

void DefineM62Values(orvbench::UnitBench& bench) {
  bench.DefineValue("level", [] { return double(M62DieselLevel.load()); });
  bench.DefineValue("rpm", [] { return double(M62DieselRpm.load()); });
  dieseltest::DefineDieselValues(bench);
}

TEST(M62Drive, NoviceStartsDrivesAndStops) {
  orvbench::UnitBench bench(M62Run());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineM62Values(bench);

  // The brake valve to train position, the fuel pump on.
  ASSERT_TRUE(bench.Drive(dieseltest::PumpOnDrive()));
  const double pumpOn = bench.Time() - 0.5;

  // K held until the diesel starts, then it runs up by itself.
  bench.KeyDown(orvbench::KeyCode("K"));
  ASSERT_TRUE(bench.RunUntil([] { return M62DieselLevel.load() > 0; }, 15)) << "the diesel does not start";
  bench.KeyUp(orvbench::KeyCode("K"));
  ASSERT_TRUE(bench.RunUntil([] { return M62DieselLevel.load() == 1.0f; }, 15));
  EXPECT_LE(bench.Time() - pumpOn, 15.0) << "level 1.0 within 15 s of Shift+P";

  // The switches in the order the hint line asks for them, the reverser, the brake released.
  std::vector<orvbench::DriveLine> switchOn = dieseltest::SwitchOnDrive();
  switchOn.insert(switchOn.begin() + 1, {0.0, "expect rpm = 400"});
  ASSERT_TRUE(bench.Drive(switchOn));

  // Ten notches: the train takes up speed without a slip.
  std::vector<orvbench::DriveLine> notches = dieseltest::TenNotchesDrive();
  notches.emplace_back(5.0, "expect control 6 = 1");
  notches.emplace_back(5.0, "expect rpm = 625 within 0.5");
  notches.emplace_back(5.0, "expect speed >= 20 within 35");
  ASSERT_TRUE(bench.Drive(notches, "notches"));
  EXPECT_EQ(LocoSections[1].ControllerPosition, 10.0f);

  // Back to 0, the driver's valve to service until the pipe is 1.5 bar below its charge.
  // The motor currents die away with their lag once the generator is off.
  ASSERT_TRUE(bench.Drive(dieseltest::ServiceDrive("20"), "service"));
  ASSERT_TRUE(dieseltest::BrakePipeFallsBelowCharge(bench)) << "the brake pipe does not fall";

  // Lap, and the train comes to a stand with the locomotive braked; then the diesel stops.
  std::vector<orvbench::DriveLine> lap = dieseltest::LapDrive();
  lap.emplace_back(1.5, "expect speed = 0 within 60");
  ASSERT_TRUE(bench.Drive(lap));
  ASSERT_TRUE(bench.Drive({
      {0.0, "expect cylinder > 1.0"},
      {0.0, "expect pressure 17 > 1.0 within 20"},
      {0.0, "key press P"},
      {0.5, "expect level = 0"},
      {0.5, "expect stopsound = 1"},
      {2.0, "expect stopsound = 1"},
      {2.0, "expect rpm = 0"},
  }));
  EXPECT_TRUE(bench.Breaches().empty());
}

}  // namespace
