// The dynamics step's traction branch of every motor code, one wheelset at a time, against
// forces, currents and line-voltage drops worked out by hand from the traction formulas (the
// force tables, divisors, drop factors and resistances are typed in the expected values, never
// taken from the code), so that a changed constant in a branch or a shared formula shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "sim/core/Train_Phisic.h"
#include "tests/dynamics/dynamics_fixture.h"

namespace {

constexpr std::uint32_t kMotor = 500;

class TractionTable : public DynamicsFixture {
 protected:
  void SetUp() override {
    DynamicsFixture::SetUp();
    MotorBogie(kMotor, 1, 0);
    Motor().Flow = 2;
    Bogies[1].TractionEnabled = 1;
    LocoSections[2] = TLocoSection{};
    LineVoltageVolts = 0;
    TotalMotorCurrent = 0;
    Es5kLineCurrent = 0;
  }
  void TearDown() override {
    LocoSections[2] = TLocoSection{};
    LineVoltageVolts = 0;
    TotalMotorCurrent = 0;
    Es5kLineCurrent = 0;
    DynamicsFixture::TearDown();
  }
  static TCircuitElement& Motor() { return ElementById(kMotor); }
  static TWheelset& W(int k = 1) { return Wheelsets[static_cast<std::size_t>(k)]; }
  // One dynamics step at this train speed (km/h; chosen so that km/h / 3.6 is exact in floats).
  static void Step(std::uint16_t code, double kmh) {
    for (int k = 1; k <= WheelsetCount; ++k) W(k).MotorCode = code;
    TrainSpeed = kmh / 3.6;
    SpeedKmh = kmh;
    StepTrainDynamics();
  }
};

// ChS4 family: the 25 kV force table interpolated in speed (odd positions the mean of their
// neighbours, position 1 a third of position 2), times voltage / 25 and the field factor
// (1.0, 1.3, 1.46, ...); a sixth per wheelset (207: times 1.1 unless braking); the current
// f x 400 / 35 below 35, else 400 + (f - 35) x 900 / 172, from six times the wheelset's force.
TEST_F(TractionTable, Chs4FamilyForceAndCurrent) {
  struct Row {
    std::uint16_t code;
    float position, field;
    double kmh, catenary;
    std::int8_t direction;
    std::uint8_t bogieSection;  // 203 always takes section 1's handle and field
    double force, current;
  };
  const Row rows[] = {
      {202, 12, 0, 18, 25.0, 1, 1, 143.0 / 6, 965.116279},  // 167 -> 127 from 15 to 20 km/h
      {202, 12, 0, 18, 25.0, -1, 1, -143.0 / 6, 965.116279},
      {202, 12, 0, 18, 25.0, 0, 1, 0.0, 0.0},
      {202, 12, 2, 18, 27.5, 1, 1, 38.276333, 1418.559302},  // x 1.1 x 1.46
      {202, 3, 0, 0, 25.0, 1, 1, 105.0 / 6, 766.279070},     // (70 + 140) / 2
      {202, 1, 0, 0, 25.0, 1, 1, 70.0 / 3 / 6, 266.666667},  // below 35: x 400 / 35
      {202, 12, 0, 18, 25.0, 1, 2, 143.0 / 6, 965.116279},   // the bogie's own section
      {203, 12, 0, 18, 25.0, 1, 2, 0.0, 0.0},                // section 2 is at 0; 203 reads section 1
      {207, 12, 0, 18, 25.0, 1, 1, 143.0 / 6 * 1.1, 1039.941860},
  };
  for (const Row& r : rows) {
    CatenaryVoltage = r.catenary;
    Bogies[1].Direction = r.direction;
    Bogies[1].Section = r.bogieSection;
    LocoSections[1] = TLocoSection{};
    LocoSections[2] = TLocoSection{};
    TLocoSection& own = LocoSections[r.bogieSection];
    own.ControllerPosition = r.position;
    own.FieldWeakeningStep = r.field;
    Step(r.code, r.kmh);
    EXPECT_NEAR(W().TractionForce, r.force, 1e-4) << r.code << " at " << r.position << ", " << r.kmh;
    EXPECT_NEAR(W().MotorCurrent, r.current, 2e-3) << r.code << " at " << r.position << ", " << r.kmh;
    EXPECT_NEAR(TotalTractionForce, r.force, 1e-4) << r.code;
  }
  // 203 with section 1 at the notch pulls although its bogie lies in section 2; braking (-1)
  // takes its force away.
  LocoSections[1].ControllerPosition = 12;
  Bogies[1].Direction = 1;
  CatenaryVoltage = 25.0;
  Step(203, 18);
  EXPECT_NEAR(W().TractionForce, 143.0 / 6, 1e-4);
  Bogies[1].TractionEnabled = -1;
  Step(203, 18);
  EXPECT_EQ(W().TractionForce, 0.0f);
  // Without the motor element energised the family gives no force.
  Bogies[1].TractionEnabled = 1;
  Motor().Potential = 0;
  Step(203, 18);
  EXPECT_EQ(W().TractionForce, 0.0f);
}

// VL82: the mode's column interpolated in speed, (0.2 x field + 1) x value / (handle + 1); a
// quarter per wheelset times half the element's flow; the current as the rheostatic value
// (|x| x 1.35 x v / 12 in mode 1, / 24 in mode 2 from 25 km/h, |x| x 1.35 x 2.08 below) of four
// times that force; then the field factor v / 180 + 0.5 below 30 km/h with a field step.
TEST_F(TractionTable, Vl82ForceCurrentAndFieldFactor) {
  struct Row {
    std::uint8_t mode;
    float position, field;
    double kmh;
    std::uint8_t flow;
    std::int8_t direction;
    double force, current;
  };
  const Row rows[] = {
      {1, 10, 0, 36, 2, 1, 119.6 / 11 / 4, 44.034545},          // 128 -> 86 from 35 to 40 km/h
      {1, 5, 1, 18, 2, 1, 1.2 * 770 / 6 / 4 * 0.6, 432.432},    // 1400 -> 700 to 20 km/h
      {1, 5, 1, 18, 2, -1, -1.2 * 770 / 6 / 4 * 0.6, 432.432},  //
      {2, 10, 0, 36, 1, 1, 1060.0 / 11 / 8, 97.568182},         // 1100 -> 900
      {1, 10, 0, 36, 0, 1, 0.0, 0.0},                           // no flow
      {0, 10, 0, 36, 2, 1, 0.0, 0.0},                           // no mode
  };
  for (const Row& r : rows) {
    Motor().Flow = r.flow;
    Bogies[1].Direction = r.direction;
    LocoSections[1].TractionMode = r.mode;
    LocoSections[1].ControllerPosition = r.position;
    LocoSections[1].FieldWeakeningStep = r.field;
    Step(882, r.kmh);
    EXPECT_NEAR(W().TractionForce, r.force, 1e-4) << int(r.mode) << " at " << r.position << ", " << r.kmh;
    EXPECT_NEAR(W().MotorCurrent, r.current, 1e-3) << int(r.mode) << " at " << r.position << ", " << r.kmh;
  }
}

// TEP70: power 3.52 P^2 + 131.9 P, force 0.85 x power x stage / (v / 3.6 + 0.01) up to
// (1464.3 P + 7535.7) x 0.00981, a sixth per motor, times the excitation factor the unit keeps
// in the wheelset's id and the reverser.
TEST_F(TractionTable, Tep70ForceByPowerStageAndLimit) {
  struct Row {
    float position, stage;
    double kmh;
    std::int32_t excitation;
    std::int8_t direction;
    double force;
  };
  const Row rows[] = {
      {10, 1.0f, 36, 2, 1, 2 * 0.85 * 1671 / 10.01 / 6},      // 1420.35 / 10.01 = 141.89 < 217.57
      {15, 1.2f, 90, 1, 1, 0.85 * 2770.5 * 1.2 / 25.01 / 6},  // stage 1.2 kept above 75 km/h
      {15, 1.2f, 90, 1, -1, -0.85 * 2770.5 * 1.2 / 25.01 / 6},
      {15, 1.0f, 3.6, 1, 1, 29500.2 * 0.00981 / 6},  // held at the limit
      {15, 1.0f, 3.6, 0, 1, 0.0},
  };
  for (const Row& r : rows) {
    W().Id = static_cast<std::uint32_t>(r.excitation);
    Bogies[1].Direction = r.direction;
    LocoSections[1].ControllerPosition = r.position;
    LocoSections[1].FieldWeakeningStep = r.stage;
    Step(2070, r.kmh);
    EXPECT_NEAR(W().TractionForce, r.force, 1e-3) << r.position << " at " << r.kmh;
  }
}

// ED4M and ED9M: one motor's force by position group, times the reverser and the bogie's
// traction permission.
TEST_F(TractionTable, MultipleUnitForcesByPositionGroup) {
  struct Row {
    std::uint16_t code;
    float position;
    double kmh;
    std::int8_t direction, enabled;
    double force;
  };
  const Row rows[] = {
      {3154, 9, 18, 1, 1, 20.0},                               // 400 / (18 - 17) - 3 capped at 80
      {3154, 9, 36, 1, 1, (400.0 / 19 - 3) / 4},               //
      {3154, 10, 36, 1, 1, 10.0 / 11 * (700.0 / 19 - 7) / 4},  //
      {3154, 12, 36, 1, 1, 12.0 / 16 * 80 / 4},                // not above 37 km/h
      {3154, 14, 54, 1, 1, 14.0 / 16 * (900.0 / 17 - 7) / 4},  //
      {3154, 17, 72, 1, 1, 17.0 / 18 * (1700.0 / 35 - 9) / 4},
      {3154, 19, 36, 1, 1, 0.0},
      {3154, -2, 54, 1, 1, -27.0},  // braking: n x v / 4
      {3154, 9, 36, -1, 1, -(400.0 / 19 - 3) / 4},
      {3154, 9, 36, 1, 0, 0.0},
      {3159, 4, 18, 1, 1, (550.0 / 17.5 - 15) / 4},  // (75 n + 250) / (v + 8.5 - 2.25 n) - 15
      {3159, 8, 18, 1, 1, (850.0 / 8.5 - 15) / 4},
      {3159, 1, 18, 1, 1, 0.0},  // below 0
      {3159, -3, 36, 1, 1, -27.0},
      {3159, 8, 18, -1, 1, -(850.0 / 8.5 - 15) / 4},
      {3159, 8, 18, 1, 0, 0.0},
  };
  for (const Row& r : rows) {
    Bogies[1].Direction = r.direction;
    Bogies[1].TractionEnabled = r.enabled;
    LocoSections[1].ControllerPosition = r.position;
    Step(r.code, r.kmh);
    EXPECT_NEAR(W().TractionForce, r.force, 1e-4) << r.code << " at " << r.position << ", " << r.kmh;
  }
}

// ChS2K (343) and ChS7 (822): the set point is the line voltage over the notch group's divisor
// (ChS2K 6 / 3 / 2 up to 20 / 34 / beyond, ChS7 8 / 4 / 2 up to 20 / 38 / beyond); the DC motor
// takes (set point - v x flux) / (0.077 + the notch's starting resistance) as its set current and
// moves toward it by 100 / (10 + v) per second; its force is 3.6 x flux x current / 1000; the
// line current is set point x current x 6 (ChS7: 8) / 1000 and the line drops by 0.09 V per amp.
// Every row starts from 400 A in armature and field (flux 14.7737) at 18 km/h on 3 kV.
TEST_F(TractionTable, DcMotorsSetPointCurrentForceAndLineDrop) {
  struct Row {
    std::uint16_t code;
    float position, field;
    float line;  // section 1's line voltage, kV; the catenary the same
    std::int8_t direction, enabled;
    double setpoint, current, fieldCurrent, force, lineVolts;
  };
  const Row rows[] = {
      // 500 V over 0.077 + 1.0117874 ohm
      {343, 10, 0, 3.0f, 1, 1, 500, 383.480791, 383.480791, 20.395594, 2896.460186},
      // 1000 V over 0.077 + 0.12770192, field step 2 keeps 0.7 of the current in the field
      {343, 30, 2, 3.0f, 1, 1, 1000, 684.469397, 479.128578, 36.403806, 2630.386526},
      {343, 40, 0, 3.0f, -1, 1, 1500, 609.099680, 609.099680, -32.395234, 2506.629259},
      {343, 10, 0, 3.0f, 1, 0, 0, 364.285714, 364.285714, 19.374696, 3000.0},
      {822, 10, 0, 3.0f, 1, 1, 375, 379.255575, 379.255575, 20.170874, 2897.600995},
      {822, 30, 1, 3.0f, 1, 1, 750, 483.097579, 410.632942, 25.693757, 2739.127307},
      {822, 50, 0, 3.0f, 1, 1, 1500, 602.910667, 602.910667, 32.066069, 2348.856480},
      {822, 50, 0, 3.3f, 1, 1, 1650, 631.915230, 631.915230, 33.608689, 2549.284707},
  };
  LocomotiveType = 343;  // not one of the ChS4 family, whose step rewrites the set point
  for (const Row& r : rows) {
    CatenaryVoltage = r.line;
    LocoSections[1].LineVoltage = r.line;
    LocoSections[1].ControllerPosition = r.position;
    LocoSections[1].FieldWeakeningStep = r.field;
    Bogies[1].Direction = r.direction;
    Bogies[1].TractionEnabled = r.enabled;
    W().MotorCurrent = W().FieldCurrent = 400;
    Step(r.code, 18);
    const std::string at = std::to_string(r.code) + " at " + std::to_string(r.position);
    EXPECT_NEAR(Bogies[1].Setpoint, r.setpoint, 1e-3) << at;
    EXPECT_NEAR(W().MotorCurrent, r.current, 2e-3) << at;
    EXPECT_NEAR(W().FieldCurrent, r.fieldCurrent, 2e-3) << at;
    EXPECT_NEAR(W().TractionForce, r.force, 1e-3) << at;
    EXPECT_NEAR(LineVoltageVolts, r.lineVolts, 0.05) << at;
  }
  // A current that would drop the line below nothing leaves it at 0.
  CatenaryVoltage = 0.1;
  W().MotorCurrent = W().FieldCurrent = 400;
  Step(822, 18);
  EXPECT_EQ(LineVoltageVolts, 0.0f);
}

// VL80T and 2ES5K: the line at the motors drops by 0.075 V per amp of the first eight motors'
// line currents (VL80T) and by 0.55 V per amp of the unit's line current (2ES5K), never below 0.
TEST_F(TractionTable, ElectricLocomotivesDropTheLineByTheirCurrent) {
  CatenaryVoltage = 25.0;
  WheelsetCount = 9;
  for (int k = 1; k <= 9; ++k) {
    W(k) = TWheelset{};
    W(k).Id = kMotor;
    W(k).Bogie = 1;
    W(k).LineCurrent = k == 9 ? 10000.0f : 50.0f * static_cast<float>(k);  // 1800 A on the first eight
  }
  Motor().Flow = 0;  // the motors stand; only the drop is looked at
  Step(880, 0);
  EXPECT_NEAR(LineVoltageVolts, 25000 - 0.075 * 1800, 1e-2);
  for (int k = 1; k <= 9; ++k) W(k).LineCurrent = 100000.0f;
  Step(880, 0);
  EXPECT_EQ(LineVoltageVolts, 0.0f);

  WheelsetCount = 1;
  W() = TWheelset{};
  W().Id = kMotor;
  W().Bogie = 1;
  for (const double amps : {0.0, 2000.0, 50000.0}) {
    Es5kLineCurrent = static_cast<float>(amps);
    Step(23152, 0);
    EXPECT_NEAR(LineVoltageVolts, std::max(0.0, 25000 - 0.55 * amps), 1e-2) << amps;
  }
}

}  // namespace
