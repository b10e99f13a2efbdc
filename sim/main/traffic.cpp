// The traffic train, the runaway wagons, the oncoming multiple unit and the other player's train.
#include "sim/main/traffic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "sim/core/engine_binding.h"
#include "sim/core/net_client.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/main/event_rows.h"

namespace {

constexpr int kVkCtrl = 17;
constexpr int kVkUp = 38;
constexpr double kKmh20 = 20.0 / 3.6;
constexpr double kOncomingSpeed = 22.0;  // m/s
constexpr int kWhistleSlot = 17;

bool KeyHeld(int vk) {
  return Vx.IsKeyPressed && Vx.IsKeyPressed(vk) != 0;
}

const TTrackSegment* SegmentOf(int track, std::int32_t segment) {
  if (track < 1 || track > 3) return nullptr;
  const auto& segs = TrackSegments[static_cast<std::size_t>(track)];
  if (segment < 1 || static_cast<std::size_t>(segment) >= segs.size()) return nullptr;
  return &segs[static_cast<std::size_t>(segment)];
}

// Sideways shift of a segment of the driven track (0 when there is no such segment).
float DrivenShift(std::int32_t segment) {
  const TTrackSegment* s = SegmentOf(Route, segment);
  return s ? s->SideShift : 0.0f;
}

int OtherMainTrack() {
  return 3 - Route;
}

// Moves the lead vehicle by `distance` metres along `track`.
void MoveLead(TTrainConsist& t, double distance, int track) {
  TWorldObject& o = t.Vehicles[1].Object;
  double heading = o.AngleZ, pitch = o.AngleX;
  std::int32_t segment = t.Segment;
  MoveAlongTrack(o.X, o.Y, o.Z, distance, heading, pitch, segment, static_cast<std::int8_t>(track));
  if (SegmentOf(track, segment) == nullptr) return;  // no such track: nothing moved
  t.Segment = segment;
  o.AngleZ = heading;
  o.AngleX = pitch;
}

// Puts the lead at the start point of `segment` of `track` and moves it `ahead` metres.
void SetLeadAhead(TTrainConsist& t, std::int32_t segment, int track, double ahead) {
  PutLeadAtSegmentStart(t, segment, track);
  if (SegmentOf(track, segment)) MoveLead(t, ahead, track);
}

// Lays the vehicles out behind the lead, each the previous one's length further in direction
// sign (+1 or -1).
void LayOut(TTrainConsist& t, int track, double sign) {
  const TWorldObject& lead = t.Vehicles[1].Object;
  double x = lead.X, y = lead.Y, z = lead.Z, heading = lead.AngleZ, pitch = lead.AngleX;
  std::int32_t segment = t.Segment;
  const int count = std::min<int>(t.VehicleCount, MaxConsistVehicles);
  for (int i = 2; i <= count; ++i) {
    MoveAlongTrack(x, y, z, sign * t.Vehicles[static_cast<std::size_t>(i - 1)].Length, heading, pitch, segment,
                   static_cast<std::int8_t>(track));
    TWorldObject& o = t.Vehicles[static_cast<std::size_t>(i)].Object;
    o.X = x;
    o.Y = y;
    o.Z = z;
    o.AngleX = pitch;
    o.AngleZ = heading;
  }
}

bool TrafficTrainWaits(const TTrainConsist& t) {
  const std::int32_t tail = orv::Shared(TailSegment);     // placed by the window thread
  if (std::fabs(DrivenShift(tail)) > 4.0f) return false;  // the own train stands on a side track
  if (Route == 1) return tail - 30 <= t.Segment && t.Segment <= CurrentSegment;
  if (Route == 2) return CurrentSegment <= t.Segment && t.Segment <= tail + 30;
  return false;
}

void MoveTrafficTrain(TTrainConsist& t) {
  if (TriggerEventActive(EventRunawayWagons) == 0) {
    if (!TrafficTrainWaits(t)) {
      MoveLead(t, RouteDirection * t.StepDistance, DrivenTrackCopy);
      if (KeyHeld(kVkCtrl) && KeyHeld(kVkUp)) MoveLead(t, 400.0 * RouteDirection * t.StepDistance, DrivenTrackCopy);
    }
  } else if (ImpactShock == 0) {
    // Runaway wagons roll back toward the own train at 20 m/s; after an impact they stand.
    MoveLead(t, -0.5 * RouteDirection, DrivenTrackCopy);
  }
  if (std::abs(t.Segment - CurrentSegment) < 30) {
    LayOut(t, DrivenTrackCopy, -RouteDirection);
  } else if (t.VehicleCount >= 1) {
    // Far away only the last vehicle is kept with the lead, for the collision test.
    TWorldObject& last = t.Vehicles[std::min<std::size_t>(t.VehicleCount, MaxConsistVehicles)].Object;
    last.X = t.Vehicles[1].Object.X;
    last.Y = t.Vehicles[1].Object.Y;
  }
}

bool AtJunction(std::int32_t segment) {
  if (MainTracksMeetAt(segment)) return true;
  const std::string& code = SegmentOf(1, segment)->Code;
  return code == "2-1" || code == "1-2" || code == "2+1" || code == "1+2";
}

void StartOncomingTrain(TTrainConsist& t) {
  SetTriggerEventActive(EventOncomingTrain, 2);
  t.Segment = CurrentSegment;
  t.WhistleState = 0;
  const int other = OtherMainTrack();
  const TTrackSegment* start = SegmentOf(other, t.Segment);
  // No oncoming train on a single track (unless the own train is on a side track beside it), nor
  // where the other main track has no such segment.
  if ((MainTracksMeetAt(t.Segment) && DrivenShift(CurrentSegment) == 0.0f) || start == nullptr) {
    SetTriggerEventActive(EventOncomingTrain, 0);
    return;
  }
  for (std::size_t i = 1; i <= MaxConsistVehicles; ++i) {
    TWorldObject& o = t.Vehicles[i].Object;
    o.X = start->X1;
    o.Y = start->Y1;
    o.Z = start->Z1;
  }
  MoveLead(t, RouteDirection * 900.0, other);
}

// Returns true when the whistle is to sound now.
bool RunOncomingTrain(TTrainConsist& t, bool& fadeWhistle) {
  t.StepDistance = t.Speed / TicksPerSecond;
  if (DrivenShift(CurrentSegment) != 0.0f) {
    t.Speed = kOncomingSpeed;
  } else if (SegmentOf(1, t.Segment) == nullptr || AtJunction(t.Segment)) {
    // It stops before the junction or crossover. A speed that is no multiple of the step (a
    // scenario's oncoming train) ends at 0, not below: a negative speed would back it away.
    if (t.Speed > 0) t.Speed = std::max(0.0, t.Speed - 0.5);
  } else {
    t.Speed = kOncomingSpeed;
  }
  const int other = OtherMainTrack();
  MoveLead(t, -RouteDirection * t.StepDistance, other);
  LayOut(t, other, RouteDirection);

  if ((Route == 1 && (CurrentSegment > t.Segment + 30 || t.Segment == 1)) ||
      (Route == 2 && (CurrentSegment < t.Segment - 30 || t.Segment == TrackSegmentCount)))
    SetTriggerEventActive(EventOncomingTrain, 0);

  bool sound = false;
  const TLocoSection& loco = LocoSections[1];
  const TWorldObject& lead = t.Vehicles[1].Object;
  if (std::fabs(loco.X - lead.X) < 50.0 && std::fabs(loco.Y - lead.Y) < 50.0 && t.WhistleState == 0) {
    sound = true;
    t.WhistleState = 1.0f;
  }
  fadeWhistle = t.WhistleState == 1.0f;
  return sound;
}

struct RemoteLocoModels {
  std::uint16_t type;
  std::string_view first;
  double firstLength;
  std::string_view second;  // empty: one section
  double secondLength;
};

constexpr RemoteLocoModels kRemoteLocos[] = {
    {523, "chs4kvr", 22.0, "", 0},
    {524, "chs4kvr", 22.0, "", 0},
    {621, "chs4t", 22.0, "", 0},
    {343, "Chs2k_traff", 22.0, "", 0},
    {1462, "m62", 22.0, "", 0},
    {2070, "tep70_traff", 22.0, "", 0},
    {31714, "ep1m_traff", 22.0, "", 0},
    {812, "chs8a", 16.5, "chs8b", 21.0},
    {822, "chs7a", 16.5, "chs7b", 21.0},
    {880, "vl80t_a", 16.0, "vl80t_b", 20.5},
    {882, "vl82a", 16.0, "vl82b", 20.5},
    {23152, "2es5k_a", 16.0, "2es5k_b", 20.5},
    {21014, "2te10u_a", 17.0, "2te10u_b", 21.5},
};

bool IsMultipleUnit(std::uint16_t type) {
  return type == 3154 || type == 3159;
}

bool IsOneSectionLoco(std::uint16_t type) {
  for (std::uint16_t t : {523, 524, 621, 1462, 2070, 343, 31714})
    if (type == t) return true;
  return false;
}

void Name(TVehicle& v, std::string_view name, double length) {
  v.Object.Name = std::string(name);
  v.Length = length;
}

void BuildRemoteTrain(TTrainConsist& t, const TNetPeerStatus& peer, const TTrackSegment& start) {
  t.TrainNumber = peer.PeerTrainNumber;
  t.Segment = peer.PeerSegment;
  t.Speed = peer.PeerSpeed;
  const std::uint16_t type = peer.PeerLocomotiveType;
  int count = peer.PeerWagons;
  if (!IsMultipleUnit(type)) count += IsOneSectionLoco(type) ? 1 : 2;
  t.VehicleCount = static_cast<std::uint8_t>(std::min(count, MaxConsistVehicles));
  const int n = t.VehicleCount;
  for (int i = 1; i <= n; ++i) {
    TVehicle& v = t.Vehicles[static_cast<std::size_t>(i)];
    ClearVehicleForRebuild(v);
    v.Object.X = start.X1;
    v.Object.Y = start.Y1;
    v.Object.Z = start.Z1;
    if (peer.PeerFreight == 0) Name(v, "plac_wagon", 25.0);
    if (peer.PeerFreight == 1) Name(v, "gondola", 14.0);
    if (IsMultipleUnit(type)) Name(v, i == n ? "ed4m_hvost" : i == 1 ? "ed4m_gol" : "ed4m_mot", 22.0);
  }
  for (const RemoteLocoModels& m : kRemoteLocos) {
    if (m.type != type) continue;
    if (n >= 1) Name(t.Vehicles[1], m.first, m.firstLength);
    if (n >= 2 && !m.second.empty()) Name(t.Vehicles[2], m.second, m.secondLength);
  }
}

}  // namespace

bool SegmentsShareEnd(TTrackSegment a, TTrackSegment b) {
  return (std::fabs(a.X1 - b.X1) < 2.0f && std::fabs(a.Y1 - b.Y1) < 2.0f) ||
         (std::fabs(a.X2 - b.X2) < 2.0f && std::fabs(a.Y2 - b.Y2) < 2.0f);
}

bool MainTracksMeetAt(std::int32_t segment) {
  const TTrackSegment* a = SegmentOf(1, segment);
  const TTrackSegment* b = SegmentOf(2, segment);
  return !a || !b || SegmentsShareEnd(*a, *b);
}

void ClearVehicleForRebuild(TVehicle& v) {
  v.Length = 0;
  v.PlaceX = v.PlaceY = 0;
  v.Pantographs = {};
  ForgetLoadedModels(v.Object);
  v.Object.Tag.clear();
}

void MoveTrafficTrains() {
  if (TriggerEventActive(EventResetTraffic) == 1) {
    SetTriggerEventActive(EventResetTraffic, 0);
    SetupTrafficTrains();
  }

  bool whistle = false, fadeWhistle = false;
  {
    std::lock_guard lock(TrafficTrainsMutex);
    TTrainConsist& traffic = TrafficTrain;
    if (TriggerEventActive(EventTrafficFaster) == 1) {
      SetTriggerEventActive(EventTrafficFaster, 0);
      traffic.Speed += kKmh20;
    }
    if (TriggerEventActive(EventTrafficSlower) == 1) {
      SetTriggerEventActive(EventTrafficSlower, 0);
      // A speed just above 0 may be left slightly negative; the next decrease gives 0.
      traffic.Speed = traffic.Speed > 0 ? traffic.Speed - kKmh20 : 0.0;
    }
    traffic.StepDistance = traffic.Speed / TicksPerSecond;
    MoveTrafficTrain(traffic);

    TTrainConsist& second = SecondTrain;
    if (TriggerEventActive(EventOncomingTrain) == 1) StartOncomingTrain(second);
    if (TriggerEventActive(EventOncomingTrain) == 2) whistle = RunOncomingTrain(second, fadeWhistle);

    if (TriggerEventActive(EventRunawayWagons) == 1) {
      SetTriggerEventActive(EventRunawayWagons, 2);
      SetLeadAhead(traffic, CurrentSegment, DrivenTrackCopy, RouteDirection * 10000.0);
    }
    if (TriggerEventActive(EventTrafficAway) == 1) {
      SetTriggerEventActive(EventRunawayWagons, 0);
      SetLeadAhead(traffic, CurrentSegment, DrivenTrackCopy, RouteDirection * 15000.0);
    }
  }
  // Slot 17 is the locomotive's whistle: while the oncoming train runs it is faded too.
  if (whistle) SetSlotState(1, kWhistleSlot, 0.5);
  if (fadeWhistle) RampSlotGain(kWhistleSlot, 0.0, 0.02f);
}

void UpdateRemoteTrain() {
  if (Route < 1 || Route > 2) return;
  const int other = OtherMainTrack();
  const TNetPeerData data = GetNetPeerData();
  const TNetPeerStatus peer = DecodeNetPeerData(data);
  // The receive thread checks the frame; the segment indexes the track here, so it is checked
  // again against this track.
  const TTrackSegment* start = SegmentOf(other, peer.PeerSegment);
  if (!NetPeerDataUsable(data, TrackSegmentCount) || (peer.PeerTrainNumber != 0 && start == nullptr)) return;

  std::lock_guard lock(TrafficTrainsMutex);
  TTrainConsist& t = SecondTrain;
  if (peer.PeerTrainNumber != 0 && peer.PeerTrainNumber != t.TrainNumber) BuildRemoteTrain(t, peer, *start);
  if (peer.PeerTrainNumber == 0) t.TrainNumber = 0;
  if (peer.PeerTrainNumber != 0 && peer.PeerTrainNumber == t.TrainNumber) {
    SetTriggerEventActive(EventOncomingTrain, 2);
    t.Speed = peer.PeerSpeed;
    t.StepDistance = t.Speed / TicksPerSecond;
    MoveLead(t, -RouteDirection * t.StepDistance, other);
    LayOut(t, other, RouteDirection);
  } else {
    SetTriggerEventActive(EventOncomingTrain, 0);
  }
}
