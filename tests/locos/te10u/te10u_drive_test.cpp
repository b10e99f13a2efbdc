// The 2TE10U driven on the unit bench as a newcomer drives it, following the hint line from the
// novice state: the brake valve to train position, the reverser forward, diesel 2 and then
// diesel 1 started through their start circuits, the switches the circuits need, the brakes
// released, both sections taken to position 4 and the train of ten passenger cars up to speed,
// braked to a stand with the driver's valve, and diesel 1 stopped while diesel 2 runs on. The
// unit's own logic and circuits do everything; the bench's invariants hold after every pass.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/te10u/te10u.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/sound/fake_sound_sink.h"

namespace {

orvbench::BenchOptions Te10uRun() {
  orvbench::BenchOptions o;
  o.TypeCode = Te10uTypeCode;
  o.Line = {.Kind = orvbench::LineKind::Level, .Electrification = 0};
  o.Train = {.Cars = 10};
  o.CabSignalCode = 3;
  o.PressZWhenAsked = true;
  o.Settings = {{"LocNum", "001"}};
  return o;
}

void DefineTe10uValues(orvbench::UnitBench& bench) {
  bench.DefineValue("running1", [] { return double(Te10uDiesel1Running.load()); });
  bench.DefineValue("running2", [] { return double(Te10uDiesel2Running.load()); });
  bench.DefineValue("rpm1", [] { return double(Te10uDieselRpm1.load()); });
  bench.DefineValue("rpm2", [] { return double(Te10uDieselRpm2.load()); });
  bench.DefineValue("pos1", [] { return double(LocoSections[1].ControllerPosition); });
  bench.DefineValue("pos2", [] { return double(LocoSections[2].ControllerPosition); });
  bench.DefineValue("u1", [] { return double(Bogies[1].Setpoint); });
  bench.DefineValue("u2", [] { return double(Bogies[3].Setpoint); });
  bench.DefineValue("notch", [] { return double(Te10uControllerNotch.load()); });
  bench.DefineValue("valve", [] { return double(BrakeValvePosition); });
  bench.DefineValue("keycock", [] { return double(AirCockOpen(1)); });
  bench.DefineValue("stopsounds", [&bench] { return double(bench.Sound().Slots[23].Plays); });
  bench.DefineValue("stopgain", [&bench] { return double(bench.Sound().Slots[23].Gain); });
}

std::string Entry(int n) {
  return LangText[static_cast<std::size_t>(n)];
}

// Runs until the hint line reads exactly `text`; a failure names what it read.
void ExpectHint(orvbench::UnitBench& bench, const std::string& text, double seconds = 1.0) {
  EXPECT_TRUE(bench.RunUntil([&] { return HintLine.Get() == text; }, seconds))
      << bench.When() << ": the hint line reads \"" << HintLine.Get() << "\", not \"" << text << "\"";
}

// A key press, and time for the key-repeat pause to run out before the next.
void Press(orvbench::UnitBench& bench, const char* keys) {
  bench.PressKeys(keys);
  bench.RunFor(0.5);
}

TEST(Te10uDrive, NoviceStartsBothDieselsDrivesAndStops) {
  orvbench::UnitBench bench(Te10uRun());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineTe10uValues(bench);
  ASSERT_FALSE(Entry(188).empty()) << "the demo language file gives the hints";

  // The brake valve to train position, the reverser handle forward.
  ASSERT_TRUE(bench.Drive({
      {0.0, "expect hint 166"},
      {0.0, "key press '"},
      {0.5, "expect valve = 1"},
  }));
  ExpectHint(bench, Entry(162) + " W");
  ASSERT_TRUE(bench.Drive({
      {0.0, "key press W"},
      {0.5, "expect control 1212 = 1"},
  }));

  // Diesel 2: its start switch, then K held until it runs; it idles on at 270 rpm.
  ExpectHint(bench, "2 " + Entry(188) + " Shift+P, K ");
  ASSERT_TRUE(bench.Drive({
      {0.0, "key press Shift+P"},
      {0.3, "expect control 21521 = 1"},
  }));
  const double k = bench.Time();
  bench.KeyDown(orvbench::KeyCode("K"));
  ASSERT_TRUE(bench.RunUntil([] { return Te10uDiesel2Running.load() == 1.0f; }, 20)) << "diesel 2 does not start";
  EXPECT_LE(bench.Time() - k, 20.0);
  bench.KeyUp(orvbench::KeyCode("K"));
  ASSERT_TRUE(bench.Drive({
      {1.0, "expect running2 = 1 for 2"},
      {1.0, "expect rpm2 = 270"},
      {1.0, "expect running1 = 0"},
  }));

  // Diesel 1 likewise, diesel 2 running throughout.
  ExpectHint(bench, "1 " + Entry(188) + " Shift+O, J");
  Press(bench, "Shift+O");
  bench.KeyDown(orvbench::KeyCode("J"));
  ASSERT_TRUE(bench.RunUntil(
      [] {
        EXPECT_EQ(Te10uDiesel2Running.load(), 1.0f);
        return Te10uDiesel1Running.load() == 1.0f;
      },
      20))
      << "diesel 1 does not start";
  bench.KeyUp(orvbench::KeyCode("J"));
  ASSERT_TRUE(bench.Drive({
      {1.0, "expect running1 = 1"},
      {1.0, "expect rpm1 = 270"},
      {1.0, "expect running2 = 1"},
  }));

  // The switches in the order the hint line asks for them.
  ExpectHint(bench, Entry(167) + " Shift+L");
  Press(bench, "Shift+L");
  ExpectHint(bench, Entry(164) + " Shift+N");
  Press(bench, "Shift+N");
  ExpectHint(bench, Entry(131) + " Shift+Y");
  Press(bench, "Shift+Y");
  ExpectHint(bench, Entry(131) + " Shift+U");
  ASSERT_TRUE(bench.Drive({
      {0.0, "key press Shift+U"},
      {0.0, "expect element 301 flow = 1 within 1"},
      {0.0, "expect element 302 flow = 1 within 1"},
      {0.0, "expect element 301910 closed within 1"},
      {0.0, "expect element 302910 closed within 1"},
      {0.0, "expect keycock = 1"},
  }));

  // The independent brake released.
  ExpectHint(bench, Entry(161));
  ASSERT_TRUE(bench.Drive({
      {0.0, "key press ["},
      {0.5, "key press ["},
      {1.0, "key press ["},
      {1.5, "key press ["},
      {1.5, "expect pressure 17 < 0.15 within 20"},
  }));
  ExpectHint(bench, Entry(160), 2.0);

  // Four notches: both sections at position 4, the cold oil is not yet a hint.
  ASSERT_TRUE(bench.Drive(
      {
          {0.0, "key press A"},
          {0.0, "expect force > 0 within 2"},
          {0.0, "expect speed >= 20 within 60"},
          {0.5, "key press A"},
          {1.0, "key press A"},
          {1.5, "key press A"},
          {2.0, "expect notch = 4"},
          {2.0, "expect pos1 = 4 within 0.2"},
          {2.0, "expect pos2 = 4 within 0.2"},
          {2.5, "expect rpm1 = 394"},
          {2.5, "expect rpm2 = 394"},
          {2.5, "expect u1 > 0"},
          {2.5, "expect u2 > 0"},
          {2.5, "expect hint 160"},
      },
      "notches"));
  EXPECT_EQ(HintLine.Get().find(Entry(130)), std::string::npos) << HintLine.Get();

  // The controller to 0 and a service application until the pipe is 1.5 bar down, then lap.
  ASSERT_TRUE(bench.Drive({
      {0.0, "key press Ctrl+D"},
      {0.5, "expect notch = 0"},
      {0.5, "expect pos1 = 0"},
      {0.5, "key press '"},
      {1.0, "key press '"},
      {1.5, "key press '"},
      {2.0, "key press '"},
      {2.5, "expect valve = 5"},
  }));
  const double charge = ChargingPressure;
  ASSERT_TRUE(bench.RunUntil([charge] { return LocoSections[1].Brake.BrakePipe.Pressure <= charge - 1.5; }, 30))
      << "the brake pipe does not fall";
  ASSERT_TRUE(bench.Drive({
      {0.0, "key press ;"},
      {0.5, "key press ;"},
      {1.0, "key press ;"},
      {1.5, "expect valve = 2"},
      {1.5, "expect speed = 0 within 60"},
  }));

  // O stops diesel 1 with the stop sound at full gain; diesel 2 runs on.
  ASSERT_TRUE(bench.Drive({
      {0.0, "expect stopsounds = 0"},
      {0.0, "key press O"},
      {0.5, "expect running1 = 0 within 1"},
      {0.5, "expect stopsounds = 1 within 1"},
      {1.5, "expect stopgain = 1"},
      {1.5, "expect running2 = 1 for 3"},
  }));
  EXPECT_TRUE(bench.Breaches().empty());
}

}  // namespace
