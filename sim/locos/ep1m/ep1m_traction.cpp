// The EP1M's six traction motors: the traction permission, each motor's current, excitation,
// electromotive-force coefficient and force in manual or automatic traction and in regenerative
// braking, the common motor voltage they share, and the line voltage's drop under the power drawn.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "sim/core/Train_Phisic.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/ep1m/ep1m.h"
#include "sim/locos/shared/unit_tables.h"

using orv::SetShared;
using orv::Shared;

namespace {

// Every switch that traction needs: the fans' three, the traction switch, the display's power and
// the safety device.
bool TractionSwitchesOn() {
  for (std::uint32_t id : {Ep1mTractionSwitchId, Ep1mAuxMachines1Id, Ep1mAuxMachines2Id, Ep1mAuxMachines3Id,
                           Ep1mDisplayPowerId, Ep1mSafetySwitchId})
    if (CabControlPosition(id) != 1) return false;
  return true;
}

float FieldFactor() {
  const float step = Shared(LocoSections[1].FieldWeakeningStep);
  const int n = std::isfinite(step) ? static_cast<int>(std::clamp(step, 0.0f, 3.0f)) : 0;  // the fraction cut off
  return Ep1mFieldFactors[n];
}

// The electromotive-force coefficient of the excitation.
double FluxOf(double phi) {
  return (1.42e-8 * phi * phi * phi - 4.312e-5 * phi * phi + 0.04864 * phi) / 1.3438559;
}

}  // namespace

void Ep1mStepTractionMotor(std::uint8_t enabled, std::int8_t reverser, std::uint8_t regen, TWheelset& w,
                           std::uint8_t automatic, float k, float speedSetting, float setpoint, float lineVolts) {
  TBogie& b1 = Bogies[1];
  float u = b1.Setpoint;
  const float v = w.WheelSpeedKmh, speed = std::fabs(v);
  float current = w.MotorCurrent, phi = w.FieldCurrent;
  const double resistance = 0.0069 * k + 0.0231;

  // The target: a voltage in manual traction, a current otherwise. Extended precision, as the
  // manual target current's dither below compares against it.
  long double target = 0;
  if (regen == 0 && automatic == 0) {
    target = std::min(setpoint > 0 ? static_cast<long double>(setpoint) * lineVolts / 27500.0L : 0.0L, 1200.0L);
    u = static_cast<float>(target - static_cast<long double>(current) * k * 0.0069L);
  } else if (regen == 0) {
    target = std::clamp((speedSetting - speed) * 100.0L, 0.0L, std::max(0.0L, static_cast<long double>(setpoint)));
  } else {
    target = automatic == 1 ? (speed - speedSetting) * 100.0L : speed * 100.0L;
    u = static_cast<float>(w.FluxCoefficient * v + 0.0231 * current);
  }
  if (enabled == 0) {
    u = 0;
    target = 0;
  }

  const float c = static_cast<float>(FluxOf(phi));

  double j;
  if (regen == 0 && automatic == 0) {
    // The target current lies 10 A above or below its single-precision value, as the extended
    // value lies above it or not.
    const long double x =
        (target - static_cast<long double>(speed) * c) / (0.0069L * static_cast<long double>(k) + 0.0231L);
    const float xs = static_cast<float>(x);
    j = std::clamp(x > static_cast<long double>(xs) ? xs + 10.0 : xs - 10.0, 0.0, 2000.0);
  } else if (regen == 0) {
    j = std::clamp((u - speed * static_cast<double>(c)) / resistance, 0.0, 2000.0);
    const double regulation = SpeedKmh / 20.0 + 1.0;
    if (j < target) u = static_cast<float>(u + regulation);
    if (j > target) u = static_cast<float>(u - regulation);
    u = std::clamp(u, 0.0f, 1200.0f);
  } else {
    j = u / 1.1;
    phi += j < target && std::fabs(setpoint) > j && j < 830.0 ? 10.0f : -10.0f;
    phi = std::clamp(phi, 0.0f, 1100.0f);
  }

  // The current lags: ten per second at a stand, slower with speed.
  const double rate = 100.0 / (10.0 + SpeedKmh);
  const double d = j - current;
  if (std::fabs(d) > 0) {
    current = static_cast<float>(current + d * rate / TicksPerSecond);
    if (std::fabs(j - current) > std::fabs(d)) current = static_cast<float>(j);
  }
  if (regen == 0) phi = current * k;

  double losses = 0;
  if (speed >= 1.0f) {
    const double i = current;
    losses = 1.18 * (89.55 * speed + 40.13 * static_cast<double>(c) * c * std::pow(0.01779 * speed, 1.5) *
                                         (17.95e-8 * i * i - 7125e-8 * i + 1.224));
  }
  const double sign = v / std::fabs(v + 0.001);
  const double lossForce = sign * losses * 0.001 / (std::fabs(w.WheelSpeed) + 0.1);
  const double pull = 3.6 * c * current / 1000.0;
  double force;
  if (regen != 0)
    force = -pull - lossForce;
  else
    force = (reverser > 0 ? pull : reverser < 0 ? -pull : 0.0) - lossForce;

  SetShared(w.MotorCurrent, current);
  SetShared(w.FieldCurrent, phi);
  SetShared(w.FluxCoefficient, c);
  SetShared(w.MotorPower, static_cast<float>(current * RectifiedVoltage / 1000.0));
  SetShared(w.TractionForce, static_cast<float>(force));
  SetShared(b1.Setpoint, u);
}

void Ep1mStepTraction() {
  TBogie& b1 = Bogies[1];
  const bool permitted = Ep1mMainSwitch == 1 && Shared(LocoSections[1].LineVoltage) > 19.0f && TractionSwitchesOn();
  SetShared(b1.TractionEnabled, static_cast<std::int8_t>(permitted ? 1 : 0));

  for (int i = 1; i <= WheelsetCount && i <= MaxWheelsets; ++i)
    Ep1mStepTractionMotor(static_cast<std::uint8_t>(Shared(b1.TractionEnabled)), Ep1mReverser,
                          Shared(b1.RheostaticBrake), Wheelsets[static_cast<std::size_t>(i)],
                          static_cast<std::uint8_t>(CabControlPosition(Ep1mAutoSpeedControlId)), FieldFactor(),
                          static_cast<float>(Ep1mSpeedSetting.load()), Ep1mForceSetpoint, Shared(LineVoltageVolts));

  // The drop under the power of the previous pass.
  const double volts = CatenaryVoltage * 1000.0 - 0.55 * Ep1mTractionPower;
  SetShared(LineVoltageVolts, volts > 0 ? static_cast<float>(volts) : 0.0f);

  const double sign = 1.0 - 2.0 * Shared(b1.RheostaticBrake);
  double power = 0;
  for (int i = 1; i <= WheelsetCount && i <= MaxWheelsets; ++i)
    power += sign * b1.Setpoint * Wheelsets[static_cast<std::size_t>(i)].MotorCurrent / 1000.0;
  Ep1mTractionPower = static_cast<float>(power);
}
