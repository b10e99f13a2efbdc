// The 2ES5K driven on the unit bench by its own logic and circuits: from the novice's ready state
// the driver follows the hint line (es5k.drive) to 40 km/h in automatic control with ten cars,
// then stops the train with the air brake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/klub_state.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/es5k/es5k.h"
#include "sim/locos/es5k/es5k_logic.h"
#include "sim/locos/shared/unit_tables.h"
#include "tests/locos/bench/unit_bench.h"

namespace {

using orv::Shared;
using orvbench::UnitBench;

orvbench::BenchOptions Es5kDrive(const std::string& number = "001") {
  orvbench::BenchOptions o{.TypeCode = 23152,
                           .Line = {.Kind = orvbench::LineKind::Level, .Electrification = 25},
                           .Train = {.Cars = 10},
                           .PressZWhenAsked = true,
                           .Settings = {{"LocNum", number}}};
  o.Invariants.Custom.push_back({"motor currents", 0, [] {
                                   for (int w = 1; w <= 8; ++w) {
                                     const float a = Shared(Wheelsets[static_cast<std::size_t>(w)].MotorCurrent);
                                     if (!(std::fabs(a) <= 1500))
                                       return "wheelset " + std::to_string(w) + " draws " + std::to_string(a) + " A";
                                   }
                                   return std::string();
                                 }});
  return o;
}

int ContactorsClosed() {
  int n = 0;
  for (std::size_t k = 1; k <= 8; ++k) n += (Shared(Wheelsets[k].Id) & 0xFF) == 1 ? 1 : 0;
  return n;
}

void DefineEs5kValues(UnitBench& bench) {
  bench.DefineValue("page", [] { return Shared(Es5kDisplayPage); });
  bench.DefineValue("panto1", [] { return Shared(Es5kPantographHeight1); });
  bench.DefineValue("panto2", [] { return Shared(Es5kPantographHeight2); });
  bench.DefineValue("kv", [] { return Shared(Es5kLineVoltage); });
  bench.DefineValue("ms1", [] { return Shared(Es5kMainSwitch1); });
  bench.DefineValue("ms2", [] { return Shared(Es5kMainSwitch2); });
  bench.DefineValue("setting", [] { return Shared(Es5kSpeedSetting); });
  bench.DefineValue("limit", [] { return Shared(Es5kCurrentLimit); });
  bench.DefineValue("contactors", [] { return ContactorsClosed(); });
  bench.DefineValue("fans", [] {
    return ElementById(131101).Flow + ElementById(131201).Flow + ElementById(131102).Flow + ElementById(131202).Flow;
  });
  bench.DefineValue("compressors", [] { return ElementById(131401).Flow + ElementById(131402).Flow; });
}

// The drive to 40 km/h, as the table leads.
void DriveTo40(UnitBench& bench) {
  ASSERT_TRUE(bench.DriveFile(orvbench::UnitDriveFile("es5k")));
  ASSERT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() >= 40; }, 90)) << bench.SpeedKmh();
}

// Keys held for a number of ticks (with Shift a value moves every tick), then let go.
void HoldKeys(UnitBench& bench, const char* keys, int ticks) {
  bench.PressKeys(keys, ticks * 0.025);
  bench.RunTicks(ticks + 4);
}

TEST(Es5kDrive, NoviceStartsDrivesAndStops) {
  UnitBench bench(Es5kDrive());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineEs5kValues(bench);
  ASSERT_TRUE(bench.DriveFile(orvbench::UnitDriveFile("es5k")));

  // While accelerating the first motor draws what the limit allows; no trip.
  float most = 0;
  EXPECT_TRUE(bench.RunUntil(
      [&] {
        most = std::max(most, Shared(Wheelsets[1].MotorCurrent));
        return bench.SpeedKmh() >= 40;
      },
      90));
  EXPECT_GE(most, 300.0f);
  EXPECT_LE(most, 750.0f);
  EXPECT_EQ(Shared(Es5kMainSwitch1), 1);
  EXPECT_EQ(Shared(Es5kMainSwitch2), 1);

  // Ctrl+D: the controller to 0; the brake valve to service.
  bench.PressKeys("Ctrl+D");
  bench.RunFor(0.3);
  EXPECT_EQ(Shared(Es5kControllerPosition), 0.0f);
  for (int k = 0; k < 4; ++k) {
    bench.PressKeys("'");
    bench.RunFor(0.3);
  }
  EXPECT_TRUE(bench.RunUntil(
      [] { return Shared(LocoSections[1].Brake.BrakePipe.Pressure) < 4.5f && VolumePressure(17) > 1.0f; }, 15))
      << "brake pipe " << Shared(LocoSections[1].Brake.BrakePipe.Pressure);
  EXPECT_EQ(bench.Hint().find(LangText[165]), 0u) << bench.Hint();
  EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() < 0.1; }, 120)) << bench.SpeedKmh();
  EXPECT_EQ(Shared(Es5kMainSwitch1), 1);
  EXPECT_EQ(Shared(Es5kMainSwitch2), 1);
  for (const orvbench::Breach& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

// The brake released again, a start in reverse from the stand.
TEST(Es5kDrive, StartsInReverse) {
  UnitBench bench(Es5kDrive());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineEs5kValues(bench);
  ASSERT_TRUE(bench.DriveFile(orvbench::UnitDriveFile("es5k")));
  // Back to the stand: the controller to 0 and the air brake, then released.
  bench.PressKeys("Ctrl+D");
  for (int k = 0; k < 4; ++k) bench.PressKeys("'"), bench.RunFor(0.3);
  ASSERT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() < 0.1; }, 120));
  for (int k = 0; k < 4; ++k) bench.PressKeys(";"), bench.RunFor(0.3);
  bench.RunFor(15);
  bench.PressKeys("S");
  bench.RunFor(0.5);
  bench.PressKeys("S");
  bench.RunFor(0.5);
  ASSERT_EQ(Shared(Es5kReverser), -1);
  bench.PressKeys("K", 1.0);
  EXPECT_TRUE(bench.RunUntil([] { return ContactorsClosed() == 8; }, 2));
  bench.PressKeys("A");
  bench.RunFor(0.5);
  bench.PressKeys("A");
  bench.RunFor(0.5);
  HoldKeys(bench, "Shift+A", 31);
  EXPECT_TRUE(bench.RunUntil([] { return TrainSpeedKmhSigned < -5; }, 60)) << TrainSpeedKmhSigned;
  EXPECT_EQ(Shared(Bogies[1].Direction), -1);
  for (const orvbench::Breach& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

// At 40 km/h the speed setting down to 20 and the controller into its braking zone: the
// locomotive regenerates and slows with the air brake released.
TEST(Es5kDrive, Regenerates) {
  UnitBench bench(Es5kDrive());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineEs5kValues(bench);
  DriveTo40(bench);
  HoldKeys(bench, "Shift+E", 20);
  EXPECT_EQ(Shared(Es5kSpeedSetting), 20.0f);
  bench.PressKeys("Ctrl+D");
  bench.RunFor(0.5);
  bench.PressKeys("D");
  bench.RunFor(0.3);
  ASSERT_EQ(Shared(Es5kControllerPosition), -4.0f);
  HoldKeys(bench, "Shift+D", 32);
  ASSERT_EQ(Shared(Es5kControllerPosition), -20.0f);
  EXPECT_TRUE(bench.RunUntil([] { return Shared(Bogies[1].RheostaticBrake) == 1; }, 2));
  const double before = bench.SpeedKmh();
  bench.RunFor(10);
  EXPECT_LT(bench.SpeedKmh(), before - 1);
  EXPECT_LT(VolumePressure(17), 0.1f);
  EXPECT_LT(Shared(LocoSections[1].Brake.BrakeCylinder.Pressure), 0.1f);
  for (const orvbench::Breach& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

// Each stop case of the line contactors' holding coils cuts the motors' current while driving.
struct StopCase {
  const char* name;
  void (*act)(UnitBench&);
};
class Es5kStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(Es5kStop, CutsTheCurrent) {
  UnitBench bench(Es5kDrive());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineEs5kValues(bench);
  ASSERT_TRUE(bench.DriveFile(orvbench::UnitDriveFile("es5k")));
  ASSERT_TRUE(bench.RunUntil([] { return Shared(Wheelsets[1].MotorCurrent) > 100; }, 20));
  const float before = Shared(Wheelsets[1].MotorCurrent);
  GetParam().act(bench);
  EXPECT_TRUE(bench.RunUntil([] { return ContactorsClosed() == 0; }, 3)) << ContactorsClosed();
  // The motors' current dies away with the motors' lag.
  EXPECT_TRUE(bench.RunUntil([before] { return Shared(Wheelsets[1].MotorCurrent) < 0.1f * before; }, 15))
      << Shared(Wheelsets[1].MotorCurrent) << " of " << before;
}

INSTANTIATE_TEST_SUITE_P(Es5k, Es5kStop,
                         ::testing::Values(StopCase{"MainSwitchOff", [](UnitBench& b) { b.SetControl(19201, 0); }},
                                           StopCase{"PantographsDown",
                                                    [](UnitBench& b) {
                                                      b.SetControl(19205, 0);
                                                      b.SetControl(19207, 0);
                                                    }},
                                           StopCase{"ReverserToZero",
                                                    [](UnitBench&) { orv::SetShared(Es5kReverser, std::int16_t{0}); }},
                                           StopCase{"EmergencyPosition",
                                                    [](UnitBench& b) {
                                                      for (int k = 0; k < 6; ++k) b.PressKeys("'"), b.RunFor(0.3);
                                                    }}),
                         [](const ::testing::TestParamInfo<StopCase>& i) { return std::string(i.param.name); });

// The cold start: a professional finds the locomotive as loaded. Seed 40 (chosen for it) leaves a
// handbrake applied, a breaker off and the brake pipe's vent cock open; the driver works the
// selectors, the handbrake, the cocks and the breaker on the pages by mouse, then the desk's keys
// without hints, charging the train at the release position before he sets off.
TEST(Es5kDrive, ProfessionalColdStart) {
  orvbench::BenchOptions o = Es5kDrive();
  o.Novice = false;
  o.Seed = 40;
  UnitBench bench(o);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineEs5kValues(bench);
  ASSERT_TRUE(CockIsOpen(Es5kBrakePipeVentCock)) << "the seed no longer opens the vent cock";
  int applied = 0, off = 0;
  for (std::uint32_t id = 1; id <= MaxHandbrakeId; ++id) {
    const std::uint8_t i = HandbrakeIndex[id];
    if (i == 0 || Handbrakes[i].Applied == 0) continue;
    ++applied;
    bench.Click(orvbench::PageObject::Handbrake, id);
  }
  for (int i = 1; i <= BreakerCount; ++i) {
    if (Breakers[static_cast<std::size_t>(i)].State != 0) continue;
    ++off;
    bench.Click(orvbench::PageObject::Breaker, Breakers[static_cast<std::size_t>(i)].Id);
  }
  ASSERT_GT(applied, 0) << "the seed no longer applies a handbrake";
  ASSERT_GT(off, 0) << "the seed no longer leaves a breaker off";
  bench.Click(orvbench::PageObject::Cock, Es5kBrakePipeVentCock);
  if (!CockIsOpen(Es5kEndCock)) bench.Click(orvbench::PageObject::Cock, Es5kEndCock);
  for (std::uint32_t id : {Es5kSelectorSwitch11, Es5kSelectorSwitch12, Es5kSelectorSwitch21, Es5kSelectorSwitch22,
                           Es5kSelectorSwitch31, Es5kSelectorSwitch32})
    bench.Click(orvbench::PageObject::Control, id);
  bench.RunFor(10);
  for (int i = 1; i <= HandbrakeCount; ++i) EXPECT_EQ(Handbrakes[static_cast<std::size_t>(i)].Applied, 0) << i;
  for (int i = 1; i <= BreakerCount; ++i) EXPECT_EQ(Breakers[static_cast<std::size_t>(i)].State, 1) << i;
  EXPECT_FALSE(CockIsOpen(Es5kBrakePipeVentCock));
  for (std::uint32_t id : {Es5kSelectorSwitch11, Es5kSelectorSwitch12, Es5kSelectorSwitch21, Es5kSelectorSwitch22,
                           Es5kSelectorSwitch31, Es5kSelectorSwitch32})
    EXPECT_EQ(CabControlPosition(id), 1) << id;

  // A professional run may find the cab-signal receiver on another carrier than the line's (75 Hz
  // under this seed): the driver tunes it to the AC line's 25 Hz, as the keypad's frequency key
  // would (the bench has no screen panel to click it on). Left at 75 Hz the safety device sees
  // no code, holds the train to 20 km/h and brakes it.
  AlsnFrequency = 25;
  // The desk, as the table's keys go, the brake valve left at release while the train charges.
  ASSERT_TRUE(bench.Drive({
      {0.5, "key press Shift+8"},
      {1.0, "key press Shift+Y"},
      {1.5, "key press Shift+J"},
      {2.0, "key press Shift+O"},
      {2.0, "expect panto2 > 0.95 within 4"},
      {6.5, "key press Shift+P"},
      {7.0, "key hold K 1"},
      {7.0, "expect ms1 = 1 within 1.5"},
      {7.0, "expect kv > 25 within 5"},
      {12.5, "key press Shift+C"},
      {13.0, "key press Shift+F"},
      {13.5, "key press Shift+R"},
      {13.5, "expect fans = 4 within 2"},
      {14.5, "key press Shift+N"},
      {18.5, "key press W"},
      {19.0, "key press ["},
      {19.3, "key press ["},
      {19.6, "key press ["},
      {19.9, "key press ["},
      {21.5, "key down Shift+Q"},
      {22.25, "key up Shift+Q"},
      {22.3, "expect setting = 60"},
      {23.0, "key hold K 1"},
      {23.0, "expect contactors = 8 within 1.5"},
      {25.5, "key press A"},
      {26.0, "key press A"},
      {26.5, "key down Shift+A"},
      {27.275, "key up Shift+A"},
      {27.5, "expect limit = 600"},
      {27.5, "key press '"},
  }));
  // Traction from the stand to 40 km/h, then the table's stop.
  EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() >= 40; }, 90))
      << bench.SpeedKmh() << " km/h, motor " << Shared(Wheelsets[1].MotorCurrent) << " A, pipe "
      << Shared(LocoSections[1].Brake.BrakePipe.Pressure) << ", cylinder " << VolumePressure(17);
  bench.PressKeys("Ctrl+D");
  bench.RunFor(0.3);
  for (int k = 0; k < 4; ++k) {
    bench.PressKeys("'");
    bench.RunFor(0.3);
  }
  EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() < 0.1; }, 120)) << bench.SpeedKmh();
  EXPECT_EQ(Shared(Es5kMainSwitch1), 1);
  EXPECT_EQ(Shared(Es5kMainSwitch2), 1);
  for (const orvbench::Breach& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

}  // namespace
