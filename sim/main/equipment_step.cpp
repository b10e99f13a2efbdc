#include "sim/main/equipment_step.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/main/circuit_eval.h"
#include "sim/main/loco_dispatch.h"

namespace {

constexpr std::uint32_t kSupplyId = 100;
constexpr std::uint32_t kReturnNodeId = 999;
constexpr float kMaxElectricalLoad = 150.0f;

// Breakers: a click area of 64 x 159 page pixels at scale 1, heat per pass with current and
// without, the heat above which a breaker trips and below which it can be switched on again.
constexpr double kBreakerWidth = 64.0;
constexpr double kBreakerHeight = 159.0;
constexpr int kBreakerHeating = 3;
constexpr int kBreakerTripHeat = 120;
constexpr int kBreakerSwitchOnHeat = 40;
constexpr std::uint8_t kBreakerClickPasses = 3;

using orv::SetShared;
using orv::Shared;

void StorePressure(TAirVolume& v, double p) {
  SetShared(v.Pressure, static_cast<float>(p));
}

// A volume losing air through an opening of the given size for one pass; it stays at 0 once
// empty. Volumes without size (and pressures that are no number) are left alone.
void LeakAirVolume(TAirVolume& v, double opening) {
  const double p = Shared(v.Pressure);
  if (!(v.Volume > 0) || !(p > 0)) return;
  double next = p - std::sqrt(6e-6 * p) * opening * 20.0 / v.Volume;
  if (next < 0) next = 0;
  StorePressure(v, next);
}

TAirVolume& AirVolumeById(std::int64_t id) {
  return AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(id))];
}

bool NamesElement(std::int64_t id) {
  return ElementIndexOf(id) != 0;
}

void Energise(TCircuitElement& e) {
  e.Potential = 1;
  e.Flow = 1;
  e.Contact = 1;
}

// Faults that are due: all kinds before the reset, and the forced current again after it
// (the reset cleared it).
void ApplyDueFaults(bool forcedCurrentOnly) {
  std::lock_guard<std::mutex> lock(PendingFaultsMutex);
  const std::int32_t count = std::min<std::int64_t>(PendingFaultCount, std::int64_t(PendingFaults.size()) - 1);
  for (std::int32_t i = 1; i <= count; ++i) {
    const TPendingFault& f = PendingFaults[static_cast<std::size_t>(i)];
    if (static_cast<std::int32_t>(f.Delay) > 0) continue;
    if (forcedCurrentOnly) {
      if (f.Kind == 2) ElementById(f.ElementId).Flow = 2;
      continue;
    }
    switch (f.Kind) {
      case 0:
        ElementById(f.ElementId).Contact = 0;
        break;
      case 1:
        ElementById(f.ElementId).Contact = 1;
        break;
      case 2:
        ElementById(f.ElementId).Flow = 2;
        break;
      case 3: {
        // Only a registered volume leaks (an unknown id would reach the placeholder record).
        const std::int32_t v = AirVolumeIndexOf(f.ElementId);
        if (v != 0 && static_cast<std::size_t>(v) < AirVolumes.size())
          LeakAirVolume(AirVolumes[static_cast<std::size_t>(v)], 900.0);
        break;
      }
      default:
        break;
    }
  }
}

void ApplyPanelSwitches(bool registeredOnly) {
  for (std::int32_t i = 1; i <= PanelSwitchCount && static_cast<std::size_t>(i) < PanelSwitches.size(); ++i) {
    TPanelSwitch& s = PanelSwitches[static_cast<std::size_t>(i)];
    if (registeredOnly && !NamesElement(s.Id)) continue;
    const std::uint8_t position = Shared(s.Position);  // the panel input moves it
    if (position == 1)
      ElementById(s.Id).Contact = static_cast<std::uint8_t>(1 - s.Inverted);
    else if (position == 2)
      ElementById(s.Id).Contact = s.Inverted;
  }
}

int SectionCount() {
  return std::clamp<int>(LocoSectionCount, 0, MaxLocoSections);
}

// The load of the last pass is summed just before every state is cleared.
void ResetCircuitStates() {
  float load = 0;
  const int n = std::min<std::int64_t>(CircuitElementCount, std::int64_t(CircuitElements.size()) - 1);
  for (int k = 1; k <= n; ++k) {
    TCircuitElement& e = CircuitElements[static_cast<std::size_t>(k)];
    if (e.Flow == 1 && e.Load > 0) load += e.Load;
    e.Potential = 0;
    e.Flow = 0;
  }
  if (ElectricalLoadDivisor > 0) load /= ElectricalLoadDivisor;
  if (load > kMaxElectricalLoad) load = kMaxElectricalLoad;
  ElectricalLoad = load;
}

bool ContactWireLive() {
  const std::int32_t segment = Shared(CurrentSegment);
  const auto& track = TrackSegments[1];
  if (segment < 0 || static_cast<std::size_t>(segment) >= track.size()) return false;
  return track[static_cast<std::size_t>(segment)].Electrification > 0 && Shared(CatenaryVoltage) > 1.0 &&
         TriggerEventActive(EventKsNull) == 0;
}

// The batteries' voltage, and their supply while it is above 24 V.
void SeedBatteries() {
  for (int s = 1; s <= SectionCount(); ++s) {
    TLocoSection& section = LocoSections[static_cast<std::size_t>(s)];
    // A section without a battery capacity has no voltage (rather than 0/0).
    double voltage = section.ChargeCapacity > 0 ? 56.0 * section.Charge / section.ChargeCapacity : 0.0;
    if (section.ChargeRate < 0) voltage += section.ChargeRate / 5.0;
    SetShared(section.BatteryVoltage, voltage);
    if (voltage > 24.0) Energise(ElementById(section.SectionParam2));  // the battery's element
  }
}

void UpdateValveCoils() {
  for (std::int32_t i = 1; i <= SolenoidValveCount && static_cast<std::size_t>(i) < SolenoidValves.size(); ++i) {
    TSolenoidValve& v = SolenoidValves[static_cast<std::size_t>(i)];
    const bool open = ElementById(std::llabs(std::int64_t{v.Id})).Flow >= 1 || v.ManualOpen > 0;
    SetShared(v.Open, static_cast<std::uint8_t>(open ? 1 : 0));
  }
}

void UpdatePressureSwitches() {
  for (std::int32_t i = 1; i <= AirVolumeCount && static_cast<std::size_t>(i) < AirVolumes.size(); ++i) {
    TAirVolume& v = AirVolumes[static_cast<std::size_t>(i)];
    if (v.SwitchElementId == 0 || !NamesElement(v.SwitchElementId)) continue;
    TCircuitElement& e = ElementById(v.SwitchElementId);
    const float pressure = Shared(v.Pressure);
    e.Contact = pressure >= v.SwitchPressure ? 1 : 0;
    if (v.SwitchOffPressure > 0 && pressure >= v.SwitchOffPressure) e.Contact = 0;
  }
}

// Charging from the charger's supply, or every battery drained by the whole load.
void ChargeBatteries() {
  for (int s = 1; s <= SectionCount(); ++s) {
    TLocoSection& section = LocoSections[static_cast<std::size_t>(s)];
    if (ElementById(section.ChargeElementId).Potential == 1) {
      double current =
          section.Charge < section.ChargeCapacity ? (section.ChargeCapacity - section.Charge) / 800.0 : 0.0;
      if (current > 40.0) current = 40.0;
      SetShared(section.ChargeRate, current);
      SetShared(section.Charge, static_cast<float>(section.Charge + current * 8.0));
      if (s == 1) ElectricalLoad = static_cast<float>(ElectricalLoad + current);
    } else {
      SetShared(section.ChargeRate, -static_cast<double>(ElectricalLoad));
      if (section.Charge > 0) SetShared(section.Charge, section.Charge - ElectricalLoad);
    }
  }
}

// A valve feeds its own volume from its source while it lets air through (open for a
// direct valve, closed for an inverse one) and its cock is open; otherwise it vents the volume.
void MoveValveAir() {
  for (std::int32_t i = 1; i <= SolenoidValveCount && static_cast<std::size_t>(i) < SolenoidValves.size(); ++i) {
    const TSolenoidValve& v = SolenoidValves[static_cast<std::size_t>(i)];
    TAirVolume& own = AirVolumeById(std::llabs(std::int64_t{v.Id}));
    // The source and the cock in front of the valve; ids of 0 or below (as signed) mean none.
    const auto sourceId = static_cast<std::int32_t>(v.FromVolumeId);
    const auto cockId = static_cast<std::int32_t>(v.ToVolumeId);
    const std::uint8_t feeding = v.Id > 0 ? 1 : 0;  // the Open value that feeds
    const bool passes = v.Open == feeding;
    const bool cockOpen = cockId <= 0 || AirCockOpen(cockId) == 1;
    if (passes && cockOpen && sourceId > 0) FlowBetweenAirVolumes(AirVolumeById(sourceId), own, 10.0);
    if (!passes) LeakAirVolume(own, 49.0);
  }
}

// The jump of the train to another segment of the driven track.
void JumpToSegment() {
  const std::int32_t target = Shared(GotoSegment);
  if (target <= 0) return;
  SetShared(GotoSegment, 0);
  const int route = Route;
  if (route < 1 || route > 2 || target > TrackSegmentCount ||
      static_cast<std::size_t>(target) >= TrackSegments[static_cast<std::size_t>(route)].size()) {
    const std::string line = "goto: segment " + std::to_string(target) + " is not on the track (1.." +
                             std::to_string(std::max(TrackSegmentCount, 0)) + ")";
    if (Vx.AddStringToConsole) Vx.AddStringToConsole(line.c_str());
    return;
  }
  const TTrackSegment& seg = TrackSegments[static_cast<std::size_t>(route)][static_cast<std::size_t>(target)];
  TLocoSection& s1 = LocoSections[1];
  double x = seg.X1, y = seg.Y1, z = seg.Z1;
  double heading = route == 1 ? seg.Heading : -seg.Heading;
  double pitch = s1.Pitch;
  SetShared(ViewHeading, heading);
  std::int32_t segment = target;
  MoveAlongTrack(x, y, z, 1.0, heading, pitch, segment, static_cast<std::int8_t>(route));
  SetShared(s1.X, x);
  SetShared(s1.Y, y);
  SetShared(s1.Z, z);
  SetShared(s1.Heading, heading);
  SetShared(s1.Pitch, pitch);
  SetShared(CurrentSegment, segment);
}

}  // namespace

void SeedCircuitStates() {
  ResetCircuitStates();
  if (ContactWireLive()) Energise(ElementById(kSupplyId));
  ApplyDueFaults(true);
  SeedBatteries();
  TCircuitElement& ret = ElementById(kReturnNodeId);
  ret.Contact = 1;
  ret.Flow = 2;
}

void RunEquipmentStep() {
  SchemeSettled.store(0, std::memory_order_release);
  LocoStepEquipment();
  ApplyDueFaults(false);
  ApplyPanelSwitches(false);
  SeedCircuitStates();
  RunCircuitPropagation();
  UpdateTimedContacts();
  UpdateControlContacts();
  UpdateValveCoils();
  UpdatePressureSwitches();
  ApplyPanelSwitches(true);
  ChargeBatteries();
  MoveValveAir();
  HandleBreakerClicks();
  SchemeSettled.store(1, std::memory_order_release);
  JumpToSegment();
}

void HandleBreakerClicks() {
  if (BreakerCount <= 0) return;  // nothing to click, heat or trip: no input query either
  bool pressed = false;
  TScreenPoint mouse{};
  if (Vx.IsLeftMouseButtonPressed && Vx.GetMousePos) {
    pressed = Vx.IsLeftMouseButtonPressed() != 0;
    if (pressed) mouse = Vx.GetMousePos();
  }
  const std::int32_t page = Shared(CurrentPage);
  const bool pageKnown = page >= 0 && static_cast<std::size_t>(page) < CabPages.size();
  // The window thread scrolls the page while the pointer rests at a screen edge.
  const double originX = pageKnown ? Shared(CabPages[static_cast<std::size_t>(page)].OriginX) : 0.0;
  const double originY = pageKnown ? Shared(CabPages[static_cast<std::size_t>(page)].OriginY) : 0.0;
  const bool keysIdle = Shared(KeyRepeatDelay) == 0;

  for (std::int32_t i = 1; i <= BreakerCount && static_cast<std::size_t>(i) < Breakers.size(); ++i) {
    TBreaker& b = Breakers[static_cast<std::size_t>(i)];
    if (pressed && pageKnown && b.Page == page && b.ClickTimer == 0 && keysIdle) {
      const double left = b.X + originX;
      const double top = b.Y + originY;
      const double right = left + kBreakerWidth * b.Scale;
      const double bottom = top + kBreakerHeight * b.Scale;
      if (left < mouse.X && mouse.X < right && top < mouse.Y && mouse.Y < bottom) {
        b.ClickTimer = kBreakerClickPasses;
        if (b.State == 0) {
          if (b.Heat < kBreakerSwitchOnHeat) b.State = 1;  // a hot breaker cannot be switched on
        } else {
          b.State = 0;
        }
        if (b.State == 0) b.Armed = 1;
      }
    }
    if (b.ClickTimer > 0) --b.ClickTimer;
    TCircuitElement& e = ElementById(b.Id);
    if (e.Flow == 1)
      b.Heat = static_cast<std::int16_t>(std::min(b.Heat + kBreakerHeating, int{INT16_MAX}));
    else if (b.Heat > 0)
      --b.Heat;
    if (b.Kind == 2) {
      e.Contact = static_cast<std::uint8_t>(b.State * b.Armed);
      if (b.State == 0) b.Armed = 1;
    } else {
      e.Contact = b.State;
    }
    if (b.Heat > kBreakerTripHeat) {
      if (b.Kind == 2)
        b.Armed = 0;  // the handle stays on and the contact open until switched off and on
      else
        b.State = 0;
    }
  }
}
