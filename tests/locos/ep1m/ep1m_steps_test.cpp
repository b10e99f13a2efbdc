// The EP1M's simulation steps: main switch, overcurrent trip, line voltage, machine sounds,
// compressor and governor, energy, cab lamp, arcing, the EPT line and battery ammeters, the air
// step and the hint line.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/locos/ep1m/ep1m_fixture.h"

namespace ep1mtest {
namespace {

class Ep1mSteps : public Ep1m {
 protected:
  void SetUp() override {
    Ep1m::SetUp();
    Powered();
    Professional = true;  // no hint line unless a test asks for it
  }
};

TEST_F(Ep1mSteps, TheMainSwitchClosesWithKAndOpensWithItsControl) {
  Ep1mMainSwitch = 0;
  struct Case {
    int p8, p9, control11, button, handle;
    bool closes;
  };
  const Case cases[] = {
      {1, 0, 1, 1, 0, true},
      {0, 1, 1, 1, 0, true},
      {0, 0, 1, 1, 0, false},
      {1, 1, 0, 1, 0, false},
      {1, 1, 1, 0, 0, false},
      {1, 1, 1, 1, 5, false},
      {1, 1, 1, 1, -5, false},
      // The handle must stand at 0 itself, not merely in the neutral zone.
      {1, 1, 1, 1, 4, false},
      {1, 1, 1, 1, -4, false},
      {1, 1, 1, 1, 36, false},
  };
  for (const Case& c : cases) {
    Ep1mMainSwitch = 0;
    SetControl(Ep1mPantograph1Id, static_cast<std::int8_t>(c.p8));
    SetControl(Ep1mPantograph2Id, static_cast<std::int8_t>(c.p9));
    SetControl(Ep1mMainSwitchControlId, static_cast<std::int8_t>(c.control11));
    SetControl(Ep1mMainSwitchOnId, static_cast<std::int8_t>(c.button));
    Ep1mControllerPos = static_cast<float>(c.handle);
    const int plays = sound_.Slots[19].Plays;
    Equipment();
    EXPECT_EQ(Ep1mMainSwitch, c.closes ? 1 : 0) << c.p8 << c.p9 << c.control11 << c.button << " handle " << c.handle;
    EXPECT_EQ(sound_.Slots[19].Plays, plays + (c.closes ? 1 : 0));
  }
  // Released, K leaves it closed; control 11 off opens it once with its sound.
  SetControl(Ep1mMainSwitchOnId, 1);
  Ep1mControllerPos = 0.0f;
  Equipment();
  SetControl(Ep1mMainSwitchOnId, 0);
  Equipment(3);
  EXPECT_EQ(Ep1mMainSwitch, 1);
  SetControl(Ep1mMainSwitchControlId, 0);
  Equipment(3);
  EXPECT_EQ(Ep1mMainSwitch, 0);
  EXPECT_EQ(sound_.Slots[20].Plays, 1);
}

TEST_F(Ep1mSteps, OvercurrentAboveFifteenHundredTripsOnce) {
  for (const float amps : {1500.0f, 1500.5f}) {
    for (int wheelset : {1, 6}) {
      Ep1mMainSwitch = 1;
      for (int k = 1; k <= 6; ++k) W(k).MotorCurrent = 100;
      W(wheelset).MotorCurrent = amps;
      const int plays = sound_.Slots[20].Plays;
      Ep1mStepEverySecond();
      EXPECT_EQ(Ep1mMainSwitch, amps > 1500 ? 0 : 1) << amps << " on " << wheelset;
      EXPECT_EQ(sound_.Slots[20].Plays, plays + (amps > 1500 ? 1 : 0));
    }
  }
  for (int k = 1; k <= 6; ++k) W(k).MotorCurrent = 2000;  // every motor above: still one sound
  Ep1mMainSwitch = 1;
  const int plays = sound_.Slots[20].Plays;
  Ep1mStepEverySecond();
  EXPECT_EQ(sound_.Slots[20].Plays, plays + 1);
}

TEST_F(Ep1mSteps, LineVoltageOnlyWithTheSwitchClosedAndAPantographAbovePointNine) {
  struct Case {
    int mainSwitch;
    double raised1, raised2;
    float line;
  };
  for (const Case c : {Case{1, 1.0, 0.0, 25.0f}, {1, 0.0, 0.91, 25.0f}, {1, 0.9, 0.9, 0.0f}, {0, 1.0, 1.0, 0.0f}}) {
    // The button stays up, so the equipment step cannot close the switch itself.
    Ep1mMainSwitch = static_cast<std::uint8_t>(c.mainSwitch);
    LocoSections[1].PantographSymbols[0].Raised = c.raised1;
    LocoSections[1].PantographSymbols[1].Raised = c.raised2;
    Equipment();
    EXPECT_FLOAT_EQ(LocoSections[1].LineVoltage, c.line) << c.mainSwitch << " " << c.raised1 << " " << c.raised2;
  }
}

TEST_F(Ep1mSteps, MachineSoundsFollowTheLineAndTheCurrents) {
  SetControl(Ep1mAuxMachines2Id, 0);
  for (int k = 1; k <= 6; ++k) W(k).MotorCurrent = 500;
  Equipment();
  EXPECT_TRUE(sound_.Slots[24].Playing);
  EXPECT_FLOAT_EQ(sound_.Slots[24].Gain, 0.66f);
  EXPECT_TRUE(sound_.Slots[23].Playing);
  EXPECT_TRUE(sound_.Slots[25].Playing);
  float sum = 0;
  for (int k = 1; k <= 6; ++k) sum += W(k).MotorCurrent;
  EXPECT_GT(sum, 0.0f);
  EXPECT_FLOAT_EQ(sound_.Slots[25].Gain, sum / 10000.0f);
  EXPECT_EQ(ChargerRunning, 1);
  LocoSections[1].PantographSymbols[0].Raised = LocoSections[1].PantographSymbols[1].Raised = 0.0;
  Equipment(2);  // the line falls, the sounds follow a pass later
  EXPECT_FALSE(sound_.Slots[24].Playing);
  EXPECT_FALSE(sound_.Slots[23].Playing);
}

TEST_F(Ep1mSteps, TheCompressorChargesOnceASecondWithHysteresis) {
  struct Step {
    float pressure;
    int request;
    bool charging;
  };
  Ep1mCompressorRequest = 0;
  for (const Step s : {Step{8.0f, 0, false},
                       {7.5f, 0, false},
                       {7.4f, 1, true},
                       {9.0f, 1, true},
                       {9.05f, 0, false},
                       {8.0f, 0, false}}) {
    Air(8).Pressure = s.pressure;
    Ep1mStepEverySecond();
    EXPECT_EQ(Ep1mCompressorRequest, s.request) << s.pressure;
    EXPECT_NEAR(Air(8).Pressure, s.pressure + (s.charging ? 1.0f / 15.0f : 0.0f), 1e-6) << s.pressure;
    EXPECT_EQ(sound_.Slots[18].Playing, s.charging) << s.pressure;
  }
  // Neither without the switch nor without the line.
  Air(8).Pressure = 7.0f;
  SetControl(Ep1mCompressorSwitchId, 0);
  Ep1mStepEverySecond();
  EXPECT_FLOAT_EQ(Air(8).Pressure, 7.0f);
  SetControl(Ep1mCompressorSwitchId, 1);
  LocoSections[1].LineVoltage = 19.0f;
  Ep1mStepEverySecond();
  EXPECT_FLOAT_EQ(Air(8).Pressure, 7.0f);
}

TEST_F(Ep1mSteps, EnergyCountsAllSixMotorsAtTheCommonVoltage) {
  for (int k = 1; k <= 6; ++k) W(k).MotorCurrent = 600;
  Bogies[1].Setpoint = 1000;
  LocoSections[1].EnergyMeter = 5.0f;
  Ep1mStepEverySecond();
  EXPECT_FLOAT_EQ(LocoSections[1].EnergyLastSecond, 3600.0f * 1000.0f / 3600000.0f);
  EXPECT_FLOAT_EQ(LocoSections[1].EnergyMeter, 6.0f);
}

TEST_F(Ep1mSteps, CabLampAndArcing) {
  struct Lamp {
    int position;
    float x, y, z;
    double intensity;
  };
  CabLightX = 7;
  for (const Lamp l : {Lamp{1, 0.69f, 10.17f, 2.85f, 1.0}, {2, 0.0f, 9.4f, 3.5f, 10.0}, {0, 0.0f, 9.4f, 3.5f, 0.0}}) {
    SetControl(Ep1mCabLampId, static_cast<std::int8_t>(l.position));
    Ep1mStepOutputs();
    EXPECT_FLOAT_EQ(CabLightX, l.x) << l.position;
    EXPECT_FLOAT_EQ(CabLightY, l.y) << l.position;
    EXPECT_FLOAT_EQ(CabLightZ, l.z) << l.position;
    EXPECT_DOUBLE_EQ(CabLightIntensity, l.intensity) << l.position;
  }

  struct Arc {
    double raised1, raised2;
    float i1, i6;
    bool weak;
    int lightsOff;
  };
  for (const Arc a : {Arc{0.705, 0.0, 0, 0, false, 1},
                      {0.72, 0.0, 0, 0, false, 0},
                      {0.72, 0.0, 100, 0, false, 1},
                      {0.0, 0.7, 0, 0, false, 1},
                      {0.705, 0.8, 0, 0, false, 0},
                      {0.705, 0.0, 0, 0, true, 7}}) {
    SceneLightsOff = 7;
    WeakComputer = a.weak;
    LocoSections[1].PantographSymbols[0].Raised = a.raised1;
    LocoSections[1].PantographSymbols[1].Raised = a.raised2;
    W(1).MotorCurrent = a.i1;
    W(6).MotorCurrent = a.i6;
    Ep1mStepOutputs();
    EXPECT_EQ(SceneLightsOff, a.lightsOff) << a.raised1 << " " << a.raised2 << " " << a.i1;
  }
}

// The outputs step keeps the two lower ammeters: the EPT line current of the cars that brake, and
// the battery ammeter at 1.15 x the charging current (none on this unit) less twice the EPT
// current, both moving at 3 per second of their distance (per process tick).
TEST_F(Ep1mSteps, TheEptAndBatteryAmmetersFollowTheCarsThatBrake) {
  const std::int32_t wagons = WagonsAmount;
  const std::int32_t rows = TriggerEventCount;
  TriggerEvents.Resize(30);
  TriggerEventCount = 29;  // "ept_down" is row 29
  WagonsAmount = 10;
  TrainCoupled = 1;
  ChargerRunning = 1;
  LocoSections[1].BatteryVoltage = 56;  // the battery's voltage is no charging current
  ControlVoltmeterValue = 64;

  struct Case {
    std::int8_t power, command;
    std::int8_t coupled;
    std::int16_t eptDown;
    double amps;  // 0.2 A per car and command step
  };
  for (const Case c : {Case{1, 2, 1, 0, 4.0},
                       {1, 1, 1, 0, 2.0},
                       {1, 2, 1, 1, 0.4},  // the line broken behind the first car
                       {1, 2, 0, 0, 0.0},  // uncoupled
                       {1, 2, 0, 1, 0.4},
                       {0, 2, 1, 0, 0.0},  // no EPT power
                       {1, 0, 1, 0, 0.0}}) {
    EptPower = c.power;
    EptCommand = c.command;
    TrainCoupled = c.coupled;
    SetTriggerEventActive(EventEptDown, c.eptDown);
    EptLineCurrent = 1.0;
    BatteryCurrent = 0.0;
    Ep1mStepOutputs();
    const double ept = 1.0 + (c.amps - 1.0) * 3.0 / 40.0;
    EXPECT_NEAR(EptLineCurrent, ept, 1e-12) << int(c.power) << int(c.command) << int(c.coupled) << c.eptDown;
    EXPECT_NEAR(BatteryCurrent, -2.0 * ept * 3.0 / 40.0, 1e-12) << c.amps;
    for (int i = 0; i < 400; ++i) Ep1mStepOutputs();
    EXPECT_NEAR(EptLineCurrent, c.amps, 1e-9) << c.amps;
    EXPECT_NEAR(BatteryCurrent, -2.0 * c.amps, 1e-9) << c.amps;
  }
  EXPECT_EQ(ControlVoltmeterValue, 64) << "the control-circuit voltmeter is the main program's";

  SetTriggerEventActive(EventEptDown, 0);
  TriggerEventCount = rows;
  WagonsAmount = wagons;
  TrainCoupled = 1;
}

TEST_F(Ep1mSteps, TheAirStepFeedsTheBogieCylindersAndThePipeGauge) {
  Air(17).Pressure = 2.5f;
  IndependentValvePosition = 0.0f;
  Ep1mStepPneumatics();
  EXPECT_FLOAT_EQ(Air(91).Pressure, Air(17).Pressure);
  EXPECT_FLOAT_EQ(Air(92).Pressure, Air(17).Pressure);
  EXPECT_FLOAT_EQ(Air(2).Pressure, LocoSections[1].Brake.BrakePipe.Pressure);
}

TEST_F(Ep1mSteps, TheHintLineNamesTheLastMissingStep) {
  Professional = false;
  // From everything done down to nothing done: each row undone in turn takes the line.
  SetControl(Ep1mMainSwitchOnId, 0);
  Ep1mSpeedSetting = 50;
  IndependentValvePosition = 0.0f;
  Cock(1).Open = 1;
  CabSignalLamp = 5;
  EpkArmed = 1;  // the safety device has nothing to ask
  EpkChamberPressure = 5.0;
  VigilanceAlarm = 0;
  Equipment();
  EXPECT_EQ(HintLine.Get(), "E160");

  struct Row {
    std::string text;
    std::function<void()> undo;
  };
  const Row rows[] = {
      {"E187 Q", [] { Ep1mSpeedSetting = 0; }},
      {"E161", [] { IndependentValvePosition = 2.0f; }},
      {"E162 W", [] { Ep1mReverser = 0; }},
      {"E163", [] { CabSignalLamp = 3; }},
      {"E164 Shift+N", [] { SetControl(Ep1mSafetySwitchId, 0); }},
      {"E167 Shift+L", [] { Cock(1).Open = 0; }},
      {"E171 Shift+U", [] { SetControl(Ep1mAuxMachines3Id, 0); }},
      {"E171 Shift+R", [] { SetControl(Ep1mAuxMachines2Id, 0); }},
      {"E171 Shift+F", [] { SetControl(Ep1mAuxMachines1Id, 0); }},
      {"E168 Shift+C", [] { SetControl(Ep1mCompressorSwitchId, 0); }},
      {"E185 Shift+T", [] { SetControl(Ep1mTractionSwitchId, 0); }},
      {"E172 Shift+P, K", [] { Ep1mMainSwitch = 0; }},
      {"E170 Shift+O",
       [] {
         SetControl(Ep1mPantograph1Id, 0);
         SetControl(Ep1mPantograph2Id, 0);
       }},
      {"E186 Shift+Y", [] { SetControl(Ep1mDisplayPowerId, 0); }},
  };
  for (const Row& r : rows) {
    r.undo();
    Ep1mBuildHintLine();
    EXPECT_EQ(HintLine.Get(), r.text);
  }
}

// The order of the equipment step: the traction model and the machine sounds come before the main
// switch and the line voltage, so they read the line of the pass before. The pass that closes the
// main switch raises the line but permits no traction and starts no transformer yet; the next does.
TEST_F(Ep1mSteps, StepOrderTractionAndSoundsReadTheLineOfThePassBefore) {
  Ep1mMainSwitch = 0;
  LocoSections[1].LineVoltage = 0.0f;
  SetControl(Ep1mMainSwitchOnId, 1);
  Ep1mControllerPos = 0.0f;
  Equipment();
  EXPECT_EQ(Ep1mMainSwitch, 1);
  EXPECT_FLOAT_EQ(LocoSections[1].LineVoltage, 25.0f);
  EXPECT_EQ(Bogies[1].TractionEnabled, 0);
  EXPECT_FALSE(sound_.Slots[23].Playing) << "the transformer";
  Equipment();
  EXPECT_EQ(Bogies[1].TractionEnabled, 1);
  EXPECT_TRUE(sound_.Slots[23].Playing);
  // Opened by its control, the line falls in the same pass; traction goes one pass later.
  SetControl(Ep1mMainSwitchControlId, 0);
  Equipment();
  EXPECT_FLOAT_EQ(LocoSections[1].LineVoltage, 0.0f);
  EXPECT_EQ(Bogies[1].TractionEnabled, 1);
  Equipment();
  EXPECT_EQ(Bogies[1].TractionEnabled, 0);
}

}  // namespace
}  // namespace ep1mtest
