// The ChS4 KVR's steps one by one on its real load, where its figures differ from the ChS4's and
// at the edges its Parts name: the drum's rules, the heating winding, the compressors, the
// main switch's contacts and sounds, the reverser's neutral, the headlight, the hint line's
// protection row, the outputs (also while paused; the frame-rate gate of the lights-out flag;
// the end lamps) and the once-a-second step (fan thresholds, earth faults, the voltage drop, the
// random faults only for a professional).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/core/Track.h"
#include "sim/main/process_tick.h"
#include "tests/locos/chs4kvr/chs4kvr_logic_fixture.h"

namespace orvtest::chs4kvr {
namespace {

using Chs4kvrEquipment = Chs4kvrLogicTest;
using Chs4kvrOutputs = Chs4kvrLogicTest;
using Chs4kvrEverySecond = Chs4kvrLogicTest;

float& Reservoir() {
  return AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(902))].Pressure;
}

// ---- Equipment step ----

TEST_F(Chs4kvrEquipment, DrumMovesByTheServoPressuresOnePhaseAPass) {
  struct Case {
    int phase;
    float p1, p2;
    int to;
    float step;
  };
  const Case cases[] = {
      {10, 2.5f, 1.0f, 15, 0.25f},  {15, 2.0f, 1.0f, 15, 0},       // exactly 2.0 is neither high nor low
      {20, 2.0f, 2.0f, 20, 0},      {40, 1.0f, 2.0f, 40, 0},       // nor for the second cylinder
      {20, 3.0f, 3.0f, 25, 0.25f},  {25, 3.0f, 3.0f, 30, 0.25f},   // both high: forward from 20 and 25
      {35, 3.0f, 3.0f, 30, -0.25f}, {40, 3.0f, 3.0f, 35, -0.25f},  // and back from 35 and 40
      {10, 3.0f, 3.0f, 10, 0},      {15, 3.0f, 3.0f, 15, 0},      {30, 3.0f, 3.0f, 30, 0},
      {45, 3.0f, 3.0f, 45, 0},      {45, 1.0f, 1.0f, 10, 0.25f},  {10, 1.0f, 3.0f, 45, -0.25f},
  };
  for (const Case& c : cases) {
    Cock(996).Open = 1;
    Chs4kvrDrumPhase = c.phase;
    LocoSections[1].ControllerPosition = 5;
    Volume(1580).Pressure = c.p1;
    Volume(1590).Pressure = c.p2;
    Chs4kvrStepEquipment();
    EXPECT_EQ(Chs4kvrDrumPhase.load(), c.to) << c.phase << " " << c.p1 << "/" << c.p2;
    EXPECT_FLOAT_EQ(LocoSections[1].ControllerPosition, 5 + c.step) << c.phase << " " << c.p1 << "/" << c.p2;
    EXPECT_DOUBLE_EQ(Chs4kvrServoPressure1, c.p1);
    EXPECT_DOUBLE_EQ(Chs4kvrServoPressure2, c.p2);
  }
  // With the drum's air cock closed nothing turns it and no hiss plays.
  Cock(996).Open = 0;
  Chs4kvrDrumPhase = 15;
  Volume(1580).Pressure = 3.0f;
  Volume(1590).Pressure = 1.0f;
  const int hisses = sound_.Slots[23].Plays;
  Chs4kvrStepEquipment();
  EXPECT_EQ(Chs4kvrDrumPhase.load(), 15);
  EXPECT_EQ(sound_.Slots[23].Plays, hisses);
  // Open, the drum hisses at a quarter of the KVR's own gain on reaching 20.
  Cock(996).Open = 1;
  Chs4kvrStepEquipment();
  EXPECT_EQ(Chs4kvrDrumPhase.load(), 20);
  EXPECT_EQ(sound_.Slots[23].Plays, hisses + 1);
  EXPECT_FLOAT_EQ(sound_.Slots[23].Gain, 0.25f);
}

// The pass in which the air motor turns the drum from 15 to 20 (the controller from 0 to 0.25):
// the servo hiss, the heating winding and the position contacts all read the drum as it stands
// after that turn.
TEST_F(Chs4kvrEquipment, StepOrderTheDrumBeforeItsHissTheHeatingWindingAndThePositionContacts) {
  TThermalElement& t = Thermal(153);
  Cock(996).Open = 1;
  Chs4kvrDrumPhase = 15;
  Chs4kvrLastDrumPhase = 15;
  LocoSections[1].ControllerPosition = 0.0f;
  Energise(153, 1);
  t.Temperature = 50;
  Volume(1580).Pressure = 3.0f;
  Volume(1590).Pressure = 1.0f;
  const int hisses = sound_.Slots[23].Plays;
  Chs4kvrStepEquipment();
  ASSERT_EQ(Chs4kvrDrumPhase.load(), 20);
  ASSERT_FLOAT_EQ(LocoSections[1].ControllerPosition, 0.25f);
  EXPECT_EQ(sound_.Slots[23].Plays, hisses + 1) << "the hiss on arriving at 20, in the same pass";
  EXPECT_FLOAT_EQ(t.Temperature, 60.0f) << "the winding warms at the quarter the drum just reached";
  EXPECT_EQ(E(151113).Contact, 0);
  for (std::uint32_t id : {151112u, 151178u, 1511910u}) EXPECT_EQ(E(id).Contact, 1) << id;
}

TEST_F(Chs4kvrEquipment, HeatingWindingWarmsTenAPassAtAQuarterAndCoolsElsewhere) {
  TThermalElement& t = Thermal(153);
  Cock(996).Open = 0;
  LocoSections[1].ControllerPosition = 0.25f;
  Energise(153, 1);
  t.Temperature = 70;
  const float rising[] = {80, 90, 100, 100};  // while below 100
  for (float expected : rising) {
    Chs4kvrStepEquipment();
    EXPECT_FLOAT_EQ(t.Temperature, expected);
  }
  Energise(153, 0);
  t.Temperature = 50;
  Chs4kvrStepEquipment();
  EXPECT_FLOAT_EQ(t.Temperature, 50.0f) << "at 0.25 without current nothing changes";
  LocoSections[1].ControllerPosition = 0.5f;
  t.Temperature = 20;
  const float falling[] = {10, 0, 0};
  for (float expected : falling) {
    Chs4kvrStepEquipment();
    EXPECT_FLOAT_EQ(t.Temperature, expected);
  }
}

TEST_F(Chs4kvrEquipment, CompressorsChargeFourThousandthsAPassEach) {
  LocoSections[1].LineVoltage = 27.5f;
  struct Case {
    int c1, c2;
    float rise;
    float gain;
  };
  const Case cases[] = {{0, 0, 0, 0}, {0, 1, 0.004f, 0.2f}, {1, 0, 0.004f, 0.4f}, {1, 1, 0.008f, 0.4f}};
  for (const Case& c : cases) {
    Energise(2430, c.c1);
    Energise(2480, c.c2);
    Reservoir() = 7.0f;
    const float meter = LocoSections[1].EnergyMeter;
    Chs4kvrStepEquipment();
    EXPECT_NEAR(Reservoir(), 7.0f + c.rise, 1e-5f) << c.c1 << c.c2;
    EXPECT_FLOAT_EQ(sound_.Slots[26].Gain, c.gain) << c.c1 << c.c2;
    EXPECT_NEAR(LocoSections[1].EnergyMeter - meter, (c.c1 + c.c2) * 2.83e-5f, 1e-7f);
  }
  LocoSections[1].LineVoltage = 12.0f;  // not above 12 kV
  Reservoir() = 7.0f;
  Chs4kvrStepEquipment();
  EXPECT_FLOAT_EQ(Reservoir(), 7.0f);
}

TEST_F(Chs4kvrEquipment, MainSwitchContactsAndSoundsAtTheKvrsGains) {
  for (int closed : {1, 0}) {
    E(6).Contact = static_cast<std::uint8_t>(closed);
    Chs4kvrStepEquipment();
    for (std::uint32_t id : {612, 634, 678}) EXPECT_EQ(E(id).Contact, 1 - closed) << id;
    for (std::uint32_t id : {656, 6910, 61112}) EXPECT_EQ(E(id).Contact, closed) << id;
  }
  E(6).Contact = 1;
  Chs4kvrStepEquipment();
  EXPECT_FLOAT_EQ(sound_.Slots[20].Gain, 0.15f);
  E(6).Contact = 0;
  Chs4kvrStepEquipment();
  EXPECT_FLOAT_EQ(sound_.Slots[21].Gain, 0.4f);
  E(8120).Flow = 1;
  Chs4kvrStepEquipment();
  EXPECT_FLOAT_EQ(sound_.Slots[24].Gain, 0.075f);
  // The hum: Potential(15) x (0.15 + current / 10000), ramped by 0.02 a pass.
  Energise(15, 1);
  Wheelsets[1].MotorCurrent = 300;
  Wheelsets[6].MotorCurrent = 200;
  for (int i = 0; i < 30; ++i) Chs4kvrStepEquipment();
  EXPECT_NEAR(SlotStates[25].load(), 0.2f, 1e-5f);
}

TEST_F(Chs4kvrEquipment, ReverserInNeutralKeepsItsContacts) {
  const std::uint32_t forward[] = {310112, 310412, 310512, 310812, 310912, 311212, 31312};
  const std::uint32_t reverse[] = {310232, 310332, 310632, 310732, 311032, 311132, 31334};
  Bogies[1].Direction = 1;
  Chs4kvrStepEquipment();
  Bogies[1].Direction = 0;
  for (int i = 0; i < 3; ++i) Chs4kvrStepEquipment();
  for (std::uint32_t id : forward) EXPECT_EQ(E(id).Contact, 1) << id;
  for (std::uint32_t id : reverse) EXPECT_EQ(E(id).Contact, 0) << id;
  Bogies[1].Direction = -1;
  Chs4kvrStepEquipment();
  for (std::uint32_t id : forward) EXPECT_EQ(E(id).Contact, 0) << id;
  for (std::uint32_t id : reverse) EXPECT_EQ(E(id).Contact, 1) << id;
}

TEST_F(Chs4kvrEquipment, HeadlightDimmerWinsWhenBothAreEnergised) {
  LocoSections[1].BatteryVoltage = 56.0;
  Energise(6130, 1);
  struct Case {
    int bright, dim;
    double level;
  };
  const Case cases[] = {{0, 0, 0}, {1, 0, 0.5}, {0, 1, 0.25}, {1, 1, 0.25}};
  for (const Case& c : cases) {
    Energise(651, c.bright);
    Energise(652, c.dim);
    Chs4kvrStepEquipment();
    EXPECT_DOUBLE_EQ(HeadlightSwitch, c.level) << c.bright << c.dim;
  }
  Energise(6130, 0);
  Chs4kvrStepEquipment();
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.0);
}

TEST_F(Chs4kvrEquipment, ProtectionRelayShowsTheKvrsOwnHint) {
  Professional = 0;
  // The controller at 0 with the drum standing (the load leaves it at 0.25 and its cock is a
  // start state): a controller above 0 has a hint of its own.
  Cock(996).Open = 0;
  Chs4kvrDrumPhase = 10;
  LocoSections[1].ControllerPosition = 0;
  E(6).Contact = 0;
  E(85234).Contact = 1;
  Chs4kvrStepEquipment();
  EXPECT_NE(HintLine.Get().find("E181"), std::string::npos) << HintLine.Get();
  E(85234).Contact = 0;
  Chs4kvrStepEquipment();
  EXPECT_NE(HintLine.Get().find("E172 Shift+P"), std::string::npos) << HintLine.Get();
}

TEST_F(Chs4kvrEquipment, IntegratedSafetyDeviceChecksARunWithoutItOnlyWhereFitted) {
  // The device switched off, its breaker on, the brakes released, the wheels turning: the
  // integrated device's check counts the passes down; the cab-signal device has no such check.
  Set(1505, 0);
  Energise(15020, 1);
  Volume(9111).Pressure = 0;
  Wheelsets[1].WheelSpeedKmh = -10;  // backward counts as well
  for (std::uint8_t klub : {1, 0}) {
    KlubInstalled = klub;
    KonTripTimer = 120;
    for (int i = 0; i < 5; ++i) Chs4kvrStepEquipment();
    EXPECT_EQ(KonTripTimer, klub ? 115 : 120) << int(klub);
  }
}

// ---- Outputs ----

TEST_F(Chs4kvrOutputs, PausedOutputsStillRefreshAndFansCountAbove19kV) {
  Chs4kvrDrumPhase = 25;
  for (std::uint32_t id : {15712, 15734, 15778}) E(id).Contact = 0;
  Energise(15, 1);
  CatenaryVoltage = 19.0;  // exactly 19: no fan counts
  for (std::uint32_t fan : {2390, 2400, 2440, 2450, 2410, 2420, 2460, 2470}) Energise(fan, 1);
  Chs4kvrStepOutputs();  // sets the line voltage the fans read next
  for (int i = 0; i < 40; ++i) Chs4kvrStepOutputs();
  EXPECT_EQ(E(15712).Contact, 1);
  EXPECT_EQ(E(15734).Contact, 1);
  EXPECT_EQ(E(15778).Contact, 1);
  EXPECT_FLOAT_EQ(SlotStates[18].load(), 0.0f);
  EXPECT_FLOAT_EQ(SlotStates[19].load(), 0.0f);
  CatenaryVoltage = 27.5;
  for (int i = 0; i < 40; ++i) Chs4kvrStepOutputs();
  EXPECT_NEAR(SlotStates[18].load(), 0.2f, 1e-5f);
  EXPECT_NEAR(SlotStates[19].load(), 0.48f, 1e-5f);
  EXPECT_FLOAT_EQ(LocoSections[1].LineVoltage, 27.5f);
  E(20112).Contact = 1;
  Chs4kvrStepOutputs();
  EXPECT_FLOAT_EQ(Chs4kvrVoltmeterValue, 27.5f);
  Energise(15, 0);
  Chs4kvrStepOutputs();
  EXPECT_FLOAT_EQ(LocoSections[1].LineVoltage, 0.0f);
  EXPECT_FLOAT_EQ(Chs4kvrVoltmeterValue, 0.0f);
}

TEST_F(Chs4kvrOutputs, LoadNeedleFollowsAtThreeASecondWithoutOvershoot) {
  ElectricalLoad = 40;
  Chs4kvrStepOutputs();
  EXPECT_DOUBLE_EQ(Chs4kvrLoadNeedle, 3.0) << "40 x 3 / 40";
  for (int i = 0; i < 400; ++i) Chs4kvrStepOutputs();
  EXPECT_NEAR(Chs4kvrLoadNeedle, 40.0, 1e-6);
  TicksPerSecond = 1;  // a step that would leave the needle farther off ends on the load
  ElectricalLoad = 0;
  Chs4kvrStepOutputs();
  EXPECT_DOUBLE_EQ(Chs4kvrLoadNeedle, 0.0);
}

TEST_F(Chs4kvrOutputs, CabLightsAndTheActiveCabsEndLamps) {
  SchemeSettled = 1;
  LocoSections[1].BatteryVoltage = 64.0;
  E(6240).Flow = 1;
  Chs4kvrStepOutputs();
  EXPECT_FLOAT_EQ(CabLightX, 1.17f);
  EXPECT_FLOAT_EQ(CabLightY, 8.57f);
  EXPECT_FLOAT_EQ(CabLightZ, 3.29f);
  EXPECT_DOUBLE_EQ(CabLightIntensity, 1.0);
  const std::uint32_t lamps[] = {6180, 6170, 6150, 6160};
  for (int cab : {0, 1}) {
    ActiveCab = static_cast<std::int8_t>(cab);
    EndLamps = {};
    for (int k = 0; k < 4; ++k) E(lamps[k]).Flow = k % 2 == 0 ? 1 : 0;
    Chs4kvrStepOutputs();
    const auto& row = EndLamps[static_cast<std::size_t>(cab + 1)];
    const auto& other = EndLamps[static_cast<std::size_t>(2 - cab)];
    EXPECT_EQ(row[1], 1);
    EXPECT_EQ(row[2], 0);
    EXPECT_EQ(row[3], 1);
    EXPECT_EQ(row[4], 0);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(other[static_cast<std::size_t>(k)], 0) << "the other cab's row stays";
  }
  // While the circuits propagate nothing of the lights changes.
  SchemeSettled = 0;
  E(6240).Flow = 0;
  E(6180).Flow = 0;
  Chs4kvrStepOutputs();
  EXPECT_DOUBLE_EQ(CabLightIntensity, 1.0);
  EXPECT_EQ(EndLamps[2][1], 1);
  SchemeSettled = 1;
  ActiveCab = 0;
}

TEST_F(Chs4kvrOutputs, ArcingOnlyAboveThirtyFramesASecond) {
  LocoSections[1].PantographSymbols[0].Raised = 0.7;
  LocoSections[1].PantographSymbols[1].Raised = 0.0;
  struct Case {
    int fps;
    std::uint8_t weak;
    std::uint8_t was, expected;
  };
  const Case cases[] = {{60, 0, 0, 1}, {31, 0, 0, 1}, {30, 0, 0, 0}, {30, 0, 1, 1}, {10, 0, 1, 1}, {60, 1, 0, 0}};
  for (const Case& c : cases) {
    Fps = c.fps;
    WeakComputer = c.weak;
    SceneLightsOff = c.was;
    Chs4kvrStepOutputs();
    EXPECT_EQ(SceneLightsOff, c.expected) << c.fps << " fps, weak " << int(c.weak);
  }
  WeakComputer = 0;
  Fps = 60;
  LocoSections[1].PantographSymbols[1].Raised = 0.7;  // both at 0.7: neither is below
  Chs4kvrStepOutputs();
  EXPECT_EQ(SceneLightsOff, 0);
  Fps = 0;
}

// ---- Once a second ----

TEST_F(Chs4kvrEverySecond, FanThresholdsTwelveAndNineteenKilovolts) {
  const std::uint32_t fans[] = {2390, 2400, 2440, 2450, 2410, 2420, 2460, 2470};
  const std::uint32_t first[] = {42612, 42712, 43712, 43812, 42812, 42912, 44012, 43912};
  for (std::uint32_t fan : fans) Energise(fan, 1);
  struct Case {
    float kv;
    int running;  // how many of the table's rows run, from the first
  };
  const Case cases[] = {{12.0f, 0}, {15.0f, 6}, {19.0f, 6}, {19.5f, 8}};
  for (const Case& c : cases) {
    LocoSections[1].LineVoltage = c.kv;
    LocoSections[1].EnergyMeter = 0;
    Chs4kvrStepEverySecond();
    for (int k = 0; k < 8; ++k) EXPECT_EQ(E(first[k]).Contact, k < c.running ? 0 : 1) << fans[k] << " at " << c.kv;
    const float energy = c.running == 0 ? 0.0f : c.running == 6 ? 0.001550f : 0.001700f;
    EXPECT_NEAR(LocoSections[1].EnergyMeter, energy, 1e-7f) << c.kv;
  }
}

TEST_F(Chs4kvrEverySecond, EarthFaultsFromSevenHundredFiftyVolts) {
  StubRandom([](int) { return 0; });
  Energise(50, 1);
  Thermal(50).Temperature = 10;
  for (float setpoint : {749.0f, 750.0f}) {
    Bogies[1].Setpoint = setpoint;
    Bogies[2].Setpoint = 0;
    E(50).Flow = 0;
    Chs4kvrStepEverySecond();
    const bool fault = setpoint >= 750;
    EXPECT_EQ(E(190).Contact, fault ? 1 : 0) << setpoint;
    EXPECT_EQ(E(50).Flow, fault ? 2 : 0) << setpoint;
    EXPECT_EQ(E(191).Contact, 0);
  }
  EXPECT_FLOAT_EQ(Thermal(50).Temperature, 14.0f);
  Bogies[1].Setpoint = 7500;
  Bogies[2].Setpoint = 7500;
  Chs4kvrStepEverySecond();
  EXPECT_FLOAT_EQ(LineVoltageFactor, 0.0f);
  Bogies[1].Setpoint = Bogies[2].Setpoint = 0;
}

TEST_F(Chs4kvrEverySecond, GrilleAndBreakerFaultsOnlyForAProfessional) {
  Chs4kvrMakeReady();
  StubRandom([](int) { return 13; });
  SpeedKmh = 80;
  for (int professional : {0, 1}) {
    Professional = static_cast<std::uint8_t>(professional);
    Chs4kvrMakeReady();
    Chs4kvrStepEverySecond();
    EXPECT_EQ(E(3220).Contact, 1 - professional) << professional;
    int off = 0;
    for (int b = 1; b <= BreakerCount; ++b) {
      const TBreaker& breaker = Breakers[static_cast<std::size_t>(b)];
      off += breaker.State == 0 || breaker.Armed == 0;
    }
    EXPECT_EQ(off, professional) << professional;
    EXPECT_NE(DrawLog().find("1000"), std::string::npos) << DrawLog();
  }
  Professional = 0;
}

TEST_F(Chs4kvrEverySecond, SandingReverserContactsAndTheCharger) {
  for (int direction : {1, 0, -1}) {
    Bogies[1].Direction = static_cast<std::int8_t>(direction);
    E(31156).Contact = E(31256).Contact = 1;
    Chs4kvrStepEverySecond();
    EXPECT_EQ(E(31156).Contact, direction == 1) << direction;
    EXPECT_EQ(E(31256).Contact, direction == -1) << direction;
  }
  Energise(896, 1);
  Chs4kvrStepEverySecond();
  EXPECT_EQ(ChargerRunning, 1);
  EXPECT_EQ(E(819412).Contact, 1) << "no EPT failure event is active";
  Energise(896, 0);
  Chs4kvrStepEverySecond();
  EXPECT_EQ(ChargerRunning, 0);
}

// Every key of the KVR's own input: the ChS4's, on the KVR's controls.
using Chs4kvrInput = Chs4kvrLogicTest;
TEST_F(Chs4kvrInput, KeyTable) {
  CheckFamilyKeyTable(&Chs4kvrHandleInput);
}

}  // namespace
}  // namespace orvtest::chs4kvr
