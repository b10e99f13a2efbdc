// The ChS2K's simulation steps: the automatic controller, the breaker, pantographs and line
// voltage, compressors and governor, fan, overcurrent trip, cab lamp, arcing and the hint line.
#include <gtest/gtest.h>

#include <string>

#include "tests/locos/chs2k/chs2k_fixture.h"

namespace chs2ktest {
namespace {

class Chs2kSteps : public Chs2k {
 protected:
  void SetUp() override {
    Chs2k::SetUp();
    Powered();
    Professional = true;  // no hint line unless a test asks for it
  }
  static void I1(float amps) { Wheelsets[1].MotorCurrent = amps; }
  // Equipment calls until the position rests (at most n), the number of calls that moved it.
  static int RunUntilRest(int n = 400) {
    int moved = 0;
    for (int i = 0; i < n; ++i) {
      const float before = P();
      Equipment();
      if (P() == before) break;
      ++moved;
    }
    return moved;
  }
  static void Auto(std::int8_t command, std::int8_t mode) {
    Chs2kHandleCommand = command;
    Chs2kAutoMode = mode;
  }
};

TEST_F(Chs2kSteps, AutomaticRunsUpStopOnEachRunningNotch) {
  Auto(2, 1);
  EXPECT_EQ(RunUntilRest(), 80);  // four calls per position
  EXPECT_FLOAT_EQ(P(), 20.0f);
  EXPECT_EQ(Chs2kControllerLatch, 2);
  EXPECT_EQ(Chs2kAutoMode, 0);
  EXPECT_FLOAT_EQ(Chs2kCurrentSetpoint, 400.0f);
  Equipment(10);
  EXPECT_FLOAT_EQ(P(), 20.0f) << "the handle held at automatic does not start a new run";

  for (const float notch : {34.0f, 46.0f}) {
    Auto(0, 0);
    Equipment();
    EXPECT_EQ(Chs2kControllerLatch, 0);
    Auto(2, 1);
    RunUntilRest();
    EXPECT_FLOAT_EQ(P(), notch);
    EXPECT_EQ(Chs2kControllerLatch, 2);
  }
}

TEST_F(Chs2kSteps, ARunWaitsWhileTheCurrentIsAtTheSetpoint) {
  P() = 20.0f;
  I1(390.0f);  // at the setpoint less 10: no step
  Auto(2, 1);
  Equipment();
  EXPECT_FLOAT_EQ(P(), 20.0f);
  EXPECT_EQ(Chs2kControllerLatch, 2);
  EXPECT_EQ(Chs2kAutoMode, 0);

  // Between notches the run waits for the current to fall, then goes on.
  Auto(0, 0);
  Equipment();
  P() = 22.0f;
  Auto(2, 1);
  Equipment(5);
  EXPECT_FLOAT_EQ(P(), 22.0f);
  I1(389.0f);
  Equipment();
  EXPECT_FLOAT_EQ(P(), 22.25f);
}

TEST_F(Chs2kSteps, AManualStepMovesOnePositionAndRaisesTheSetpoint) {
  P() = 20.0f;
  I1(600.0f);
  Auto(1, 0);
  Equipment(10);
  EXPECT_FLOAT_EQ(P(), 21.0f);
  EXPECT_EQ(Chs2kControllerLatch, 1);
  EXPECT_FLOAT_EQ(Chs2kCurrentSetpoint, 600.0f);
  EXPECT_EQ(sound_.Slots[26].Plays, 1);

  Auto(-1, 0);
  Equipment(10);
  EXPECT_FLOAT_EQ(P(), 21.0f) << "the latch holds until the handle is neutral";
  Auto(0, 0);
  Equipment();
  Auto(-1, 0);
  Equipment(10);
  EXPECT_FLOAT_EQ(P(), 20.0f);

  // Back at 0 the setpoint returns to 400.
  P() = 0.0f;
  Auto(0, 0);
  Equipment();
  EXPECT_FLOAT_EQ(Chs2kCurrentSetpoint, 400.0f);
}

TEST_F(Chs2kSteps, RunsDown) {
  struct Case {
    float from;
    std::int8_t mode;
    float to;
    std::int8_t modeAfter;
  };
  for (const Case c : {Case{46, -1, 34, 0}, {34, -1, 20, 0}, {46, -2, 0, -2}, {15, -1, 0, -1}, {33, -1, 20, 0}}) {
    P() = c.from;
    LocoSections[1].FieldWeakeningStep = 3;
    Auto(0, c.mode);
    RunUntilRest();
    EXPECT_FLOAT_EQ(P(), c.to) << c.from << " " << int(c.mode);
    EXPECT_EQ(Chs2kAutoMode, c.modeAfter) << c.from;
    EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, 0.0f) << c.from;
  }
}

TEST_F(Chs2kSteps, TheEpkKeyOffRunsTheControllerDown) {
  SetControl(Chs2kEpkKeyId, 0);
  P() = 10.0f;
  Equipment();
  EXPECT_FLOAT_EQ(P(), 9.75f);
  Auto(0, -2);
  Equipment();
  EXPECT_FLOAT_EQ(P(), 9.25f) << "with a run-down as well, half a position per call";
  Auto(2, 1);
  Equipment();
  EXPECT_FLOAT_EQ(P(), 9.0f) << "no run up without the key";
}

TEST_F(Chs2kSteps, AnAutomaticRunUpClearsFieldWeakening) {
  P() = 20.0f;
  LocoSections[1].FieldWeakeningStep = 2;
  Auto(2, 1);
  Equipment();
  EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, 0.0f);
}

TEST_F(Chs2kSteps, TheBreakerClosesOnlyAtZeroInTheClosingPosition) {
  Chs2kMainBreakerOn = 0;
  P() = 1.0f;
  Chs2kMainBreakerSwitch = 2;
  Equipment();
  EXPECT_EQ(Chs2kMainBreakerOn, 0);
  P() = 0.0f;
  Equipment();
  EXPECT_EQ(Chs2kMainBreakerOn, 1);
  EXPECT_EQ(sound_.Slots[20].Plays, 1);
  Chs2kMainBreakerSwitch = 1;
  Equipment();
  EXPECT_EQ(Chs2kMainBreakerOn, 1);
  EXPECT_EQ(Bogies[1].TractionEnabled, 0) << "no traction at position 0";
  P() = 1.0f;
  Equipment();
  EXPECT_EQ(Bogies[1].TractionEnabled, 1);
  Chs2kMainBreakerSwitch = 0;
  Equipment();
  EXPECT_EQ(Chs2kMainBreakerOn, 0);
  EXPECT_EQ(sound_.Slots[20].Plays, 2);
}

TEST_F(Chs2kSteps, LineVoltageOnlyFromARaisedPantographOnDc) {
  struct Case {
    double needle1, needle2, catenary;
    float line;
  };
  LineVoltageVolts = 3200;
  for (const Case c : {Case{1.0, 0.0, 3.3, 3.2f},
                       {0.0, 0.95, 3.3, 3.2f},
                       {0.9, 0.9, 3.3, 0.0f},
                       {1.0, 1.0, 25.0, 0.0f},
                       {1.0, 1.0, 5.0, 0.0f},
                       {1.0, 1.0, 1.0, 0.0f}}) {
    Gauge(10).Needle = c.needle1;
    Gauge(11).Needle = c.needle2;
    CatenaryVoltage = c.catenary;
    Equipment();
    EXPECT_FLOAT_EQ(LocoSections[1].LineVoltage, c.line) << c.needle1 << " " << c.needle2 << " " << c.catenary;
  }
  Chs2kPantograph1Switch = 0;
  Equipment();
  EXPECT_FLOAT_EQ(Chs2kPantograph1Target, 0.0f);
  EXPECT_FLOAT_EQ(Chs2kPantograph2Target, 1.0f);
}

TEST_F(Chs2kSteps, CompressorsAndGovernor) {
  struct Case {
    std::int8_t c1, c2;
    std::uint8_t governor;
    float gain;  // 0: silent
    float charged;
  };
  for (const Case c : {Case{1, 0, 1, 0.5f, 0.004f},
                       {1, 1, 1, 1.0f, 0.008f},
                       {0, 1, 1, 0.5f, 0.004f},
                       {1, 1, 0, 0.0f, 0.0f},
                       {0, 0, 1, 0.0f, 0.0f}}) {
    Chs2kCompressor1Switch = c.c1;
    Chs2kCompressor2Switch = c.c2;
    Chs2kGovernorContact = c.governor;
    LocoSections[1].LineVoltage = 3.0f;
    Gauge(10).Needle = 1.0;
    Air(8).Pressure = 8.0f;
    Equipment();
    EXPECT_NEAR(Air(8).Pressure, 8.0f + c.charged, 1e-6) << int(c.c1) << int(c.c2) << int(c.governor);
    EXPECT_EQ(sound_.Slots[22].Playing, c.gain > 0) << int(c.c1) << int(c.c2) << int(c.governor);
    if (c.gain > 0) {
      EXPECT_FLOAT_EQ(sound_.Slots[22].Gain, c.gain);
    }
  }

  // The governor: on below 7.5, off above 9.0, held between.
  struct Step {
    float pressure;
    std::uint8_t contact;
  };
  Chs2kGovernorContact = 0;
  for (const Step s : {Step{8.0f, 0}, {7.4f, 1}, {8.9f, 1}, {9.1f, 0}, {8.0f, 0}}) {
    Air(8).Pressure = s.pressure;
    Chs2kStepPneumatics();
    EXPECT_EQ(Chs2kGovernorContact, s.contact) << s.pressure;
  }
}

TEST_F(Chs2kSteps, TheFanFadesOverTwoHundredCallsWithTheBreakerOpen) {
  Chs2kFanSwitch = 1;
  LocoSections[1].LineVoltage = 5.0f;
  for (int i = 0; i < 300; ++i) Chs2kStepOutputs();
  EXPECT_NEAR(sound_.Slots[19].Gain, 1.0f, 0.006f);
  Chs2kMainBreakerOn = 0;
  for (int i = 0; i < 199; ++i) Chs2kStepOutputs();
  EXPECT_GT(sound_.Slots[19].Gain, 0.0f);
  for (int i = 0; i < 3; ++i) Chs2kStepOutputs();
  EXPECT_NEAR(sound_.Slots[19].Gain, 0.0f, 1e-6);

  // The charging current follows the fan switch either way; the battery's voltage is left to the
  // main program's battery step.
  LocoSections[1].BatteryVoltage = 30.0;
  for (const std::int8_t fan : {-1, 0, 1}) {
    Chs2kFanSwitch = fan;
    Chs2kStepOutputs();
    EXPECT_DOUBLE_EQ(LocoSections[1].ChargingCurrent, (fan == 0 ? 0.0 : 10.0) + 50.0) << int(fan);
    EXPECT_DOUBLE_EQ(LocoSections[1].BatteryVoltage, 30.0) << int(fan);
  }
}

TEST_F(Chs2kSteps, OvercurrentOpensTheBreakerOnceASecond) {
  I1(900.0f);
  Chs2kStepEverySecond();
  EXPECT_EQ(Chs2kMainBreakerOn, 1);
  I1(901.0f);
  Bogies[1].Setpoint = 500.0f;
  Chs2kStepEverySecond();
  EXPECT_EQ(Chs2kMainBreakerOn, 0);
  EXPECT_EQ(Chs2kMainBreakerSwitch, 1);
  EXPECT_NEAR(LocoSections[1].EnergyLastSecond, 901.0f * 500.0f / 3600000.0f, 1e-6);
  P() = 5.0f;
  Equipment();
  EXPECT_EQ(Bogies[1].TractionEnabled, 0);
}

TEST_F(Chs2kSteps, CabLampByControlFive) {
  SetControl(Chs2kCabLampId, 1);
  Chs2kStepOutputs();
  EXPECT_FLOAT_EQ(CabLightX, 0.77f);
  EXPECT_DOUBLE_EQ(CabLightIntensity, 0.75);
  SetControl(Chs2kCabLampId, 2);
  Chs2kStepOutputs();
  EXPECT_FLOAT_EQ(CabLightZ, 3.5f);
  EXPECT_DOUBLE_EQ(CabLightIntensity, 10.0);
  SetControl(Chs2kCabLampId, 0);
  Chs2kStepOutputs();
  EXPECT_DOUBLE_EQ(CabLightIntensity, 0.0);
  EXPECT_FLOAT_EQ(CabLightZ, 3.5f);
}

TEST_F(Chs2kSteps, ArcingStrictlyInsideTheTolerance) {
  struct Case {
    double needle1, needle2;
    std::uint8_t arcing;
  };
  I1(0.0f);
  for (const Case c : {Case{0.705, 0.0, 1}, {0.72, 0.0, 0}, {0.705, 0.8, 0}, {0.0, 0.695, 1}, {0.0, 0.0, 0}}) {
    Gauge(10).Needle = c.needle1;
    Gauge(11).Needle = c.needle2;
    Chs2kStepOutputs();
    EXPECT_EQ(SceneLightsOff, c.arcing) << c.needle1 << " " << c.needle2;
  }
  WeakComputer = true;
  Gauge(10).Needle = 0.0;
  Chs2kStepOutputs();
  EXPECT_EQ(SceneLightsOff, 0);
  Gauge(10).Needle = 0.705;
  Chs2kStepOutputs();
  EXPECT_EQ(SceneLightsOff, 0) << "left alone on a weak computer";
}

TEST_F(Chs2kSteps, HintLineAsksForTheNextKey) {
  Professional = false;
  Chs2kMainBreakerOn = 0;
  Chs2kMainBreakerSwitch = 0;
  Chs2kPantograph1Switch = Chs2kPantograph2Switch = 0;
  Bogies[1].Direction = 0;
  SetControl(Chs2kEpkKeyId, 0);
  Gauge(10).Needle = Gauge(11).Needle = 0.0;
  struct Step {
    const char* expect;
    void (*act)();
  };
  const Step steps[] = {
      {"E170 Shift+I", [] { Chs2kPantograph1Switch = 1; }},
      {"E170 Shift+O", [] { Chs2kPantograph2Switch = 1; }},
      {"E172 Shift+P", [] { Chs2kMainBreakerOn = 1; }},
      {"E168 Shift+R", [] { Chs2kCompressor1Switch = 1; }},
      {"E168 Shift+C", [] { Chs2kCompressor2Switch = 1; }},
      {"E171 Shift+F", [] { Chs2kFanSwitch = 1; }},
      {"E167 Shift+L", [] { Cock(1).Open = 1; }},
      {"E164 Shift+N", [] { SetControl(Chs2kEpkKeyId, 1); }},
      {"E162 W", [] { Bogies[1].Direction = 1; }},
      {"E161", [] { IndependentValvePosition = 0.0f; }},
      {"E160", [] {}},
  };
  IndependentValvePosition = 2.0f;
  EpkArmed = 1;  // the safety device charged: none of its own hints
  EpkChamberPressure = 5.0;
  for (const Step& s : steps) {
    Chs2kMainBreakerSwitch = Chs2kMainBreakerOn == 1 ? 1 : 0;
    Equipment(2);  // the line reads what the call before it set
    EXPECT_EQ(HintLine.Get(), s.expect);
    s.act();
  }
}

// The order of the equipment step: the breaker, the traction permission and the setpoint's reset
// read the controller before it moves; the automatic run-downs come after the EPK key's run-down.
// Each case would end elsewhere with two of these steps swapped.
TEST_F(Chs2kSteps, StepOrderBreakerTractionAndSetpointBeforeTheControllerRunDownsAfterIt) {
  // One step up from 0 with the breaker switch at close and a setpoint left high from before.
  Chs2kMainBreakerOn = 0;
  Chs2kMainBreakerSwitch = 2;
  Chs2kCurrentSetpoint = 600.0f;
  I1(350.0f);
  Auto(1, 0);
  Chs2kControllerLatch = 0;
  P() = 0.0f;
  Equipment();
  EXPECT_EQ(P(), 0.25f);
  EXPECT_EQ(Chs2kMainBreakerOn, 1);
  EXPECT_EQ(Bogies[1].TractionEnabled, 0);
  EXPECT_EQ(Chs2kCurrentSetpoint, 400.0f);

  // The EPK key off during an automatic run down to a notch: the key's quarter first, then the
  // run-down's, which stops on the notch it reaches.
  struct Case {
    float from, to;
    std::int8_t mode;
  };
  for (const Case& c : {Case{20.5f, 20.0f, 0}, Case{20.25f, 19.75f, -1}, Case{34.5f, 34.0f, 0}}) {
    SetControl(Chs2kEpkKeyId, 0);
    Auto(-2, -1);
    P() = c.from;
    Equipment();
    EXPECT_EQ(P(), c.to) << c.from;
    EXPECT_EQ(Chs2kAutoMode, c.mode) << c.from;
  }
}

}  // namespace
}  // namespace chs2ktest
