// The own train's longitudinal motion, integrated by the process tick on the window thread from
// the locomotive forces of step B: wagon brakes, grades, running resistances, holding at rest,
// coupler slack, coupling onto standing wagons, collisions and overspeed impacts.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/Train_Phisic.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/random.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/saved_run.h"
#include "sim/main/train_dynamics.h"
#include "sim/world/vehicles.h"
#include "sim/core/shared_value.h"

namespace {

using orv::SetShared;
using orv::Shared;

bool MenuClosed() { return MenuState.load(std::memory_order_relaxed) == 0; }

// The cab in use turns the direction of travel: +1 from cab 1, -1 from cab 2.
double CabSign() { return 1.0 - 2.0 * ActiveCab; }

// Speed limit of a segment of the driven track, 0 when none or out of range.
int SegmentLimit(std::int32_t segment) {
  if (Route < 1 || Route > 2) return 0;
  const auto& track = TrackSegments[static_cast<std::size_t>(Route)];
  if (segment < 1 || static_cast<std::size_t>(segment) >= track.size()) return 0;
  return track[static_cast<std::size_t>(segment)].SpeedLimit;
}

// The coupled wagon groups in the air-brake table.
int WagonGroups() { return std::min<int>(WagonCount, static_cast<int>(Wagons.size()) - 1); }

}  // namespace

void MoveTrainAlongTrack() {
  double wagonsBrake = 0;
  for (int g = 1; g <= WagonGroups(); ++g) {
    TWagon& w = Wagons[static_cast<std::size_t>(g)];
    wagonsBrake += CalcTrainBrakeForce(w.BrakeForce, Shared(w.BrakeCylinder.Pressure), SpeedKmh, CastIronShoeShare,
                                       CompoundPercent);
  }
  WagonsBrakeForce = wagonsBrake;
  if (ImpactShock == 1.0f && TrainSpeedAbs > 0.1)
    std::atomic_ref<double>(TotalBrakeForce).store((WagonsAmount + 1) * 400.0, std::memory_order_relaxed);
  if (ImpactLatch != 0 && TrainSpeedAbs > 0.1) WagonsBrakeForce = (WagonsAmount + 1) * 50.0;

  TLocoSection& s1 = LocoSections[1];
  LocoGradeForce = -std::sin(s1.Pitch) * LocoSectionMass * CabSign() * 9.8;
  if (LocoSectionCount == 2) LocoGradeForce += -std::sin(LocoSections[2].Pitch) * LocoSectionMass * CabSign() * 9.8;

  if (Route < 1 || Route > 2) return;
  const auto track = static_cast<std::int8_t>(Route);
  // The simulation thread reads the lead's place (the safety device, the route coordinate, the
  // line voltage): it is worked out on copies and published whole.
  double x = s1.X, y = s1.Y, z = s1.Z, heading = s1.Heading, pitch = s1.Pitch;
  std::int32_t segment = CurrentSegment;
  if (MenuClosed()) MoveAlongTrack(x, y, z, RouteDirection * TickDistance * CabSign(), heading, pitch, segment, track);
  MoveAlongTrack(x, y, z, 0.0, heading, pitch, segment, track);
  orv::SetShared(s1.X, x);
  orv::SetShared(s1.Y, y);
  orv::SetShared(s1.Z, z);
  orv::SetShared(s1.Heading, heading);
  orv::SetShared(s1.Pitch, pitch);
  orv::SetShared(CurrentSegment, segment);
}

void CheckTrainCollisions() {
  TLocoSection& s1 = LocoSections[1];
  const double reach = TrainSpeedAbs / 10.0 + 5.0;
  if (std::fabs(s1.X - ObstacleX) < reach && std::fabs(s1.Y - ObstacleY) < reach && CollisionsOff == 0 &&
      ObstacleX != 0 && ObstacleY != 0)
    SetShared(ImpactShock, 1.0f);
  {
    std::lock_guard<std::mutex> lock(TrafficTrainsMutex);
    const int n = std::min<int>(TrafficTrain.VehicleCount, MaxConsistVehicles);
    if (n >= 1 && CollisionsOff == 0) {
      const TWorldObject& tail = TrafficTrain.Vehicles[static_cast<std::size_t>(n)].Object;
      if (std::fabs(s1.X - tail.X) < 3.0 && std::fabs(s1.Y - tail.Y) < 3.0) SetShared(ImpactShock, 1.0f);
    }
  }
  if (std::fabs(s1.X - KinkX) < 5.0 && std::fabs(s1.Y - KinkY) < 5.0 && KinkX > 0 && KinkY > 0) {
    s1.Heading -= TrainSpeedAbs;  // the leaning mast swings the view for this tick
    if (SpeedKmh > 60.0 && Random(750) == 13) SetShared(ImpactShock, 1.0f);
  }
}

void ApplySpeedingShake() {
  const int limit = SegmentLimit(CurrentSegment);
  const int tailLimit = SegmentLimit(orv::Shared(TailSegment));
  if (CollisionsOff == 0 && limit > 0 && SpeedKmh > limit + 10.0) {
    SetShared(ImpactShock, std::min(1.0f, ImpactShock + 0.1f));
  } else if (CollisionsOff == 0 && tailLimit > 0 && SpeedKmh > tailLimit + 10.0 && TrainCoupled == 1) {
    SetShared(ImpactLatch, std::uint8_t{1});
  } else if (ImpactShock < 1.0f) {
    SetShared(ImpactShock, 0.0f);
  }
}

void UpdateTrainSpeed() {
  const double v = SpeedKmh;
  LocoResistance = (1.9 + 0.008 * v + 0.00025 * v * v) * LocoSectionMass * LocoSectionCount * 0.0098;

  // Resistance per tonne of the wagons; a wagon mass of 0 or less has no cars to resist.
  double w = 0;
  if (WagonMass > 0) {
    const double q = WagonMass / 4.0;
    if (Freight == 1) {
      w = 0.7 + (3.0 + 0.09 * v + 0.002 * v * v) / q;
    } else {
      w = 0.7 + (8.0 + 0.16 * v + 0.0023 * v * v) / q;
      if (v > 30.0 && LocomotiveType != 3154 && LocomotiveType != 3159 && Winter == 0 && Shared(IsNight) == 0) {
        const double c = 2.0 * WagonsWithCondition / (WagonsAmount + 1.0);
        w += 136.0 * c / (WagonMass * v / 4.0);  // air conditioning on a summer day
      }
    }
  }
  WagonsResistance = w * WagonsAmount * WagonMass * 0.0098;

  const double c = TrainCoupled == 1 ? 1.0 : 0.0;
  // The simulation thread reads the speed: it is worked on here and published once.
  double speed = TrainSpeed;
  const double traction = Shared(TotalTractionForce);
  const double brake = Shared(TotalBrakeForce);
  if (TrainSpeedAbs < 0.02 && std::fabs(c * WagonsGradeForce + LocoGradeForce + traction) <
                                  c * WagonsResistance + LocoResistance + brake + c * WagonsBrakeForce) {
    LocoNetForce = 0;
    WagonsNetForce = 0;
    speed = 0;
  } else {
    const double s = (TickDistance + 0.0001) < 0 ? -1.0 : 1.0;
    LocoNetForce = traction + LocoGradeForce - (LocoResistance + brake) * s;
    WagonsNetForce = c * (WagonsGradeForce - (WagonsResistance + WagonsBrakeForce) * s);
  }

  if (WagonsAmount * c > 0) {
    const float step = static_cast<float>(std::fabs(TrainAcceleration) / 10.0);
    if (WagonsNetForce > LocoNetForce) {
      if (CouplerSlack > 0) CouplerSlack = std::max(0.0f, CouplerSlack - step);
    } else if (WagonsNetForce < LocoNetForce) {
      if (CouplerSlack < CouplerSlackMax) CouplerSlack = std::min(CouplerSlackMax, CouplerSlack + step);
    }
  }

  // A run with no moving mass (no locomotive section mass, no wagons coupled) does not accelerate.
  const double mass = TrainMass * c + static_cast<double>(LocoSectionMass) * LocoSectionCount;
  // The score reads the acceleration, the sounds the speed, the safety device the path, on the
  // simulation thread: each is published whole.
  orv::SetShared(TrainAcceleration, mass > 0 ? (c * WagonsNetForce + LocoNetForce) / mass : 0.0);
  FollowTarget(SmoothedAcceleration, TrainAcceleration, 1.0);
  if (MenuClosed()) speed += TrainAcceleration / TicksPerSecond;

  // Running onto the standing wagons: couple at walking speed, an impact above it.
  if (c == 0 && WagonsAmount >= 1) {
    const int last = std::clamp<int>(LocoSectionCount, 1, MaxLocoSections);
    const TLocoSection& s = LocoSections[static_cast<std::size_t>(last)];
    const double gap = std::hypot(s.X - TrainCars[1].PlaceX, s.Y - TrainCars[1].PlaceY);
    if (gap < (LocoSectionLength + WagonLength) * 0.5 && CabSign() * TickDistance < 0) {
      if (SpeedKmh > 7.0)
        SetShared(ImpactShock, 1.0f);
      else
        TrainCoupled = 1;
      speed = 0;
    }
  }

  if (ConsoleSpeed != 0) {
    speed = ConsoleSpeed / 3.6;
    ConsoleSpeed = 0;
  }
  // A saved run's speed, once.
  if (RestoredSpeedKmh != 0) {
    speed = RestoredSpeedKmh / 3.6;
    RestoredSpeedKmh = 0;
  }
  std::atomic_ref<double>(TrainSpeed).store(speed, std::memory_order_relaxed);
  TickDistance = speed / TicksPerSecond;
  orv::SetShared(TrainSpeedAbs, std::fabs(speed));
  TrainSpeedKmhSigned = 3.6 * speed;
  std::atomic_ref<double>(SpeedKmh).store(std::fabs(TrainSpeedKmhSigned), std::memory_order_relaxed);
  if (MenuClosed()) orv::SetShared(PathCoordinate, PathCoordinate + TickDistance);

  FollowEptAndBatteryMeters(3.0);
  const TLocoSection& s1 = LocoSections[1];
  FollowTarget(ControlVoltmeterValue,
               1.15 * Shared(s1.BatteryVoltage) * Shared(ChargerRunning) - 2.0 * Shared(EptLineCurrent), 3.0);
}

void ApplyImpactConsequences() {
  if (!(ImpactShock == 1.0f || ImpactLatch != 0)) return;
  const int groups = WagonGroups();
  if (groups >= 1) {
    TAirVolume& pipe = Wagons[static_cast<std::size_t>(groups)].BrakePipe;
    std::atomic_ref<float> pressure(pipe.Pressure);
    const double p = pressure.load(std::memory_order_relaxed);
    if (pipe.Volume > 0 && p > 0) {
      const double next = p - 20.0 * 625.0 * std::sqrt(6e-6 * p) / pipe.Volume;
      pressure.store(static_cast<float>(std::max(0.0, next)), std::memory_order_relaxed);
    }
  }
  const int last = std::clamp<int>(LocoSectionCount, 1, MaxLocoSections);
  std::atomic_ref<float>(LocoSections[1].LineVoltage).store(0, std::memory_order_relaxed);
  std::atomic_ref<float>(LocoSections[static_cast<std::size_t>(last)].LineVoltage).store(0, std::memory_order_relaxed);
  std::atomic_ref<double>(CatenaryVoltage).store(0, std::memory_order_relaxed);
  CabSignalCode = 0;
}
