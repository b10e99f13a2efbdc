// The ED4M's steps: the line voltage, the traction flags, the set point's ramps and electric
// braking, the compressor and its governor, the traction-motor sound, the hint line, and the air
// step's EPT command and vent cock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/locos/ed4m/ed4m_fixture.h"

namespace ed4mtest {
namespace {

// A fixed share of the gap closes on each tick, by the expected numbers: with 7.5% a tick the line
// reads 3.3 * (1 - 0.925^11) = 1.90 after eleven ticks and 2.005 after twelve. The cap of 100
// ticks ends the loop if the voltage never rises.
TEST_F(Ed4m, TheLineVoltageFollowsThePantographsOnlyUnderDirectCurrent) {
  CatenaryVoltage = 3.3;
  Ed4mPantographUp = 1;
  int ticks = 0;
  while (Ed4mLineVoltage <= 2.0 && ticks < 100) {
    Ed4mStepOutputs();
    ++ticks;
  }
  EXPECT_EQ(ticks, 12) << "above 2.0 kV on the twelfth tick";
  for (int i = 0; i < 400; ++i) Ed4mStepOutputs();
  EXPECT_NEAR(Ed4mLineVoltage, 3.3, 1e-6);
  Ed4mPantographUp = 0;
  for (int i = 0; i < 400; ++i) Ed4mStepOutputs();
  EXPECT_GT(Ed4mLineVoltage, 0.0) << "decays toward 0 without reaching it";
  EXPECT_LT(Ed4mLineVoltage, 0.01);
  for (const double supply : {27.5, 10.0}) {
    Ed4mPantographUp = 1;
    // Starting from 3.0 shows that a wrong supply zeroes the line in one tick instead of letting
    // it decay. The limit is exclusive: exactly 10.0 no longer counts as direct current.
    Ed4mLineVoltage = 3.0;
    CatenaryVoltage = supply;
    Ed4mStepOutputs();
    EXPECT_EQ(Ed4mLineVoltage, 0.0) << supply;
  }
}

TEST_F(Ed4m, TractionFlagsAreCopiedToEveryBogieAndHeldWhileTheLineIsDead) {
  Powered();
  // Only bogie 1 is set, so -1 on bogies 2 to 4 can come only from the step's copy.
  Bogies[1].Direction = -1;
  Equipment();
  ASSERT_EQ(BogieCount, 4);
  for (int b = 1; b <= 4; ++b) {
    EXPECT_EQ(Bogie(b).TractionEnabled, 1) << b;
    EXPECT_EQ(Bogie(b).Direction, -1) << b;
  }
  // At exactly 0 kV the step leaves the flags as they were, even with the main switch already off.
  // The smallest live voltage, 0.001, is enough for the open switch to clear them.
  Ed4mLineVoltage = 0.0;
  Ed4mMainSwitch = 0;
  Equipment();
  for (int b = 1; b <= 4; ++b) EXPECT_EQ(Bogie(b).TractionEnabled, 1) << "kept at 0 kV: " << b;
  Ed4mLineVoltage = 0.001;
  Equipment();
  for (int b = 1; b <= 4; ++b) EXPECT_EQ(Bogie(b).TractionEnabled, 0) << b;
}

// Each call adds 0.2 until the cap of position 1, so four calls give 0.8 and twenty more change
// nothing.
TEST_F(Ed4m, PositionOneReachesPointEightAfterFourCallsAndStays) {
  Powered();
  Ed4mController = 1;
  for (int call = 1; call <= 4; ++call) {
    Equipment();
    EXPECT_NEAR(P(), 0.2 * call, 1e-5) << call;
  }
  Equipment(20);
  EXPECT_NEAR(P(), 0.8, 1e-5);
}

TEST_F(Ed4m, HigherPositionsOnlyRaiseTheSetPointAndStopAtTheMotorForceLimit) {
  Powered();
  Ed4mController = 5;
  // The climb goes in steps of 0.2 and ends with the first step whose motor force reaches 17 kN.
  // That is why the value one step lower must still be under the limit. The force is worked out
  // for a speed of 0, as the unit stands.
  Equipment(200);
  const float sp = P();
  EXPECT_GE(CalcEd4mMotorForce(sp, 0), 17.0f) << "stops once one motor would reach 17 kN";
  EXPECT_LT(CalcEd4mMotorForce(sp - 0.2f, 0), 17.0f);
  EXPECT_LT(sp, 17.8f);
  Ed4mController = 1;
  Equipment(10);
  EXPECT_EQ(P(), sp) << "back from 5 to 1 keeps the set point";
  // At speed the force test lets it climb to the position's cap.
  Wheelsets[1].WheelSpeedKmh = 120.0f;
  struct Cap {
    int position;
    float cap;
  };
  for (const Cap c : {Cap{2, 8.8f}, {3, 10.8f}, {4, 15.8f}, {5, 17.8f}}) {
    // The set point has to be cleared by hand, since a higher position only raises it and the
    // previous row's value would hide this row's climb. The highest cap, 17.8, takes 89 steps of
    // 0.2, so 200 calls are enough. The last step may pass the cap, but by less than 0.2.
    P() = 0;
    Ed4mController = static_cast<std::int8_t>(c.position);
    Equipment(200);
    EXPECT_GE(P(), c.cap - 1e-4f) << c.position;
    EXPECT_LT(P(), c.cap + 0.2f) << c.position;
  }
  Ed4mController = 0;
  Equipment();
  EXPECT_EQ(P(), 0.0f) << "position 0 clears it";
}

TEST_F(Ed4m, ElectricBrakingSetPointsAndTheCylinderCutOff) {
  Powered();
  struct Case {
    int position;
    float cylinder;
    float setpoint;
  };
  for (const Case c :
       {Case{-1, 0, -0.25f}, {-2, 0, -0.625f}, {-3, 0, -1.0f}, {-4, 0, -1.0f}, {-5, 0.9f, -1.0f}, {-2, 1.5f, 0.0f}}) {
    Ed4mController = static_cast<std::int8_t>(c.position);
    Air(17).Pressure = c.cylinder;
    Equipment();
    EXPECT_EQ(P(), c.setpoint) << c.position << " with " << c.cylinder;
  }
}

// Both voltage limits are exclusive: 1.0 and 10.0 stop the compressor, 9.9 runs it. A running
// compressor adds 0.002 to volume 8 in one call and plays slot 21. The last row has a good voltage
// but lowered pantographs, which is enough to stop it.
TEST_F(Ed4m, TheCompressorRunsWithEverythingOnBetweenOneAndTenKilovolts) {
  Powered();
  struct Case {
    double volts;
    bool pantographs;
    bool runs;
  };
  for (const Case c :
       {Case{3.3, true, true}, {1.0, true, false}, {9.9, true, true}, {10.0, true, false}, {3.3, false, false}}) {
    Ed4mCompressorOn = 1;
    Ed4mPantographUp = c.pantographs ? 1 : 0;
    Ed4mLineVoltage = c.volts;
    Air(8).Pressure = 6.0f;
    Equipment();
    EXPECT_NEAR(Air(8).Pressure, c.runs ? 6.002f : 6.0f, 1e-6) << c.volts;
    EXPECT_EQ(sound_.Slots[21].Playing, c.runs) << c.volts;
  }
}

// Between the two limits the governor keeps its state, so 7.0 gives 0 after 0 and 1 after 1. The
// upper limit is exclusive: 8.0 keeps the compressor on and 8.01 switches it off. Switching on
// also needs a live line, for which 0.001 kV is enough.
TEST_F(Ed4m, TheGovernorSwitchesOnBelowSixAndAHalfAndOffAboveEight) {
  Powered();
  struct Case {
    float pressure;
    double volts;
    int before, after;
  };
  for (const Case c : {Case{7.0f, 3.3, 0, 0},
                       {6.4f, 3.3, 0, 1},
                       {7.0f, 3.3, 1, 1},
                       {8.0f, 3.3, 1, 1},
                       {8.01f, 3.3, 1, 0},
                       {6.0f, 0.0, 0, 0},
                       {6.0f, 0.001, 0, 1}}) {
    Ed4mCompressorOn = static_cast<std::int8_t>(c.before);
    Ed4mLineVoltage = c.volts;
    Air(8).Pressure = c.pressure;
    // Only the governor here: the valve's feed from the main reservoir would blur the limits.
    BrakeValveCode = ValveLap;
    Ed4mStepPneumatics();
    EXPECT_EQ(Ed4mCompressorOn, c.after) << c.pressure << " bar, " << c.volts << " kV, before " << c.before;
  }
  // Pantographs down, the line decaying but alive: the governor asks, the compressor does not run.
  Ed4mPantographUp = 0;
  // The table's last row has left the line at 0.001 kV. The request alone must not add any
  // pressure.
  Ed4mCompressorOn = 1;
  Air(8).Pressure = 6.0f;
  Equipment();
  EXPECT_EQ(Air(8).Pressure, 6.0f);
}

TEST_F(Ed4m, TheControllersBrakingPositionsCommandTheEpt) {
  Powered();
  // The valve in release asks for no braking, so a command other than 0 can come only from the
  // controller. The rows go from 2 down to 1, which shows that an earlier, stronger command is not
  // kept.
  BrakeValveCode = ValveRelease;
  EptPower = 1;
  struct Case {
    int position;
    int command;
  };
  for (const Case c : {Case{-4, 2}, {-5, 2}, {-1, 1}, {-3, 1}}) {
    Ed4mController = static_cast<std::int8_t>(c.position);
    Ed4mStepPneumatics();
    EXPECT_EQ(EptCommand, c.command) << c.position;
  }
  Ed4mController = 1;
  Ed4mStepPneumatics();
  EXPECT_EQ(EptCommand, 0) << "at 1 the valve alone sets the command";
}

TEST_F(Ed4m, TheVentCockEmptiesTheHeadCarsPipe) {
  LocoSections[1].Brake.BrakePipe.Pressure = 5.0f;
  AirCocks[static_cast<std::size_t>(AirCockIndexOf(2))].Open = 1;
  // The key cock, id 1, is shut so that the brake valve cannot refill the pipe while the vent
  // cock, id 2, empties it.
  AirCocks[static_cast<std::size_t>(AirCockIndexOf(1))].Open = 0;
  // The loop ends at or below zero, so the exact 0.0 checked next also shows that the last step
  // does not leave a negative pressure.
  for (int i = 0; i < 20000 && LocoSections[1].Brake.BrakePipe.Pressure > 0; ++i) Ed4mStepPneumatics();
  EXPECT_EQ(LocoSections[1].Brake.BrakePipe.Pressure, 0.0f);
  Ed4mStepPneumatics();
  EXPECT_EQ(LocoSections[1].Brake.BrakePipe.Pressure, 0.0f) << "and stays there";
}

TEST_F(Ed4m, TheHintLineAsksForTheNextStepLastRuleWins) {
  // The line is rebuilt on every call, since changing a switch does not update it by itself. The
  // checks compare only its beginning, the entry and its key.
  const auto hint = [] {
    Ed4mBuildHintLine();
    return HintLine.Get();
  };
  // Everything off: the pantographs first (step 9 beats step 6).
  EXPECT_EQ(hint().rfind("E170 Shift+O", 0), 0u) << hint();
  Ed4mPantographUp = 1;
  EXPECT_EQ(hint().rfind("E172 Shift+P", 0), 0u) << hint();
  // With the main switch still off, a controller away from 0 comes first: D brings it down from 3,
  // A brings it up from -1.
  Ed4mController = 3;
  EXPECT_EQ(hint().rfind("E175 D", 0), 0u) << hint();
  Ed4mController = -1;
  EXPECT_EQ(hint().rfind("E175 A", 0), 0u) << hint();
  Ed4mController = 0;
  Ed4mMainSwitch = 1;
  EXPECT_EQ(hint().rfind("E164 Shift+N", 0), 0u) << hint();
  SetControl(EmuEpkKeyId, 1);
  EpkArmed = 1;  // the safety device's own hints stay quiet
  EpkChamberPressure = 5.0f;
  EXPECT_EQ(hint().rfind("E184 Shift+V", 0), 0u) << hint();
  EptPower = 1;
  EXPECT_EQ(hint().rfind("E194 Y", 0), 0u) << hint();
  EmuDoorSwitch2 = 1;
  EXPECT_EQ(hint().rfind("E193 T", 0), 0u) << hint();
  EmuDoorSwitch1 = 1;
  EXPECT_EQ(hint().rfind("E162 W", 0), 0u) << hint();
  Bogies[1].Direction = 1;
  EXPECT_EQ(hint().rfind("E160", 0), 0u) << hint();
}

TEST_F(Ed4m, TheMotorSoundFollowsTheFirstWheelsetsForceOnceASecond) {
  Wheelsets[1].TractionForce = 60.0f;
  SpeedKmh = 10;
  Ed4mStepEverySecond();
  EXPECT_TRUE(sound_.Slots[19].Playing);
  EXPECT_NEAR(sound_.Slots[19].Gain, 0.4f, 1e-6);
  // The force stays at 60, so the standstill alone silences the motor.
  SpeedKmh = 0;
  Ed4mStepEverySecond();
  EXPECT_FALSE(sound_.Slots[19].Playing);
}

// The controller's EPT command overrides the brake valve's before the head car's distributor
// reads it, and gauge 3's volume copies the head car's cylinder after the distributor has
// worked: in release with the controller at -4 the cylinder fills, and volume 17 shows its
// pressure of the same call.
TEST_F(Ed4m, StepOrderTheControllersCommandBeforeTheDistributorTheGaugeAfterIt) {
  Powered();
  BrakeValveCode = ValveRelease;
  EptPower = 1;
  Ed4mController = -4;
  TWagon& head = LocoSections[1].Brake;
  // Pipe and auxiliary reservoir start level, so the air side gives the distributor no reason to
  // brake and the filling must come from the EPT command.
  head.BrakePipe.Pressure = 5.0f;
  head.AuxReservoir.Pressure = 5.0f;
  head.BrakeCylinder.Pressure = 0.0f;
  Air(8).Pressure = 8.0f;
  Air(17).Pressure = 0.0f;
  for (int i = 0; i < 40; ++i) {
    Ed4mStepPneumatics();
    // The comparison is exact and made after every call. A copy taken before the distributor would
    // lag one call behind and fail as soon as the cylinder starts to fill.
    ASSERT_EQ(Air(17).Pressure, head.BrakeCylinder.Pressure) << "call " << i;
  }
  // Without this check the loop would also pass with both pressures staying at 0.
  EXPECT_GT(head.BrakeCylinder.Pressure, 0.5f) << "the distributor braked on the controller's command";
}

}  // namespace
}  // namespace ed4mtest
