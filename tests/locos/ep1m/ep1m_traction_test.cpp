// The EP1M's traction and regenerative-braking model: one motor call in each mode, the edge cases
// at the limits, near a stand and with traction not permitted, and the whole step with its
// permission, shared motor voltage and line-voltage drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "sim/core/Train_Phisic.h"
#include "tests/locos/ep1m/ep1m_fixture.h"

namespace ep1mtest {
namespace {

constexpr float kK = 0.97f;  // full field

double Flux(double phi) {
  return (1.42e-8 * phi * phi * phi - 4.312e-5 * phi * phi + 0.04864 * phi) / 1.3438559;
}

class Ep1mTraction : public Ep1m {
 protected:
  struct Motor {
    float i = 0, phi = 0, c = 0, v = 0, u = 0;
  };
  // One call on wheelset 1 from the given state; the call's arguments are the model's own order.
  static TWheelset& Call(const Motor& m, std::uint8_t enabled, std::int8_t reverser, std::uint8_t regen,
                         std::uint8_t automatic, float vs, float s, float ul = 27500.0f, float k = kK) {
    TWheelset& w = W(1);
    w.MotorCurrent = m.i;
    w.FieldCurrent = m.phi;
    w.FluxCoefficient = m.c;
    w.WheelSpeedKmh = m.v;
    w.WheelSpeed = m.v / 3.6f;
    SpeedKmh = std::fabs(m.v);
    Bogies[1].Setpoint = m.u;
    Ep1mStepTractionMotor(enabled, reverser, regen, w, automatic, k, vs, s, ul);
    return w;
  }
};

TEST_F(Ep1mTraction, ManualTractionTargetsAVoltageAndDithersTheCurrentByTenAmps) {
  // At a stand with S 1200 at 27.5 kV the voltage target is the limit 1200 and the current target
  // far above 2000: the limit; the lag moves a quarter of the way (10 per second, 40 calls).
  TWheelset& w = Call({}, 1, 1, 0, 0, 0, 1200);
  EXPECT_FLOAT_EQ(Bogies[1].Setpoint, 1200.0f);
  EXPECT_FLOAT_EQ(w.MotorCurrent, 500.0f);
  EXPECT_FLOAT_EQ(w.FieldCurrent, 500.0f * kK);
  EXPECT_FLOAT_EQ(w.TractionForce, 0.0f) << "no flux yet at the first call";

  // Small setpoints: the target lies 10 A above or below the single-precision quotient.
  int above = 0, below = 0;
  for (const float s : {3.0f, 7.0f, 10.0f, 13.0f, 17.0f, 21.0f, 29.0f, 33.0f}) {
    const long double x = (static_cast<long double>(s) * 27500.0L / 27500.0L) / (0.0069L * kK + 0.0231L);
    const float xs = static_cast<float>(x);
    const double j = x > static_cast<long double>(xs) ? xs + 10.0 : xs - 10.0;
    (x > static_cast<long double>(xs) ? above : below)++;
    EXPECT_FLOAT_EQ(Call({}, 1, 1, 0, 0, 0, s).MotorCurrent, static_cast<float>(j / 4.0)) << s;
  }
  EXPECT_GT(above, 0);
  EXPECT_GT(below, 0);

  // The voltage falls by the current's drop in the winding.
  Call({.i = 800}, 1, 1, 0, 0, 0, 1200);
  EXPECT_FLOAT_EQ(Bogies[1].Setpoint, 1200.0f - 800.0f * kK * 0.0069f);
  // A setpoint of 0 targets nothing.
  EXPECT_FLOAT_EQ(Call({.i = 0}, 1, 1, 0, 0, 0, 0).MotorCurrent, 0.0f);
}

TEST_F(Ep1mTraction, WithoutPermissionTheCurrentDecaysAndTheBrakingFieldFallsTenPerCall) {
  TWheelset& w = Call({.i = 400, .phi = 388, .u = 900}, 0, 1, 0, 0, 0, 1200);
  EXPECT_FLOAT_EQ(Bogies[1].Setpoint, 0.0f);
  EXPECT_FLOAT_EQ(w.MotorCurrent, 300.0f);
  EXPECT_FLOAT_EQ(w.FieldCurrent, 300.0f * kK);

  // In braking the target current is 0: the field steps down to 0 and stays.
  float phi = 35;
  for (const float expected : {25.0f, 15.0f, 5.0f, 0.0f, 0.0f}) {
    phi = Call({.i = 100, .phi = phi, .u = 500}, 0, 1, 1, 1, 0, 1200).FieldCurrent;
    EXPECT_FLOAT_EQ(phi, expected);
  }
  EXPECT_FLOAT_EQ(Bogies[1].Setpoint, 0.0f);
}

TEST_F(Ep1mTraction, AutomaticTractionRegulatesTheVoltageTowardTheSpeedSetting) {
  struct Case {
    float v, vs, u, phi;
    float expectedU;
  };
  const Case cases[] = {
      {60, 40, 500, 0, 500 - 4},     // above the setting: the target is 0, the voltage steps down by 60/20 + 1
      {20, 40, 0, 0, 0 + 2},         // below: the target is (40 - 20) x 100, the voltage steps up by 20/20 + 1
      {60, 40, 2, 0, 0},             // never below 0
      {100, 120, 1199, 1000, 1200},  // never above 1200
  };
  for (const Case& c : cases) {
    Call({.phi = c.phi, .v = c.v, .u = c.u}, 1, 1, 0, 1, c.vs, 1200);
    EXPECT_FLOAT_EQ(Bogies[1].Setpoint, c.expectedU) << c.v << " " << c.vs << " " << c.u;
  }
  // The target is limited by the setpoint: at 100 A of target and a larger current the voltage falls.
  Call({.phi = 0, .v = 0, .u = 100}, 1, 1, 0, 1, 40, 1);
  EXPECT_FLOAT_EQ(Bogies[1].Setpoint, 99.0f);
}

TEST_F(Ep1mTraction, LossesAndTheirSignNearAStand) {
  const float phi = 600, i = 600;
  const double c = Flux(phi);
  const double pull = 3.6 * static_cast<float>(c) * i / 1000.0;
  struct Case {
    float v;
    std::int8_t reverser;
    std::uint8_t regen;
    double force;  // NaN: less than the pull by the losses
  };
  const Case cases[] = {
      {0.0f, 1, 0, pull},     // at a stand no loss and no sign
      {0.9f, 1, 0, pull},     // below 1 km/h no loss
      {-0.9f, -1, 0, -pull},  // backward
      {0.0f, 0, 0, 0.0},      // traction with the reverser at 0: nothing
      {0.0f, 0, 1, -pull},    // braking pulls back whatever the reverser
      {0.0f, 1, 1, -pull},
  };
  for (const Case& k : cases) {
    // The manual target equals the current: nothing moves but the force.
    const TWheelset& w =
        Call({.i = i, .phi = phi, .c = static_cast<float>(c), .v = k.v, .u = 0}, 1, k.reverser, k.regen, 0, 0, 0);
    EXPECT_NEAR(w.FluxCoefficient, c, 1e-4) << k.v;
    EXPECT_NEAR(w.TractionForce, k.force * (w.MotorCurrent / i), 1e-3)
        << k.v << " reverser " << int(k.reverser) << " regen " << int(k.regen);
  }

  // Moving, the losses brake against the motion in either direction.
  const TWheelset& ahead = Call({.i = i, .phi = phi, .c = 1, .v = 30}, 1, 1, 0, 0, 0, 0);
  const double pullAhead = 3.6 * ahead.FluxCoefficient * ahead.MotorCurrent / 1000.0;
  EXPECT_LT(ahead.TractionForce, pullAhead);
  const TWheelset& back = Call({.i = i, .phi = phi, .c = 1, .v = -30}, 1, -1, 0, 0, 0, 0);
  const double pullBack = -3.6 * back.FluxCoefficient * back.MotorCurrent / 1000.0;
  EXPECT_GT(back.TractionForce, pullBack);
}

TEST_F(Ep1mTraction, RegenerativeBrakingBuildsTheFieldAndBrakesWithTheReverserAtZero) {
  // Manual braking at 80 km/h: the target current 8000 is far off, the field rises 10 per call
  // while the current stays under the setpoint and 830 A.
  float phi = 200, i = 0, c = static_cast<float>(Flux(200)), u = 0;
  for (int n = 0; n < 5; ++n) {
    const TWheelset& w = Call({.i = i, .phi = phi, .c = c, .v = 80, .u = u}, 1, 0, 1, 0, 0, 1200);
    EXPECT_FLOAT_EQ(w.FieldCurrent, phi + 10) << n;
    EXPECT_LT(w.TractionForce, 0.0f) << n;
    EXPECT_GT(w.MotorCurrent, i) << n;
    EXPECT_FLOAT_EQ(Bogies[1].Setpoint, static_cast<float>(c * 80.0f + 0.0231 * i)) << n;
    phi = w.FieldCurrent;
    i = w.MotorCurrent;
    c = w.FluxCoefficient;
    u = Bogies[1].Setpoint;
  }
  // The setpoint caps the current: the field falls again once the current passes it.
  const TWheelset& w = Call({.i = 300, .phi = phi, .c = c, .v = 80, .u = 0}, 1, 0, 1, 0, 0, 100);
  EXPECT_FLOAT_EQ(w.FieldCurrent, phi - 10);
  // Automatic braking wants nothing below the speed setting.
  const TWheelset& a = Call({.i = 0, .phi = 500, .c = 5, .v = 50, .u = 0}, 1, 1, 1, 1, 60, 1200);
  EXPECT_FLOAT_EQ(a.FieldCurrent, 490.0f);
}

TEST_F(Ep1mTraction, TheStepPermitsTractionSharesTheVoltageAndDropsTheLine) {
  Powered();
  SetControl(Ep1mAutoSpeedControlId, 0);
  Ep1mForceSetpoint = 1200.0f;
  Ep1mStepTraction();
  EXPECT_EQ(Bogies[1].TractionEnabled, 1);
  for (int k = 1; k <= 6; ++k) EXPECT_GT(W(k).MotorCurrent, 0.0f) << k;
  EXPECT_FLOAT_EQ(LineVoltageVolts, 25000.0f) << "no power in the pass before";
  const float power = Ep1mTractionPower;
  EXPECT_GT(power, 0.0f);
  Ep1mStepTraction();
  EXPECT_NEAR(LineVoltageVolts, 25000.0 - 0.55 * power, 0.01);

  // Each of the six switches, the line and the main switch withdraw the permission.
  for (std::uint32_t id : {Ep1mTractionSwitchId, Ep1mAuxMachines1Id, Ep1mAuxMachines2Id, Ep1mAuxMachines3Id,
                           Ep1mDisplayPowerId, Ep1mSafetySwitchId}) {
    SetControl(id, 0);
    Ep1mStepTraction();
    EXPECT_EQ(Bogies[1].TractionEnabled, 0) << id;
    SetControl(id, 1);
  }
  LocoSections[1].LineVoltage = 19.0f;
  Ep1mStepTraction();
  EXPECT_EQ(Bogies[1].TractionEnabled, 0);
  LocoSections[1].LineVoltage = 25.0f;
  Ep1mMainSwitch = 0;
  Ep1mStepTraction();
  EXPECT_EQ(Bogies[1].TractionEnabled, 0);

  // The field weakening step picks the factor, its fraction cut off.
  Ep1mMainSwitch = 1;
  for (int n = 0; n < 4; ++n) {
    LocoSections[1].FieldWeakeningStep = static_cast<float>(n) + 0.7f;
    W(1).MotorCurrent = 100;
    Ep1mStepTraction();
    EXPECT_FLOAT_EQ(W(1).FieldCurrent, W(1).MotorCurrent * Ep1mFieldFactors[n]) << n;
  }
  // Regenerating, the power counts negative.
  for (int k = 1; k <= 6; ++k) W(k).MotorCurrent = 500;
  Bogies[1].RheostaticBrake = 1;
  W(1).WheelSpeedKmh = 50;
  Ep1mStepTraction();
  EXPECT_LT(Ep1mTractionPower, 0.0f);
}

// The automatic speed control worked by hand, pass by pass: the six motors share one voltage U,
// which each motor's call raises or lowers by speed / 20 + 1 as its target current J lies below or
// above the target T = (setting - |v|) x 100 (at most the setpoint); each current lags toward its
// J at 100 / (10 + speed) per second, a fortieth of it per call; the excitation follows the
// current times the field coefficient. The state is kept in single precision as the wheelset
// records keep it.
struct AutoControlModel {
  std::array<float, 7> i{}, phi{}, c{}, force{};
  float u = 0;

  void Pass(const std::array<float, 7>& v, float speedKmh, float k, float vs, float s) {
    for (int n = 1; n <= 6; ++n) {
      const double speed = std::fabs(v[n]);
      const double t = std::clamp((vs - speed) * 100.0, 0.0, static_cast<double>(s));
      c[n] = static_cast<float>(Flux(phi[n]));
      const double j = std::clamp((u - speed * c[n]) / (0.0069 * k + 0.0231), 0.0, 2000.0);
      if (j < t) u = static_cast<float>(u + (speedKmh / 20.0 + 1.0));
      if (j > t) u = static_cast<float>(u - (speedKmh / 20.0 + 1.0));
      u = std::clamp(u, 0.0f, 1200.0f);
      const double d = j - i[n];
      if (std::fabs(d) > 0) {
        i[n] = static_cast<float>(i[n] + d * (100.0 / (10.0 + speedKmh)) / 40.0);
        if (std::fabs(j - i[n]) > std::fabs(d)) i[n] = static_cast<float>(j);
      }
      phi[n] = static_cast<float>(i[n] * k);
      const double losses = speed < 1.0
                                ? 0.0
                                : 1.18 * (89.55 * speed + 40.13 * c[n] * c[n] * std::pow(0.01779 * speed, 1.5) *
                                                              (17.95e-8 * i[n] * i[n] - 7125e-8 * i[n] + 1.224));
      const double sign = v[n] / std::fabs(v[n] + 0.001);
      force[n] = static_cast<float>(3.6 * c[n] * i[n] / 1000.0 - sign * losses * 0.001 / (std::fabs(v[n] / 3.6) + 0.1));
    }
  }
};

// The unit's step against the control worked by hand over settings, speeds, setpoints, field steps
// and one wheelset running faster than the others, pass by pass from a stand-still motor. The
// motors share the voltage, so a wheelset a little faster than the rest holds the voltage up
// while the others draw far more than the target.
TEST_F(Ep1mTraction, TheAutomaticControlFollowsTheControlWorkedByHand) {
  struct Case {
    float vs, v, s, field;
    float faster;  // how much faster wheelset 1 runs, km/h
    int passes;
  };
  const Case cases[] = {
      {52, 0, 1200, 0, 0, 60},  {52, 30, 1200, 0, 0, 80}, {52, 45, 1200, 0, 0, 80}, {52, 51, 1200, 0, 0, 60},
      {52, 56, 1200, 0, 0, 40}, {52, 40, 600, 0, 0, 60},  {80, 60, 1200, 2, 0, 80}, {52, 40, 1200, 3, 0, 60},
      {52, 40, 1200, 0, 1, 80}, {52, 20, 1200, 0, 2, 80},
  };
  for (const Case& c : cases) {
    Powered();
    SetControl(Ep1mAutoSpeedControlId, 1);
    Ep1mSpeedSetting = static_cast<std::int16_t>(c.vs);
    Ep1mForceSetpoint = c.s;
    LocoSections[1].FieldWeakeningStep = c.field;
    Bogies[1].Setpoint = 0;
    std::array<float, 7> v{};
    for (int n = 1; n <= 6; ++n) {
      v[n] = c.v + (n == 1 ? c.faster : 0.0f);
      W(n).MotorCurrent = W(n).FieldCurrent = W(n).FluxCoefficient = 0;
      W(n).WheelSpeedKmh = v[n];
      W(n).WheelSpeed = v[n] / 3.6f;
    }
    SpeedKmh = c.v;
    AutoControlModel model;
    const float k = Ep1mFieldFactors[static_cast<int>(c.field)];
    float peak = 0, modelPeak = 0;
    for (int pass = 1; pass <= c.passes; ++pass) {
      Ep1mStepTraction();
      model.Pass(v, c.v, k, c.vs, c.s);
      ASSERT_NEAR(Bogies[1].Setpoint, model.u, 1e-3) << c.vs << " " << c.v << " pass " << pass;
      for (int n = 1; n <= 6; ++n) {
        ASSERT_NEAR(W(n).MotorCurrent, model.i[n], 1e-2 + 1e-5 * model.i[n])
            << c.vs << " " << c.v << " field " << c.field << " wheelset " << n << " pass " << pass;
        ASSERT_NEAR(W(n).TractionForce, model.force[n], 1e-4 + 1e-5 * std::fabs(model.force[n])) << n;
        peak = std::max(peak, W(n).MotorCurrent);
        modelPeak = std::max(modelPeak, model.i[n]);
      }
    }
    EXPECT_NEAR(peak, modelPeak, 0.1f);
  }
}

}  // namespace
}  // namespace ep1mtest
