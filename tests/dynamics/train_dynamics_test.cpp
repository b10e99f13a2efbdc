// The dynamics step on one or two wheelsets: wheel speeds and slip, the ChS4 traction model,
// shoe brakes and their heat, handbrakes, rheostatic braking and the force totals.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/core/Train_Phisic.h"
#include "sim/core/sound.h"
#include "tests/dynamics/dynamics_fixture.h"
#include "tests/sound/fake_sound_sink.h"

namespace {

constexpr std::uint32_t kMotor = 500;
constexpr std::int32_t kCylinder = 9111;

class TrainDynamics : public DynamicsFixture {
 protected:
  // Leaves both wheelsets pulling at notch 12 and sharing one brake cylinder, so a single
  // SetCylinder call brakes the two together. A test that needs the brakes alone drops the motor
  // element's potential to 0 first.
  void SetUp() override {
    DynamicsFixture::SetUp();
    MotorBogie(kMotor, 2, 202);
    RegisterAirVolume(kCylinder, 23.0f, 0.0f);
    LocoBrakeForceFactor = 12.0f;
    for (int i = 1; i <= 2; ++i) Wheelsets[i].BrakeVolumeId = kCylinder;
    LocoSections[1].ControllerPosition = 12.0f;
    // The same speed in m/s and km/h (5 x 3.6 = 18); the two globals are set by hand here and have
    // to agree.
    TrainSpeed = 5.0;
    SpeedKmh = 18.0;
    CatenaryVoltage = 25.0;  // the ChS4 force table is for 25 kV
  }
  static void SetCylinder(float p) { AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(kCylinder))].Pressure = p; }
};

TEST_F(TrainDynamics, Chs4MotorForceFollowsTheReverserAndSumsOverWheelsets) {
  // At 25 kV the voltage factor is 1, so f is the plain table value, 143 at 18 km/h. A wheelset
  // then gives 143 / 6 = 23.83 and the pair 47.67.
  const float f = CalcChs4TractionForce(12.0f, 5.0f, 0.0f);
  ASSERT_GT(f, 0.0f);
  for (int direction : {1, 0, -1}) {
    Bogies[1].Direction = static_cast<std::int8_t>(direction);
    StepTrainDynamics();
    EXPECT_FLOAT_EQ(Wheelsets[1].TractionForce, f * direction / 6.0f) << direction;
    EXPECT_NEAR(TotalTractionForce, 2.0 * f * direction / 6.0, 1e-4) << direction;
    // The current comes from the full force f, not the wheelset's sixth, and from its magnitude,
    // so running in reverse draws the same amps; with the reverser at 0 it is the current for zero
    // force.
    EXPECT_FLOAT_EQ(Wheelsets[1].MotorCurrent, CalcMotorCurrentFromForce(std::fabs(f * direction))) << direction;
  }
  ElementById(kMotor).Potential = 0;
  Bogies[1].Direction = 1;
  StepTrainDynamics();
  EXPECT_EQ(TotalTractionForce, 0.0);
}

// The controller is still at notch 12 from SetUp, so the zero force comes from the bogie's braking
// flag and not from a missing notch.
TEST_F(TrainDynamics, RheostaticBrakingBogieGivesNoTractiveForce) {
  for (int i = 1; i <= 2; ++i) Wheelsets[i].MotorCode = 207;
  Bogies[1].RheostaticBrake = 1;
  StepTrainDynamics();
  EXPECT_EQ(Wheelsets[1].TractionForce, 0.0f);
  EXPECT_EQ(TotalTractionForce, 0.0);
}

struct ShoeCase {
  float pressure;
  bool handbrake;
  double speed;  // m/s
  double force;
};

class ShoeBrake : public TrainDynamics, public ::testing::WithParamInterface<ShoeCase> {};

// Pressure over 4 times LocoBrakeForceFactor times 2.7 is the force at standstill; speed v in km/h
// scales it by (v + 100) / (5v + 100).
TEST_P(ShoeBrake, ForceFromCylinderPressureAndHandbrake) {
  const ShoeCase c = GetParam();
  ElementById(kMotor).Potential = 0;
  SetCylinder(c.pressure);
  // Volume id 0 detaches the cylinder from both wheelsets, which leaves the handbrake as the one
  // source of force.
  if (c.handbrake) {
    Wheelsets[1].BrakeVolumeId = 0;
    Wheelsets[2].BrakeVolumeId = 0;
    HandbrakeCount = 1;
    Handbrakes[1].Applied = 1;
    HandbrakeIndex[1] = 1;
  }
  // SpeedKmh is not set along with it, yet the 10 m/s case expects the force for 36 km/h: the shoe
  // force follows TrainSpeed.
  TrainSpeed = c.speed;
  StepTrainDynamics();
  EXPECT_NEAR(Wheelsets[1].BrakeForce, c.force, 1e-4);
}

// Worked out for 4.0 in the cylinder: 1 x 12 x 2.7 = 32.4 at rest, and 136 x 32.4 / 280 = 15.74 at
// 36 km/h.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShoeBrake,
    ::testing::Values(ShoeCase{0.15f, false, 0.0, 0.0},           // at the threshold: released
                      ShoeCase{4.0f, false, 0.0, 4.0 / 4 * 12 * 2.7},  // at standstill
                      ShoeCase{4.0f, false, 10.0, (36.0 + 100) * (4.0 / 4 * 12 * 2.7) / (5 * 36.0 + 100)},
                      ShoeCase{0.0f, true, 10.0, 5.0}));  // handbrake without a cylinder

// At 18 km/h, 40 braked steps add 1.0 of heat and 20 released steps take 0.5 off, 0.025 a step
// both ways. The release pressure 0.15 is the threshold itself, which still counts as released.
TEST_F(TrainDynamics, ShoesHeatWhileBrakingAboveTenKmhAndCoolOtherwise) {
  ElementById(kMotor).Potential = 0;
  SetCylinder(3.0f);
  for (int i = 0; i < 40; ++i) StepTrainDynamics();
  EXPECT_NEAR(Wheelsets[1].ShoeHeat, 1.0f, 1e-4);
  SetCylinder(0.15f);
  for (int i = 0; i < 20; ++i) StepTrainDynamics();
  EXPECT_NEAR(Wheelsets[1].ShoeHeat, 0.5f, 1e-4);
  // Only wheelset 1 is put at the limit, so one more braked step must count one overheat although
  // both wheelsets are braking.
  Wheelsets[1].ShoeHeat = 100.0f;
  SetCylinder(3.0f);
  OverheatCount = 0;
  StepTrainDynamics();
  EXPECT_EQ(OverheatCount, 1);
}

TEST_F(TrainDynamics, SlippingWheelRunsAwayUpTo45ThenSnapsBackLockedWheelStands) {
  Wheelsets[1].SlipState = 2;
  Wheelsets[1].WheelSpeed = 44.9f;
  StepTrainDynamics();
  EXPECT_NEAR(Wheelsets[1].WheelSpeed, 44.95f, 1e-4);
  EXPECT_NEAR(Wheelsets[1].WheelSpeedKmh, 3.6f * 44.95f, 1e-3);
  Wheelsets[1].WheelSpeed = 44.99f;
  StepTrainDynamics();
  EXPECT_NEAR(Wheelsets[1].WheelSpeed, 45.04f, 1e-4);
  StepTrainDynamics();
  EXPECT_FLOAT_EQ(Wheelsets[1].WheelSpeed, 5.0f);
  EXPECT_FLOAT_EQ(Wheelsets[2].WheelSpeedKmh, 18.0f);
  // State 1 is the locked wheel: it stands at 0 while the train keeps moving at 5 m/s.
  Wheelsets[1].SlipState = 1;
  StepTrainDynamics();
  EXPECT_EQ(Wheelsets[1].WheelSpeed, 0.0f);
}

// The sign of MotorElementId selects the contact's sense and its magnitude the element, so 600 and
// -600 drive the same relay. The motor draws far more than 1 A here, which closes the normal
// contact and opens the inverted one.
TEST_F(TrainDynamics, OverloadContactFollowsTheMotorCurrent) {
  RegisterCircuitElement(600, 100, 0, 0, 0, 0, 0, 0);
  Wheelsets[1].MotorElementId = 600;  // the overload relay
  Wheelsets[1].MotorParameter = 1;    // trips above 1 A
  StepTrainDynamics();
  EXPECT_EQ(ElementById(600).Contact, 1);
  Wheelsets[1].MotorElementId = -600;  // inverted contact
  StepTrainDynamics();
  EXPECT_EQ(ElementById(600).Contact, 0);
}

// Each pantograph rises from its own air volume when the section names a second one; a section
// with one volume raises both from it.
TEST_F(TrainDynamics, SecondPantographRisesFromItsOwnVolume) {
  RegisterCircuitElement(701, 100, 0, 0, 0, 0, 0, 0);
  RegisterCircuitElement(702, 100, 0, 0, 0, 0, 0, 0);
  RegisterAirVolume(9301, 5.0f, 0.0f);
  RegisterAirVolume(9302, 5.0f, 0.0f);
  auto setPressure = [](std::int32_t id, float p) {
    AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(id))].Pressure = p;
  };
  TLocoSection& s = LocoSections[1];
  s.SectionParam5 = 701;
  s.SectionParam6 = 702;
  s.PantographVolumeId = 9301;
  struct Case {
    std::uint32_t volume2;
    float p1, p2;
    double command1, command2;
  };
  // In the last case the second volume holds 3.0 but is not named by the section, so neither
  // pantograph may rise from it.
  const Case cases[] = {
      {9302, 0.0f, 3.0f, 0.0, 1.0},  // only the second volume is charged
      {9302, 3.0f, 0.0f, 1.0, 0.0},  // only the first
      {0, 3.0f, 0.0f, 1.0, 1.0},     // no second volume: both from the first
      {0, 0.0f, 3.0f, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    s.PantographVolumeId2 = c.volume2;
    // 0.5 is neither of the expected results, so a command the step failed to write would show.
    s.PantographCommand1 = s.PantographCommand2 = 0.5;
    setPressure(9301, c.p1);
    setPressure(9302, c.p2);
    StepTrainDynamics();
    EXPECT_EQ(s.PantographCommand1, c.command1) << "volume2 " << c.volume2 << " p1 " << c.p1;
    EXPECT_EQ(s.PantographCommand2, c.command2) << "volume2 " << c.volume2 << " p2 " << c.p2;
  }
}

}  // namespace

namespace {

class DynamicsTables : public TrainDynamics {
 protected:
  // As a fixture member it is in place before SetUp and until after TearDown, so every step's
  // sounds land in its slots.
  orvtest::ScopedFakeSoundSink sink_;
};

TEST_F(DynamicsTables, PantographCommandFromItsCylinderAndContactFromItsPosition) {
  constexpr std::uint32_t kPantograph = 700;
  constexpr std::int32_t kPantographCylinder = 9200;
  RegisterCircuitElement(kPantograph, 100, 0, 0, 0, 0, 0, 0);
  RegisterAirVolume(kPantographCylinder, 10.0f, 0.0f);
  // A cylinder at 2.0 or more commands 1 and a lower one 0, except that a command of exactly -1
  // survives full pressure, while -0.99 does not. The contact closes strictly above position 0.75
  // and ignores the cylinder: 0.751 closes it even with no pressure.
  struct Case {
    float cylinder;
    double commandBefore, position;
    double command;
    std::uint8_t contact;
  } cases[] = {
      {2.0f, 0.0, 0.8, 1.0, 1},  {1.99f, 1.0, 0.75, 0.0, 0}, {5.0f, -1.0, 0.76, -1.0, 1},
      {1.0f, -0.5, 0.0, 0.0, 0}, {2.5f, -0.99, 1.0, 1.0, 1}, {0.0f, 1.0, 0.751, 0.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cylinder " << c.cylinder << ", command " << c.commandBefore << ", position "
                                      << c.position);
    TLocoSection& s = LocoSections[1];
    s.SectionParam5 = kPantograph;
    s.SectionParam6 = 0;
    s.PantographVolumeId = kPantographCylinder;
    s.PantographCommand1 = c.commandBefore;
    s.PantographCommand2 = 0.5;
    s.PantographSymbols[0].Raised = c.position;
    AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(kPantographCylinder))].Pressure = c.cylinder;
    // A stale value that is neither 0 nor 1, so the step has to write the contact in both
    // outcomes.
    ElementById(kPantograph).Contact = 7;
    StepTrainDynamics();
    EXPECT_EQ(s.PantographCommand1, c.command);
    EXPECT_EQ(ElementById(kPantograph).Contact, c.contact);
    EXPECT_EQ(s.PantographCommand2, 0.5) << "no second pantograph: its command stays";
  }
}

TEST_F(DynamicsTables, BrakeSquealFromTheFirstCylinderAndTheFirstWagonGroup) {
  ElementById(kMotor).Potential = 0;
  struct Case {
    float cylinder;       // wheelset 1's brake cylinder
    int groups;           // wagon groups (0: no wagons)
    float groupCylinder;  // group 1's cylinder
    double trainSpeed;    // m/s
    bool squeal, screech;
  } cases[] = {
      {2.0f, 0, 0, 5.0, true, false},      {2.0f, 1, 0.34f, 5.0, true, false}, {0.0f, 1, 0.36f, -5.0, false, false},
      {0.0f, 1, 0.64f, -5.0, true, false}, {0.5f, 0, 0, 5.0, false, false},    {0.52f, 0, 0, 5.0, true, false},
      {3.0f, 2, 1.0f, 0.5, false, true},   {3.0f, 0, 0, 0.05, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cylinder " << c.cylinder << ", group " << c.groupCylinder << ", speed "
                                      << c.trainSpeed);
    SetCylinder(c.cylinder);
    // Wagon groups count from 1: element 0 stays as a filler and the first appended group becomes
    // Wagons[1].
    Wagons.Resize(1);
    for (int i = 0; i < c.groups; ++i) {
      TWagon g{};
      g.BrakeCylinder.Volume = 23;
      // Later groups get a high pressure that would raise the gain if the step read any group but
      // the first.
      g.BrakeCylinder.Pressure = i == 0 ? c.groupCylinder : 4.0f;
      Wagons.Append() = g;
    }
    WagonCount = static_cast<std::int8_t>(c.groups);
    TrainSpeed = c.trainSpeed;
    // Both slots are stopped first so that a sound left playing by the previous case cannot pass
    // for this one's.
    SetSlotState(0, 12, 0);
    SetSlotState(0, 13, 0);
    StepTrainDynamics();
    // Brake value: the cylinder's half plus a twentieth of ten times the group's cylinder, rounded.
    const double value = c.cylinder / 2.0 + (c.groups ? std::nearbyint(10.0 * c.groupCylinder) : 0.0) / 20.0;
    // The gain is expected even when neither sound plays. For cylinder 3.0 and group 1.0: 1.5 + 10
    // / 20 = 2.0, a gain of 0.1.
    EXPECT_FLOAT_EQ(sink_->Slots[12].Gain, static_cast<float>(value / 20.0));
    EXPECT_EQ(sink_->Slots[12].Playing, c.squeal);
    EXPECT_EQ(sink_->Slots[13].Playing, c.screech);
  }
  WagonCount = 0;
}

// The wheelsets keep motor code 202 throughout; LocomotiveType alone decides whether the set point
// is rewritten.
TEST_F(DynamicsTables, BogieCurrentIsTheMeanOfItsMotorsAndFeedsTheChs4FamilyVoltage) {
  LocoSections[1].LineVoltage = 25.0f;
  struct Case {
    std::uint16_t type;
    std::int8_t motors;
    bool setpoint;
  } cases[] = {{523, 2, true}, {524, 3, true}, {621, 2, true}, {812, 1, true}, {880, 2, false}, {2070, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << ", " << int(c.motors) << " motors");
    LocomotiveType = c.type;
    Bogies[1].AxlesPerBogie = c.motors;
    // A marker no rectified voltage should match; types 880 and 2070 must leave it untouched.
    Bogies[1].Setpoint = -3.0f;
    StepTrainDynamics();
    // The divisor is AxlesPerBogie, not the number of wheelsets found: two motors at 965.1 A give
    // 965.1 for 2, 643.4 for 3 and 1930.2 for 1.
    const float mean = (Wheelsets[1].MotorCurrent + Wheelsets[2].MotorCurrent) / c.motors;
    ASSERT_GT(Wheelsets[1].MotorCurrent, 0.0f);
    EXPECT_FLOAT_EQ(Bogies[1].BogieCurrent, mean);
    // The voltage is computed from the bogie current of this same step, so the mean has to be
    // taken before the set point.
    EXPECT_FLOAT_EQ(
        Bogies[1].Setpoint,
        c.setpoint ? static_cast<float>(CalcRectifiedMotorVoltage(25.0f, 12.0f, Bogies[1].BogieCurrent)) : -3.0f);
  }
}

}  // namespace
