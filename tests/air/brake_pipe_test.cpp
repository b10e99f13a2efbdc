// The brake pipe along the wagon groups and the passenger and freight air distributors.
#include "tests/air/air_fixture.h"

namespace orvtest {
namespace {

// Sets up one locomotive section with a pipe of volume 40 at 5.0 and no wagons. Tests either pass
// a single group straight to a distributor function or build a train and step the whole pipe.
class BrakePipe : public AirTest {
 protected:
  void SetUp() override {
    AirTest::SetUp();
    // SetEvent writes into existing rows, so the rows must be there before a test switches an
    // event.
    AddEventRows();
    LocoSectionCount = 1;
    LocoPipe() = Volume(40, 5.0f);
  }
  // Returns a reference, so tests both set and read the locomotive's pipe through it.
  static TAirVolume& LocoPipe() { return LocoSections[1].Brake.BrakePipe; }
  static TWagon& Group(int i) { return Wagons[static_cast<std::size_t>(i)]; }

  // A train of `groups` groups of `cars` cars, charged to 5.0, coupled with its end cock open.
  static void MakeTrain(int groups, int cars, bool freight) {
    Freight = freight ? 1 : 0;
    WagonsAmount = groups * cars;
    // Slot 0 is kept as an unused place, so that the groups appended next are numbered from 1.
    Wagons.Resize(1);
    // With more than one group, the working and reference chambers start at 0.97 x 5.0 = 4.85
    // instead of 5.0.
    for (int i = 0; i < groups; ++i) Wagons.Append() = MakeGroup(cars, freight, 5.0f, groups > 1);
    WagonCount = static_cast<std::int8_t>(groups);
  }
};

TEST_F(BrakePipe, PassengerDistributorStateByPipeToReservoirDifference) {
  struct Case {
    double difference;  // pipe - auxiliary reservoir
    int state;
  };
  // Starting from lap (4), which moves no air, so the difference is the one given.
  const Case cases[] = {{-0.05, 3}, {-0.5, 5}, {-1.5, 6}, {0.5, 2},   {1.5, 1},
                        {-0.02, 4}, {0.05, 4}, {-0.1, 5}, {-1.01, 6}, {1.01, 1}};
  for (const Case c : cases) {
    TWagon g = MakeGroup(5, false, 4.0f, true);
    g.DistributorState = 4;
    g.BrakePipe.Pressure = static_cast<float>(4.0 + c.difference);
    UpdatePassengerAirDistributor(0, 0, g, 1.3f);
    EXPECT_EQ(g.DistributorState, c.state) << "difference " << c.difference;
  }
}

TEST_F(BrakePipe, PassengerLeakageOnlyWhileCharging) {
  struct Case {
    int state;
    float density;
    bool leaks;
  };
  for (const Case c : {Case{2, 1.0f, true}, Case{1, 1.0f, false}, Case{2, 0.0f, false}}) {
    TMdensity = c.density;
    // Pipe and reservoir start equal at 5.0, so flow between them cannot lower both; a drop in
    // both shows leakage.
    TWagon g = MakeGroup(5, false, 5.0f, true);
    g.DistributorState = static_cast<std::uint16_t>(c.state);
    UpdatePassengerAirDistributor(0, 0, g, 1.3f);
    EXPECT_EQ(g.BrakePipe.Pressure < 5.0f, c.leaks) << "state " << c.state << ", density " << c.density;
    EXPECT_EQ(g.AuxReservoir.Pressure < 5.0f, c.leaks) << "state " << c.state << ", density " << c.density;
  }
}

TEST_F(BrakePipe, FreightLeakageAlwaysUnlessTheDensityIsZero) {
  for (const float density : {1.0f, 0.0f}) {
    TMdensity = density;
    TWagon g = MakeGroup(10, true, 5.0f, false);
    UpdateFreightAirDistributor(g);
    // The pipe must drop exactly when the density is above zero: with 1.0 it leaks, with 0.0 it
    // stays at 5.0.
    EXPECT_EQ(g.BrakePipe.Pressure<5.0f, density> 0) << density;
  }
}

TEST_F(BrakePipe, FreightDistributorSettlesItsCylinder) {
  TWagon g = MakeGroup(10, true, 4.6f, true);
  g.DistributorState = 10;  // not at rest: the reference chamber keeps its charge
  // The builder charged both chambers to 0.97 x 4.6 = 4.462, so they are set here to give the
  // wanted difference of 0.4.
  g.WorkingChamber.Pressure = 4.6f;
  g.ReferenceChamber.Pressure = 5.0f;
  UpdateFreightAirDistributor(g);
  EXPECT_EQ(g.DistributorState, 10);  // 0.4 below the reference: 1.0 in the cylinder
  EXPECT_EQ(g.EptAction, 0);          // pipe and working chamber agree: lap
  EXPECT_GT(g.BrakeCylinder.Pressure, 0.0f);
  // The regulator's orifice narrows with the remaining difference: the approach is slow at the end.
  for (int call = 0; call < 1000; ++call) {
    // The locomotive holds the pipe; the chambers stay where they are.
    g.BrakePipe.Pressure = g.WorkingChamber.Pressure = 4.6f;
    // Pinning the pressures before every call keeps the difference at 0.4, so the cylinder's
    // target stays at 1.0 while it fills.
    g.ReferenceChamber.Pressure = 5.0f;
    UpdateFreightAirDistributor(g);
  }
  EXPECT_EQ(g.DistributorState, 10);
  EXPECT_NEAR(g.BrakeCylinder.Pressure, 1.0, 0.02);
  // Once the cylinder is near its target, little flow may remain.
  EXPECT_LT(g.ReleaseAmount, 0.02);
}

TEST_F(BrakePipe, FreightModeFollowsThePipeAgainstTheWorkingChamber) {
  struct Case {
    float pipe;
    std::uint8_t mode;
  };
  // The working chamber is at 4.8: a pipe 0.1 above it gives 1, 0.1 below gives 255, and 0.01
  // either way gives 0.
  for (const Case c : {Case{4.9f, 1}, Case{4.7f, 255}, Case{4.81f, 0}, Case{4.79f, 0}}) {
    TWagon g = MakeGroup(10, true, 4.8f, false);
    g.AuxReservoir.Pressure = 5.0f;
    g.BrakePipe.Pressure = c.pipe;
    UpdateFreightAirDistributor(g);
    EXPECT_EQ(g.EptAction, c.mode) << c.pipe;
  }
}

TEST_F(BrakePipe, OpenEndCockWithoutWagonsEmptiesThePipe) {
  TAirVolume expect = LocoPipe();
  // The expected value comes from venting a copy once with coefficient 10, so the test checks
  // which opening is used and not the venting formula itself.
  VentAirVolume(expect, 10);
  StepBrakePipe(1);
  EXPECT_FLOAT_EQ(LocoPipe().Pressure, expect.Pressure);
  for (int call = 0; call < 2000; ++call) StepBrakePipe(1);
  // The pipe must reach exactly 0 and not merely come close to it.
  EXPECT_EQ(LocoPipe().Pressure, 0.0f);

  LocoPipe().Pressure = 5.0f;
  // With the end cock closed and no wagons the pipe has nowhere to lose air, so it must hold 5.0
  // exactly.
  for (int call = 0; call < 100; ++call) StepBrakePipe(0);
  EXPECT_EQ(LocoPipe().Pressure, 5.0f);

  // Wagons that exist but are uncoupled count as none.
  MakeTrain(2, 5, false);
  TrainCoupled = 0;
  StepBrakePipe(1);
  // The pipe was still at 5.0 before this step, so the loss computed at the start of the test
  // applies again.
  EXPECT_FLOAT_EQ(LocoPipe().Pressure, expect.Pressure);
}

TEST_F(BrakePipe, ProbkaCutsTheLocomotiveOffButTheGroupsStillFlow) {
  MakeTrain(3, 5, false);
  LocoPipe().Pressure = 5.5f;
  // The pressures now fall from 5.5 at the locomotive through 5.0 in groups 1 and 2 to 4.5 in
  // group 3. Air can therefore flow from group 2 to group 3 even while the locomotive is cut off.
  Group(3).BrakePipe.Pressure = 4.5f;
  SetEvent(EventProbkaTM, 1);
  StepBrakePipe(1);
  EXPECT_EQ(LocoPipe().Pressure, 5.5f);
  EXPECT_GT(Group(3).BrakePipe.Pressure, 4.5f);
  EXPECT_LT(Group(2).BrakePipe.Pressure, 5.0f);

  SetEvent(EventProbkaTM, 0);
  StepBrakePipe(1);
  // With the event cleared, the locomotive at 5.5 feeds the lower groups and its own pressure
  // falls.
  EXPECT_LT(LocoPipe().Pressure, 5.5f);
}

TEST_F(BrakePipe, EptDownLeavesTheElectroPneumaticBrakeOnlyOnGroupOne) {
  MakeTrain(3, 5, false);
  EptPower = 1;
  EptCommand = 2;
  SetEvent(EventEptDown, 1);
  StepBrakePipe(1);
  // Mode 3 is what power 1 with command 2 gives. Groups 2 and 3 get mode 1, as they would without
  // power, and the chamber of group 3 stays empty.
  EXPECT_EQ(Group(1).EptMode, 3);
  EXPECT_EQ(Group(2).EptMode, 1);
  EXPECT_EQ(Group(3).EptMode, 1);
  EXPECT_GT(Group(1).EptChamber.Pressure, 0.0f);
  EXPECT_EQ(Group(3).EptChamber.Pressure, 0.0f);

  SetEvent(EventEptDown, 0);
  StepBrakePipe(1);
  // One step after the event ends, the command reaches the last group again.
  EXPECT_EQ(Group(3).EptMode, 3);
}

TEST_F(BrakePipe, EptCommandsSetTheMode) {
  struct Case {
    std::int8_t power, command;
    std::uint8_t mode;
  };
  for (const Case c :
       {Case{1, 0, 1}, Case{1, 1, 2}, Case{1, 2, 3}, Case{0, 2, 1}, Case{1, 3, 9}, Case{1, 7, 9}, Case{1, -1, 9}}) {
    TWagon g = MakeGroup(5, false, 5.0f, false);
    // No command sets mode 9, so finding 9 afterwards shows that commands 3, 7 and -1 left the
    // mode untouched.
    g.EptMode = 9;
    UpdatePassengerAirDistributor(c.power, c.command, g, 1.3f);
    EXPECT_EQ(g.EptMode, c.mode) << int(c.power) << "/" << int(c.command);
  }
}

TEST_F(BrakePipe, ElectroPneumaticBrakeFillsAndReleasesTheCylinder) {
  TWagon g = MakeGroup(5, false, 5.0f, false);
  for (int call = 0; call < 200; ++call) UpdatePassengerAirDistributor(1, 2, g, 1.3f);
  EXPECT_EQ(g.CylinderControl, 2);
  EXPECT_GT(g.BrakeCylinder.Pressure, 1.0f);
  // Kept as the measure for the release: after the calls with command 0, less than a quarter of
  // this pressure may remain.
  const float braked = g.BrakeCylinder.Pressure;
  UpdatePassengerAirDistributor(1, 0, g, 1.3f);
  EXPECT_EQ(g.EptMode, 1);
  for (int call = 0; call < 300; ++call) UpdatePassengerAirDistributor(1, 0, g, 1.3f);
  EXPECT_LT(g.BrakeCylinder.Pressure, braked / 4);
}

TEST_F(BrakePipe, ReleaseCoefficientOfHauledTrainsAndMultipleUnits) {
  for (const bool emu : {false, true}) {
    MakeTrain(1, 4, false);
    // The test expects the group to be stepped even though the train is uncoupled, so its chamber
    // still vents.
    TrainCoupled = 0;
    Group(1).EptChamber.Pressure = 3.0f;
    TAirVolume expect = Group(1).EptChamber;
    // Four cars give a root of 2, so the coefficient is 1.3 x 2 = 2.6 for a hauled train and 1.8 x
    // 2 = 3.6 for a multiple unit.
    VentAirVolume(expect, (emu ? 1.8f : 1.3f) * 2.0);  // r = sqrt(4)
    if (emu)
      StepEmuBrakePipe();
    else
      StepBrakePipe(0);
    EXPECT_FLOAT_EQ(Group(1).EptChamber.Pressure, expect.Pressure) << (emu ? "multiple unit" : "hauled");
  }
}

TEST_F(BrakePipe, VentCockEmptiesTheLocomotivePipe) {
  RegisterAirCock(9713, 0, 0, 0, 0, 1, 1.0, 1);
  BrakePipeVentCockId = 9713;
  // The cock was registered closed, so this first step must leave the pipe at 5.0. That ties the
  // later loss to the cock being open.
  StepBrakePipe(0);
  EXPECT_EQ(LocoPipe().Pressure, 5.0f);
  AirCocks[static_cast<std::size_t>(AirCockIndexOf(9713))].Open = 1;
  TAirVolume expect = LocoPipe();
  VentAirVolume(expect, 15);
  StepBrakePipe(0);
  EXPECT_FLOAT_EQ(LocoPipe().Pressure, expect.Pressure);
}

TEST_F(BrakePipe, ChargedTrainsStayReleasedAndBrakeWhenThePipeIsReduced) {
  for (const bool freight : {false, true}) {
    // The freight train has 7 groups of 15 cars and the passenger train 4 groups of 5, so both
    // distributor types are tested over several groups.
    MakeTrain(freight ? 7 : 4, freight ? 15 : 5, freight);
    LocoPipe() = Volume(40, 5.0f);
    for (int call = 0; call < 300; ++call) {
      // Refilled before each step, so that what the wagons draw does not lower the pipe and apply
      // the brakes.
      LocoPipe().Pressure = 5.0f;
      StepBrakePipe(1);
    }
    for (int i = 1; i <= WagonCount; ++i)
      EXPECT_LT(Group(i).BrakeCylinder.Pressure, 0.05f) << (freight ? "freight " : "passenger ") << i;
    for (int call = 0; call < 600; ++call) {
      LocoPipe().Pressure = 4.3f;  // a service reduction held by the driver's valve
      StepBrakePipe(1);
    }
    // Every group must brake, including the last, which shows that the reduction travels the whole
    // length of the train.
    for (int i = 1; i <= WagonCount; ++i)
      EXPECT_GT(Group(i).BrakeCylinder.Pressure, 0.5f) << (freight ? "freight " : "passenger ") << i;
  }
}

TEST_F(BrakePipe, WagonCountBeyondTheTableIsNotFollowed) {
  MakeTrain(2, 5, false);
  // The table ends at group 2, so following this count would read groups 3 to 5, which do not
  // exist.
  WagonCount = 5;  // more than the start-up built
  StepBrakePipe(1);
  StepEmuBrakePipe();
  // No value is compared; the test passes when both steps return without failing.
  SUCCEED();
}

}  // namespace
}  // namespace orvtest
