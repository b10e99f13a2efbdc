// The VL11M's eight series-wound traction motors: the common motor voltage for the controller
// notch (three groupings), each motor's current, field, electromotive-force coefficient and force,
// and the line voltage's drop under the traction current. The arithmetic runs in long double and
// the results are stored as floats.
#include <cmath>
#include <cstddef>

#include "sim/core/Train_Phisic.h"
#include "sim/core/running_gear.h"
#include "sim/core/sim_state.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/vl11m/vl11m.h"

namespace {

// Motors in one chain for the notch: 8 in series up to 18, 4 up to 33, 2 up to 48; 0 beyond.
int ChainLength(int notch) {
  if (notch <= 18) return 8;
  if (notch <= 33) return 4;
  if (notch <= 48) return 2;
  return 0;
}

}  // namespace

void Vl11mStepTractionMotor(std::int8_t direction, TWheelset& motor, float rimSpeedKmh, float resistance, float voltage,
                            float fieldFactor) {
  if (SpeedKmh >= 200.0) {
    motor.MotorCurrent = 0;
    motor.FieldCurrent = 0;
    motor.TractionForce = 0;
    return;  // the coefficient keeps its value
  }
  const long double x = motor.FieldCurrent;
  const long double cF = 0.979L * (-7.95L * std::pow(10.0L, -11.0L) * std::pow(x, 4.0L) +
                                   2.352L * std::pow(10.0L, -7.0L) * std::pow(x, 3.0L) -
                                   2.61L * std::pow(10.0L, -4.0L) * x * x + 0.144L * x);
  motor.FluxCoefficient = static_cast<float>(cF);

  float target =
      static_cast<float>((static_cast<long double>(voltage) - std::fabs(static_cast<long double>(rimSpeedKmh)) *
                                                                  static_cast<long double>(motor.FluxCoefficient)) /
                         (static_cast<long double>(resistance) + 0.0923L));
  if (target < 0) target = 0;  // the model never brakes electrically

  const float rate = static_cast<float>(100.0L / (10.0L + static_cast<long double>(SpeedKmh)));
  const double d = static_cast<double>(target) - static_cast<double>(motor.MotorCurrent);
  if (std::fabs(d) > 0) {
    motor.MotorCurrent =
        static_cast<float>(static_cast<long double>(motor.MotorCurrent) +
                           static_cast<long double>(d) * rate / static_cast<long double>(TicksPerSecond));
    if (std::fabs(static_cast<double>(target) - static_cast<double>(motor.MotorCurrent)) > std::fabs(d))
      motor.MotorCurrent = target;  // the step passed the target
  }
  motor.FieldCurrent = static_cast<float>(static_cast<long double>(motor.MotorCurrent) * fieldFactor);
  motor.TractionForce =
      static_cast<float>(static_cast<long double>(direction) * 3.6L * static_cast<long double>(motor.FluxCoefficient) *
                         static_cast<long double>(motor.MotorCurrent) / 1000.0L);
}

void Vl11mStepTractionMotors() {
  TLocoSection& s1 = LocoSections[1];
  TBogie& b1 = Bogies[1];
  for (int i = 1; i <= WheelsetCount && i <= MaxWheelsets; ++i) {
    const int n = NearestInt(s1.ControllerPosition);
    const int chain = n < 0 ? 0 : ChainLength(n);
    // No notch beyond 48 (nor below 0): the notch indexes the starting-resistance table and the
    // set point divides by the chain.
    if (chain == 0) continue;
    const std::int8_t breaker = Vl11mMainBreaker.load(std::memory_order_relaxed);
    b1.Setpoint =
        static_cast<float>(static_cast<long double>(breaker) * s1.LineVoltage * 1000.0L / chain * b1.TractionEnabled);
    int field = NearestInt(s1.FieldWeakeningStep);
    if (field < 0 || field > 4) field = 0;  // a step outside the table counts as full field
    Vl11mStepTractionMotor(b1.Direction, Wheelsets[static_cast<std::size_t>(i)],
                           Wheelsets[static_cast<std::size_t>(i)].WheelSpeedKmh,
                           Vl11mStartingResistance[static_cast<std::size_t>(n)], b1.Setpoint, Vl11mFieldFactors[field]);
  }
  const long double drop = 0.09L * b1.Setpoint * Wheelsets[1].MotorCurrent * 8.0L / 1000.0L;
  const long double volts = static_cast<long double>(CatenaryVoltage) * 1000.0L - drop;
  LineVoltageVolts = volts < 0 ? 0.0f : static_cast<float>(volts);
}
