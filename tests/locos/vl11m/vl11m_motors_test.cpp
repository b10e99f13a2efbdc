// The VL11M's traction-motor model: the grouping and resistance by notch, the current's lag, the
// cut-out above 200 km/h, no electric braking, and the line voltage's drop under load.
#include <gtest/gtest.h>

#include "sim/core/Train_Phisic.h"
#include "tests/locos/vl11m/vl11m_fixture.h"

namespace vl11mtest {
namespace {

class Vl11mMotors : public Vl11m {
 protected:
  void SetUp() override {
    Vl11m::SetUp();
    Vl11mMainBreaker = 1;
    Bogies[1].TractionEnabled = 1;
    Bogies[1].Direction = 1;
    LocoSections[1].LineVoltage = 3.0f;
    CatenaryVoltage = 3.3;
  }
};

TEST_F(Vl11mMotors, TheNotchSetsTheGroupingAndTheStartingResistance) {
  struct Row {
    int notch;
    float volts;
    float ohms;
  };
  for (const Row& r :
       {Row{1, 375, 2.125f}, {18, 375, 0}, {19, 750, 2.8505f}, {33, 750, 0}, {34, 1500, 0.85f}, {48, 1500, 0}}) {
    for (int i = 1; i <= 8; ++i) {
      Wheelsets[static_cast<std::size_t>(i)] = TWheelset{};
      Wheelsets[static_cast<std::size_t>(i)].MotorCode = 811;
    }
    P() = static_cast<float>(r.notch);
    Vl11mStepTractionMotors();
    EXPECT_FLOAT_EQ(Bogies[1].Setpoint, r.volts) << r.notch;
    // From rest, a stand, the first call closes a quarter of the gap to U / (R + 0.0923).
    EXPECT_NEAR(Wheelsets[8].MotorCurrent, 0.25 * r.volts / (r.ohms + 0.0923), 0.05) << r.notch;
  }
}

TEST_F(Vl11mMotors, NoVoltageWithoutBreakerPermissionOrReverser) {
  P() = 18;
  for (int c = 0; c < 2; ++c) {
    Vl11mMainBreaker = c == 0 ? 0 : 1;
    Bogies[1].TractionEnabled = c == 1 ? 0 : 1;
    Wheelsets[1].MotorCurrent = 400;
    Vl11mStepTractionMotors();
    EXPECT_FLOAT_EQ(Bogies[1].Setpoint, 0) << c;
    // The current decays at the lag rate instead of dropping at once.
    EXPECT_NEAR(Wheelsets[1].MotorCurrent, 300, 0.01) << c;
  }
  Bogies[1].TractionEnabled = 1;
  // Reverser at 0: voltage and current, but no force.
  Bogies[1].Direction = 0;
  Vl11mStepTractionMotors();
  EXPECT_GT(Wheelsets[1].MotorCurrent, 0);
  EXPECT_FLOAT_EQ(Wheelsets[1].TractionForce, 0);
}

TEST_F(Vl11mMotors, AtAStandTheCurrentClosesAQuarterOfTheGapPerCallAndTheForceFollowsTheDirection) {
  TWheelset& w = Wheelsets[1];
  // Target 375 / 0.0923 = 4062.8 A, far from 0: a quarter per call at 40 calls a second.
  Vl11mStepTractionMotor(1, w, 0, 0, 375, 1.0f);
  EXPECT_NEAR(w.MotorCurrent, 0.25 * 375 / 0.0923, 0.1);
  EXPECT_FLOAT_EQ(w.FieldCurrent, w.MotorCurrent);
  EXPECT_FLOAT_EQ(w.FluxCoefficient, 0);  // from the field of the call before: none
  Vl11mStepTractionMotor(1, w, 0, 0, 375, 0.75f);
  EXPECT_GT(w.FluxCoefficient, 0);
  EXPECT_NEAR(w.FieldCurrent, w.MotorCurrent * 0.75, 0.01);
  EXPECT_NEAR(w.TractionForce, 3.6 * w.FluxCoefficient * w.MotorCurrent / 1000, 1e-3);
  TWheelset back = w;
  Vl11mStepTractionMotor(-1, back, 0, 0, 375, 0.75f);
  EXPECT_LT(back.TractionForce, 0);

  // At 90 km/h the lag is one per second: a fortieth of the gap.
  SpeedKmh = 90;
  TWheelset cold{};
  Vl11mStepTractionMotor(1, cold, 90, 0, 375, 1.0f);
  EXPECT_NEAR(cold.MotorCurrent, 375 / 0.0923 / 40, 0.05);
}

TEST_F(Vl11mMotors, TheFluxCoefficientFollowsTheFieldOfTheCallBefore) {
  TWheelset w{};
  w.FieldCurrent = 500;
  Vl11mStepTractionMotor(1, w, 0, 0, 0, 1.0f);
  const double x = 500;
  const double cF = 0.979 * (-7.95e-11 * x * x * x * x + 2.352e-7 * x * x * x - 2.61e-4 * x * x + 0.144 * x);
  EXPECT_NEAR(w.FluxCoefficient, cF, 1e-4);
}

TEST_F(Vl11mMotors, At200KmhEverythingIsZeroAndTheCoefficientIsKept) {
  TWheelset w{};
  w.MotorCurrent = 700;
  w.FieldCurrent = 700;
  w.TractionForce = 50;
  w.FluxCoefficient = 42;
  SpeedKmh = 200;
  Vl11mStepTractionMotor(1, w, 200, 0, 1500, 1.0f);
  EXPECT_EQ(w.MotorCurrent, 0);
  EXPECT_EQ(w.FieldCurrent, 0);
  EXPECT_EQ(w.TractionForce, 0);
  EXPECT_EQ(w.FluxCoefficient, 42);
}

TEST_F(Vl11mMotors, ABackEmfAboveTheVoltageGivesATargetOfZeroNeverANegativeCurrent) {
  TWheelset w{};
  w.FieldCurrent = 600;  // cF about 32 V per km/h: at 60 km/h far above 375 V
  w.MotorCurrent = 100;
  SpeedKmh = 60;
  Vl11mStepTractionMotor(1, w, 60, 0, 375, 1.0f);
  // The target is 0: the current decays at 100 / 70 per second, a 28th of it per call.
  EXPECT_NEAR(w.MotorCurrent, 100 * (1 - 1.0 / 28), 0.01);
  w.FieldCurrent = 600;
  w.MotorCurrent = 0;
  Vl11mStepTractionMotor(1, w, -60, 0, 375, 1.0f);  // the rim speed counts by its size
  EXPECT_EQ(w.MotorCurrent, 0);
  EXPECT_EQ(w.TractionForce, 0);
}

TEST_F(Vl11mMotors, ThePantographVoltageDropsUnderLoadAndNeverBelowZero) {
  P() = 0;
  Vl11mMainBreaker = 0;
  Vl11mStepTractionMotors();
  EXPECT_FLOAT_EQ(LineVoltageVolts, 3300);

  Vl11mMainBreaker = 1;
  P() = 34;
  for (int i = 1; i <= 8; ++i) Wheelsets[static_cast<std::size_t>(i)].MotorCurrent = 500;
  Vl11mStepTractionMotors();
  const double expected = 3300 - 0.09 * 1500 * Wheelsets[1].MotorCurrent * 8 / 1000;
  EXPECT_NEAR(LineVoltageVolts, expected, 0.5);

  for (int i = 1; i <= 8; ++i) Wheelsets[static_cast<std::size_t>(i)].MotorCurrent = 40000;
  Vl11mStepTractionMotors();
  EXPECT_EQ(LineVoltageVolts, 0);
}

TEST_F(Vl11mMotors, ANotchBeyondTheTableWritesNothing) {
  P() = 49;
  Bogies[1].Setpoint = 7;
  Wheelsets[1].MotorCurrent = 123;
  Vl11mStepTractionMotors();
  EXPECT_EQ(Bogies[1].Setpoint, 7);
  EXPECT_EQ(Wheelsets[1].MotorCurrent, 123);
}

}  // namespace
}  // namespace vl11mtest
