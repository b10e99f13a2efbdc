// The ChS7's steps: the controller in quarter steps with its latches and run-downs, the
// pantograph rules and the line voltage, the main breaker and its overcurrent trip, compressors,
// governor and leak, ammeters, fans, arcing, the energy meters and the hint line.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "tests/locos/chs7/chs7_fixture.h"

namespace chs7test {
namespace {

class Chs7Steps : public Chs7 {
 protected:
  void SetUp() override {
    Chs7::SetUp();
    SetControl(Chs7EpkKeyId, 1);
    EpkArmed = 1;
    EpkChamberPressure = 5.0f;
    Bogies[1].Direction = 1;
  }
  // Calls of the equipment step until p stops changing (at most n), the number of calls made.
  static int RunUntilStill(int n = 400) {
    for (int i = 1; i <= n; ++i) {
      const float before = P();
      Equipment();
      if (P() == before) return i - 1;
    }
    return n;
  }
  int Clicks() const { return sound_.Slots[26].Plays; }
};

TEST_F(Chs7Steps, OneStepUpStopsOnTheNextWholePositionPassing21And39) {
  struct Case {
    float from, to;
    int calls;
  };
  for (const Case c : {Case{20, 22, 8}, {19.75f, 20, 1}, {0, 1, 4}, {38, 40, 8}, {55, 56, 4}, {56, 56, 0}}) {
    P() = c.from;
    Chs7StepLatch = 0;
    Chs7ControllerHandle = 1;
    EXPECT_EQ(RunUntilStill(), c.calls) << c.from;
    EXPECT_EQ(P(), c.to) << c.from;
  }
  // Clicks sound on the quarter positions: 20.25 and 21.25 on the way from 20 to 22.
  P() = 20;
  Chs7StepLatch = 0;
  const int before = Clicks();
  RunUntilStill();
  EXPECT_EQ(Clicks() - before, 2);
  // A step down passes 39 and 21 the same way.
  for (const Case c : {Case{22, 20, 8}, {40, 38, 8}, {1, 0, 4}}) {
    P() = c.from;
    Chs7StepLatch = 0;
    Chs7ControllerHandle = -1;
    EXPECT_EQ(RunUntilStill(), c.calls) << c.from;
    EXPECT_EQ(P(), c.to) << c.from;
  }
}

TEST_F(Chs7Steps, TheFastHandleStopsAtEachRunningPosition) {
  for (const float stop : {20.0f, 38.0f, 56.0f}) {
    Chs7ControllerHandle = 0;
    Equipment();  // the handle back at 0 frees the latch
    Chs7ControllerHandle = 2;
    RunUntilStill();
    EXPECT_EQ(P(), stop);
    Equipment(10);
    EXPECT_EQ(P(), stop) << "the handle held on does not go on";
  }
}

TEST_F(Chs7Steps, HandleZeroRoundsAndTheFastRunDownGoesToZero) {
  P() = 12.25f;
  Chs7ControllerHandle = 0;
  Equipment();
  EXPECT_EQ(P(), 12.0f);
  P() = 12.5f;
  Equipment();
  EXPECT_EQ(P(), 12.0f) << "halves to the even one";
  P() = 2;
  Chs7ControllerHandle = -2;
  const int before = Clicks();
  RunUntilStill();
  EXPECT_EQ(P(), 0.0f);
  EXPECT_EQ(Clicks() - before, 2) << "clicks at 1.5 and 0.5";
}

TEST_F(Chs7Steps, TheEpkKeyOffRunsTheControllerDownWhateverTheHandle) {
  SetControl(Chs7EpkKeyId, 0);
  P() = 5;
  Chs7ControllerHandle = 2;
  Equipment();
  EXPECT_EQ(P(), 4.75f);
  Chs7ControllerHandle = 0;
  EXPECT_EQ(RunUntilStill(), 19);
  EXPECT_EQ(P(), 0.0f);
  // A raising handle at 0 then makes it alternate between 0 and 0.25.
  Chs7ControllerHandle = 1;
  Chs7StepLatch = 0;
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) {
    Equipment();
    seen.push_back(P());
  }
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0, 0.25f, 0}));
}

TEST_F(Chs7Steps, ATapOfTRunsDownToTheNextLowerRunningPosition) {
  P() = 30;
  Chs7ControllerHandle = 0;
  Chs7RunDown = 1;
  Equipment();
  EXPECT_EQ(P(), 29.5f) << "half a position in the first call";
  Equipment();
  EXPECT_EQ(P(), 29.25f);
  RunUntilStill();
  EXPECT_EQ(P(), 20.0f);
  EXPECT_EQ(Chs7RunDown, 0);
  // A handle moved off 0 cancels it.
  P() = 45;
  Chs7RunDown = 1;
  Chs7ControllerHandle = 0;
  Equipment();
  Chs7ControllerHandle = 1;
  Chs7StepLatch = 1;
  Equipment();
  EXPECT_EQ(Chs7RunDown, 0);
}

TEST_F(Chs7Steps, PantographRules) {
  struct Case {
    std::int8_t s1, s2;
    float t1, t2, want1, want2;
  };
  const Case cases[] = {
      {-1, -1, 1, 1, -0.01f, -0.01f},           // lower all: both blocked
      {-1, 0, 1, 1, -0.01f, -0.01f},            //
      {0, -1, 0, 1, -0.01f, -0.01f},            //
      {1, -1, 1, 1, 1, 1},                      // switch 1 up does not block
      {1, -1, -0.01f, -0.01f, -0.01f, -0.01f},  // but a block stays until a reset
      {2, -1, -0.01f, -0.01f, 0, 0},            // the reset frees both
      {1, 2, -0.01f, -0.01f, 1, 0},             // a reset on switch 2 frees them, switch 1 raises
      {1, 1, 0, 0, 1, 1},                       //
      {0, 1, 1, 1, 0, 1},                       //
      {1, 0, 1, 1, 1, 0},                       //
  };
  for (const Case& c : cases) {
    Chs7PantoSwitch1 = c.s1;
    Chs7PantoSwitch2 = c.s2;
    Chs7PantoTarget1 = c.t1;
    Chs7PantoTarget2 = c.t2;
    Equipment();
    EXPECT_FLOAT_EQ(Chs7PantoTarget1, c.want1) << int(c.s1) << "," << int(c.s2) << " from " << c.t1;
    EXPECT_FLOAT_EQ(Chs7PantoTarget2, c.want2) << int(c.s1) << "," << int(c.s2) << " from " << c.t2;
  }
}

TEST_F(Chs7Steps, LineVoltageNeedsARaisedPantographOnADcLine) {
  struct Case {
    double needle1, needle2, catenary;
    float want;
  };
  LineVoltageVolts = 3250;
  for (const Case& c : {Case{0.95, 0, 3.3, 3.25f},
                        {0, 0.95, 3.3, 3.25f},
                        {0.9, 0.9, 3.3, 0},
                        {1, 1, 25, 0},
                        {1, 1, 1.0, 0},
                        {1, 1, 5.0, 0},
                        {1, 1, 4.9, 3.25f}}) {
    Chs7PantoSwitch1 = Chs7PantoSwitch2 = 1;
    Gauge(10).Needle = c.needle1;
    Gauge(11).Needle = c.needle2;
    CatenaryVoltage = c.catenary;
    Equipment();
    EXPECT_FLOAT_EQ(LocoSections[1].LineVoltage, c.want) << c.needle1 << " " << c.needle2 << " " << c.catenary;
  }
}

TEST_F(Chs7Steps, TheBreakerClosesOnlyAtTheClosePositionWithTheControllerAtZero) {
  Chs7BreakerSwitch = 2;
  P() = 1;
  Chs7ControllerHandle = 0;
  Equipment();
  EXPECT_EQ(Chs7BreakerClosed, 0);
  P() = 0;
  Equipment();
  EXPECT_EQ(Chs7BreakerClosed, 1);
  EXPECT_EQ(Chs7BreakerClosed2, 1);
  EXPECT_EQ(sound_.Slots[20].Plays, 1);
  Equipment();
  EXPECT_EQ(sound_.Slots[20].Plays, 1) << "the closed breaker does not sound again";
  Chs7BreakerSwitch = 1;
  Equipment();
  EXPECT_EQ(Chs7BreakerClosed, 1);
  Chs7BreakerSwitch = 0;
  Equipment();
  EXPECT_EQ(Chs7BreakerClosed, 0);
  EXPECT_EQ(Chs7BreakerClosed2, 0);
  EXPECT_EQ(sound_.Slots[20].Plays, 2);
}

TEST_F(Chs7Steps, OvercurrentAbove900OpensTheBreakerSilentlyOnceASecond) {
  Powered();
  Wheelsets[1].MotorCurrent = 900;
  Chs7StepEverySecond();
  EXPECT_EQ(Chs7BreakerClosed, 1);
  Wheelsets[1].MotorCurrent = 901;
  Chs7StepEverySecond();
  EXPECT_EQ(Chs7BreakerClosed, 0);
  EXPECT_EQ(Chs7BreakerClosed2, 0);
  EXPECT_EQ(sound_.Slots[20].Plays, 0);
  EXPECT_EQ(Chs7BreakerSwitch, 1) << "the switch stays on: the driver closes it again";
}

TEST_F(Chs7Steps, EnergyMetersCountBothSectionsOnBogieOnesVoltage) {
  Bogies[1].Setpoint = 400;
  for (int k = 1; k <= 8; ++k) Wheelsets[static_cast<std::size_t>(k)].MotorCurrent = k <= 4 ? 450 : 225;
  Chs7StepEverySecond();
  EXPECT_FLOAT_EQ(LocoSections[1].EnergyLastSecond, 1800.0f * 400 / 3600000);
  EXPECT_FLOAT_EQ(LocoSections[2].EnergyLastSecond, 900.0f * 400 / 3600000);
  Chs7StepEverySecond();
  EXPECT_FLOAT_EQ(LocoSections[1].EnergyMeter, 2 * 1800.0f * 400 / 3600000);
}

TEST_F(Chs7Steps, CompressorsChargeTheMainReservoirOnlyWithLineVoltageAndTheBreaker) {
  Powered();
  Chs7GovernorOn = 1;
  struct Case {
    std::int8_t c1, c2;
    bool breaker;
    float line;
    float rise;
    bool sound;
  };
  for (const Case& c : {Case{1, 1, true, 3.3f, 0.008f, true},
                        {1, 0, true, 3.3f, 0.004f, true},
                        {0, 1, true, 3.3f, 0.004f, false},
                        {2, 0, true, 3.3f, 0.004f, true},
                        {1, 1, false, 3.3f, 0, false},
                        {1, 1, true, 1.9f, 0, false}}) {
    Chs7Compressor1Switch = c.c1;
    Chs7Compressor2Switch = c.c2;
    Chs7BreakerClosed = c.breaker ? 1 : 0;
    LineVoltageVolts = c.line * 1000;
    Equipment();  // the line voltage of this call
    Air(8).Pressure = 7.0f;
    Equipment();
    EXPECT_NEAR(Air(8).Pressure, 7.0f + c.rise, 1e-5) << int(c.c1) << int(c.c2);
    EXPECT_EQ(sound_.Slots[22].Playing, c.sound) << int(c.c1) << int(c.c2);
  }
  // With the governor off the automatic position does not charge; the manual one does.
  Chs7BreakerClosed = 1;
  LineVoltageVolts = 3300;
  Chs7GovernorOn = 0;
  Chs7Compressor1Switch = 1;
  Chs7Compressor2Switch = 2;
  Air(8).Pressure = 8.0f;
  Equipment();
  EXPECT_NEAR(Air(8).Pressure, 8.004f, 1e-5);
}

TEST_F(Chs7Steps, GovernorSwitchesAt75And90AndTheReservoirLeaks) {
  struct Case {
    float pressure;
    std::int8_t before, after;
  };
  for (const Case& c : {Case{7.4f, 0, 1}, {8.0f, 1, 1}, {8.0f, 0, 0}, {9.1f, 1, 0}, {7.5f, 0, 0}}) {
    Air(8).Pressure = c.pressure;
    Chs7GovernorOn = c.before;
    Chs7StepPneumatics();
    EXPECT_EQ(Chs7GovernorOn, c.after) << c.pressure;
  }
  // The leak alone: nothing charges while every brake volume rests.
  Air(8).Pressure = 9.0f;
  const double expected = 9.0 - std::sqrt(6e-6 * 9.0) * 0.25 * 20 / 1800;
  const float before = Air(8).Pressure;
  Chs7StepPneumatics();
  EXPECT_LE(Air(8).Pressure, before);
  EXPECT_NEAR(Air(8).Pressure, expected, 5e-4);
}

TEST_F(Chs7Steps, CabLightBySwitchAndTheChargerRuns) {
  struct Case {
    std::int8_t position;
    float x, y, z;
    std::uint32_t colour;
    double intensity;
  };
  for (const Case& c : {Case{1, 0.98f, 7.33f, 3.26f, 0x88ddee, 0.9}, {2, 0.0f, 6.3f, 4.0f, 0xaaeeff, 10.0}}) {
    Chs7CabLightSwitch = c.position;
    Equipment();
    EXPECT_EQ(CabLightX, c.x);
    EXPECT_EQ(CabLightY, c.y);
    EXPECT_EQ(CabLightZ, c.z);
    EXPECT_EQ(CabLightColor, c.colour);
    EXPECT_EQ(CabLightIntensity, c.intensity);
  }
  Chs7CabLightSwitch = 0;
  Equipment();
  EXPECT_EQ(CabLightIntensity, 0.0);
  EXPECT_EQ(ChargerRunning, 1);
}

TEST_F(Chs7Steps, AmmetersByControllerGroup) {
  Wheelsets[1].MotorCurrent = 300;
  struct Case {
    float p;
    float a1, a2, a3, a4;
  };
  for (const Case& c : {Case{0, 0, 300, 0, 0},
                        {10, 0, 300, 0, 0},
                        {20, 0, 300, 0, 0},
                        {30, 300, 0, 0, 300},
                        {38, 0, 300, 0, 300},
                        {40, 300, 300, 300, 300},
                        {56, 300, 300, 300, 300}}) {
    P() = c.p;
    Chs7StepOutputs();
    EXPECT_EQ(Chs7Ammeter1, c.a1) << c.p;
    EXPECT_EQ(Chs7Ammeter2, c.a2) << c.p;
    EXPECT_EQ(Chs7Ammeter3, c.a3) << c.p;
    EXPECT_EQ(Chs7Ammeter4, c.a4) << c.p;
  }
}

TEST_F(Chs7Steps, FansRampTowardTheLineVoltageAndTheControlVoltageFollows) {
  Powered();
  LocoSections[1].LineVoltage = 3.0f;
  Chs7FanSwitch = 1;
  Chs7StepOutputs();
  Chs7StepOutputs();  // the sink gets the gain of the call before
  EXPECT_NEAR(sound_.Slots[19].Gain, 0.005f, 1e-6);
  for (int i = 0; i < 200; ++i) Chs7StepOutputs();
  EXPECT_NEAR(sound_.Slots[19].Gain, 0.6f, 0.006f);
  EXPECT_DOUBLE_EQ(LocoSections[1].ChargingCurrent, 50 + 2 * 3.0);
  Chs7FanSwitch = -1;
  Chs7StepOutputs();
  EXPECT_DOUBLE_EQ(LocoSections[1].ChargingCurrent, 50 + 2 * 3.0);
  Chs7FanSwitch = 0;
  LocoSections[1].BatteryVoltage = 30.0;  // the main program's battery step keeps its own value
  for (int i = 0; i < 200; ++i) Chs7StepOutputs();
  EXPECT_NEAR(sound_.Slots[19].Gain, 0.0f, 0.006f);
  EXPECT_DOUBLE_EQ(LocoSections[1].ChargingCurrent, 50);
  EXPECT_DOUBLE_EQ(LocoSections[1].BatteryVoltage, 30.0);
}

TEST_F(Chs7Steps, ArcingWhileOnePantographAloneMeetsTheWire) {
  struct Case {
    double raise1, raise2;
    float current;
    bool weak;
    std::uint8_t want;
  };
  for (const Case& c : {Case{0.7, 0, 0, false, 1},
                        {0.705, 0.5, 0, false, 1},
                        {0.75, 0, 0, false, 0},
                        {0.75, 0, 250, false, 1},
                        {0.7, 0.7, 0, false, 0},
                        {0, 0.705, 0, false, 1},
                        {0.7, 0, 0, true, 0}}) {
    Gauge(10).Needle = c.raise1;
    Gauge(11).Needle = c.raise2;
    Wheelsets[1].MotorCurrent = c.current;
    WeakComputer = c.weak;
    SceneLightsOff = 0;
    Chs7StepOutputs();
    EXPECT_EQ(SceneLightsOff, c.want) << c.raise1 << " " << c.raise2 << " " << c.current;
  }
}

TEST_F(Chs7Steps, HintLineLastApplicableRuleWins) {
  Professional = false;
  // As loaded (EPK off, nothing set): the pantograph of section 1 comes last.
  SetControl(Chs7EpkKeyId, 0);
  Bogies[1].Direction = 0;
  Equipment();
  EXPECT_EQ(HintLine.Get(), "E170 Shift+I");

  // Each rule on a locomotive where only it applies, and where it is the last that applies.
  struct Case {
    const char* text;
    std::function<void()> breakIt;
  };
  const std::vector<Case> cases = {
      {"E160", [] {}},
      {"E161", [] { IndependentValvePosition = 1; }},
      {"E162 W", [] { Bogies[1].Direction = 0; }},
      {"E167 Shift+L", [] { AirCocks[static_cast<std::size_t>(AirCockIndexOf(1))].Open = 0; }},
      {"E171 Shift+F", [] { Chs7FanSwitch = 0; }},
      {"E168 Shift+C", [] { Chs7Compressor2Switch = 2; }},
      {"E168 Shift+R",
       [] {
         Chs7Compressor1Switch = 0;
         Chs7FanSwitch = 0;
       }},
      {"E172 Shift+P", [] { Chs7BreakerClosed = 0; }},
      {"E170 Shift+O", [] { Chs7PantoTarget2 = 0; }},
      {"E170 Shift+I", [] { Chs7PantoTarget1 = 0; }},
  };
  for (const Case& c : cases) {
    Powered();
    IndependentValvePosition = 0;
    Chs7FanSwitch = 1;
    Chs7Compressor1Switch = Chs7Compressor2Switch = 1;
    AirCocks[static_cast<std::size_t>(AirCockIndexOf(1))].Open = 1;
    c.breakIt();
    Chs7BuildHintLine();
    EXPECT_EQ(HintLine.Get(), c.text);
  }
  // The first pantograph's hint only at low speed.
  Powered();
  Chs7FanSwitch = 1;
  Chs7Compressor1Switch = Chs7Compressor2Switch = 1;
  Chs7PantoTarget1 = 0;
  SpeedKmh = 25;
  Chs7BuildHintLine();
  EXPECT_EQ(HintLine.Get(), "E160");
}

// The order of the equipment step: the breaker and the traction permission read the controller as
// it stood before the controller moves, and the run-down (key T) comes after the controller. Each
// case would end elsewhere with two of these steps swapped.
TEST_F(Chs7Steps, StepOrderBreakerAndTractionBeforeTheControllerAndRunDownAfterIt) {
  // The fast handle from 0 with the breaker switch at close: the breaker closes (p was 0) and the
  // traction stays off this pass although p has left 0.
  Chs7BreakerClosed = Chs7BreakerClosed2 = 0;
  Chs7BreakerSwitch = 2;
  Chs7ControllerHandle = 2;
  P() = 0.0f;
  Equipment();
  EXPECT_EQ(P(), 0.25f);
  EXPECT_EQ(Chs7BreakerClosed, 1);
  EXPECT_EQ(Bogies[1].TractionEnabled, 0);
  Equipment();
  EXPECT_EQ(Bogies[1].TractionEnabled, 1);

  // A run-down under way when the EPK key goes off a quarter above 20: the key's run-down lands on
  // 20 first and the run-down step then ends there; run-down first would fall to 19.75 and run on.
  Chs7ControllerHandle = 0;
  Chs7RunDown = 2;
  SetControl(Chs7EpkKeyId, 0);
  P() = 20.25f;
  Equipment();
  EXPECT_EQ(P(), 20.0f);
  EXPECT_EQ(Chs7RunDown, 0);
}

// The key "/" (0xBF) held releases the locomotive's electro-pneumatic brake: its distributor then
// sees the brake's power off whatever the switch. Another key leaves it braking.
TEST_F(Chs7Steps, TheSlashKeyReleasesTheLocomotivesElectroPneumaticBrake) {
  struct Case {
    int key;
    std::int8_t mode;  // the distributor's electro-pneumatic mode: 1 release, 3 brake
  };
  for (const Case& c : {Case{0, 3}, Case{0xBF, 1}, Case{0xBE, 3}, Case{0xDC, 3}}) {
    EptPower = 1;
    BrakeValveCode = ValveService;
    LocoSections[1].Brake.EptMode = 0;
    Release();
    if (c.key != 0) Hold({c.key});
    Chs7StepPneumatics();
    EXPECT_EQ(EptCommand, 2) << c.key;
    EXPECT_EQ(LocoSections[1].Brake.EptMode, c.mode) << c.key;
    Release();
  }
}

}  // namespace
}  // namespace chs7test
