/*
 * Turns controller positions, voltages and speeds into motor currents, tractive and braking
 * forces, and steps diesel temperatures and electrical meters. The detailed motor models share one
 * cycle: flux comes from the field current left by the previous call, a target current follows
 * from voltage minus speed times flux, the motor current lags toward it, and force comes from flux
 * times current. The simpler models read force from tables or closed formulas. Several functions
 * also change shared state, such as Bogies[1].Setpoint, RectifiedVoltage, BrakeShoeHeat and
 * WheelSlide, so how often and in what order they are called affects the result.
 */
#include "sim/core/Train_Phisic.h"

#include <algorithm>
#include <cmath>

#include "sim/core/cab_state.h"
#include "sim/core/shared_value.h"
#include "sim/core/variables.h"

// clang-format off
const double Chs4TractionTable[21][17] = {
    {0,   2,  4,   6,   8,  10,  12,  14,  16,  18,  20,  22,  24,  26,  28,  30,  32},
    {0,  70, 140, 200, 240, 300, 380, 420, 440, 460, 480, 500, 520, 540, 560, 580, 600},
    {2.5,55, 110, 160, 200, 260, 340, 380, 420, 440, 460, 480, 500, 520, 540, 560, 580},
    {5,  40,  85, 130, 170, 230, 300, 340, 380, 420, 440, 460, 480, 500, 520, 540, 560},
    {10, 30,  55,  87, 125, 167, 215, 285, 340, 380, 420, 440, 460, 480, 500, 520, 540},
    {15, 20,  30,  65,  90, 120, 167, 225, 295, 340, 380, 420, 440, 460, 480, 500, 520},
    {20, 10,  20,  45,  67,  90, 127, 175, 230, 320, 340, 380, 420, 440, 460, 480, 500},
    {30, 10,  10,  20,  35,  45,  77, 107, 147, 220, 300, 340, 380, 420, 440, 460, 480},
    {40, 10,  10,  10,  20,  27,  45,  65,  97, 147, 205, 295, 340, 380, 420, 440, 460},
    {50,  9,  10,  10,  10,  15,  20,  40,  65,  95, 140, 200, 280, 340, 380, 420, 440},
    {60,  9,   9,  10,  10,  10,  10,  25,  40,  65,  90, 140, 200, 280, 340, 380, 420},
    {70,  9,   9,   9,  10,  10,  10,  10,  25,  45,  67, 100, 145, 207, 290, 340, 380},
    {80,  8,   9,   9,   9,  10,  10,  10,  10,  30,  47,  70, 105, 150, 207, 290, 340},
    {90,  8,   8,   9,   9,   9,   9,  10,  10,  17,  33,  53,  76, 110, 155, 215, 287},
    {100, 8,   8,   8,   9,   9,   9,   9,  10,  10,  25,  41,  59,  85, 115, 165, 213},
    {110, 7,   8,   8,   8,   9,   9,   9,   9,  10,  15,  32,  47,  64,  90, 125, 160},
    {120, 7,   7,   8,   8,   8,   8,   9,   9,  10,  10,  25,  37,  52,  68,  97, 127},
    {130, 7,   7,   7,   8,   8,   8,   8,   9,   9,  10,  15,  30,  42,  57,  77, 100},
    {140, 6,   7,   7,   7,   8,   8,   8,   8,   9,  10,  10,  25,  33,  46,  66,  83},
    {150, 6,   6,   7,   7,   7,   7,   8,   8,   9,   9,  10,  15,  27,  38,  51,  67},
    {160, 6,   6,   6,   7,   7,   7,   7,   8,   8,   9,  10,  10,  21,  30,  43,  57},
};

// Indexed by the field step rounded to 0..5; multiplies the force interpolated from the table
// above.
const double Chs4FieldFactors[6] = {1.0, 1.3, 1.46, 1.61, 1.74, 1.85};

// Row 0 only labels the columns. In the other rows column 0 is the speed in km/h, rising, and
// columns 1 and 2 are picked directly by the mode argument, so the column order must match the
// mode numbers.
const float Vl82TractionTable[19][3] = {
    {0, 1, 2},
    {0, 1400, 3400},   {20, 700, 1700},  {23, 563, 1600},  {25, 408, 1500},  {27.5f, 299, 1400},
    {30, 212, 1300},   {35, 128, 1100},  {40, 86, 900},    {45, 56, 700},    {50, 36, 510},
    {55, 26, 348},     {60, 20, 252},    {65, 10, 187},    {70, 9, 142},     {80, 8, 89},
    {90, 7, 58},       {100, 6, 36},     {110, 5, 26},
};

// One column per controller position 0..33. Column 0 repeats column 1, so position 0 still divides
// by a real ratio.
const float Vl80tRectifierTable[4][34] = {
    // T: transformer ratio
    {431, 431, 265.3f, 191.6f, 149.9f, 123.2f, 104.5f, 90.7f, 80.2f, 71.8f, 65.1f, 59.5f, 54.7f, 50.7f, 47.2f,
     44.2f, 41.5f, 39.2f, 37.1f, 35.2f, 33.5f, 31.9f, 30.5f, 29.2f, 28.0f, 26.9f, 25.9f, 25.0f, 24.1f, 23.3f,
     22.5f, 21.8f, 21.2f, 20.5f},
    // X
    {134, 134, 94, 75, 54, 37.3f, 33.3f, 29.2f, 25.2f, 21.1f, 18.9f, 16.7f, 14.4f, 12.2f, 11.3f, 10.4f, 9.4f,
     8.5f, 8.2f, 7.9f, 7.6f, 7.3f, 7.2f, 7.1f, 7.0f, 7.0f, 7.0f, 7.0f, 7.0f, 7.0f, 7.1f, 7.2f, 7.3f, 7.5f},
    // R1
    {0.012f, 0.012f, 0.012f, 0.012f, 0.0105f, 0.009f, 0.009f, 0.009f, 0.0075f, 0.006f, 0.006f, 0.006f,
     0.0045f, 0.003f, 0.003f, 0.003f, 0.0015f, 0.0f, 0.0015f, 0.003f, 0.003f, 0.003f, 0.0045f, 0.006f,
     0.006f, 0.006f, 0.0075f, 0.009f, 0.009f, 0.009f, 0.001f, 0.012f, 0.012f, 0.012f},
    // R2
    {0, 0, 0.12f, 0.12f, 0.12f, 0, 0.12f, 0.12f, 0.12f, 0, 0.12f, 0.12f, 0.12f, 0, 0.12f, 0.12f, 0.12f,
     0, 0.12f, 0.12f, 0.12f, 0, 0.12f, 0.12f, 0.12f, 0, 0.12f, 0.12f, 0.12f, 0, 0.12f, 0.12f, 0.12f, 0},
};

const float DirectionFactors[6] = {1, 0, 1, 0.7f, 0.52f, 0.43f};
const float Es5kFieldFactors[4] = {0.98f, 0.74f, 0.57f, 0.48f};
const float Ep1mFieldFactors[4] = {0.97f, 0.7f, 0.52f, 0.43f};
const float FieldWeakeningSteps[6] = {1, 0.85f, 0.7f, 0.575f, 0.475f, 0.4f};

// Three runs laid end to end, each falling to 0: they start at indices 0, 21 and 39. Inserting a
// value shifts the start of the runs after it.
const float Chs7StartingResistance[57] = {
    2.49325f, 2.49325f, 1.91715f, 1.51175f, 1.26025f, 1.11095f, 0.89895f, 0.77265f, 0.6992f, 0.62575f, 0.57355f,
    0.49585f, 0.44155f, 0.38475f, 0.31555f, 0.2515f, 0.1869f, 0.1223f, 0.0845f, 0.0469f, 0,
    1.246625f, 1.246625f, 0.958575f, 0.755875f, 0.630125f, 0.555475f, 0.449475f, 0.386325f, 0.312875f,
    0.286775f, 0.249175f, 0.192375f, 0.157775f, 0.12575f, 0.06115f, 0.049f, 0.02345f, 0,
    2.49325f, 2.49325f, 1.91715f, 1.51175f, 1.26025f, 1.11095f, 0.89895f, 0.77265f, 0.62575f, 0.57355f,
    0.49835f, 0.38475f, 0.31555f, 0.2515f, 0.1223f, 0.098f, 0.0469f, 0,
};

// Three runs, each ending in 0, starting at indices 0, 21 and 35.
const float Chs2kStartingResistance[47] = {
    3.247835f, 3.247835f, 2.8948636f, 2.5739806f, 2.2822685f, 2.017076f, 1.7759918f, 1.5568243f, 1.3575813f,
    1.1764511f, 1.0117874f, 0.8620931f, 0.72600734f, 0.6022931f, 0.4898255f, 0.38758227f, 0.2946339f,
    0.21013536f, 0.1333185f, 0.063485f, 0,
    0.67476785f, 0.58841074f, 0.50990427f, 0.43853477f, 0.37365338f, 0.31467032f, 0.26104936f, 0.21230301f,
    0.16798815f, 0.12770192f, 0.09107808f, 0.05778368f, 0.027516037f, 0,
    0.8000125f, 0.69762653f, 0.6045484f, 0.51993185f, 0.44300777f, 0.37307674f, 0.3095031f, 0.2517089f,
    0.1991687f, 0.15140487f, 0.107983224f, 0,
};

// Three runs, each ending in 0, starting at indices 0, 19 and 34.
const float Vl11mStartingResistance[49] = {
    2.125f, 2.125f, 1.306f, 0.931f, 0.713f, 0.569f, 0.503f, 0.437f, 0.365f, 0.315f, 0.253f, 0.209f, 0.16f,
    0.117f, 0.088f, 0.06f, 0.028f, 0.013f, 0,
    2.8505f, 2.3255f, 2.0105f, 1.748f, 1.4855f, 1.2605f, 1.0355f, 0.8385f, 0.6415f, 0.4665f, 0.35f, 0.236f,
    0.112f, 0.0515f, 0,
    0.85f, 0.7f, 0.5665f, 0.502f, 0.431f, 0.371f, 0.3095f, 0.258f, 0.204f, 0.159f, 0.1095f, 0.0875f, 0.051f,
    0.048f, 0,
};

const float Vl11mFieldFactors[5] = {1, 0.75f, 0.55f, 0.43f, 0.36f};
// clang-format on

namespace {

// Positions and steps are taken to the nearest integer with halves to the even neighbour.
int NearestIndex(double v, int lo, int hi) {
  // Converting NaN or an out-of-range double to int is undefined, so non-finite input yields lo
  // and the range is checked before the cast. With the default rounding mode 2.5 gives 2 and 3.5
  // gives 4.
  if (!std::isfinite(v)) return lo;
  double r = std::nearbyint(v);
  if (r < lo) return lo;
  if (r > hi) return hi;
  return static_cast<int>(r);
}

// Loss term of the 2ES5K and VL80T motors.
float MotorLosses(const TWheelset& w) {
  const double v = std::fabs(w.WheelSpeedKmh);
  if (v < 1) return 0;
  const double i = w.MotorCurrent, phi = w.FluxCoefficient;
  return static_cast<float>(std::pow(0.01779 * v, 1.5) * phi * phi * 40.13 * (17.95e-8 * i * i - 7125e-8 * i + 1.224) +
                            89.55 * v);
}

// Force of the 2ES5K and VL80T motors: base force by direction minus the losses against motion.
void ApplyForceWithLosses(TWheelset& w, int direction, bool braking) {
  // Flux is in volts per km/h, since speed in km/h times flux is the back voltage. Power over
  // speed in m/s therefore gives 3.6 * phi * i newtons, and the 1000 makes it kN: flux 18.8 at
  // 1000 A is about 67.7 kN.
  const double phi = w.FluxCoefficient, i = w.MotorCurrent;
  double base;
  // Braking ignores the direction argument: the base force is negative for positive flux and
  // current.
  if (braking)
    base = -3.6 * phi * i / 1000;
  else if (direction > 0)
    base = 3.6 * phi * i / 1000;
  else if (direction < 0)
    base = -3.6 * phi * i / 1000;
  else
    base = 0;
  // Close to +1 or -1 by direction of rolling and 0 at standstill, where the 0.001 keeps the
  // divisor from being zero. The losses thus oppose the motion whichever way the wheel turns.
  const double s = w.WheelSpeedKmh / std::fabs(0.001 + w.WheelSpeedKmh);
  w.TractionForce = static_cast<float>(base - (s * MotorLosses(w) * 0.001) / (std::fabs(w.WheelSpeed) + 0.1));
}

// Does not clamp: an x outside x0..x1 extrapolates, so callers choose the bracketing points first.
float Lerp(float x0, float y0, float x1, float y1, float x) {
  if (x1 == x0) return y0;
  return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

}  // namespace

// There is no constant term, so zero field current gives zero flux. A field current of 1000 gives
// about 18.8.
float FluxFromFieldCurrent(float f) {
  const double F = f;
  return static_cast<float>(-5.2048122e-15 * std::pow(F, 5) + 1.425067e-11 * std::pow(F, 4) +
                            2.0529964e-09 * F * F * F - 3.9460111e-05 * F * F + 0.0471444 * F);
}

// Each call closes a share of the gap, 100 / (10 + SpeedKmh) per second: ten times the gap per
// second at standstill, once at 90 km/h. With few ticks per second the share can exceed 2 and the
// step would land farther away than it began; the current then jumps straight to the target, which
// keeps it from oscillating ever wider.
void ApplyCurrentLag(TWheelset& w, float setCurrent) {
  const float d = setCurrent - w.MotorCurrent;
  if (d == 0) return;
  const float next = w.MotorCurrent + d * (100.0f / (10.0f + SpeedKmh)) / TicksPerSecond;
  w.MotorCurrent = std::fabs(setCurrent - next) > std::fabs(d) ? setCurrent : next;
}

// Without load both targets are the ambient temperature. At 20 degrees ambient and load 0.1, p is
// about 4.51, giving targets of about 79.4 for water and 75.2 for oil.
void UpdateDieselTemperatures(float& oil, float& water, float load) {
  const double ta = AmbientTemperature;
  double waterTarget = ta, oilTarget = ta;
  if (load != 0) {
    const double p = (0.09 * load / 0.138 + 1) * 42.3 * load;
    const double a = p * (0.05 / (0.01 + p) + 0.15);
    const double b = p * (0.04 / (0.01 + p) + 0.1);
    waterTarget = 22.62 * a + 62.94 + (ta - 20) / 1.5;
    oilTarget = 36.1 * b + 57.46 + (ta - 20) / 1.5;
  }
  // The fractions are per call, not per second, so the warming rate depends on how often this
  // runs. Oil follows more slowly than water.
  water += static_cast<float>((waterTarget - water) / 1000);
  oil += static_cast<float>((oilTarget - oil) / 1200);
}

// Mode 0 works from a current setting, mode 1 holds speedSetting; braking regulates through the
// field instead. Bogies[1].Setpoint is shared by all wheelsets passed in, and in mode 1 it carries
// the regulator's state from one call to the next.
void UpdateEs5kTractionMotor(std::uint8_t wheelEnabled, std::int8_t direction, std::uint8_t electricBraking,
                             float supplyVoltage, float currentLimit, float speedSetting, float fieldFactor,
                             std::uint8_t motorMode, TWheelset& w) {
  TBogie& bogie = Bogies[1];
  const float v = std::fabs(w.WheelSpeedKmh);
  const float k = fieldFactor;
  const bool braking = electricBraking != 0;
  float target = 0;
  if (!braking) {
    if (motorMode == 0) {
      // Scales the setting by the supply: 1000 at 25000 V becomes about 909. A setting of zero or
      // less gives no target.
      target = currentLimit > 0 ? currentLimit * supplyVoltage / 27500 : 0;
      target = std::min(target, 1200.0f);
      bogie.Setpoint = target - 0.01095f * k * w.MotorCurrent;
    } else if (motorMode == 1) {
      // 100 per km/h below the set speed, so 5 km/h short asks for 500, capped by currentLimit;
      // above the set speed the target is 0.
      target = std::min(std::max((speedSetting - v) * 100, 0.0f), currentLimit);
    }
  } else {
    target = motorMode == 1 ? (v - speedSetting) * 100 : v * 100;
    // Uses the flux of the previous call, because it is refreshed only further down.
    bogie.Setpoint = w.FluxCoefficient * w.WheelSpeedKmh + 0.0315f * w.MotorCurrent;
  }
  // A disabled wheelset is not skipped: with zero target the code below still runs, so its current
  // dies away through the lag instead of vanishing at once.
  if (wheelEnabled == 0) {
    bogie.Setpoint = 0;
    target = 0;
  }
  w.FluxCoefficient = FluxFromFieldCurrent(w.FieldCurrent);
  const float phi = w.FluxCoefficient;
  const float resistance = 0.01095f * k + 0.03285f;
  float set;
  if (!braking && motorMode != 1) {
    set = (target - v * phi) / resistance;
    // Step toward the target current so the regulated current settles instead of running away.
    if (set < target)
      set += 10;
    else if (set > target)
      set -= 10;
    set = std::clamp(set, 0.0f, 2000.0f);
  } else if (!braking) {
    // Here the setpoint is a voltage, nudged up by 2 or down by 4 per call until the resulting
    // current meets the target. It backs off faster than it climbs and stays within 0..945.
    set = std::clamp((bogie.Setpoint - v * phi) / resistance, 0.0f, 2000.0f);
    if (set < target)
      bogie.Setpoint += 2;
    else if (set > target)
      bogie.Setpoint -= 4;
    bogie.Setpoint = std::clamp(bogie.Setpoint, 0.0f, 945.0f);
  } else {
    set = bogie.Setpoint / 1.1f;
    // The field rises only while the current is below the target, the limit and 830; otherwise it
    // falls twice as fast.
    if (set < target && std::fabs(currentLimit) > set && set < 830)
      w.FieldCurrent += 3;
    else
      w.FieldCurrent -= 6;
    w.FieldCurrent = std::clamp(w.FieldCurrent, 0.0f, 1100.0f);
  }
  ApplyCurrentLag(w, set);
  // In traction the field follows the motor current. In braking the field current is the
  // regulator's own state, so overwriting it here would undo the steps above.
  if (!braking) w.FieldCurrent = w.MotorCurrent * k;
  w.MotorPower = w.MotorCurrent * RectifiedVoltage / 1000;
  ApplyForceWithLosses(w, direction, braking);
}

// Finds the rectifier voltage from position, line voltage and the previous motor current, then
// moves the motor current toward what that voltage can drive. The voltage and its drops are left
// in globals.
void UpdateVl80tTractionMotor(std::uint8_t wheelEnabled, std::int8_t direction, TWheelset& w, float lineVoltage,
                              float controllerPosition, float fieldFactor) {
  const int n = NearestIndex(controllerPosition, 0, 33);
  const double T = Vl80tRectifierTable[0][n], X = Vl80tRectifierTable[1][n];
  const double R1 = Vl80tRectifierTable[2][n], R2 = Vl80tRectifierTable[3][n];
  const double i2 = 2.0 * w.MotorCurrent, k = fieldFactor;
  // At position 33 and 25000 V this is 0.9 * 25000 / 20.5, about 1098 V before the drops.
  const double ud0 = 0.9 * lineVoltage / T;
  const double x = X * ud0 / 175000;
  const double r = R2 + 3.947 - 0.000628 * i2;
  // The 0.001 avoids dividing by zero at no current. With motor current up to the 2500 cap used
  // below, i2 reaches at most 5000 and r stays above 0.8.
  const double z = X * 0.66 * ud0 / ((i2 + 0.001) * r);
  RectifierUdy = static_cast<float>(0.6366197723675814 * (0.2 * z + 1) * x * i2);
  RectifierUdrt = static_cast<float>((R1 + 1.89 / (T * T) + 0.0054) * (0.18 * z + 0.88) * i2);
  RectifierUdr = static_cast<float>(0.0062 * std::sqrt(0.13 * z * z + 1) * i2);
  if (controllerPosition > 0 && wheelEnabled != 0)
    RectifiedVoltage = static_cast<float>(ud0 - RectifierUdy - 0.7 * RectifierUdrt - RectifierUdr - 4.4);
  else
    RectifiedVoltage = 0;
  Bogies[1].Setpoint = static_cast<float>(RectifiedVoltage - w.MotorCurrent * k * 0.01095);
  w.FluxCoefficient = FluxFromFieldCurrent(w.FieldCurrent);
  const double set = (RectifiedVoltage - std::fabs(w.WheelSpeedKmh) * w.FluxCoefficient) / (0.01095 * k + 0.03285);
  // The lower bound matters when the back voltage exceeds the rectifier voltage: the current falls
  // to zero rather than reversing.
  ApplyCurrentLag(w, static_cast<float>(std::clamp(set, 0.0, 2500.0)));
  w.FieldCurrent = static_cast<float>(w.MotorCurrent * k);
  w.MotorPower = w.MotorCurrent * RectifiedVoltage / 1000;
  ApplyForceWithLosses(w, direction >= 1 ? 1 : (direction < 0 ? -1 : 0), false);
}

// Returns the direction in effect, which becomes 0 at 200 km/h and above, where current, field and
// force are cut. That test uses the global SpeedKmh, while the back voltage uses the speed
// argument.
std::int8_t UpdateDcTractionMotor(std::int8_t direction, TWheelset& w, float speed, float resistance, float voltage,
                                  float fieldFactor) {
  if (SpeedKmh >= 200) {
    w.MotorCurrent = 0;
    w.FieldCurrent = 0;
    w.TractionForce = 0;
    return 0;
  }
  const double F = w.FieldCurrent;
  const double phi = 4.0152488e-8 * F * F * F - 8.2693163e-5 * F * F + 0.0635872 * F;
  w.FluxCoefficient = static_cast<float>(phi);  // the cab's status line shows it
  // The fixed 0.077 keeps the division finite when the starting resistance is 0. With 1500 V, 50
  // km/h, field 500 (flux about 16.1) and resistance 1, the target is about 643 A.
  const double set = std::max(0.0, (voltage - std::fabs(speed) * phi) / (0.077 + resistance));
  ApplyCurrentLag(w, static_cast<float>(set));
  w.FieldCurrent = w.MotorCurrent * fieldFactor;
  w.TractionForce = static_cast<float>(direction * 3.6 * phi * w.MotorCurrent / 1000);
  return direction;
}

float CalcEd9mMotorForce(float n, float v) {
  if (n < 0) return n * v / 4;
  if (n == 0) return 0;
  const float d = v + 8.5f - 2.25f * n;
  float f = d != 0 ? (75 * n + 250) / d - 15 : 100;
  if (f < 0) f = 0;
  return f / 4;
}

float CalcEd4mMotorForce(float n, float v) {
  if (n < 0) return n * v / 4;
  struct Group {
    float upTo, k, c, from;
  };
  // Must stay in rising order of upTo, as the first group that covers n is used. For n = 10 at 60
  // km/h the second applies: 700 / 43 - 7 is about 9.28, times 10/11 and divided by 4 gives about
  // 2.1.
  static const Group groups[] = {{9, 400, 3, 17}, {11, 700, 7, 17}, {16, 900, 7, 37}, {18, 1700, 9, 37}};
  if (n <= 0) return 0;
  for (const Group& g : groups) {
    if (n <= g.upTo) {
      float f = v > g.from ? std::min(80.0f, g.k / (v - g.from) - g.c) : 80.0f;
      return n / g.upTo * f / 4;
    }
  }
  return 0;
}

// Within the limit the factor grows with speed: 0.75 at 45 km/h, 1.0 at 90.
float CalcFieldWeakeningFactor(float step, float speed, float limit) {
  if (step == 0 || speed > limit) return 1.0f;
  return speed / 180 + 0.5f;
}

double CalcEptLineCurrent(std::int32_t a, std::int32_t b) {
  return 0.2 * a * b;
}

void FollowEptAndBatteryMeters(double rate) {
  using orv::SetShared;
  using orv::Shared;
  // While the event is active only one car counts; otherwise the count is zero when TrainCoupled
  // is 0. With command and power at 1 and 15 wagons the line current target is 3.0.
  const std::int32_t cars = TriggerEventActive(EventEptDown) > 0 ? 1 : WagonsAmount * Shared(TrainCoupled);
  double ept = Shared(EptLineCurrent);
  FollowTarget(ept, CalcEptLineCurrent(Shared(EptCommand) * Shared(EptPower), cars), rate);
  SetShared(EptLineCurrent, ept);
  double battery = Shared(BatteryCurrent);
  // Uses the line current just moved above, so the order matters. A charging current of 20 with
  // the charger running and a line current of 3 aims at 17.
  FollowTarget(battery, 1.15 * Shared(LocoSections[1].ChargingCurrent) * Shared(ChargerRunning) - 2.0 * ept, rate);
  SetShared(BatteryCurrent, battery);
}

double GetAdhesion(double adhesion) {
  double a = adhesion;
  if (TriggerEventActive(35) == 1) a /= 2.83;
  // Sanding in any section examined replaces the value with 0.4, discarding both the argument and
  // the reduction above, so it must come last.
  for (int s = 1; s <= LocoSectionCount && s <= 4; ++s)
    if (LocoSections[s].Sanding == 1) a = 0.4;
  return a;
}

// Keeps its field stage in LocoSections[1] and plays a sound at each change. Stages rise at 75 and
// 110 km/h but drop back at 50 and 75, so speed hovering near one threshold does not toggle them.
// A large speed jump can pass two stages in one call.
float CalcTep70TractionForce(float p, float v) {
  float& k = LocoSections[1].FieldWeakeningStep;
  auto stage = [&k](float to) {
    k = to;
    PlaySlot(29, 1.0f);
  };
  if (v > 75 && k < 1.2f) stage(1.2f);
  if (v > 110 && k < 1.4f) stage(1.4f);
  if (v < 75 && k >= 1.4f) stage(1.2f);
  if (v < 50 && k >= 1.2f) stage(1.0f);
  LocoSections[1].DieselPower = 3.52f * p * p + 131.9f * p;
  const float limit = (1464.3f * p + 7535.7f) * 0.00981f;
  // At p = 15, 36 km/h and stage 1.0, power is 2770.5 and f about 235, under the limit of about
  // 289, so 39.2 is returned. Near standstill the 0.01 keeps f finite and the limit decides.
  float f = 0.85f * LocoSections[1].DieselPower * k / (v / 3.6f + 0.01f);
  if (f > limit) f = limit;
  return f / 6;
}

// Interpolates linearly between speed rows. Position 11 at 10 m/s falls between columns 10 and 12:
// 61 at 30 km/h and 36 at 40 km/h give 46 at 36 km/h, then scaled by CatenaryVoltage / 25 and the
// field factor.
float CalcChs4TractionForce(float position, float speedMs, float fieldStep) {
  const double p = position + 0.1;
  if (!std::isfinite(p) || !std::isfinite(speedMs)) return 0;
  const int n = static_cast<int>(std::nearbyint(p));
  const double s = std::fabs(3.6 * speedMs);
  int c = 0;
  for (int col = 1; col <= 16; ++col)
    if (Chs4TractionTable[0][col - 1] < n && n <= Chs4TractionTable[0][col]) c = col;
  int r = 0;
  for (int row = 1; row <= 19; ++row)
    if (Chs4TractionTable[row][0] <= s && s < Chs4TractionTable[row + 1][0]) r = row;
  // Position 0, positions above 32 and speeds of 160 km/h or more match no bracket and give no
  // force.
  if (c == 0 || r == 0) return 0;
  auto value = [&](int row) {
    // Position 1 needs its own case: averaging with the column to the left would mix in the speed
    // column.
    if (n == 1) return Chs4TractionTable[row][1] / 3;
    if (n == Chs4TractionTable[0][c]) return Chs4TractionTable[row][c];
    return (Chs4TractionTable[row][c - 1] + Chs4TractionTable[row][c]) / 2;
  };
  const double v0 = value(r), v1 = value(r + 1);
  const double s0 = Chs4TractionTable[r][0], s1 = Chs4TractionTable[r + 1][0];
  const double f = (v0 + (v1 - v0) * (s - s0) / (s1 - s0)) * CatenaryVoltage / 25;
  return static_cast<float>(Chs4FieldFactors[NearestIndex(fieldStep, 0, 5)] * f);
}

// Interpolates in the mode's column: mode 1 at 36 km/h gives 119.6 between 128 and 86. Position 1
// halves that, and each field step adds 20 percent of the unweakened value. From 110 km/h up the
// result is 0.
float CalcVl82TractionForce(std::int8_t mode, float position, float speedMs, float fieldStep) {
  if (mode != 1 && mode != 2) return 0;
  const float s = std::fabs(3.6f * speedMs);
  float value = 0;
  for (int r = 1; r <= 17; ++r) {
    if (Vl82TractionTable[r][0] <= s && s < Vl82TractionTable[r + 1][0]) {
      value = Lerp(Vl82TractionTable[r][0], Vl82TractionTable[r][mode], Vl82TractionTable[r + 1][0],
                   Vl82TractionTable[r + 1][mode], s);
      break;
    }
  }
  return (0.2f * fieldStep + 1) * value / (position + 1);
}

namespace {

bool ElementEnergised(std::int32_t id) {
  return ElementById(id).Potential != 0;
}

float RheostaticBrake(std::int8_t motor, float& current, float v, float k, bool sixMotors) {
  double m = 1.0;
  if (!sixMotors) {
    if (motor >= 1 && motor <= 4 && !ElementEnergised(3591)) m = 0.6;
    if (motor >= 5 && motor <= 8 && !ElementEnergised(3592)) m = 0.6;
  }
  // With k and m at 1, 40 km/h gives f = 184 and a result of 23. At 80 km/h the product is 368,
  // over 280, so f becomes 280 - 20 * 2 = 240 and the result 30.
  double f = 4.6 * v * k * m;
  double a = 4.3 * f, b = 1200.0 * k;
  if (f > 280) {
    f = 280 - (v - 60 / m) * 2;
    a = 1200.0 * k;
    b = 4.3 * f;
  }
  // The end motors report the other current of the pair; a and b swap roles once f passes 280.
  const bool takesB = sixMotors ? (motor == 1 || motor == 6) : (motor == 1 || motor == 8);
  current = static_cast<float>(takesB ? b : a);
  return static_cast<float>(f / 8);
}

}  // namespace

float CalcRheostaticBrakeForce(std::int8_t motor, float& current, float speed, float excitation) {
  return RheostaticBrake(motor, current, speed, excitation, false);
}

// Differs in that motors 1 and 6 are the end pair and the two elements are not consulted, so m
// stays 1.
float CalcRheostaticBrakeForce6(std::int8_t motor, float& current, float speed, float excitation) {
  return RheostaticBrake(motor, current, speed, excitation, true);
}

// Has side effects beyond the returned force: each call can shift BrakeShoeHeat by 0.02 and writes
// WheelSlide, so an extra call changes later results.
double CalcTrainBrakeForce(double scale, double p, double v, double castIron, double composite) {
  if (p < 0) p = 0;
  double f = 0;
  if (v > 0 && p > 0.2) {
    f = p / 4 * castIron * scale / (1 + TriggerEventActive(32)) * 0.27 * 10 * (v + 100) / (5 * v + 100);
    if (BrakeShoeHeat < 100 && p > 0) BrakeShoeHeat += 0.02f;
    // Composite shoes reach full effect only at heat 20; at 10 they give half.
    const double h = BrakeShoeHeat > 20 ? 1.0 : BrakeShoeHeat / 20;
    f += p / 4 * composite * scale * h * 0.667 * 0.36 * 10 * (v + 150) / (2 * v + 150);
  }
  // Below 1 km/h this cancels the warming of the same call. Cooling stops near 5, not at zero.
  if ((v < 1 || p == 0) && BrakeShoeHeat > 5) BrakeShoeHeat -= 0.02f;
  const double limit = GetAdhesion(Adhesion) * 150 * 4 * WagonsAmount;
  // The every-second step reads the slide on the simulation thread: stored whole.
  const std::int32_t slide = orv::Shared(WheelSlide);
  if (f > limit)
    orv::SetShared(WheelSlide, std::int32_t{1});
  else if (slide != 2)
    orv::SetShared(WheelSlide, std::int32_t{0});
  // Read afresh because the value may have just been set above. The event 30 force is added
  // afterwards, so sliding does not cut it to a third.
  if (orv::Shared(WheelSlide) == 1) f /= 3;
  if (TriggerEventActive(30) == 1) f += 270 * (v + 100) / (5 * v + 100);
  return f;
}

float CalcVl82BrakeForce(std::uint8_t mode, float x, float v) {
  // Below 25 km/h the mode is not looked at. The factor 2.08 is close to 25 / 12, so mode 1
  // continues almost without a step at 25 km/h, while mode 2 drops to about half.
  if (v < 25) return std::fabs(x) * 1.35f * 2.08f;
  if (mode == 1) return std::fabs(x) * 1.35f * v / 12;
  if (mode == 2) return std::fabs(x) * 1.35f * v / 24;
  return 0;
}

// Two straight pieces meeting at force 35 and current 400; a force of 207 gives 1300.
float CalcMotorCurrentFromForce(float f) {
  return f < 35 ? f * 400 / 35 : 400 + (f - 35) * 900 / 172;
}

// The load drop grows with n because its divisor shrinks. With u = 25, n = 32 and load 1000 the
// result is 960 - 200 = 760; a drop larger than the voltage gives 0.
float CalcRectifiedMotorVoltage(float u, float n, float load) {
  const float v = n * 30 * u / 25 - load / ((32 - n) / 10 + 5);
  return v < 0 ? 0 : v;
}
