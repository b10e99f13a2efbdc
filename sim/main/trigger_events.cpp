// Scenario events and station times, once a second on the simulation thread.
#include "sim/main/trigger_events.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>

#include "sim/core/Stations.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/random.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/main/event_rows.h"
#include "sim/main/traffic.h"
#include "sim/world/scenario.h"
#include "sim/world/vehicles.h"

namespace {

constexpr int kVkCtrl = 17;
constexpr int kVkUp = 38;
constexpr std::size_t kModelNameMaxLength = 20;

using orv::SetShared;
using orv::Shared;

bool KeyHeld(int vk) {
  return Vx.IsKeyPressed && Vx.IsKeyPressed(vk) != 0;
}

void SetRow(int row, std::int16_t value) {
  SetTriggerEventActive(row, value);
}

// The clock's hour and minute as a time of day (fraction of a day); the instant shown as hour 24
// before the clock wraps counts as midnight. A time of 0 means "none" in the station list, so
// midnight is stored as one second past it (shown as 0.00 all the same): a stop at midnight is
// recorded, and the station can be left.
double NowOfDay() {
  constexpr double kOneSecond = 1.0 / 86400.0;
  const std::int32_t hour = Shared(Hour), minute = Shared(Minute);
  return std::max(kOneSecond, ((hour % 24 + 24) % 24 * 60.0 + minute) / 1440.0);
}

TStation* NextStation() {
  const std::int32_t n = NextStationIndex;
  if (StationCount < 1 || n < 1 || n > StationCount || static_cast<std::size_t>(n) >= Stations.size()) return nullptr;
  return &Stations[static_cast<std::size_t>(n)];
}

// The window thread reads the next station for the timetable and the saved run.
void AdvanceStation() {
  if (NextStationIndex < StationCount) SetShared(NextStationIndex, NextStationIndex + 1);
}

void StationPassingTimes() {
  TStation* s = NextStation();
  if (!s) return;
  const std::int32_t here = Shared(CurrentSegment);
  const bool passed = (Route == 1 && s->Position < here) || (Route == 2 && s->Position > here);
  if (passed && Shared(SpeedKmh) > 3.0) {
    SetShared(s->ActualDeparture, NowOfDay());
    AdvanceStation();
  }
}

void StationArrivalAndDeparture() {
  TStation* s = NextStation();
  if (!s) return;
  if (std::abs(Shared(CurrentSegment) - s->Position) >= 3 || !(TrainCoupled == 1 || WagonsAmount == 0)) return;
  const double speed = Shared(SpeedKmh);
  // A station without a planned arrival is passed; one with a planned arrival is left only
  // after the stop was recorded.
  if (speed > 3.0 && (s->ActualArrival > 0 || s->ArrivalTime == 0)) {
    SetShared(s->ActualDeparture, NowOfDay());
    AdvanceStation();
  } else if (speed < 3.0 && s->ActualArrival == 0 && !(EmuDoorSwitch1 != 0 && EmuDoorSwitch2 != 0)) {
    SetShared(s->ActualArrival, NowOfDay());
  }
}

void RandomFault() {
  if (FaultCandidateCount == 0) return;
  // Drawn from 1 .. count - 1: a single candidate is candidate 1, the last of a longer table is
  // never drawn.
  const int c = Random(FaultCandidateCount - 1) + 1;
  if (static_cast<std::size_t>(c) >= FaultCandidates.size()) return;
  const TFaultCandidate candidate = FaultCandidates[static_cast<std::size_t>(c)];
  ScheduleFault(candidate.ElementId, candidate.Kind, static_cast<std::uint16_t>(Random(2000)));
}

void SetFogTarget(double v) {
  SetShared(FogTarget, v);
}

void RainAndFog() {
  SetShared<std::int16_t>(RainTarget, 180);
  SetFogTarget(1000.0);
  if (Random(2) > 0) SetRow(EventAdhesion, 1);
  EventTimers[3] = static_cast<std::int16_t>(Random(360));
}

void CountDown(int j) {
  std::int16_t& timer = EventTimers[static_cast<std::size_t>(j)];
  if (timer > 0) {
    --timer;
    return;
  }
  switch (j) {
    case 1:
      SetRow(EventNoCode, 0);
      break;
    case 2:
      if (Shared(SpeedKmh) > 40.0) SetRow(EventEptFailure, 0);
      break;
    case 3:
      if (Shared(FogTarget) == 1000.0) SetFogTarget(2000.0);
      SetRow(EventAdhesion, 0);
      SetShared<std::int16_t>(RainTarget, 0);
      break;
    case 4:
      SetRow(EventLowBrakePressure, 0);
      break;
    case 5:
      SetRow(EventEnterSignal, 0);
      break;
    case 6:
      SetRow(EventStartExitSignal, 0);
      break;
    case 7:
      SetRow(EventPipeQuickLeak, 0);
      break;
    case 8:
      if (Shared(FogTarget) == 100.0) SetFogTarget(2000.0);
      break;
    default:
      break;
  }
}

void RandomOutcome(std::int32_t r) {
  const double speed = Shared(SpeedKmh);
  switch (r) {
    case 13:
      RandomFault();
      break;
    case 14:
      if (speed > 20) SetRow(EventVoltageDown, 1);
      break;
    case 15:
      if (Shared(CatenaryVoltage) < 30) SetRow(EventVoltageUp, 1);
      break;
    case 16:
      if (speed > 20) SetRow(EventTrackWorker, 1);
      break;
    case 17:
      if (speed > 20 && Random(2) > 0) {
        SetRow(EventNoCode, 1);
        EventTimers[1] = static_cast<std::int16_t>(Random(60));
      }
      break;
    case 18:
      if (speed > 40 && Random(4) == 0) {
        SetRow(EventEptFailure, 1);
        EventTimers[2] = static_cast<std::int16_t>(Random(1800));
      }
      break;
    case 19:
      RainAndFog();
      break;
    case 20:
      SetRow(EventLowBrakePressure, 1);
      EventTimers[4] = static_cast<std::int16_t>(Random(60));
      break;
    case 21:
      Randomize();
      SetRow(EventStartExitSignal, 1);
      EventTimers[6] = static_cast<std::int16_t>(Random(120));
      break;
    case 22:
      if (speed > 1.0 && speed < 15.0) {
        SetRow(EventPipeQuickLeak, 1);
        EventTimers[7] = static_cast<std::int16_t>(Random(30));
      }
      break;
    case 24:
      SetFogTarget(100.0);
      EventTimers[8] = static_cast<std::int16_t>(Random(300));
      break;
    case 25:
      if (Random(2) > 0 && speed < 0.2) SetRow(EventEndCockClosed, 1);
      break;
    case 26:
      if (Random(3) == 1 && speed > 25) SetRow(EventCoal, 1);
      break;
    case 27:
      if (Random(10) == 1 && speed > 25) SetRow(EventPantograph2Worn, 1);
      break;
    case 28:
      if (speed > 25) {
        if (Random(20) == 1)
          SetRow(EventRail1500, 1);
        else if (Random(20) == 2)
          SetRow(EventRail750, 1);
      }
      break;
    default:
      break;
  }
}

void ServiceTypeRun() {
  const std::int32_t here = Shared(CurrentSegment);
  if (Random(400) == 10 && TriggerEventActive(EventOncomingTrain) == 0 && !MainTracksMeetAt(here))
    SetRow(EventOncomingTrain, 1);

  static constexpr double kLow[] = {0, 40, 70, 95}, kHigh[] = {0, 70, 100, 125};
  const double low = kLow[scenery], high = kHigh[scenery];
  {
    std::lock_guard lock(TrafficTrainsMutex);
    if (Random(500) == 10 && EventTimers[0] == 0) {
      TrafficTrain.Speed = low / 3.6;
      EventTimers[0] = static_cast<std::int16_t>(Random(300));
    }
    if (EventTimers[0] > 0)
      --EventTimers[0];
    else
      TrafficTrain.Speed = Shared(SpeedKmh) > 10.0 ? high / 3.6 : 20.0 / 3.6;
  }

  // At the next rail joint the line voltage is back to the electrification's own.
  if (Shared(RailJointsOn) == 1 && here >= 1 && static_cast<std::size_t>(here) < TrackSegments[1].size()) {
    const std::uint8_t e = TrackSegments[1][static_cast<std::size_t>(here)].Electrification;
    if (e == 1 || e == 25) SetShared(CatenaryVoltage, 27.5);
    if (e == 3) SetShared(CatenaryVoltage, 3.3);
  }

  RandomOutcome(Random(1500 * scenery));
  for (int j = 1; j <= 8; ++j) CountDown(j);
}

std::string ModelName(const std::string& name) {
  return name.substr(0, kModelNameMaxLength);
}

// Rebuilds a consist from a traffic entry; every drawing handle and loaded flag is cleared, so
// the drawing loads the new entry's models.
void RebuildConsist(TTrainConsist& t, const TSceneryTraffic& e) {
  for (std::size_t i = 1; i <= MaxConsistVehicles; ++i) ClearVehicleForRebuild(t.Vehicles[i]);
  t.VehicleCount = std::min<std::uint8_t>(e.VehicleCount, MaxConsistVehicles);
  for (std::size_t i = 1; i <= t.VehicleCount; ++i) {
    t.Vehicles[i].Object.Name = ModelName(e.Vehicles[i]);
    t.Vehicles[i].Length = e.VehicleLengths[i];
  }
}

void RemovalTrafficStep() {
  const int k = RemovalTrafficState;
  if (k < 1 || k > RemovalTrafficCount || static_cast<std::size_t>(k) >= RemovalTraffic.size() ||
      static_cast<std::size_t>(k) >= RemovalTrafficParam.size() ||
      static_cast<std::size_t>(k) >= RemovalTrafficSegment.size())
    return;
  std::lock_guard lock(TrafficTrainsMutex);
  TTrainConsist& t = TrafficTrain;
  std::int16_t& v = RemovalTrafficParam[static_cast<std::size_t>(k)];
  if (v < 0) {
    // The entry's train waits |v| passes: it stands, also when the entry took over a running
    // train, and gathers speed from rest afterwards.
    ++v;
    t.Speed = 0.0;
  } else if (v > 0) {
    t.Speed = v / 3.6;
  } else if (t.Speed < RemovalCruiseSpeed) {
    t.Speed += 0.1;
  } else {
    t.Speed = RemovalCruiseSpeed;
  }

  if (t.VehicleCount == 0) RebuildConsist(t, RemovalTraffic[static_cast<std::size_t>(k)]);

  if (k >= RemovalTrafficCount || static_cast<std::size_t>(k + 1) >= RemovalTrafficSegment.size()) return;
  const std::int32_t s = RemovalTrafficSegment[static_cast<std::size_t>(k + 1)];
  const bool reached = (Route == 1 && std::abs(s) <= t.Segment) || (Route == 2 && std::abs(s) >= t.Segment);
  if (!reached) return;
  // A train set at another segment gets its lead at that segment's start as well: the track
  // walker moves the lead from its point on its segment, and a point left elsewhere would send it
  // far off.
  const auto placeLead = [&t](std::int32_t segment) {
    if (t.Segment != segment) PutLeadAtSegmentStart(t, segment, DrivenTrackCopy);
  };
  if (s > 0 && s < RemovalTrafficSegment[static_cast<std::size_t>(k)]) {
    placeLead(s);
  } else if (s < 0) {
    // The new train is set ten segments behind the own train.
    const std::int32_t tail = Shared(TailSegment);
    placeLead(Route == 1 ? std::max(tail - 10, 1) : std::min(tail + 10, TrackSegmentCount));
  }
  RemovalTrafficState = static_cast<std::uint16_t>(k + 1);
  if (static_cast<std::size_t>(k + 1) < RemovalTraffic.size() &&
      RemovalTraffic[static_cast<std::size_t>(k + 1)].VehicleCount > 0)
    t.VehicleCount = 0;  // the next pass rebuilds the train from the new entry
}

void OncomingTrafficStep() {
  const int p = TrafficPathIndex;
  if (p < 1 || p > OncomingTrafficCount || static_cast<std::size_t>(p) >= OncomingTraffic.size()) return;
  TSceneryTraffic& e = OncomingTraffic[static_cast<std::size_t>(p)];
  SetShared(e.Elapsed, Shared(SimClock) - e.StartTime);  // shown by the diagnostic lines
  // The two trains have met when the distance the entry has run since its start and the
  // distance the own train has run together exceed the entry's start distance.
  if (!(e.Elapsed > 0 && e.Elapsed * e.Speed + Shared(PathCoordinate) > e.Distance &&
        TriggerEventActive(EventOncomingTrain) == 0))
    return;
  {
    std::lock_guard lock(TrafficTrainsMutex);
    RebuildConsist(SecondTrain, e);
    SecondTrain.Speed = e.Speed;
  }
  SetRow(EventOncomingTrain, 1);
  const int next = p + 1;
  SetShared(TrafficPathIndex, static_cast<std::int8_t>(next > OncomingTrafficCount ? 0 : next));
}

void EventRates() {
  Randomize();
  const double speed = Shared(SpeedKmh);
  for (int k = 1; k <= 10; ++k) {
    const std::int32_t rate = ScenarioEventValues[static_cast<std::size_t>(k - 1)];
    const bool timed = k >= 4 && k <= 8;
    if (timed && rate <= 0) continue;
    if (EventRateTestValue(k) < rate) {
      switch (k) {
        case 1:
          RandomFault();
          break;
        case 2:
          if (Random(2) == 1) {
            if (speed > 20 && Shared(CatenaryVoltage) > 20) SetRow(EventVoltageDown, 1);
          } else if (Shared(CatenaryVoltage) < 30) {
            SetRow(EventVoltageUp, 1);
          }
          break;
        case 3:
          if (speed > 20) SetRow(EventTrackWorker, 1);
          break;
        case 4:
          if (speed > 20) {
            SetRow(EventNoCode, 1);
            EventTimers[1] = static_cast<std::int16_t>(Random(60));
          }
          break;
        case 5:
          if (speed > 40) {
            SetRow(EventEptFailure, 1);
            EventTimers[2] = static_cast<std::int16_t>(Random(1800));
          }
          break;
        case 6:
          RainAndFog();
          break;
        case 7:
          if (speed > 1.0 && speed < 15.0 && Shared(TrainAcceleration) > 0.0) {
            SetRow(EventPipeQuickLeak, 1);
            EventTimers[7] = static_cast<std::int16_t>(Random(30));
          }
          break;
        case 8:
          SetFogTarget(100.0);
          EventTimers[8] = static_cast<std::int16_t>(Random(300));
          break;
        case 9:
          if (speed < 0.2) SetRow(EventEndCockClosed, 1);
          break;
        case 10:
          if (speed > 25) SetRow(EventPantograph2Worn, 1);
          break;
        default:
          break;
      }
    }
    static constexpr int kTimerOfRate[] = {0, 0, 0, 0, 1, 2, 3, 7, 8};
    if (timed) CountDown(kTimerOfRate[k]);
  }
}

bool TroubleDue(const TSceneryTrouble& t, bool uncoupled, std::int32_t here) {
  if (t.Done != 0) return false;
  if (uncoupled) return t.Segment < 0 && -t.Segment == here;
  if (Route == 1) return t.Segment > 0 && t.Segment <= here;
  if (Route == 2) return t.Segment > 0 && t.Segment >= here;
  return false;
}

void Troubles() {
  const bool uncoupled = Shared(WagonsUncoupled) != 0;  // set by the process tick
  const std::int32_t here = Shared(CurrentSegment);
  const int count = std::min<int>(SceneryTroubleCount, static_cast<int>(SceneryTroubles.size()) - 1);
  for (int i = 1; i <= count; ++i) {
    TSceneryTrouble& t = SceneryTroubles[static_cast<std::size_t>(i)];
    if (!TroubleDue(t, uncoupled, here)) continue;
    if (t.Delay > 0) {
      --t.Delay;
    } else {
      // A code naming no row of the table stores nothing.
      SetRow(t.EventIndex, t.EventValue);
      if (!t.Message.empty()) {
        MessageText.Set(t.Message);
        SetShared<std::int16_t>(MessageTimer, 255);
      }
      t.Done = 1;
      // Code 54 with status 255 carries the file name of a voice message instead of a text.
      if (!uncoupled && t.EventIndex == EventVoiceMessage && t.EventValue == -1 && !MessageText.Empty()) {
        SetScenarioVoiceFile(MessageText.Get());
        MessageText.Clear();
      }
    }
    if (t.Delay > 0 && KeyHeld(kVkCtrl) && KeyHeld(kVkUp)) --t.Delay;  // fast forward
  }
}

void ScenarioRun() {
  StationArrivalAndDeparture();
  RemovalTrafficStep();
  OncomingTrafficStep();
  if (Shared(SimClock) > ScenarioDepartureTime && std::abs(StartMeter - Shared(CurrentSegment)) <= 3)
    SetRow(EventStartExitSignal, 0);
  EventRates();
  Troubles();
}

}  // namespace

std::int32_t EventRateTestValue(int k) {
  std::int32_t n = 10000;
  for (int i = 2; i <= k; ++i) {
    n += 1000;
    if (n > 10000) n -= 10000;
  }
  return n;
}

void ProcessTriggerEvents() {
  if (scenery <= 3) StationPassingTimes();
  if (scenery >= 1 && scenery <= 3) {
    ServiceTypeRun();
    return;
  }
  if (scenery >= 4) ScenarioRun();
}

void ResetTriggerEvents() {
  EventTimers.fill(0);
}
