// The 2TE10U's diesel generators on the loaded unit, with the circuit currents set by hand: the
// crank, start and stop of each diesel, its speed at every position, the generator limits, the
// diesel power, the stop sound, the traction contactors and the field weakening.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "tests/locos/te10u/te10u_fixture.h"

namespace te10utest {
namespace {

class Te10uGenerators : public Te10u {
 protected:
  void SetUp() override {
    Te10u::SetUp();
    Load("001");
  }
  // Every element the model reads carries current or none.
  static void SetFlows(int section, std::initializer_list<std::uint32_t> ids, std::uint8_t flow) {
    (void)section;
    for (std::uint32_t id : ids) E(id).Flow = flow;
  }
  static void StartCircuit(int s, std::uint8_t flow) {
    for (std::uint32_t id : Te10uStartCircuit[s]) E(id).Flow = flow;
  }
  static void Excite(int s, std::uint8_t flow) {
    for (std::uint32_t id : Te10uExcitationCoils[s]) E(id).Flow = flow;
    for (int k = 1; k <= 6; ++k) E(Te10uContactorCoil(s + 1, k)).Flow = flow;
  }
  static void SetPosition(int s, float p) { LocoSections[static_cast<std::size_t>(s + 1)].ControllerPosition = p; }
  static void Run(int s) {
    (s == 0 ? Te10uDiesel1Running : Te10uDiesel2Running) = 1.0f;
    E(Te10uRunHoldingCoil[s]).Flow = 1;
  }
};

TEST_F(Te10uGenerators, CrankingFromRestStartsAfterTwentySixPasses) {
  for (int s : {0, 1}) {
    SCOPED_TRACE("section " + std::to_string(s + 1));
    std::atomic<float>& rpm = s == 0 ? Te10uDieselRpm1 : Te10uDieselRpm2;
    std::atomic<float>& running = s == 0 ? Te10uDiesel1Running : Te10uDiesel2Running;
    StartCircuit(s, 1);
    for (int pass = 1; pass <= 26; ++pass) {
      Te10uStepDieselGenerators();
      ASSERT_EQ(rpm.load(), 10.0f * pass) << "pass " << pass;
      ASSERT_EQ(running.load(), pass == 26 ? 1.0f : 0.0f) << "pass " << pass;
    }
    E(Te10uRunHoldingCoil[s]).Flow = 1;
    Te10uStepDieselGenerators();
    EXPECT_EQ(rpm.load(), 270.0f);
    EXPECT_FLOAT_EQ(s == 0 ? Te10uOilPressure1 : Te10uOilPressure2, 0.702f);
  }
}

TEST_F(Te10uGenerators, CrankingLostBeforeTheStartRunsDown) {
  StartCircuit(0, 1);
  for (int pass = 0; pass < 10; ++pass) Te10uStepDieselGenerators();
  EXPECT_EQ(Te10uDieselRpm1.load(), 100.0f);
  E(5201).Flow = 2;  // the start circuit asks for current through the starter's load, exactly
  Te10uStepDieselGenerators();
  EXPECT_EQ(Te10uDieselRpm1.load(), 95.0f);
  StartCircuit(0, 0);
  for (int pass = 0; pass < 30; ++pass) Te10uStepDieselGenerators();
  EXPECT_EQ(Te10uDieselRpm1.load(), 0.0f);
  EXPECT_EQ(Te10uDiesel1Running.load(), 0.0f);
  // A diesel above its idle speed that cranks again comes down to it.
  Te10uDieselRpm2 = 300.0f;
  StartCircuit(1, 1);
  Te10uStepDieselGenerators();
  EXPECT_EQ(Te10uDieselRpm2.load(), 290.0f);
  EXPECT_EQ(Te10uDiesel2Running.load(), 1.0f);
}

TEST_F(Te10uGenerators, SpeedAndLimitsFollowThePosition) {
  Run(0);
  Excite(0, 1);
  struct Case {
    float p, rpm, power, current, voltage;
  };
  for (const Case& c : {Case{0, 270, 0, 0, 0}, Case{1, 268, 110, 1255, 259}, Case{15, 856, 1804, 6015, 735}}) {
    SCOPED_TRACE("position " + std::to_string(c.p));
    SetPosition(0, c.p);
    Te10uStepDieselGenerators();
    EXPECT_EQ(Te10uDieselRpm1.load(), c.rpm);
    EXPECT_EQ(Te10uPowerTarget1, c.power);
    EXPECT_EQ(Te10uCurrentLimit1, c.current);
    EXPECT_EQ(Te10uVoltageLimit1, c.voltage);
  }
  // Not excited: the limits and the voltage are held at 0, the diesel turns on.
  Bogies[1].Setpoint = 300.0f;
  E(3301).Flow = 0;
  Te10uStepDieselGenerators();
  EXPECT_EQ(Te10uPowerTarget1, 0.0f);
  EXPECT_EQ(Te10uCurrentLimit1, 0.0f);
  EXPECT_EQ(Te10uVoltageLimit1, 0.0f);
  EXPECT_EQ(Bogies[1].Setpoint, 0.0f);
  EXPECT_EQ(Te10uDieselRpm1.load(), 856.0f);
}

TEST_F(Te10uGenerators, DieselPowerAndOilPressure) {
  Run(0);
  SetPosition(0, 15);
  Te10uStepDieselGenerators();
  // Unloaded, no compressor: 68 (856/850)^3 + 35 x 856/850.
  EXPECT_NEAR(Te10uDieselPower1, 104.7, 0.05);
  EXPECT_FLOAT_EQ(Te10uOilPressure1, 0.0026f * 856.0f);
  Te10uCompressorPower1 = 20.0f;
  Te10uStepDieselGenerators();
  EXPECT_NEAR(Te10uDieselPower1, 124.7, 0.05);
  // The standing diesel of section 2: nothing.
  EXPECT_EQ(Te10uDieselPower2, 0.0f);
  EXPECT_EQ(Te10uOilPressure2, 0.0f);
}

TEST_F(Te10uGenerators, LosingTheHoldingCoilStopsTheDieselWithItsSound) {
  struct Case {
    int section;
    float rpm1;  // diesel 1's speed when section 2 stops
    float gain;  // 0: no sound
  };
  for (const Case& c : {Case{0, 0, 1.0f}, Case{1, 0, 0.2f}, Case{1, 270, 0}}) {
    SCOPED_TRACE("section " + std::to_string(c.section + 1) + ", diesel 1 at " + std::to_string(c.rpm1));
    Load("001");
    const int plays = Sound().Slots[23].Plays;
    Run(c.section);
    if (c.section == 1 && c.rpm1 > 0) Run(0);
    Te10uStepDieselGenerators();
    E(Te10uRunHoldingCoil[c.section]).Flow = 0;
    Te10uStepDieselGenerators();
    EXPECT_EQ((c.section == 0 ? Te10uDiesel1Running : Te10uDiesel2Running).load(), 0.0f);
    EXPECT_EQ(Sound().Slots[23].Plays, plays + (c.gain > 0 ? 1 : 0));
    if (c.gain > 0) {
      EXPECT_FLOAT_EQ(Sound().Slots[23].Gain, c.gain);
    }
    Te10uResetVariables();
  }
}

TEST_F(Te10uGenerators, MotorsDrawCurrentOnlyThroughTheirContactors) {
  for (int s : {0, 1}) {
    Run(s);
    Excite(s, 1);
    SetPosition(s, 15);
  }
  E(17301).Flow = 0;  // motor 3 of section 1
  E(17602).Flow = 0;  // motor 6 of section 2 (wheelset 12)
  for (int pass = 0; pass < 200; ++pass) {
    Te10uStepDieselGenerators();
    ASSERT_EQ(Wheelsets[3].MotorCurrent, 0.0f) << "pass " << pass;
    ASSERT_EQ(Wheelsets[12].MotorCurrent, 0.0f) << "pass " << pass;
  }
  EXPECT_GT(Bogies[1].Setpoint, 100.0f);
  EXPECT_GT(Bogies[3].Setpoint, 100.0f);
  EXPECT_GT(Wheelsets[1].MotorCurrent, 100.0f);
  EXPECT_GT(Wheelsets[7].MotorCurrent, 100.0f);
  EXPECT_GT(Wheelsets[1].TractionForce, 0.0f);
  // The generator current is the sum of its six motors (the last pass's currents).
  float sum = 0;
  for (int i = 1; i <= 6; ++i) sum += Wheelsets[static_cast<std::size_t>(i)].MotorCurrent;
  Te10uStepDieselGenerators();
  EXPECT_FLOAT_EQ(Te10uMotorCurrentSum1, sum);
  // Reverse on section 2: its forces turn round.
  Bogies[3].Direction = -1;
  Te10uStepDieselGenerators();
  EXPECT_LT(Wheelsets[7].TractionForce, 0.0f);
  EXPECT_GT(Wheelsets[1].TractionForce, 0.0f);
}

TEST_F(Te10uGenerators, FieldWeakeningGatedBySectionOnesPosition) {
  // A standing train at a high voltage and current: r = I / U well below 4.7.
  const auto prime = [](int s) {
    Bogies[s == 0 ? 1 : 3].Setpoint = 500.0f;
    for (int k = 1; k <= 6; ++k) Wheelsets[static_cast<std::size_t>(s * 6 + k)].MotorCurrent = 200.0f;
  };
  struct Case {
    int switchPosition;
    float p1, p2;
    float fw;  // both sections after one pass
  };
  for (const Case& c : {Case{0, 15, 15, 1.0f}, Case{1, 3, 15, 1.0f}, Case{1, 4, 1, 0.6f}, Case{1, 15, 15, 0.6f}}) {
    SCOPED_TRACE("switch " + std::to_string(c.switchPosition) + ", positions " + std::to_string(c.p1) + " " +
                 std::to_string(c.p2));
    Load("001");
    Control(Te10uFieldWeakeningSwitchId).Position = static_cast<std::int8_t>(c.switchPosition);
    for (int s : {0, 1}) {
      Run(s);
      Excite(s, 1);
      prime(s);
    }
    SetPosition(0, c.p1);
    SetPosition(1, c.p2);
    Te10uStepDieselGenerators();
    EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, c.fw);
    EXPECT_FLOAT_EQ(LocoSections[2].FieldWeakeningStep, c.fw);
    Te10uResetVariables();
  }
}

TEST(Te10uRegulator, IsTheM62Step) {
  EXPECT_EQ(Te10uGetRegulatorStep(400.0f, 120.0f), 3.0f);
  EXPECT_EQ(Te10uGetRegulatorStep(80.0f, 80.0f), 0.0f);
  EXPECT_EQ(Te10uGetRegulatorStep(4000.0f, 800.0f), 10.0f);
}

}  // namespace
}  // namespace te10utest
