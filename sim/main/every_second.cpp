// Step A of the simulation thread, once a second: thermal elements, the unit's own second step,
// day and night, the count-down of scheduled faults, scenario events, random faults in multiplayer,
// the line voltage from the electrification, wheel slip, the route coordinate, pantograph
// breakage at speed and a requested charging pressure.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "sim/core/Track.h"
#include "sim/core/Train_Phisic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/random.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/loco_dispatch.h"
#include "sim/main/train_dynamics.h"
#include "sim/main/trigger_events.h"
#include "sim/core/shared_value.h"

namespace {

using orv::Shared;

void CountDownFaults() {
  std::lock_guard<std::mutex> lock(PendingFaultsMutex);
  const int count = std::min<int>(PendingFaultCount, static_cast<int>(PendingFaults.size()) - 1);
  for (int i = 1; i <= count; ++i) {
    TPendingFault& f = PendingFaults[static_cast<std::size_t>(i)];
    for (int j = 1; j <= PanelSwitchCount && static_cast<std::size_t>(j) < PanelSwitches.size(); ++j) {
      const TPanelSwitch& s = PanelSwitches[static_cast<std::size_t>(j)];
      // A due fault on a switch whose click closes it again (PushButton holds that flag) is put off.
      if (f.Delay == 0 && s.Id == f.ElementId && s.PushButton == 1)
        f.Delay = static_cast<std::uint16_t>(Random(3600));
    }
    if (f.Delay > 0) --f.Delay;
  }
}

void DrawRandomFault() {
  if (!MultiPlayer || Random(6000) != 13) return;
  // The count is tested before a candidate is drawn; the last candidate of a longer table is
  // never drawn here.
  if (FaultCandidateCount == 0 || FaultCandidates.size() <= 1) return;
  const int c = std::min<int>(Random(FaultCandidateCount - 1) + 1, static_cast<int>(FaultCandidates.size()) - 1);
  const TFaultCandidate candidate = FaultCandidates[static_cast<std::size_t>(c)];
  ScheduleFault(candidate.ElementId, candidate.Kind, static_cast<std::uint16_t>(Random(2000)));
}

void UpdateLineVoltage() {
  const auto& track = TrackSegments[1];
  const std::int32_t segment = Shared(CurrentSegment);  // the train's move on the window thread sets it
  if (segment < 1 || static_cast<std::size_t>(segment) >= track.size()) return;
  const std::uint8_t e = track[static_cast<std::size_t>(segment)].Electrification;
  if (e == LastElectrification) return;
  const double kv = (e == 1 || e == 25) ? 27.5 : (e == 3 ? 3.3 : 0.0);
  std::atomic_ref<double>(CatenaryVoltage).store(kv, std::memory_order_relaxed);
  LastElectrification = e;
}

void DecideWheelSlip() {
  const int n = std::min<int>(WheelsetCount, MaxWheelsets);
  for (int i = 1; i <= n; ++i) {
    if (DynamicsIdle.load(std::memory_order_acquire) == 0) return;
    TWheelset& w = Wheelsets[static_cast<std::size_t>(i)];
    const double a = GetAdhesion(Adhesion);
    const double v = std::fabs(w.WheelSpeedKmh);
    const double psi = 3.0 / (20.0 * v + 50.0) + a - 0.0007 * v;
    const double units = (LocomotiveType == 3154 || LocomotiveType == 3159) ? WagonsWithCondition : LocoSectionCount;
    const double limit = std::max(0.0, psi * LocoSectionMass * units * 10.0 / n);
    const double f = std::fabs(w.TractionForce) - w.BrakeForce;
    // Wheelset 1 starts to slip first; between limit / 5 and limit the state is kept.
    if (i + limit < f)
      w.SlipState = 2;
    else if (limit / 5.0 + i > f && Shared(WheelSlide) != 1)
      w.SlipState = 0;
  }
}

void UpdateRouteCoordinate() {
  if (Route < 1 || Route > 2) return;
  const auto& track = TrackSegments[static_cast<std::size_t>(Route)];
  const std::int32_t segment = Shared(CurrentSegment);  // the train's move on the window thread sets it
  if (segment < 1 || static_cast<std::size_t>(segment) >= track.size()) return;
  const TTrackSegment& s = track[static_cast<std::size_t>(segment)];
  double coordinate = s.Coordinate;
  if (segment + 1 < TrackSegmentCount && static_cast<std::size_t>(segment + 1) < track.size()) {
    const double d = std::hypot(Shared(LocoSections[1].X) - s.X1, Shared(LocoSections[1].Y) - s.Y1);
    coordinate += track[static_cast<std::size_t>(segment + 1)].Coordinate > s.Coordinate ? d : -d;
  }
  orv::SetShared(RouteCoordinate, coordinate);  // the head-up display and the cab displays show it
}

void BreakPantographsAtSpeed() {
  if (Shared(SpeedKmh) <= 85.0) return;
  for (int k = 1; k <= std::min<int>(LocoSectionCount, MaxLocoSections); ++k) {
    TLocoSection& s = LocoSections[static_cast<std::size_t>(k)];
    const double p1 = Shared(s.PantographSymbols[0].Raised), p2 = Shared(s.PantographSymbols[1].Raised);
    if (s.PantographCommand1 > p1 + 0.3 && p1 < 0.2)
      std::atomic_ref<double>(s.PantographCommand1).store(-1.0, std::memory_order_relaxed);
    if (s.PantographCommand2 > p2 + 0.3 && p2 < 0.2)
      std::atomic_ref<double>(s.PantographCommand2).store(-1.0, std::memory_order_relaxed);
  }
}

}  // namespace

void UpdateThermalElements() {
  const int n = std::min<int>(ThermalElementCount, static_cast<int>(ThermalElements.size()) - 1);
  for (int i = 1; i <= n; ++i) {
    TThermalElement& t = ThermalElements[static_cast<std::size_t>(i)];
    TCircuitElement& e = ElementById(t.ElementId);
    if (e.Potential == 1 && t.Temperature <= 100.0f && t.State == 0) {
      t.Temperature += 1.0f * t.HeatRate;
      if (e.Flow == 2 && t.HeatRate > 0) t.Temperature += 4.0f;  // a short to the return burns faster
    } else if (t.Temperature > 0 && (t.State == 0 || t.State == 2)) {
      t.Temperature -= 0.5f;
    }
    if (t.Fan && *t.Fan == 1 && t.Temperature > 0 && (t.State == 0 || t.State == 2))
      t.Temperature -= 1.0f * t.CoolRate;
    if (t.Temperature >= 100.0f && t.State == 0) t.State = 1;
    if (e.Potential == 1 && (t.State == 1 || t.State == 2)) {
      e.Flow = 2;  // an overheated element energised again burns again
      t.State = 1;
    }
    if (t.State == 1) ++OverheatCount;
  }
  if (OverheatTarget > OverheatLevel)
    OverheatLevel += 10;
  else if (OverheatTarget < OverheatLevel)
    OverheatLevel -= 10;
}

void RunEverySecondStep() {
  OverheatCount = 0;
  UpdateThermalElements();
  LocoStepEverySecond();

  if (Winter == 1) {
    SunriseHour = 8;
    SunsetHour = 20;
  }
  // Read by the drawing on the window thread.
  const std::int32_t hour = Shared(Hour);  // the process tick keeps the clock record
  const bool night = (SunsetHour <= hour && hour <= 24) || (0 <= hour && hour < SunriseHour);
  orv::SetShared(IsNight, static_cast<std::uint8_t>(night ? 1 : 0));

  CountDownFaults();
  if (MenuState.load(std::memory_order_relaxed) == 0) ProcessTriggerEvents();
  DrawRandomFault();
  UpdateLineVoltage();
  DecideWheelSlip();
  UpdateRouteCoordinate();
  BreakPantographsAtSpeed();

  if (PendingChargingPressure > 0) {
    ChargingPressure = std::fabs(PendingChargingPressure / 10.0f);
    PendingChargingPressure = 0;
  }
}
