/*
 * Models the electrical chain from generator to wheel, one pass at a time. The regulator moves the
 * generator voltage, the voltage and current select the field stage, and both feed each motor,
 * whose new current is what the next regulator pass has to work against. All state lives in the
 * caller's variables and the wheelset, so the functions can serve several generators.
 */
#include "sim/locos/shared/diesel_generator.h"

#include <algorithm>
#include <cmath>

#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"

// Errors of 200 and 1000 give 5 and 25, so the step is 5. Equal errors match neither branch and
// leave the step at 0.
float M62GetRegulatorStep(float powerError, float currentError) {
  const float a = powerError / 40.0f;
  const float b = currentError / 40.0f;
  float step = 0.0f;
  if (a < b)
    step = a;
  else if (b < a)
    step = b;
  return std::clamp(step, 0.0f, 10.0f);
}

void StepGeneratorVoltage(float& voltage, float current, float powerTarget, float currentLimit, float voltageLimit) {
  const double power = static_cast<double>(current) * voltage / 1000.0;
  // The errors are taken without sign, so the comparison below alone decides the direction. The
  // voltage limit never affects the size of the step.
  const float step =
      M62GetRegulatorStep(static_cast<float>(std::fabs(powerTarget - power)), std::fabs(currentLimit - current));
  if (current < currentLimit && voltage < voltageLimit && power < powerTarget)
    voltage += step;
  else
    voltage -= step;
  if (voltage < 0.0f) voltage = 0.0f;
}

void StepFieldWeakening(float& fieldFactor, float voltage, float current) {
  // Keeps the ratio from being formed at or near zero voltage. A ratio between 5.6 and 9.8 changes
  // no stage, which stops the field from hunting between two of them.
  if (!(voltage > 100.0f && current > 100.0f)) return;
  const double r = static_cast<double>(current) / voltage;
  if (r < 5.6 && fieldFactor > 0.61f) {
    fieldFactor = 0.6f;
  } else if (r < 4.7 && fieldFactor > 0.361f) {
    fieldFactor = 0.36f;
  }
  if (r > 9.8 && fieldFactor < 0.59f) {
    fieldFactor = 0.6f;
  } else if (r > 10.5 && fieldFactor < 0.99f) {
    fieldFactor = 1.0f;
  }
}

void StepDieselTractionMotor(TWheelset& w, float voltage, float fieldFactor, std::int8_t direction,
                             bool contactorClosed) {
  // This is the field current of the previous pass; it is renewed only after the motor current
  // below. At 500 A the flux coefficient comes to about 13.1.
  const double ie = w.FieldCurrent;
  double flux = 0.934 * (8.82e-9 * ie * ie * ie - 3.11e-5 * ie * ie + 0.0414 * ie);
  if (flux < 0) flux = 0;
  w.FluxCoefficient = static_cast<float>(flux);

  const double backEmf = std::fabs(static_cast<double>(w.WheelSpeedKmh)) * w.FluxCoefficient;
  const double target = std::clamp((voltage - backEmf) / (0.0105 * fieldFactor + 0.0211), 0.0, 1100.0);
  // The gain is 2 at standstill, 1.5 at 10 km/h and 1.1 at 90 km/h.
  const double g = 10.0 / (10.0 + orv::Shared(SpeedKmh)) + 1.0;
  const double d = target - w.MotorCurrent;
  if (d != 0) {
    double next = w.MotorCurrent + d * g / TicksPerSecond;
    // Jumps to the target when a step would overshoot so far that the error grew, which keeps a
    // very low tick rate from diverging.
    if (std::fabs(target - next) > std::fabs(d)) next = target;
    w.MotorCurrent = static_cast<float>(next);
  }
  if (!contactorClosed) w.MotorCurrent = 0.0f;
  w.FieldCurrent = w.MotorCurrent * fieldFactor;
  // The flux coefficient is volts per km/h, so 3.6 turns the product with the current into
  // newtons, and 1000 into kilonewtons.
  w.TractionForce = static_cast<float>(direction * 3.6 * w.FluxCoefficient * w.MotorCurrent / 1000.0);
  w.MotorPower = static_cast<float>(static_cast<double>(voltage) * w.MotorCurrent / 1000.0);
}
