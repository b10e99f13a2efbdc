#pragma once
// The scripted drive both multiple units share on the unit bench: a cold start following the hint
// line (pantographs, main switch, EPK key, EPT power, the doors, the reverser), the line voltage
// and the compressor, the controller to its top, at least 40 km/h within 40 s, then the
// controller back to 0 and a service application to a stand within 60 s with the EPT braking.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/klub_state.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/ed4m/ed4m.h"
#include "sim/locos/shared/unit_tables.h"
#include "tests/locos/bench/unit_bench.h"

namespace emudrive {

inline orvbench::BenchOptions EmuRun(std::uint16_t typeCode, const char* startMeter) {
  orvbench::BenchOptions o;
  o.TypeCode = typeCode;
  o.Novice = true;  // a multiple unit has no ready state: the novice starts cold too
  o.Line = {.Kind = orvbench::LineKind::Demo};
  o.Train = {.Cars = 5};
  o.CabSignalCode = 3;
  o.PressZWhenAsked = true;
  o.Seed = 1;
  o.Settings = {{"LocNum", "001"}, {"Route", "1"}, {"StartMeter", startMeter}, {"WagonsWithCondition", "2"}};
  return o;
}

inline bool HintIs(int entry, const std::string& keys) {
  return HintLine.Get() == LangText[static_cast<std::size_t>(entry)] + keys;
}

inline void ExpectHint(orvbench::UnitBench& bench, int entry, const std::string& keys) {
  EXPECT_TRUE(bench.RunUntil([&] { return HintIs(entry, keys); }, 5))
      << "hint " << entry << keys << " expected " << bench.When() << "; the line shows \"" << HintLine.Get() << "\"";
}

inline void Press(orvbench::UnitBench& bench, const char* keys) {
  bench.PressKeys(keys, 0.1);
  bench.RunFor(0.5);
}

inline void Drive(orvbench::UnitBench& bench, const EmuUnit& u) {
  ASSERT_EQ(WagonsWithCondition, 2);
  ASSERT_EQ(BogieCount, 4) << "two motor cars";
  EXPECT_EQ(u.MainSwitch, 0);
  EXPECT_EQ(u.PantographUp, 0);
  EXPECT_EQ(Bogies[1].Direction, 0);
  EXPECT_EQ(EmuDoorSwitch1, 0) << "the doors stand open";

  // The safety device's carrier: the start-up tunes it to the start segment, 50 Hz on the DC
  // line; the driver sets it all the same, as the keypad's frequency key would (the bench has no
  // screen panel to click it on).
  if (!u.AlternatingCurrent) {
    if (!Professional) {
      EXPECT_EQ(AlsnFrequency, 50) << "the start-up tunes the receiver to the DC line";
    }
    AlsnFrequency = 50;
    bench.RunFor(0.2);
  }
  ExpectHint(bench, 166, "");  // the driver's valve in release: train position first
  Press(bench, "'");
  EXPECT_EQ(BrakeValvePosition, 1);

  ExpectHint(bench, 170, " Shift+O");
  Press(bench, "Shift+O");
  EXPECT_EQ(u.PantographUp, 1);
  ExpectHint(bench, 172, " Shift+P");
  Press(bench, "Shift+P");
  EXPECT_EQ(u.MainSwitch, 1);
  ExpectHint(bench, 164, " Shift+N");
  Press(bench, "Shift+N");
  EXPECT_EQ(CabControlPosition(EmuEpkKeyId), 1);
  ExpectHint(bench, 184, " Shift+V");
  Press(bench, "Shift+V");
  EXPECT_EQ(EptPower, 1);
  ExpectHint(bench, 194, " Y");
  Press(bench, "Y");
  ExpectHint(bench, 193, " T");
  Press(bench, "T");
  EXPECT_EQ(EmuDoorSwitch1, 1);
  EXPECT_EQ(EmuDoorSwitch2, 1);
  ExpectHint(bench, 162, " W");
  Press(bench, "W");
  EXPECT_EQ(Bogies[1].Direction, 1);
  ExpectHint(bench, 160, "");

  const double live = u.AlternatingCurrent ? 19.0 : 2.0;
  EXPECT_TRUE(bench.RunUntil([&] { return u.LineVoltage > live; }, 2)) << "line voltage " << u.LineVoltage.load();
  EXPECT_EQ(Bogies[1].TractionEnabled, 1);
  EXPECT_EQ(Bogies[4].TractionEnabled, 1) << "every bogie";
  EXPECT_TRUE(bench.RunUntil([] { return LocoSections[1].Brake.BrakePipe.Pressure >= 4.8f; }, 90))
      << "the brake pipe charges";
  EXPECT_TRUE(bench.RunUntil([] { return VolumePressure(8) > 6.5f; }, 120))
      << "the compressor fills the main reservoir past 6.5: " << VolumePressure(8);
  EXPECT_EQ(u.CompressorOn, 1);

  const double start = bench.Time();
  const int a = orvbench::KeyCode("A");
  bench.KeyDown(a);
  EXPECT_TRUE(bench.RunUntil([&] { return u.Controller == u.ControllerTop; }, 5)) << "controller " << int(u.Controller);
  bench.KeyUp(a);
  EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() >= 40; }, std::max(start + 40 - bench.Time(), 0.1)))
      << "40 km/h within 40 s of the first A; " << bench.SpeedKmh() << " km/h " << bench.When() << ", set point "
      << LocoSections[1].ControllerPosition << ", force " << Wheelsets[1].TractionForce << ", cylinder "
      << LocoSections[1].Brake.BrakeCylinder.Pressure << ", brake pipe " << LocoSections[1].Brake.BrakePipe.Pressure;
  EXPECT_EQ(u.MainSwitch, 1);

  const int d = orvbench::KeyCode("D");
  bench.KeyDown(d);
  EXPECT_TRUE(bench.RunUntil([&] { return u.Controller == 0; }, 5));
  bench.KeyUp(d);
  bench.RunFor(0.3);
  EXPECT_EQ(LocoSections[1].ControllerPosition, 0.0f);
  bool eptBraking = false;
  for (int i = 0; i < 4; ++i) {
    bench.PressKeys("'", 0.1);
    bench.RunUntil([&] { return (eptBraking = eptBraking || EptCommand == 2), false; }, 0.5);
  }
  EXPECT_TRUE(bench.RunUntil(
      [&] {
        eptBraking = eptBraking || EptCommand == 2;
        return bench.SpeedKmh() < 0.5;
      },
      60))
      << "a stand within 60 s; " << bench.SpeedKmh() << " km/h " << bench.When();
  EXPECT_TRUE(eptBraking) << "the electro-pneumatic brake applied on the way";
}

}  // namespace emudrive
