// The ChS4T's logic on its loaded tables (the real Load from the distribution's folder and the
// ready state, the recording fake engine and sound sink), one step called at a time with the
// states each case sets: the drum and its contacts, the main switch's air, whistle and horn,
// compressors, field weakening, headlight, the hint line, the outputs, the once-a-second step and
// the keys and crank of the input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/jumper_wires.h"
#include "sim/core/random.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/sound.h"
#include "sim/core/widgets.h"
#include "sim/locos/chs4t/chs4t.h"
#include "sim/main/lighting.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/chs4t/chs4t_logic_fixture.h"
#include "tests/locos/chs4t/chs4t_service.h"
#include "tests/locos/shared/chs4_family_keys.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/e2e.h"
#include "tests/support/fake_engine.h"
#include "tests/support/tempdir.h"

namespace chs4ttest {
namespace {

TEST_F(Chs4tLogic, DrumRowsOnePerPass) {
  struct Case {
    int from;
    float p1, p2;
    int to;
    float step;
  };
  const Case cases[] = {
      {10, 5, 0, 15, 0.25f},  {15, 5, 0, 20, 0.25f},  {20, 5, 5, 25, 0.25f},  {25, 5, 5, 30, 0.25f},
      {30, 0, 5, 35, 0.25f},  {35, 0, 5, 40, 0.25f},  {40, 0, 0, 45, 0.25f},  {45, 0, 0, 10, 0.25f},
      {10, 0, 5, 45, -0.25f}, {45, 0, 5, 40, -0.25f}, {40, 5, 5, 35, -0.25f}, {35, 5, 5, 30, -0.25f},
      {30, 5, 0, 25, -0.25f}, {25, 5, 0, 20, -0.25f}, {20, 0, 0, 15, -0.25f}, {15, 0, 0, 10, -0.25f},
      {10, 5, 5, 10, 0},      {20, 2.0f, 0, 20, 0},   {30, 0, 2.0f, 30, 0},  // no row: the drum stands
  };
  for (const Case& c : cases) {
    Drum(c.from);
    P() = 4.0f;
    Volume(1580).Pressure = c.p1;
    Volume(1590).Pressure = c.p2;
    Chs4tStepEquipment();
    EXPECT_EQ(Chs4tDrumPosition.load(), c.to) << c.from << " " << c.p1 << "/" << c.p2;
    EXPECT_EQ(P(), 4.0f + c.step) << c.from << " " << c.p1 << "/" << c.p2;
  }
  // Cock 996 closed: nothing moves whatever the cylinders; opened, the puff at 20 plays at once.
  const int puffs = sound_.Slots[23].Plays;
  Cock(996).Open = 0;
  Drum(20);
  Chs4tDrumSoundPosition = 15;
  Volume(1580).Pressure = 5;
  Volume(1590).Pressure = 5;
  Chs4tStepEquipment();
  EXPECT_EQ(Chs4tDrumPosition.load(), 20);
  EXPECT_EQ(sound_.Slots[23].Plays, puffs);
  Cock(996).Open = 1;
  Volume(1580).Pressure = 0;
  Volume(1590).Pressure = 5;
  Chs4tStepEquipment();  // 20 low-high: no row; the puff for arriving at 20
  EXPECT_EQ(Chs4tDrumPosition.load(), 20);
  EXPECT_EQ(sound_.Slots[23].Plays, puffs + 1);
  EXPECT_FLOAT_EQ(sound_.Slots[23].Gain, 0.25f);
}

TEST_F(Chs4tLogic, FirstPassTakesTheDrumToZeroAndPuffsAtTwentyAndForty) {
  EXPECT_EQ(Chs4tDrumPosition.load(), 15);
  EXPECT_EQ(P(), 0.25f);
  Chs4tStepEquipment();
  EXPECT_EQ(Chs4tDrumPosition.load(), 10);
  EXPECT_EQ(P(), 0.0f);
  EXPECT_EQ(E(151113).Contact, 1);
  EXPECT_EQ(E(1571516).Contact, 1);
  // Forward round: high-low, high-high, low-high, low-low, two steps each.
  const float pattern[4][2] = {{5, 0}, {5, 5}, {0, 5}, {0, 0}};
  std::vector<int> puffsAt;
  for (const auto& p : pattern) {
    Volume(1580).Pressure = p[0];
    Volume(1590).Pressure = p[1];
    for (int k = 0; k < 3; ++k) {
      const int before = sound_.Slots[23].Plays;
      Chs4tStepEquipment();
      if (sound_.Slots[23].Plays != before) puffsAt.push_back(Chs4tDrumPosition.load());
    }
  }
  EXPECT_EQ(Chs4tDrumPosition.load(), 10);
  EXPECT_EQ(P(), 2.0f);
  EXPECT_EQ(puffsAt, (std::vector<int>{20, 40}));
}

TEST_F(Chs4tLogic, ControllerContactsByLocomotiveNumber) {
  struct Case {
    int number;
    float p;
    int c151112, c151134, c151115;
  };
  const Case cases[] = {
      {477, 0.25f, 1, 0, 1}, {477, 1.0f, 1, 1, 0},  {477, 2.5f, 1, 1, 0}, {478, 0.25f, 0, 0, 1},
      {478, 2.0f, 0, 0, 1},  {478, 2.25f, 1, 1, 1}, {478, 3.0f, 1, 1, 0},
  };
  Cock(996).Open = 0;  // the drum stays where the case puts it
  for (const Case& c : cases) {
    Chs4tLocoNumber = static_cast<std::uint16_t>(c.number);
    P() = c.p;
    Chs4tStepEquipment();
    EXPECT_EQ(E(151112).Contact, c.c151112) << c.number << " at " << c.p;
    EXPECT_EQ(E(151134).Contact, c.c151134) << c.number << " at " << c.p;
    EXPECT_EQ(E(151115).Contact, c.c151115) << c.number << " at " << c.p;
    EXPECT_EQ(E(151178).Contact, 1);
    EXPECT_EQ(E(1521).Contact, 1);
    EXPECT_EQ(E(151111).Contact, c.p <= 0.25f ? 1 : 0);
  }
}

TEST_F(Chs4tLogic, DrumCamsAtEachPositionAndNoneBetween) {
  const std::uint32_t cams[8] = {15712, 15734, 15756, 15778, 157910, 1571112, 1571314, 1571920};
  const char* byCam[8] = {"11110000", "00111100", "10000111", "00011100",
                          "00011111", "11101110", "10111011", "10101010"};
  for (int column = 0; column < 8; ++column) {
    Chs4tDrumPosition = 10 + 5 * column;
    Chs4tStepOutputs();
    for (int k = 0; k < 8; ++k)
      EXPECT_EQ(E(cams[k]).Contact, byCam[k][column] == '1' ? 1 : 0) << cams[k] << " at " << 10 + 5 * column;
  }
  for (int odd : {12, 50}) {
    Chs4tDrumPosition = odd;
    Chs4tStepOutputs();
    for (int k = 0; k < 8; ++k) EXPECT_EQ(E(cams[k]).Contact, byCam[k][7] == '1' ? 1 : 0) << odd;
  }
}

TEST_F(Chs4tLogic, MainSwitchAirVentsWithoutHoldingCurrentAndFillsWithClosingCurrent) {
  Volume(6).Pressure = 5;
  Volume(906).Pressure = 8;
  E(61).Flow = 0;
  E(62).Flow = 0;
  E(6).Contact = 1;
  Chs4tStepEquipment();
  EXPECT_LT(Volume(6).Pressure, 5.0f);
  EXPECT_LT(Volume(906).Pressure, 8.0f) << "the opening stroke costs reservoir air";
  const float reservoir = Volume(906).Pressure;
  E(6).Contact = 0;
  Chs4tStepEquipment();
  EXPECT_EQ(Volume(906).Pressure, reservoir) << "an open switch vents only its cylinder";

  Volume(6).Pressure = 0;
  E(61).Flow = 1;
  E(62).Flow = 1;
  Chs4tStepEquipment();
  EXPECT_GT(Volume(6).Pressure, 0.0f);
  EXPECT_LT(Volume(906).Pressure, reservoir);
}

TEST_F(Chs4tLogic, WhistleHornCompressorsFieldAndHeadlight) {
  Cock(9951).Open = 1;
  struct Gain {
    float reservoir, gain;
  };
  for (const Gain g : {Gain{4.0f, 0.8f}, Gain{12.0f, 1.0f}}) {
    Volume(902).Pressure = g.reservoir;
    E(5400).Flow = 1;
    E(5411).Flow = 1;
    Chs4tStepEquipment();
    EXPECT_FLOAT_EQ(sound_.Slots[22].Gain, g.gain) << g.reservoir;
    EXPECT_FLOAT_EQ(sound_.Slots[27].Gain, g.gain) << "the horn's gain is taken before the whistle vents";
    EXPECT_EQ(WhistleOn, 1);
    EXPECT_EQ(HornOn, 1);
  }
  E(5400).Flow = 0;
  E(5411).Flow = 0;

  // Both compressors under line voltage: 0.004 each per pass, gain 0.8, interlocks open.
  LocoSections[1].LineVoltage = 25;
  Volume(902).Pressure = 7.0f;
  E(2480).Potential = 1;
  E(2430).Flow = 1;
  Chs4tStepEquipment();
  EXPECT_NEAR(Volume(902).Pressure, 7.008f, 1e-5);
  EXPECT_FLOAT_EQ(sound_.Slots[26].Gain, 0.8f);
  EXPECT_EQ(E(44712).Contact, 0);
  EXPECT_EQ(E(44612).Contact, 0);
  E(2430).Flow = 2;  // the second compressor counts only with Flow 1
  Chs4tStepEquipment();
  EXPECT_FLOAT_EQ(sound_.Slots[26].Gain, 0.4f);
  EXPECT_EQ(E(44612).Contact, 1);

  struct Field {
    int c1, c2, c3;
    float step;
  };
  for (const Field f : {Field{0, 1, 0, 2}, Field{1, 1, 0, 3}, Field{0, 0, 0, 0}, Field{1, 1, 1, 5}}) {
    E(61012).Contact = static_cast<std::uint8_t>(f.c1);
    E(62012).Contact = static_cast<std::uint8_t>(f.c2);
    E(63012).Contact = static_cast<std::uint8_t>(f.c3);
    Chs4tStepEquipment();
    EXPECT_EQ(LocoSections[1].FieldWeakeningStep, f.step) << f.c1 << f.c2 << f.c3;
  }

  LocoSections[1].BatteryVoltage = 56;
  E(6130).Potential = 1;
  E(651).Potential = 1;
  Chs4tStepEquipment();
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.25);
  E(652).Potential = 1;
  Chs4tStepEquipment();
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.5);
  E(6130).Potential = 0;
  Chs4tStepEquipment();
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.0);
}

TEST_F(Chs4tLogic, HintRulesTheLastThatHoldsWins) {
  // A ready locomotive: reverser set, device on, cock open, main switch closed, pantograph up.
  for (int k = 140; k <= 199; ++k) LangText[static_cast<std::size_t>(k)] = "#" + std::to_string(k);
  // The common hints stay silent: the valve in train position, the line live, the device armed.
  BrakeValvePosition = 1;
  CatenaryVoltage = 25;
  EpkArmed = 1;
  EpkChamberPressure = 5;
  VigilanceAlarm = 0;
  const auto ready = [] {
    IndependentValvePosition = 0;
    CabSignalLamp = 0;
    Control(3401).Position = 0;
    Control(1505).Position = 1;
    Cock(9721).Open = 1;
    Control(418).Position = 2;
    Control(420).Position = 2;
    E(1).Contact = 0;
    E(2).Contact = 1;
    E(6).Contact = 1;
    E(85234).Contact = 0;
    P() = 0;
    Wheelsets[1].MotorCurrent = 0;
  };
  struct Rule {
    const char* what;
    std::function<void()> set;
    std::string line;
  };
  const std::vector<Rule> rules = {
      {"ready", [] {}, "#160"},
      {"independent brake", [] { IndependentValvePosition = 0.5f; }, "#161"},
      {"reverser", [] { Control(3401).Position = 1; }, "#162 W"},
      {"signal", [] { CabSignalLamp = 3; }, "#163"},
      {"device", [] { Control(1505).Position = 0; }, "#164 Shift+N"},
      {"cock", [] { Cock(9721).Open = 0; }, "#167 Shift+L"},
      {"418 at 1", [] { Control(418).Position = 1; }, "#168 Shift+C"},
      {"both at 1", [] { Control(418).Position = 1, Control(420).Position = 1; }, "#168 Shift+R"},
      {"418 at 3", [] { Control(418).Position = 3; }, "#169 C"},
      {"420 at 3", [] { Control(420).Position = 3; }, "#169 R"},
      {"pantographs", [] { E(2).Contact = 0; }, "#170 Shift+O"},
      {"main switch", [] { E(6).Contact = 0; }, "#172 Shift+P"},
      {"main switch under power", [] { E(6).Contact = 0, P() = 0.25f; }, "#175 E"},
      {"current", [] { Wheelsets[1].MotorCurrent = 1200.5f; }, "#176 D"},
      {"protection", [] { E(85234).Contact = 1; }, "#182"},
  };
  for (const Rule& r : rules) {
    ready();
    r.set();
    Chs4tBuildHintLine();
    // The common hints may replace the line; with the train at rest and no signal they do not.
    EXPECT_EQ(HintLine.Get(), r.line) << r.what;
  }
}

TEST_F(Chs4tLogic, OutputsFanSoundCabLightArcAndLineVoltage) {
  // The step reads the line voltage it wrote the tick before.
  CatenaryVoltage = 25;
  E(15).Potential = 1;
  LocoSections[1].LineVoltage = 25;
  for (std::uint32_t fan : {2390, 2400, 2230, 2440, 2450, 2240}) E(fan).Flow = 1;
  for (int tick = 0; tick < 40; ++tick) Chs4tStepOutputs();
  EXPECT_NEAR(SlotStates[18].load(), 0.55f, 1e-5);
  CatenaryVoltage = 19.0;  // at 19 the target is 0: the gain ramps down
  Chs4tStepOutputs();
  Chs4tStepOutputs();
  EXPECT_NEAR(SlotStates[18].load(), 0.53f, 1e-5);

  LocoSections[1].BatteryVoltage = 48;
  E(6200).Flow = 1;
  E(6240).Flow = 1;
  Chs4tStepOutputs();
  EXPECT_EQ(CabLightY, 7.9f);
  EXPECT_DOUBLE_EQ(CabLightIntensity, 6.0);
  E(6200).Flow = 0;
  Chs4tStepOutputs();
  EXPECT_EQ(CabLightX, 1.05f);
  EXPECT_DOUBLE_EQ(CabLightIntensity, 1.5);
  E(6240).Flow = 0;
  Chs4tStepOutputs();
  EXPECT_DOUBLE_EQ(CabLightIntensity, 0.0);
  EXPECT_EQ(CabLightX, 1.05f) << "the place stays";

  // End lamps of the driving end only.
  E(6180).Flow = 1;
  E(6150).Flow = 1;
  ActiveCab = 1;
  Chs4tStepOutputs();
  EXPECT_EQ(EndLamps[2][1], 1);
  EXPECT_EQ(EndLamps[2][2], 0);
  EXPECT_EQ(EndLamps[2][3], 1);
  EXPECT_EQ(EndLamps[1][1], 0);
  ActiveCab = 0;

  // The arc: one pantograph near the wire, the other lower; both exactly at 0.7 give none.
  auto& raised = LocoSections[1].PantographSymbols;
  struct Arc {
    double h1, h2;
    int off;
  };
  for (const Arc a : {Arc{0.705, 0.0, 1}, Arc{0.7, 0.7, 0}, Arc{0.0, 0.695, 1}, Arc{0.5, 0.0, 0}}) {
    raised[0].Raised = a.h1;
    raised[1].Raised = a.h2;
    Chs4tStepOutputs();
    EXPECT_EQ(SceneLightsOff, a.off) << a.h1 << "/" << a.h2;
  }

  // The line voltage through element 15, the voltmeter through 20112.
  CatenaryVoltage = 25;
  LineVoltageFactor = 0.9f;
  E(20112).Contact = 1;
  Chs4tStepOutputs();
  EXPECT_FLOAT_EQ(LocoSections[1].LineVoltage, 22.5f);
  EXPECT_FLOAT_EQ(Chs4tVoltmeterValue, 22.5f);
  E(15).Potential = 0;
  Chs4tStepOutputs();
  EXPECT_EQ(LocoSections[1].LineVoltage, 0.0f);
  EXPECT_EQ(Chs4tVoltmeterValue, 0.0f);
}

TEST_F(Chs4tLogic, EverySecondDrawsRelaysAndBreakersAsTheirRulesSay) {
  Professional = 1;
  // Every draw 13: the relay drops above 60 km/h only, the breaker drawn is never the last.
  std::vector<std::int32_t> ranges;
  SetRandomStub({[&](std::int32_t n) {
                   ranges.push_back(n);
                   return n == 2000 ? 13 : n - 1;
                 },
                 {}});
  SpeedKmh = 60.0f;
  Chs4tStepEverySecond();
  EXPECT_EQ(E(39012).Contact, 1);
  SpeedKmh = 61.0f;
  Chs4tStepEverySecond();
  EXPECT_EQ(E(39012).Contact, 0);
  const TBreaker& last = Breakers[static_cast<std::size_t>(BreakerCount)];
  EXPECT_TRUE(last.State == 1 && last.Armed == 1) << "the last breaker is never drawn";
  const TBreaker& drawn = Breakers[static_cast<std::size_t>(BreakerCount - 1)];
  EXPECT_TRUE(drawn.State == 0 || drawn.Armed == 0) << "Random(n) at n - 1 trips breaker n - 1 + 1";
  SetRandomStub({});

  // Overvoltage: 799.9 leaves the contact open, 800 heats one of the first two motors.
  Bogies[1].Setpoint = 799.9f;
  Chs4tStepEverySecond();
  EXPECT_EQ(E(190).Contact, 0);
  Bogies[1].Setpoint = 800.0f;
  E(50).Potential = 1;
  E(51).Potential = 1;
  Chs4tStepEverySecond();
  EXPECT_EQ(E(190).Contact, 1);
  EXPECT_TRUE(E(50).Flow == 2 || E(51).Flow == 2);

  // The reversers keep their contacts at direction 0; forward closes the first list.
  Bogies[1].Direction = 0;
  E(310112).Contact = 0;
  E(310232).Contact = 1;
  Chs4tStepEverySecond();
  EXPECT_EQ(E(310112).Contact, 0);
  EXPECT_EQ(E(310232).Contact, 1);
  Bogies[1].Direction = 1;
  Bogies[2].Direction = 1;
  Chs4tStepEverySecond();
  EXPECT_EQ(E(310112).Contact, 1);
  EXPECT_EQ(E(310232).Contact, 0);
  EXPECT_EQ(E(1310232).Contact, 1) << "bogie 2 is mirrored";
  EXPECT_EQ(E(1310112).Contact, 0);
  EXPECT_EQ(E(313156).Contact, 1);

  // The speed relay: 39 km/h vents volume 350, above it the control air fills it.
  Cock(10013).Open = 1;
  Volume(903).Pressure = 5;
  Volume(350).Pressure = 2;
  Wheelsets[3].WheelSpeedKmh = 39.0f;
  Chs4tStepEverySecond();
  EXPECT_LT(Volume(350).Pressure, 2.0f);
  const float vented = Volume(350).Pressure;
  Wheelsets[3].WheelSpeedKmh = -39.5f;
  Chs4tStepEverySecond();
  EXPECT_GT(Volume(350).Pressure, vented);

  // The load contact, the low-speed contact and the voltage drop.
  ElectricalLoad = 95.5f;
  Wheelsets[1].WheelSpeedKmh = 9.9f;
  Bogies[1].Setpoint = 750;
  Bogies[2].Setpoint = 750;
  Chs4tStepEverySecond();
  EXPECT_EQ(E(2712).Contact, 1);
  EXPECT_EQ(E(1913224).Contact, 1);
  EXPECT_FLOAT_EQ(LineVoltageFactor, 0.9f);
}

// The brake cylinders' chain in one pass: the high-speed stage fills before bogie 1's relay
// volume reads it, and bogie 2's relay volume follows bogie 1's of the same pass. Bogie 1's
// relay at its normal target (1.5 times 1) rises only by the stage fed in this pass; an empty
// bogie 2 relay takes air as soon as bogie 1's has some.
TEST_F(Chs4tLogic, StepOrderTheHighSpeedStageThenBogieOnesRelayThenBogieTwos) {
  for (int i = 1; i <= AirCockCount; ++i) AirCocks[static_cast<std::size_t>(i)].Open = 0;
  Cock(1002).Open = 1;
  Cock(9911).Open = 1;
  Cock(9912).Open = 1;
  const auto start = [](float relay) {
    LocoSections[1].Brake.AuxReservoir.Pressure = 5.0f;
    Volume(3480).Pressure = 1.5f;
    Volume(9041).Pressure = Volume(9042).Pressure = 5.0f;
    Volume(9352).Pressure = relay;
    Volume(9322).Pressure = 0.0f;
    Volume(937).Pressure = 4.0f;
    Volume(910).Pressure = 0.0f;
  };
  start(1.5f);
  Wheelsets[1].WheelSpeedKmh = 90.0f;
  Chs4tStepPneumatics();
  ASSERT_GT(Volume(910).Pressure, 0.0f);
  EXPECT_GT(Volume(9352).Pressure, 1.5f) << "the relay's target counts the stage fed in this pass";

  start(0.0f);
  Wheelsets[1].WheelSpeedKmh = 0.0f;
  Chs4tStepPneumatics();
  ASSERT_GT(Volume(9352).Pressure, 0.0f);
  EXPECT_GT(Volume(9322).Pressure, 0.0f) << "bogie 2's relay follows bogie 1's of this pass";
}

TEST_F(Chs4tLogic, KeysAndCrank) {
  const auto tick = [] {
    Chs4tHandleInput();
    for (int i = 1; i <= CabControlCount; ++i)
      if (CabControls[static_cast<std::size_t>(i)].RepeatTimer > 0)
        --CabControls[static_cast<std::size_t>(i)].RepeatTimer;
    if (ControlRepeatDelay > 0) --ControlRepeatDelay;
  };
  TCabControl& handle = Control(34021);
  Control(3401).Position = 0;
  // Shift+A from 0: 5 in one tick.
  HeldKeys() = {0x10, 0x41};
  tick();
  EXPECT_EQ(handle.Position, 5);
  HeldKeys().clear();
  handle.Position = 0;
  handle.RepeatTimer = 0;
  // E latches -2.
  HeldKeys() = {0x45};
  tick();
  HeldKeys().clear();
  tick();
  EXPECT_EQ(handle.Position, -2);
  // W needs 3403's current and the handle at 0.
  handle.Position = 0;
  Control(3401).Position = 1;
  E(3403).Flow = 0;
  HeldKeys() = {0x57};
  tick();
  EXPECT_EQ(Control(3401).Position, 1);
  E(3403).Flow = 1;
  tick();
  EXPECT_EQ(Control(3401).Position, 0);
  HeldKeys().clear();

  // The braking switch: '.' to 2 springs back to 1 once let go.
  HeldKeys() = {0xBE};
  tick();
  EXPECT_EQ(Control(324).Position, 1);
  for (int k = 0; k < 8; ++k) tick();
  EXPECT_EQ(Control(324).Position, 2);
  HeldKeys().clear();
  tick();
  EXPECT_EQ(Control(324).Position, 1);
  // 414 at 0 springs to 1.
  Control(414).Position = 0;
  tick();
  EXPECT_EQ(Control(414).Position, 1);

  // The crank on page 9 with cock 996 closed: one step per pause, wrapping; x = 93 turns nothing.
  CurrentPage = 9;
  Cock(996).Open = 0;
  Chs4tDrumPosition = 45;
  P() = 1.75f;
  LeftHeld() = true;
  MousePoint() = {120, 600};
  tick();
  EXPECT_EQ(Chs4tDrumPosition.load(), 10);
  EXPECT_EQ(P(), 2.0f);
  tick();
  EXPECT_EQ(Chs4tDrumPosition.load(), 10) << "the pause of ten ticks";
  for (int k = 0; k < 10; ++k) tick();
  EXPECT_EQ(Chs4tDrumPosition.load(), 15);
  ControlRepeatDelay = 0;
  MousePoint() = {93, 600};
  tick();
  EXPECT_EQ(Chs4tDrumPosition.load(), 15);
  MousePoint() = {60, 600};
  Chs4tDrumPosition = 10;
  tick();
  EXPECT_EQ(Chs4tDrumPosition.load(), 45);
  Cock(996).Open = 1;
  ControlRepeatDelay = 0;
  tick();
  EXPECT_EQ(Chs4tDrumPosition.load(), 45) << "the crank turns nothing with the drum's air on";
}

// Every key of the unit's own input: the ChS4 family's, and the ChS4T's own 414 (back to 1 unless
// F holds it at 0) and 324 ("," down, "." up, its top back to 1 once "." is let go).
TEST_F(Chs4tLogic, KeyTable) {
  constexpr int kF = 0x46, kS = 0x53;
  std::vector<orvtest::KeyRow> rows = orvtest::Chs4FamilyKeyRows();
  for (const auto& more : {orvtest::SpringReturnKeyRows<414, kF>(kS), orvtest::CommaPeriodKeyRows<324>()})
    rows.insert(rows.end(), more.begin(), more.end());
  Vx.IsKeyPressed = &orvtest::KeyHeld;
  orvtest::CheckChs4FamilyKeyTable(rows, &Chs4tHandleInput);
}

}  // namespace
}  // namespace chs4ttest
