// The distributors' orifices and thresholds pinned to their stated values: each case starts a group
// somewhere in its working range and compares every chamber after one call with the same step
// written out from the stated steps, through the shared flow primitives. A changed orifice, leak
// factor, threshold or target gain changes some chamber of some case.
#include <cmath>

#include "tests/air/air_fixture.h"

namespace orvtest {
namespace {

// One passenger distributor call as stated: its orifices, thresholds and leakage factors.
void PassengerAsStated(std::int8_t power, std::int8_t command, TWagon& g, double releaseCoefficient) {
  // The orifices below are multiplied by this factor. A vent's drop grows with the square of its
  // orifice, so a factor r makes the drop r * r times as large.
  const double r = g.CarCountRoot;
  auto p = [](const TAirVolume& v) { return double(v.Pressure); };
  // Cleared first, so that a call which vents no cylinder reports 0 instead of the last release.
  g.ReleaseAmount = 0;
  switch (g.DistributorState) {
    case 1:
    case 2:
      FlowBetweenAirVolumes(g.AuxReservoir, g.BrakePipe, 2.17 * r);
      FlowBetweenAirVolumes(g.BrakePipe, g.AccelerationChamber, 0.8 * r);
      // Control 1 leaves the cylinder to the pneumatic part. With control 2 the electric part
      // below moves it, and the flows here have to leave it alone.
      if (g.CylinderControl == 1) {
        VentAirVolume(g.BrakeCylinder, 4 * r);
        // Read after the vent, so the amount is the pressure that remains in the cylinder, not the
        // pressure lost.
        g.ReleaseAmount = p(g.BrakeCylinder);
      }
      VentAirVolume(g.DischargeChamber, 1 * r);
      break;
    case 5:
      if (g.CylinderControl == 1) FlowBetweenAirVolumes(g.AuxReservoir, g.BrakeCylinder, 4 * r);
      FlowBetweenAirVolumes(g.BrakePipe, g.DischargeChamber, 1 * r);
      break;
    case 6:
      if (g.CylinderControl == 1) FlowBetweenAirVolumes(g.AccelerationChamber, g.BrakeCylinder, 1 * r);
      // The acceleration chamber may just have given air to the cylinder, so it is compared with
      // the pipe at its lowered pressure. Testing before that flow could miss the vent.
      if (p(g.AccelerationChamber) < p(g.BrakePipe)) VentAirVolume(g.BrakePipe, 4 * r);
      if (g.CylinderControl == 1) FlowBetweenAirVolumes(g.AuxReservoir, g.BrakeCylinder, 5.5 * r);
      break;
    // States 3 and 4 come here: lap moves no air in this part.
    default:
      break;
  }
  const double e = p(g.BrakePipe) - p(g.AuxReservoir), d = -e;
  // The wide limits are tested before the narrow ones, otherwise a difference above 1.0 would stop
  // at state 2 or 5. From 0.025 below the auxiliary reservoir to 0.1 above it no branch applies
  // and the old state stays. A pipe at 3.92 against 4.0 is 0.08 below and gives state 5.
  if (e > 1.0)
    g.DistributorState = 1;
  else if (e > 0.1)
    g.DistributorState = 2;
  else if (d > 1.0)
    g.DistributorState = 6;
  else if (d > 0.075)
    g.DistributorState = 5;
  else if (d > 0.025)
    g.DistributorState = 3;
  // Equal pressures give control 1, so the electric part takes the cylinder over just when its
  // chamber is strictly higher.
  g.CylinderControl = p(g.EptChamber) > p(g.BrakeCylinder) ? 2 : 1;
  // Without power the mode is forced to 1, whatever the command. With power, commands 0, 1 and 2
  // become modes 1, 2 and 3, and another command keeps the previous mode.
  if (power != 1)
    g.EptMode = 1;
  else if (command >= 0 && command <= 2)
    g.EptMode = static_cast<std::uint8_t>(command + 1);
  // Mode 3 fills the chamber and mode 1 vents it. Mode 2 does neither, which holds the pressure
  // for a lap.
  if (g.EptMode == 3) FlowBetweenAirVolumes(g.AuxReservoir, g.EptChamber, 1.5 * r);
  if (g.EptMode == 1) VentAirVolume(g.EptChamber, releaseCoefficient * r);
  if (g.CylinderControl == 2) {
    const double ept = p(g.EptChamber), cyl = p(g.BrakeCylinder);
    // Control 2 was chosen with the chamber above the cylinder, so it can be lower here just
    // because the lines above have changed it since.
    if (ept < cyl) g.EptAction = 1;
    if (ept > cyl) g.EptAction = 3;
    // Tested last so that it overrides the two lines above: a chamber at 3.0 and a cylinder at
    // 2.95 give action 2, and no air moves.
    if (std::fabs(ept - cyl) < 0.1) g.EptAction = 2;
    if (g.EptAction == 3) FlowBetweenAirVolumes(g.AuxReservoir, g.BrakeCylinder, 4 * r);
    if (g.EptAction == 1) {
      VentAirVolume(g.BrakeCylinder, 4 * r);
      g.ReleaseAmount = p(g.BrakeCylinder);
    }
  }
  // This is the state found in this call, so a group that has just entered state 2 leaks at once.
  // With a density of 1.0 the orifices before the car factor are 0.5 for the pipe, 1.4 for the
  // auxiliary reservoir and 0.75 for the cylinder. A density of 0 switches the leakage off.
  if (g.DistributorState == 2) {
    VentAirVolume(g.BrakePipe, 0.5 * TMdensity * r);
    VentAirVolume(g.AuxReservoir, 0.5 * TMdensity * r * 2.8);
    VentAirVolume(g.BrakeCylinder, 0.5 * TMdensity * r * 1.5);
  }
}

// One freight distributor call as stated.
void FreightAsStated(TWagon& g) {
  const double r = g.CarCountRoot;
  auto p = [](const TAirVolume& v) { return double(v.Pressure); };
  // The auxiliary reservoir is charged by a higher pipe but gives nothing back to a lower one,
  // hence the test before the flow.
  if (p(g.BrakePipe) > p(g.AuxReservoir)) FlowBetweenAirVolumes(g.BrakePipe, g.AuxReservoir, 1.3 * r);
  const double pipe = p(g.BrakePipe), work = p(g.WorkingChamber);
  // The freight distributor uses this field for its direction: 1 release, 255 brake, 0 within 0.02
  // of the working chamber. With the chamber at 4.8, a pipe at 4.825 releases and one at 4.775
  // brakes.
  g.EptAction = pipe > work + 0.02 ? 1 : pipe < work - 0.02 ? 255 : 0;
  // Kept for the rest of the step, so the flows below cannot switch the direction halfway.
  const bool release = g.EptAction == 1;
  if (release) FlowBetweenAirVolumes(g.BrakePipe, g.WorkingChamber, 0.8 * r);
  // The working chamber is read again because the release flow above may have lifted it past 3.5.
  // In that case it is fed from the pipe twice in one call.
  if (p(g.WorkingChamber) > 3.5 && p(g.DischargeChamber) < 0.5)
    FlowBetweenAirVolumes(g.BrakePipe, g.WorkingChamber, 0.9 * r);
  if (g.DistributorState == 0) FlowBetweenAirVolumes(g.WorkingChamber, g.ReferenceChamber, 0.5 * r);
  if (release && p(g.ReferenceChamber) > 3.5) FlowBetweenAirVolumes(g.WorkingChamber, g.ReferenceChamber, 0.6 * r);
  // Braking lets both the pipe and the working chamber into the discharge chamber. Its pressure
  // decides whether the extra 0.9 feed above runs in the next call.
  if (g.EptAction == 255) {
    FlowBetweenAirVolumes(g.WorkingChamber, g.DischargeChamber, 0.7 * r);
    FlowBetweenAirVolumes(g.BrakePipe, g.DischargeChamber, 0.7 * r);
  }
  // A group that starts braking from state 0 fills the discharge chamber and vents it within the
  // same call, since the state is not renewed until below.
  if (g.DistributorState == 0 || release) VentAirVolume(g.DischargeChamber, 5 * r);
  const double ref = p(g.ReferenceChamber), w = p(g.WorkingChamber);
  // The state holds the cylinder target in tenths. A drop of 1.0 gives 25, a target of 2.5; a drop
  // of 0.11 gives 2.75, rounded to 3, a target of 0.3. Drops under 0.1 give 0.
  if (ref - 0.1 > w) g.DistributorState = static_cast<std::uint16_t>(std::nearbyint((ref - w) * 25));
  if (ref - 0.1 < w) g.DistributorState = 0;
  // The regulator either fills the cylinder from the auxiliary reservoir or vents it towards the
  // target. Cock 0 does not block the filling.
  RegulateAirPressure(0, g.AuxReservoir, g.BrakeCylinder, g.DistributorState / 10.0, static_cast<float>(5 * r));
  // What counts is the excess left above the target after regulating; a cylinder at or below its
  // target gives 0.
  g.ReleaseAmount = std::max(0.0, p(g.BrakeCylinder) - g.DistributorState / 10.0);
  // Unlike the passenger distributor, this leakage does not depend on the state, and the auxiliary
  // reservoir has no part in it.
  VentAirVolume(g.BrakePipe, 0.5 * TMdensity * r);
  VentAirVolume(g.BrakeCylinder, 0.5 * TMdensity * r * 1.5);
}

// Chambers of both distributor kinds are compared, so air moved in a chamber that the tested kind
// should leave alone is noticed as well.
void ExpectSameGroup(const TWagon& got, const TWagon& want, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_FLOAT_EQ(got.BrakePipe.Pressure, want.BrakePipe.Pressure) << "pipe";
  EXPECT_FLOAT_EQ(got.AuxReservoir.Pressure, want.AuxReservoir.Pressure) << "auxiliary reservoir";
  EXPECT_FLOAT_EQ(got.DischargeChamber.Pressure, want.DischargeChamber.Pressure) << "discharge chamber";
  EXPECT_FLOAT_EQ(got.AccelerationChamber.Pressure, want.AccelerationChamber.Pressure) << "acceleration chamber";
  EXPECT_FLOAT_EQ(got.EptChamber.Pressure, want.EptChamber.Pressure) << "EPT chamber";
  EXPECT_FLOAT_EQ(got.BrakeCylinder.Pressure, want.BrakeCylinder.Pressure) << "cylinder";
  EXPECT_FLOAT_EQ(got.WorkingChamber.Pressure, want.WorkingChamber.Pressure) << "working chamber";
  EXPECT_FLOAT_EQ(got.ReferenceChamber.Pressure, want.ReferenceChamber.Pressure) << "reference chamber";
  EXPECT_EQ(got.DistributorState, want.DistributorState) << "state";
  EXPECT_EQ(got.CylinderControl, want.CylinderControl) << "cylinder control";
  EXPECT_EQ(got.EptAction, want.EptAction) << "EPT action";
  EXPECT_EQ(got.EptMode, want.EptMode) << "EPT mode";
  EXPECT_NEAR(got.ReleaseAmount, want.ReleaseAmount, 1e-6) << "release amount";
}

class DistributorTable : public AirTest {};

TEST_F(DistributorTable, PassengerDistributorOrificesAndThresholds) {
  // Pressures: pipe, auxiliary reservoir, acceleration, discharge, EPT chamber, cylinder.
  struct Case {
    const char* what;
    std::uint16_t state;
    std::uint8_t control;
    float pipe, aux, acc, dis, ept, cyl;
    std::int8_t power, command;
    float coefficient, density;
  };
  // The threshold cases start in state 4, in which the first part moves no air, so the difference
  // tested is the one written in the row. In the case without leakage in release, the pipe starts
  // 1.5 above the auxiliary reservoir, so one step leaves it in state 1.
  const Case cases[] = {
      {"release, pneumatic cylinder", 1, 1, 5.2f, 3.9f, 4.4f, 1.0f, 0, 2.0f, 0, 0, 1.3f, 0},
      {"charging, cylinder held by the EPT part", 2, 2, 5.0f, 4.7f, 4.6f, 0.8f, 0, 2.0f, 0, 0, 1.3f, 0},
      {"service braking", 5, 1, 4.5f, 4.9f, 4.9f, 0.2f, 0, 0.5f, 0, 0, 1.3f, 0},
      {"service braking, EPT cylinder", 5, 2, 4.5f, 4.9f, 4.9f, 0.2f, 0, 0.5f, 0, 0, 1.3f, 0},
      {"emergency, chamber below the pipe", 6, 1, 4.0f, 5.0f, 3.0f, 0.5f, 0, 0.5f, 0, 0, 1.3f, 0},
      {"emergency, chamber above the pipe", 6, 1, 2.0f, 5.0f, 4.0f, 0.5f, 0, 0.5f, 0, 0, 1.3f, 0},
      {"lap: nothing moves", 3, 1, 4.96f, 5.0f, 5.0f, 0.3f, 0, 0.4f, 0, 0, 1.3f, 0},
      {"state 4 is lap too", 4, 1, 4.96f, 5.0f, 5.0f, 0.3f, 0, 0.4f, 0, 0, 1.3f, 0},
      {"EPT braking fills its chamber", 4, 1, 5.0f, 5.0f, 5.0f, 0, 0, 0, 1, 2, 1.3f, 0},
      {"EPT release, hauled train", 4, 1, 5.0f, 5.0f, 5.0f, 0, 3.0f, 3.0f, 1, 0, 1.3f, 0},
      {"EPT release, multiple unit", 4, 1, 5.0f, 5.0f, 5.0f, 0, 3.0f, 3.0f, 1, 0, 1.8f, 0},
      {"EPT unpowered releases", 4, 1, 5.0f, 5.0f, 5.0f, 0, 3.0f, 3.0f, 0, 2, 1.3f, 0},
      {"EPT lap fills the cylinder to its chamber", 4, 1, 5.0f, 5.0f, 5.0f, 0, 3.0f, 1.0f, 1, 1, 1.3f, 0},
      {"EPT lap near its chamber holds", 4, 1, 5.0f, 5.0f, 5.0f, 0, 3.0f, 2.95f, 1, 1, 1.3f, 0},
      {"EPT release vents the cylinder", 4, 1, 5.0f, 5.0f, 5.0f, 0, 5.0f, 4.99f, 1, 0, 1.3f, 0},
      {"leakage while charging", 2, 2, 5.0f, 5.0f, 5.0f, 0, 0, 1.0f, 0, 0, 1.3f, 1.0f},
      {"no leakage in release", 1, 2, 6.5f, 5.0f, 6.5f, 0, 0, 1.0f, 0, 0, 1.3f, 1.0f},
      {"state from the difference: charging", 4, 1, 4.5f, 4.0f, 4.5f, 0, 0, 0, 0, 0, 1.3f, 0},
      {"state from the difference: lap", 4, 1, 3.95f, 4.0f, 4.0f, 0, 0, 0, 0, 0, 1.3f, 0},
      {"state from the difference: emergency", 4, 1, 2.9f, 4.0f, 4.0f, 0, 0, 0, 0, 0, 1.3f, 0},
      // Just past each threshold of the difference.
      {"charging just above 0.1", 4, 1, 4.11f, 4.0f, 4.0f, 0, 0, 0, 0, 0, 1.3f, 0},
      {"service braking just above 0.075", 4, 1, 3.92f, 4.0f, 4.0f, 0, 0, 0, 0, 0, 1.3f, 0},
      {"lap just above 0.025", 4, 1, 3.97f, 4.0f, 4.0f, 0, 0, 0, 0, 0, 1.3f, 0},
      {"emergency just above 1.0", 4, 1, 2.98f, 4.0f, 4.0f, 0, 0, 0, 0, 0, 1.3f, 0},
      {"release just above 1.0", 4, 1, 5.02f, 4.0f, 4.0f, 0, 0, 0, 0, 0, 1.3f, 0},
  };
  // Running the cases with two car counts checks the factor on the orifices as well as the
  // orifices themselves.
  for (const int cars : {5, 1}) {
    for (const Case& c : cases) {
      // A global that both the stated step and the tested function read, so it has to be set
      // before either runs.
      TMdensity = c.density;
      TWagon g = MakeGroup(cars, false, 0, false);
      g.DistributorState = c.state;
      g.CylinderControl = c.control;
      g.BrakePipe.Pressure = c.pipe;
      g.AuxReservoir.Pressure = c.aux;
      g.AccelerationChamber.Pressure = c.acc;
      g.DischargeChamber.Pressure = c.dis;
      g.EptChamber.Pressure = c.ept;
      g.BrakeCylinder.Pressure = c.cyl;
      // A known start value: a call that does not reach the electric part's cylinder control has
      // to leave the 2 in place.
      g.EptAction = 2;
      // Copied once the start values are complete, so both steps begin from the same group.
      TWagon want = g;
      PassengerAsStated(c.power, c.command, want, c.coefficient);
      UpdatePassengerAirDistributor(c.power, c.command, g, c.coefficient);
      ExpectSameGroup(g, want, std::string(c.what) + ", " + std::to_string(cars) + " cars");
    }
  }
}

TEST_F(DistributorTable, FreightDistributorOrificesAndThresholds) {
  // Pressures: pipe, auxiliary reservoir, working, reference, discharge, cylinder.
  struct Case {
    const char* what;
    std::uint16_t state;
    float pipe, aux, work, ref, dis, cyl, density;
  };
  // In the drop of 1.0 the pipe equals the working chamber, state 5 keeps the reference chamber
  // closed, and a discharge chamber at 0.6 blocks the extra feed. The drop therefore reaches the
  // state calculation unchanged. The row for a drop just above 0.1 is built the same way.
  const Case cases[] = {
      {"release after braking", 10, 5.0f, 4.6f, 4.5f, 4.9f, 0.2f, 1.0f, 0},
      {"charged, at rest", 0, 4.9f, 4.9f, 4.9f, 4.9f, 0, 0, 0},
      {"charging from a low pipe", 0, 5.0f, 3.0f, 3.2f, 3.2f, 0, 0, 0},
      {"brake application", 0, 4.5f, 4.9f, 4.9f, 4.9f, 0, 0, 0},
      {"braking, discharge chamber filled", 6, 4.3f, 4.9f, 4.6f, 4.9f, 0.6f, 0.5f, 0},
      {"lap with a target", 10, 4.6f, 4.6f, 4.6f, 5.0f, 0.6f, 0.4f, 0},
      {"cylinder above its target", 8, 4.7f, 4.8f, 4.68f, 5.0f, 0.6f, 1.5f, 0},
      {"working chamber below 3.5", 0, 3.3f, 3.3f, 3.3f, 3.3f, 0, 0, 0},
      {"leakage", 0, 4.9f, 4.9f, 4.9f, 4.9f, 0, 0.8f, 1.0f},
      {"release vents a charged discharge chamber", 0, 5.0f, 4.9f, 4.8f, 4.8f, 3.0f, 0, 0},
      {"release just above the working chamber", 10, 4.825f, 4.9f, 4.8f, 4.9f, 0.6f, 0.5f, 0},
      {"brake just below the working chamber", 10, 4.775f, 4.9f, 4.8f, 4.9f, 0.6f, 0.5f, 0},
      {"working chamber just above 3.5", 5, 3.52f, 3.52f, 3.51f, 3.51f, 0.3f, 0, 0},
      {"discharge chamber just above 0.5", 5, 4.1f, 4.1f, 4.09f, 4.09f, 0.52f, 0, 0},
      {"release with the reference just above 3.5", 5, 3.6f, 3.6f, 3.4f, 3.52f, 0.6f, 0, 0},
      {"a drop of 1.0 targets 25 tenths", 5, 3.9f, 4.9f, 3.9f, 4.9f, 0.6f, 0, 0},
      {"a drop just above 0.1 targets 3 tenths", 5, 4.79f, 4.9f, 4.79f, 4.9f, 0.6f, 0, 0},
  };
  for (const int cars : {10, 15}) {
    for (const Case& c : cases) {
      TMdensity = c.density;
      TWagon g = MakeGroup(cars, true, 0, true);
      g.DistributorState = c.state;
      g.BrakePipe.Pressure = c.pipe;
      g.AuxReservoir.Pressure = c.aux;
      g.WorkingChamber.Pressure = c.work;
      g.ReferenceChamber.Pressure = c.ref;
      g.DischargeChamber.Pressure = c.dis;
      g.BrakeCylinder.Pressure = c.cyl;
      TWagon want = g;
      FreightAsStated(want);
      UpdateFreightAirDistributor(g);
      ExpectSameGroup(g, want, std::string(c.what) + ", " + std::to_string(cars) + " cars");
    }
  }
}

TEST_F(DistributorTable, PipeChainOrifices) {
  // The locomotive's pipe to group 1 through 9, group to group through 8 (passenger) or 10
  // (freight): one step of a three-group train whose pipes differ, against the same flows.
  for (const bool freight : {false, true}) {
    SCOPED_TRACE(freight ? "freight" : "passenger");
    AddEventRows();
    LocoSectionCount = 1;
    TAirVolume& loco = LocoSections[1].Brake.BrakePipe;
    loco = Volume(40, 5.4f);
    Freight = freight ? 1 : 0;
    WagonsAmount = 15;
    SetGroups(
        {MakeGroup(5, freight, 4.9f, true), MakeGroup(5, freight, 4.7f, true), MakeGroup(5, freight, 4.5f, true)});
    TAirVolume wantLoco = loco;
    // Element 0 is a blank filler, so that the indexes match the groups, which start at 1.
    TWagon want[4] = {{}, Wagons[1], Wagons[2], Wagons[3]};
    FlowBetweenAirVolumes(wantLoco, want[1].BrakePipe, 9);
    const double between = freight ? 10 : 8;
    for (int i = 1; i <= 3; ++i) {
      // The flow into a group comes after the previous group's distributor and before its own.
      // Doing the pipe flows first and the distributors afterwards would give other pressures.
      if (i > 1) FlowBetweenAirVolumes(want[i - 1].BrakePipe, want[i].BrakePipe, between);
      if (freight)
        FreightAsStated(want[i]);
      else
        PassengerAsStated(EptPower, EptCommand, want[i], 1.3);
    }
    StepBrakePipe(1);
    EXPECT_FLOAT_EQ(loco.Pressure, wantLoco.Pressure);
    for (int i = 1; i <= 3; ++i)
      ExpectSameGroup(Wagons[static_cast<std::size_t>(i)], want[i], "group " + std::to_string(i));
    // The second pass builds another train in the same globals, so nothing of the passenger train
    // may remain.
    ResetAll();
  }
}

}  // namespace
}  // namespace orvtest
