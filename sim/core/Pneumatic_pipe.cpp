// The train's brake pipe along the wagon groups, and the passenger and freight air distributors.
#include <algorithm>
#include <cmath>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_internal.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"

using pneumatic_detail::LoadPressure;

namespace {

// Groups 1..n that the table really holds (WagonCount is set by the start-up separately).
int GroupCount() {
  // Element 0 is a placeholder and does not count. A WagonCount of 5 with three groups in the
  // table gives 3, and a negative count gives 0.
  const int held = static_cast<int>(Wagons.size()) - 1;
  return std::clamp(static_cast<int>(WagonCount), 0, held);
}

TWagon& Group(int i) {
  return Wagons[static_cast<std::size_t>(i)];
}

// The electro-pneumatic power of the groups behind the first: a broken line ("ept_down") cuts them off.
std::int8_t TrailingEptPower() {
  return static_cast<std::int8_t>(EptPower * (1 - TriggerEventActive(EventEptDown)));
}

// Groups are worked from front to back, each taking its share of the pipe flow before its
// distributor runs. A pressure change at the head can thus reach the last group within one pass,
// weakened at each joint. The first group uses EptPower directly, so a broken line leaves it
// powered.
void StepPassengerGroups(float releaseCoefficient) {
  const int n = GroupCount();
  if (n < 1) return;
  UpdatePassengerAirDistributor(EptPower, EptCommand, Group(1), releaseCoefficient);
  for (int i = 2; i <= n; ++i) {
    FlowBetweenAirVolumes(Group(i - 1).BrakePipe, Group(i).BrakePipe, 8);
    UpdatePassengerAirDistributor(TrailingEptPower(), EptCommand, Group(i), releaseCoefficient);
  }
}

}  // namespace

void StepBrakePipe(std::uint8_t EndCockOpen) {
  TAirVolume& locPipe = LocoSections[1].Brake.BrakePipe;
  const int n = GroupCount();
  const bool attached = WagonsAmount > 0 && TrainCoupled != 0;
  // With no train attached the open end cock leads to the atmosphere; with one attached it joins
  // the first group's pipe instead, unless EventProbkaTM is active and blocks the joint.
  if (EndCockOpen == 1 && !attached) VentAirVolume(locPipe, 10);
  if (EndCockOpen == 1 && attached && n >= 1 && TriggerEventActive(EventProbkaTM) == 0)
    FlowBetweenAirVolumes(locPipe, Group(1).BrakePipe, 9);
  if (Freight == 1) {
    if (n >= 1) {
      UpdateFreightAirDistributor(Group(1));
      for (int i = 2; i <= n; ++i) {
        FlowBetweenAirVolumes(Group(i - 1).BrakePipe, Group(i).BrakePipe, 10);
        UpdateFreightAirDistributor(Group(i));
      }
    }
  } else {
    StepPassengerGroups(1.3f);
  }
  if (BrakePipeVentCockId > 0 && AirCockOpen(BrakePipeVentCockId) == 1) VentAirVolume(locPipe, 15);
}

void StepEmuBrakePipe() {
  // Uses a wider electro-pneumatic release orifice than hauled trains, 1.8 against 1.3, and leaves
  // the locomotive's pipe alone.
  StepPassengerGroups(1.8f);
}

// The flows run on the state and cylinder control left by the previous call; both are then worked
// out anew from the changed pressures and take effect in the next call. The electro-pneumatic part
// comes after that and uses the fresh CylinderControl at once.
void UpdatePassengerAirDistributor(std::int8_t Power, std::int8_t Command, TWagon& Group, float ReleaseCoefficient) {
  TWagon& g = Group;
  // Flow grows with the square of the orifice, so scaling the orifice by this root scales the flow
  // by the root squared: a value of 4 moves 16 times the air.
  const double r = g.CarCountRoot;
  g.ReleaseAmount = 0;

  switch (g.DistributorState) {
    case 1:
    case 2:  // release and charging
      FlowBetweenAirVolumes(g.AuxReservoir, g.BrakePipe, 2.17 * r);
      FlowBetweenAirVolumes(g.BrakePipe, g.AccelerationChamber, 0.8 * r);
      if (g.CylinderControl == 1) {
        VentAirVolume(g.BrakeCylinder, 4 * r);
        g.ReleaseAmount = LoadPressure(g.BrakeCylinder);
      }
      VentAirVolume(g.DischargeChamber, 1 * r);
      break;
    case 5:  // service braking
      if (g.CylinderControl == 1) FlowBetweenAirVolumes(g.AuxReservoir, g.BrakeCylinder, 4 * r);
      FlowBetweenAirVolumes(g.BrakePipe, g.DischargeChamber, 1 * r);
      break;
    case 6:  // emergency
      if (g.CylinderControl == 1) FlowBetweenAirVolumes(g.AccelerationChamber, g.BrakeCylinder, 1 * r);
      if (LoadPressure(g.AccelerationChamber) < LoadPressure(g.BrakePipe)) VentAirVolume(g.BrakePipe, 4 * r);
      if (g.CylinderControl == 1) FlowBetweenAirVolumes(g.AuxReservoir, g.BrakeCylinder, 5.5 * r);
      break;
    default:  // 3 and 4: lap
      break;
  }

  // The new state follows the pipe's difference from the reservoir. A reservoir at 5.0 gives state
  // 3 with the pipe at 4.95, state 5 at 4.9 and state 6 below 4.0. Differences from 0.1 above to
  // 0.025 below match no branch and keep the old state.
  const double e = LoadPressure(g.BrakePipe) - LoadPressure(g.AuxReservoir);
  const double d = -e;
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

  // While the electro-pneumatic chamber stands above the cylinder it takes control (2), and the
  // pneumatic branches of the switch leave the cylinder alone.
  g.CylinderControl = LoadPressure(g.EptChamber) > LoadPressure(g.BrakeCylinder) ? 2 : 1;

  if (Power != 1) {
    g.EptMode = 1;
  } else if (Command >= 0 && Command <= 2) {
    // Command 0, 1 or 2 becomes mode 1 (empty the chamber), 2 (hold it) or 3 (fill it). Another
    // command keeps the last mode.
    g.EptMode = static_cast<std::uint8_t>(Command + 1);
  }

  if (g.EptMode == 3)
    FlowBetweenAirVolumes(g.AuxReservoir, g.EptChamber, 1.5 * r);
  else if (g.EptMode == 1)
    VentAirVolume(g.EptChamber, ReleaseCoefficient * r);

  if (g.CylinderControl == 2) {
    const double ept = LoadPressure(g.EptChamber);
    const double cylinder = LoadPressure(g.BrakeCylinder);
    g.EptAction = ept < cylinder ? 1 : ept > cylinder ? 3 : g.EptAction;
    // Within 0.1 of the chamber the cylinder is held, so filling ends slightly below the chamber
    // pressure instead of hunting around it.
    if (std::abs(ept - cylinder) < 0.1) g.EptAction = 2;
    if (g.EptAction == 3) {
      FlowBetweenAirVolumes(g.AuxReservoir, g.BrakeCylinder, 4 * r);
    } else if (g.EptAction == 1) {
      VentAirVolume(g.BrakeCylinder, 4 * r);
      g.ReleaseAmount = LoadPressure(g.BrakeCylinder);
    }
  }

  if (g.DistributorState == 2) {
    // The factors below scale the orifice, so their effect is squared: 1.5 means 2.25 times the
    // flow at equal pressure.
    const double leak = 0.5 * TMdensity * r;
    VentAirVolume(g.BrakePipe, leak);
    VentAirVolume(g.AuxReservoir, leak * 2.8);
    VentAirVolume(g.BrakeCylinder, leak * 1.5);
  }
}

// Two fields carry other meanings here than in the passenger distributor: EptAction holds the
// comparison of pipe and working chamber, and DistributorState holds the cylinder target in
// tenths. The target is computed from the chambers after their flows, and the cylinder is then
// regulated toward it.
void UpdateFreightAirDistributor(TWagon& Group) {
  TWagon& g = Group;
  const double r = g.CarCountRoot;
  constexpr std::uint8_t kRelease = 1, kLap = 0, kBrake = 255;

  if (LoadPressure(g.BrakePipe) > LoadPressure(g.AuxReservoir))
    FlowBetweenAirVolumes(g.BrakePipe, g.AuxReservoir, 1.3 * r);

  const double pipe = LoadPressure(g.BrakePipe);
  const double working = LoadPressure(g.WorkingChamber);
  // The band of 0.02 on either side counts as lap, so tiny pressure differences do not switch the
  // distributor.
  g.EptAction = pipe > working + 0.02 ? kRelease : pipe < working - 0.02 ? kBrake : kLap;
  const bool release = g.EptAction == kRelease;

  if (release) FlowBetweenAirVolumes(g.BrakePipe, g.WorkingChamber, 0.8 * r);
  // The flow works both ways, so while the discharge chamber is nearly empty a slow change in the
  // pipe is evened out with the working chamber.
  if (LoadPressure(g.WorkingChamber) > 3.5 && LoadPressure(g.DischargeChamber) < 0.5)
    FlowBetweenAirVolumes(g.BrakePipe, g.WorkingChamber, 0.9 * r);
  if (g.DistributorState == 0) FlowBetweenAirVolumes(g.WorkingChamber, g.ReferenceChamber, 0.5 * r);
  if (release && LoadPressure(g.ReferenceChamber) > 3.5)
    FlowBetweenAirVolumes(g.WorkingChamber, g.ReferenceChamber, 0.6 * r);
  if (g.EptAction == kBrake) {
    FlowBetweenAirVolumes(g.WorkingChamber, g.DischargeChamber, 0.7 * r);
    FlowBetweenAirVolumes(g.BrakePipe, g.DischargeChamber, 0.7 * r);
  }
  if (g.DistributorState == 0 || release) VentAirVolume(g.DischargeChamber, 5 * r);

  // The cylinder's target in tenths follows the working chamber's drop below the stored charge.
  const double reference = LoadPressure(g.ReferenceChamber);
  const double work = LoadPressure(g.WorkingChamber);
  if (reference - 0.1 > work) {
    // A reference of 5.0 with the working chamber at 4.4 gives 0.6 * 25 = 15, a cylinder target of
    // 1.5. Drops of less than 0.1 give 0, which releases the cylinder.
    g.DistributorState = static_cast<std::uint16_t>(std::clamp(std::nearbyint((reference - work) * 25), 0.0, 65535.0));
  } else if (reference - 0.1 < work) {
    g.DistributorState = 0;
  }

  const double target = g.DistributorState / 10.0;
  // Cock id 0 means that no cock stands between the reservoir and the cylinder.
  RegulateAirPressure(0, g.AuxReservoir, g.BrakeCylinder, target, static_cast<float>(5 * r));
  const double released = LoadPressure(g.BrakeCylinder) - target;
  g.ReleaseAmount = released > 0 ? released : 0;

  const double leak = 0.5 * TMdensity * r;
  VentAirVolume(g.BrakePipe, leak);
  VentAirVolume(g.BrakeCylinder, leak * 1.5);
}
