#include <gtest/gtest.h>

#include <cmath>

#include "sim/core/Train_Phisic.h"
#include "sim/core/variables.h"
#include "tests/sound/fake_sound_sink.h"

namespace {

class TractionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CatenaryVoltage = 25;
    SpeedKmh = 0;
    TicksPerSecond = 40;
    WheelSlide = 0;
    BrakeShoeHeat = 0;
    TriggerEvents.Resize(1);
    TriggerEvents.Resize(77);  // the instructor rows, all inactive
    TriggerEventCount = 76;
  }
};

TEST_F(TractionTest, MultipleUnitMotorForces) {
  struct {
    float n, v, ed4m, ed9m;
  } cases[] = {
      {9, 10, 20.0f, std::nanf("")},  // below 17 km/h the ED4M force is capped at 80
      {19, 10, 0.0f, std::nanf("")},  // past the last position group
      {-2, 50, -25.0f, -25.0f},       // braking: n * v / 4
      {1, 10, std::nanf(""), 1.25f},  // ED9M: D = 16.25, f = 325 / 16.25 - 15 = 5
      {0, 30, 0.0f, 0.0f},
      {9, 27, 9.25f, std::nanf("")},   // 400 / 10 - 3 = 37, 9/9 * 37 / 4
      {16, 47, 20.0f, std::nanf("")},  // 900 / 10 - 7 = 83 -> capped 80 -> 80/4
  };
  for (const auto& c : cases) {
    if (!std::isnan(c.ed4m)) {
      EXPECT_FLOAT_EQ(CalcEd4mMotorForce(c.n, c.v), c.ed4m) << c.n << " " << c.v;
    }
    if (!std::isnan(c.ed9m)) {
      EXPECT_FLOAT_EQ(CalcEd9mMotorForce(c.n, c.v), c.ed9m) << c.n << " " << c.v;
    }
  }
  // ED9M: a zero denominator gives the fixed 100.
  EXPECT_FLOAT_EQ(CalcEd9mMotorForce(4, 0.5f), 25.0f);
}

TEST_F(TractionTest, FieldWeakeningFactor) {
  EXPECT_FLOAT_EQ(CalcFieldWeakeningFactor(1, 20, 30), 20.0f / 180 + 0.5f);
  EXPECT_FLOAT_EQ(CalcFieldWeakeningFactor(1, 40, 30), 1.0f);
  EXPECT_FLOAT_EQ(CalcFieldWeakeningFactor(0, 20, 30), 1.0f);
}

TEST_F(TractionTest, Chs4ForceByPositionAndSpeed) {
  struct {
    float position, speedKmh, fieldStep, force;
  } cases[] = {
      {2, 0, 0, 70},         // the table value
      {1, 0, 0, 70.0f / 3},  // a third of the first column
      {3, 0, 0, 105},        // odd positions: the mean of the neighbours
      {2, 1.25f, 0, 62.5f},  // half-way between 0 and 2.5 km/h
      {32, 160, 0, 0},       // 160 km/h is past the last row pair
      {4, 165, 0, 0},        // above 160 km/h
      {0, 10, 0, 0},         // position 0
      {2, 0, 1, 70 * 1.3f},  // field factor of step 1
  };
  for (const auto& c : cases)
    EXPECT_NEAR(CalcChs4TractionForce(c.position, c.speedKmh / 3.6f, c.fieldStep), c.force, 1e-3)
        << c.position << " @ " << c.speedKmh;
  CatenaryVoltage = 12.5f;
  EXPECT_NEAR(CalcChs4TractionForce(2, 0, 0), 35, 1e-4);
}

TEST_F(TractionTest, Vl82ForceAndBrake) {
  EXPECT_NEAR(CalcVl82TractionForce(1, 0, 10 / 3.6f, 0), 1050, 1e-2);  // between 1400 and 700
  EXPECT_NEAR(CalcVl82TractionForce(2, 1, 0, 5), 3400 * 2.0f / 2, 1e-2);
  EXPECT_FLOAT_EQ(CalcVl82TractionForce(3, 0, 10, 0), 0);
  EXPECT_FLOAT_EQ(CalcVl82TractionForce(1, 0, 111 / 3.6f, 0), 0);
  EXPECT_FLOAT_EQ(CalcVl82BrakeForce(1, -2, 48), 2 * 1.35f * 48 / 12);
  EXPECT_FLOAT_EQ(CalcVl82BrakeForce(2, 2, 48), 2 * 1.35f * 48 / 24);
  EXPECT_FLOAT_EQ(CalcVl82BrakeForce(0, 2, 48), 0);
  EXPECT_FLOAT_EQ(CalcVl82BrakeForce(0, 2, 10), 2 * 1.35f * 2.08f);
}

TEST_F(TractionTest, DirectCurrentMotorStopsAt200) {
  TWheelset w{};
  w.FieldCurrent = 300;
  w.MotorCurrent = 100;
  SpeedKmh = 199.9f;
  EXPECT_EQ(UpdateDcTractionMotor(1, w, 10, 0.5f, 1500, 1.0f), 1);
  EXPECT_GT(w.TractionForce, 0);
  SpeedKmh = 200;
  EXPECT_EQ(UpdateDcTractionMotor(1, w, 10, 0.5f, 1500, 1.0f), 0);
  EXPECT_EQ(w.MotorCurrent, 0);
  EXPECT_EQ(w.FieldCurrent, 0);
  EXPECT_EQ(w.TractionForce, 0);
}

TEST_F(TractionTest, CurrentLagNeverOvershoots) {
  TWheelset w{};
  SpeedKmh = 0;  // lag factor 100 / 10 / 40 = 0.25
  ApplyCurrentLag(w, 400);
  EXPECT_FLOAT_EQ(w.MotorCurrent, 100);
  TicksPerSecond = 1;  // factor 10: would overshoot, so the set current is taken
  ApplyCurrentLag(w, 400);
  EXPECT_FLOAT_EQ(w.MotorCurrent, 400);
}

TEST_F(TractionTest, Tep70FieldStagesWithHysteresis) {
  orvtest::ScopedFakeSoundSink sink;
  LocoSections[1].FieldWeakeningStep = 1.0f;
  struct {
    float speed, stage;
  } steps[] = {{60, 1.0f}, {76, 1.2f}, {100, 1.2f}, {111, 1.4f}, {80, 1.4f}, {74, 1.2f}, {60, 1.2f}, {49, 1.0f}};
  for (const auto& s : steps) {
    CalcTep70TractionForce(10, s.speed);
    EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, s.stage) << s.speed;
  }
  // One relay click on slot 29 for each of the four stage changes, none while a stage holds.
  EXPECT_EQ(sink->Slots[29].Plays, 4);
  // The force is limited by the generator's limit and shared by six motors.
  LocoSections[1].FieldWeakeningStep = 1.0f;
  const float f = CalcTep70TractionForce(15, 0);
  EXPECT_FLOAT_EQ(LocoSections[1].DieselPower, 3.52f * 225 + 131.9f * 15);
  EXPECT_NEAR(f, (1464.3f * 15 + 7535.7f) * 0.00981f / 6, 1e-3);
}

TEST_F(TractionTest, RheostaticBrakeAt70) {
  float current = 0;
  // Unregistered elements 3591/3592 are not energised: the reduced factor 0.6 applies.
  EXPECT_NEAR(CalcRheostaticBrakeForce(2, current, 70, 1), 24.15f, 1e-4);
  EXPECT_NEAR(current, 4.3f * 193.2f, 1e-2);
  EXPECT_NEAR(CalcRheostaticBrakeForce(8, current, 70, 1), 24.15f, 1e-4);
  EXPECT_NEAR(current, 1200, 1e-3);
  // The six-motor variant never reduces: F = 322 > 280, so 280 - (70 - 60) * 2 = 260.
  EXPECT_NEAR(CalcRheostaticBrakeForce6(3, current, 70, 1), 32.5f, 1e-4);
  EXPECT_NEAR(current, 1200, 1e-3);
  EXPECT_NEAR(CalcRheostaticBrakeForce6(6, current, 70, 1), 32.5f, 1e-4);
  EXPECT_NEAR(current, 4.3f * 260, 1e-2);
}

TEST_F(TractionTest, ShoeBrakeLimitedByAdhesion) {
  Adhesion = 0.3;
  WagonsAmount = 1;
  LocoSectionCount = 1;
  LocoSections[1].Sanding = 0;
  const double limit = 0.3 * 150 * 4;
  // Strong brake on one wagon: above the adhesion limit, so the wheels slide and the force drops to a third.
  const double f = CalcTrainBrakeForce(2000, 4, 50, 1, 0);
  const double raw = 4.0 / 4 * 1 * 2000 * 0.27 * 10 * 150 / 350;
  ASSERT_GT(raw, limit);
  EXPECT_EQ(WheelSlide, 1);
  EXPECT_NEAR(f, raw / 3, 1e-9);
  // A held slide (2) is left alone by a weak brake.
  WheelSlide = 2;
  CalcTrainBrakeForce(10, 1, 50, 1, 0);
  EXPECT_EQ(WheelSlide, 2);
  // Below 0.2 bar nothing brakes; the shoes cool at standstill.
  WheelSlide = 0;
  BrakeShoeHeat = 10;
  EXPECT_EQ(CalcTrainBrakeForce(100, 0.1, 0, 1, 0), 0);
  EXPECT_NEAR(BrakeShoeHeat, 9.98f, 1e-5);
  // Stuck brakes add their force even without pressure.
  TriggerEvents[30].Active = 1;
  EXPECT_NEAR(CalcTrainBrakeForce(100, 0, 0, 1, 0), 270.0, 1e-9);
}

TEST_F(TractionTest, AdhesionWithSandingAndEvent) {
  LocoSectionCount = 2;
  LocoSections[1].Sanding = 0;
  LocoSections[2].Sanding = 0;
  EXPECT_DOUBLE_EQ(GetAdhesion(0.283), 0.283);
  TriggerEvents[35].Active = 1;
  EXPECT_NEAR(GetAdhesion(0.283), 0.1, 1e-12);
  LocoSections[2].Sanding = 1;
  EXPECT_DOUBLE_EQ(GetAdhesion(0.283), 0.4);
  LocoSections[2].Sanding = 0;
}

TEST_F(TractionTest, SmallFormulas) {
  EXPECT_DOUBLE_EQ(CalcEptLineCurrent(2, 10), 4.0);
  EXPECT_FLOAT_EQ(CalcMotorCurrentFromForce(17.5f), 200);
  EXPECT_FLOAT_EQ(CalcMotorCurrentFromForce(207), 1300);
  EXPECT_FLOAT_EQ(CalcRectifiedMotorVoltage(25, 32, 0), 960);
  EXPECT_FLOAT_EQ(CalcRectifiedMotorVoltage(25, 0, 1000), 0);
  AmbientTemperature = 20;
  float oil = 20, water = 20;
  UpdateDieselTemperatures(oil, water, 0);
  EXPECT_FLOAT_EQ(oil, 20);
  EXPECT_FLOAT_EQ(water, 20);
  UpdateDieselTemperatures(oil, water, 1);
  EXPECT_GT(water, 20);
  EXPECT_GT(oil, 20);
}

TEST(TractionTables, LastEntriesAreInPlace) {
  // A value dropped from a long table shifts every later position: check each table's end.
  EXPECT_FLOAT_EQ(Vl80tRectifierTable[0][33], 20.5f);
  EXPECT_FLOAT_EQ(Vl80tRectifierTable[1][33], 7.5f);
  EXPECT_FLOAT_EQ(Vl80tRectifierTable[2][30], 0.001f);
  EXPECT_FLOAT_EQ(Vl80tRectifierTable[2][33], 0.012f);
  EXPECT_FLOAT_EQ(Vl80tRectifierTable[3][32], 0.12f);
  EXPECT_FLOAT_EQ(Chs7StartingResistance[20], 0);
  EXPECT_FLOAT_EQ(Chs7StartingResistance[38], 0);
  EXPECT_FLOAT_EQ(Chs7StartingResistance[55], 0.0469f);
  EXPECT_FLOAT_EQ(Chs2kStartingResistance[34], 0);
  EXPECT_FLOAT_EQ(Chs2kStartingResistance[45], 0.107983224f);
  EXPECT_FLOAT_EQ(Vl11mStartingResistance[18], 0);
  EXPECT_FLOAT_EQ(Vl11mStartingResistance[33], 0);
  EXPECT_FLOAT_EQ(Vl11mStartingResistance[47], 0.048f);
  EXPECT_DOUBLE_EQ(Chs4TractionTable[20][16], 57);
  EXPECT_FLOAT_EQ(Vl82TractionTable[18][2], 26);
}

}  // namespace

namespace {

TEST_F(TractionTest, RheostaticBrakeWithTheGroupEnergised) {
  ResetCircuitTables();
  RegisterCircuitElement(3591, 0, 0, 1, 0, 0, 0, 0);
  ElementById(3591).Potential = 1;
  float current = 0;
  EXPECT_NEAR(CalcRheostaticBrakeForce(1, current, 70, 1), 32.5f, 1e-4);  // m = 1 for motors 1-4 now
  EXPECT_NEAR(current, 4.3f * 260, 1e-2);
  EXPECT_NEAR(CalcRheostaticBrakeForce(5, current, 70, 1), 24.15f, 1e-4);  // 3592 still off
  ResetCircuitTables();
}

TEST_F(TractionTest, Vl80tMotorDrawsCurrentOnlyWithPower) {
  TWheelset w{};
  SpeedKmh = 0;
  UpdateVl80tTractionMotor(1, 1, w, 25000, 0, 1);
  EXPECT_EQ(RectifiedVoltage, 0);
  EXPECT_EQ(w.MotorCurrent, 0);
  // First notch at standstill: the rectified voltage drives current up, call by call, and pulls forward.
  float last = 0;
  for (int i = 0; i < 20; ++i) {
    UpdateVl80tTractionMotor(1, 1, w, 25000, 1, 1);
    EXPECT_GE(w.MotorCurrent, last);
    last = w.MotorCurrent;
  }
  EXPECT_GT(RectifiedVoltage, 0);
  EXPECT_GT(w.MotorCurrent, 0);
  EXPECT_LE(w.MotorCurrent, 2500);
  EXPECT_GT(w.TractionForce, 0);
  EXPECT_FLOAT_EQ(w.FieldCurrent, w.MotorCurrent);
  // Reverser back: the same current pulls backward.
  UpdateVl80tTractionMotor(1, -1, w, 25000, 1, 1);
  EXPECT_LT(w.TractionForce, 0);
  // Disabled wheelset: no voltage.
  UpdateVl80tTractionMotor(0, 1, w, 25000, 20, 1);
  EXPECT_EQ(RectifiedVoltage, 0);
}

TEST_F(TractionTest, Es5kCurrentSettlesUnderCurrentRegulation) {
  TWheelset w{};
  Bogies[1] = TBogie{};
  RectifiedVoltage = 1000;
  SpeedKmh = 0;
  for (int i = 0; i < 400; ++i) UpdateEs5kTractionMotor(1, 1, 0, 25000, 500, 0, 0.98f, 0, w);
  const float settled = w.MotorCurrent;
  EXPECT_GT(settled, 0);
  EXPECT_LE(settled, 2000);
  for (int i = 0; i < 40; ++i) UpdateEs5kTractionMotor(1, 1, 0, 25000, 500, 0, 0.98f, 0, w);
  EXPECT_NEAR(w.MotorCurrent, settled, settled * 0.05f);
  EXPECT_GT(w.TractionForce, 0);
  // Switched off: no target, the current decays toward 0.
  for (int i = 0; i < 400; ++i) UpdateEs5kTractionMotor(0, 1, 0, 25000, 500, 0, 0.98f, 0, w);
  EXPECT_LT(w.MotorCurrent, settled * 0.1f);
}

}  // namespace
