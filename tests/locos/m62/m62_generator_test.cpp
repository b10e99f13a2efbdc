// The M62's diesel and generator model: limits, diesel speed and fuel from the notch and the
// switches; the voltage regulator; the field-weakening stages; the traction motors.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/locos/shared/diesel_generator.h"
#include "tests/locos/m62/m62_fixture.h"

namespace m62test {
namespace {

struct LimitCase {
  float notch, level;
  std::int8_t traction, safety;
  float power, current, voltage, rpm, fuelPerHour;
  float u;  // the generator voltage after the pass, from 300 V
};

TEST_F(M62, LimitsSpeedAndFuelFollowTheNotch) {
  const LimitCase cases[] = {
      {15, 1.0f, 1, 1, 1232, 6015, 567, 750, 330.7006f, 310},   // full notch, running, both switches on
      {0, 1.0f, 1, 1, 0, 0, 0, 400, 79.5355f, 0},               // idle
      {15, 0.0f, 1, 1, 0, 0, 0, 0, 0, 0},                       // stopped
      {15, 1.0f, 0, 1, 0, 0, 0, 750, 330.7006f, 0},             // traction switch off: the diesel follows
      {15, 1.0f, 1, 0, 0, 0, 0, 750, 330.7006f, 0},             // safety device off: the same
      {7, 0.6f, 1, 1, 648, 3295, 343, 550, 196.7459f, 310},     // running up: the generator works already
      {1, 1.0f, 1, 1, 210, 1255, 175, 400, 96.2799f, 294.75f},  // notch 1 at idle speed; U above its limit
  };
  for (const LimitCase& c : cases) {
    LocoSections[1].ControllerPosition = c.notch;
    M62DieselLevel = c.level;
    SetControl(TractionSwitchId, c.traction);
    SetControl(SafetySwitchControlId, c.safety);
    Bogies[1].Setpoint = 300;
    for (int k = 1; k <= 6; ++k) Wheelsets[static_cast<std::size_t>(k)].MotorCurrent = 0;
    M62StepDieselGenerator();
    SCOPED_TRACE(testing::Message() << "notch " << c.notch << " level " << c.level << " switches " << int(c.traction)
                                    << int(c.safety));
    EXPECT_FLOAT_EQ(M62PowerTarget, c.power);
    EXPECT_FLOAT_EQ(M62CurrentLimit, c.current);
    EXPECT_FLOAT_EQ(M62VoltageLimit, c.voltage);
    EXPECT_FLOAT_EQ(M62DieselRpm.load(), c.rpm);
    EXPECT_NEAR(LocoSections[1].EnergyLastSecond * 3600.0, c.fuelPerHour, 0.01);
    EXPECT_FLOAT_EQ(Bogies[1].Setpoint, c.u);
  }
}

TEST(M62Regulator, StepIsTheSmallerErrorOver40Within0To10) {
  struct Case {
    float power, current, step;
  };
  for (const Case c : {Case{400, 4000, 10},
                       {200, 1000, 5},
                       {400, 400, 0},
                       {0, 50, 0},
                       {-40, 80, 0},
                       {800, 1200, 10},
                       {4000, 120, 3}}) {
    EXPECT_FLOAT_EQ(M62GetRegulatorStep(c.power, c.current), c.step) << c.power << ", " << c.current;
  }
}

TEST(M62Regulator, VoltageFallsWhenALimitIsReachedAndNeverBelowZero) {
  float u = 100;
  StepGeneratorVoltage(u, 5000, 1232, 6015, 567);  // power 500 kW: all below their limits
  EXPECT_FLOAT_EQ(u, 110);
  u = 570;
  StepGeneratorVoltage(u, 1000, 1232, 6015, 567);  // above the voltage limit
  EXPECT_FLOAT_EQ(u, 560);
  u = 3;
  StepGeneratorVoltage(u, 0, 0, 0, 0);  // traction off: the errors are 0
  EXPECT_FLOAT_EQ(u, 3);
  u = 5;
  StepGeneratorVoltage(u, 4000, 1000, 100, 567);  // above the current limit: falls by 10, floored
  EXPECT_FLOAT_EQ(u, 0);
}

// From rest the regulator raises U by exactly its full 10 V step per pass.
TEST_F(M62, VoltageRisesTenVoltsAPassFromRest) {
  LocoSections[1].ControllerPosition = 15;
  M62DieselLevel = 1.0f;
  SetControl(TractionSwitchId, 1);
  SetControl(SafetySwitchControlId, 1);
  Bogies[1].Direction = 1;
  for (int k = 1; k <= 6; ++k) Wheelsets[static_cast<std::size_t>(k)].Id = 1;  // contactors closed
  for (int pass = 1; pass <= 6; ++pass) {
    M62StepDieselGenerator();
    EXPECT_FLOAT_EQ(Bogies[1].Setpoint, 10.0f * pass);
  }
  EXPECT_GT(Wheelsets[1].MotorCurrent, 0.0f);
  EXPECT_GT(Wheelsets[1].TractionForce, 0.0f);
}

struct FieldCase {
  float voltage, current, before;
  std::int8_t fieldSwitch;
  float notch, after;
};

TEST_F(M62, FieldWeakeningStagesWithHysteresisAndGates) {
  const FieldCase cases[] = {
      {200, 1100, 1.0f, 1, 8, 0.6f},   // r 5.5: full field weakens one stage
      {200, 920, 1.0f, 1, 8, 0.6f},    // r 4.6 from full field: still only one stage a pass
      {200, 920, 0.6f, 1, 8, 0.36f},   // r 4.6: second stage
      {200, 1000, 0.6f, 1, 8, 0.6f},   // r 5.0: between 4.7 and 5.6 it stays
      {200, 1400, 0.6f, 1, 8, 0.6f},   // r 7: inside the band
      {200, 2000, 0.36f, 1, 8, 0.6f},  // r 10: back one stage
      {200, 2120, 0.36f, 1, 8, 0.6f},  // r 10.6 from the deepest stage: one stage a pass
      {200, 2120, 0.6f, 1, 8, 1.0f},   // r 10.6: full field
      {100, 1100, 1.0f, 1, 8, 1.0f},   // U at 100: no change
      {200, 100, 0.6f, 1, 8, 0.6f},    // I at 100: no change
      {200, 1100, 0.6f, 0, 8, 1.0f},   // switch off: full field
      {200, 1100, 0.6f, 1, 3, 1.0f},   // below notch 4: full field
      {200, 1100, 1.0f, 1, 4, 0.6f},   // notch 4 is enough
  };
  M62DieselLevel = 1.0f;
  SetControl(TractionSwitchId, 1);
  SetControl(SafetySwitchControlId, 1);
  for (const FieldCase& c : cases) {
    LocoSections[1].ControllerPosition = c.notch;
    LocoSections[1].FieldWeakeningStep = c.before;
    SetControl(M62FieldWeakeningSwitchId, c.fieldSwitch);
    Bogies[1].Setpoint = c.voltage;
    for (int k = 1; k <= 6; ++k) Wheelsets[static_cast<std::size_t>(k)].MotorCurrent = c.current / 6;
    M62StepDieselGenerator();
    EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, c.after)
        << "U " << c.voltage << " I " << c.current << " FW " << c.before << " switch " << int(c.fieldSwitch)
        << " notch " << c.notch;
  }
}

TEST(M62Motor, FluxFollowsTheFieldCurrent) {
  TWheelset w{};
  w.FieldCurrent = 100;
  StepDieselTractionMotor(w, 0, 1.0f, 1);
  EXPECT_NEAR(w.FluxCoefficient, 3.5845, 1e-3);
  w = {};
  w.FieldCurrent = 1000;
  StepDieselTractionMotor(w, 0, 1.0f, 1);
  EXPECT_NEAR(w.FluxCoefficient, 17.858, 1e-2);
}

TEST(M62Motor, CurrentLagsTowardItsTargetCappedAt1100) {
  SpeedKmh = 0;  // g = 2
  TicksPerSecond = 40;
  TWheelset w{};
  StepDieselTractionMotor(w, 100, 1.0f, 1);  // target 100 / 0.0316 = 3165 A, capped at 1100
  EXPECT_FLOAT_EQ(w.MotorCurrent, 1100.0f * 2 / 40);
  EXPECT_FLOAT_EQ(w.FieldCurrent, w.MotorCurrent);
  for (int i = 0; i < 400; ++i) StepDieselTractionMotor(w, 100, 0.6f, 1);
  EXPECT_NEAR(w.MotorCurrent, 1100.0f, 1e-2);
  EXPECT_LE(w.MotorCurrent, 1100.0f);
  EXPECT_FLOAT_EQ(w.FieldCurrent, w.MotorCurrent * 0.6f);
}

TEST(M62Motor, BackEmfAboveTheVoltageGivesTargetZero) {
  SpeedKmh = 100;  // g = 10 / 110 + 1
  TicksPerSecond = 40;
  TWheelset w{};
  w.WheelSpeedKmh = -100;  // the magnitude counts
  w.FieldCurrent = 1000;
  w.MotorCurrent = 200;
  StepDieselTractionMotor(w, 500, 1.0f, 1);
  EXPECT_NEAR(w.MotorCurrent, 200 - 200 * (10.0 / 110 + 1) / 40, 1e-3);
  SpeedKmh = 0;
}

TEST(M62Motor, ForceSignedByTheReverserPowerAlways) {
  TicksPerSecond = 40;
  SpeedKmh = 0;
  for (const std::int8_t direction : {1, 0, -1}) {
    TWheelset w{};
    w.FieldCurrent = 500;
    w.MotorCurrent = 500;
    StepDieselTractionMotor(w, 400, 1.0f, direction);
    EXPECT_FLOAT_EQ(w.TractionForce, static_cast<float>(direction * 3.6 * w.FluxCoefficient * w.MotorCurrent / 1000))
        << int(direction);
    EXPECT_FLOAT_EQ(w.MotorPower, 400.0f * w.MotorCurrent / 1000);
    EXPECT_GT(w.MotorPower, 0.0f);
  }
  TWheelset w{};
  w.MotorCurrent = 500;
  StepDieselTractionMotor(w, 400, 1.0f, 1, false);  // an open contactor holds the current at 0
  EXPECT_EQ(w.MotorCurrent, 0.0f);
  EXPECT_EQ(w.TractionForce, 0.0f);
}

// Idle: the generator is off and the motor currents die away at the rate factor.
TEST_F(M62, IdleLetsTheMotorCurrentsFall) {
  M62DieselLevel = 1.0f;
  SetControl(TractionSwitchId, 1);
  SetControl(SafetySwitchControlId, 1);
  for (int k = 1; k <= 6; ++k) {
    Wheelsets[static_cast<std::size_t>(k)].MotorCurrent = 400;
    Wheelsets[static_cast<std::size_t>(k)].Id = 1;
  }
  M62StepDieselGenerator();
  EXPECT_EQ(Bogies[1].Setpoint, 0.0f);
  EXPECT_FLOAT_EQ(Wheelsets[3].MotorCurrent, 400.0f - 400.0f * 2 / 40);
  EXPECT_FLOAT_EQ(M62MotorCurrentSum, 2400.0f);
}

// While the diesel runs up the generator is excited already, but the traction contactors close
// only once it runs fully: no motor pulls through an open contactor.
TEST_F(M62, OpenContactorsHoldTheMotorsAtZero) {
  SetControl(FuelPumpSwitchId, 1);
  SetControl(TractionSwitchId, 1);
  SetControl(SafetySwitchControlId, 1);
  LocoSections[1].ControllerPosition = 5;
  Bogies[1].Direction = 1;
  M62DieselLevel = 0.4f;
  M62StepEverySecond();  // 0.6: still running up
  for (int pass = 0; pass < 20; ++pass) M62StepDieselGenerator();
  EXPECT_GT(Bogies[1].Setpoint, 100.0f);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(Wheelsets[static_cast<std::size_t>(k)].MotorCurrent, 0.0f) << k;
    EXPECT_EQ(Wheelsets[static_cast<std::size_t>(k)].TractionForce, 0.0f) << k;
  }
  M62StepEverySecond();
  M62StepEverySecond();  // 1.0: the contactors close
  M62StepDieselGenerator();
  M62StepDieselGenerator();  // the flux follows the field current of the pass before
  EXPECT_GT(Wheelsets[1].TractionForce, 0.0f);
  EXPECT_GT(Wheelsets[6].MotorCurrent, 0.0f);
}

}  // namespace
}  // namespace m62test
