/*
 * Sets named objects into the world at points found by walking along the driven track, and sways
 * catenary wires while their events are active. Placement starts either from the first locomotive
 * section or from the start of a segment, and both ways end in one helper that records the point
 * reached before adding the object. Event code copies that record straight after placing, because
 * the next placement overwrites it. The work for instructor events is driven by the drawing of
 * world objects: a placing event is switched off once handled, so it places its objects once,
 * while the sway events are only read here.
 */
#include "sim/world/object_placing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/world/vehicles.h"
#include "sim/world/world_object.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// Instructor-event rows this file acts on.
enum EventRow : int {
  kRockingWires = 2,      // "ks_rock"
  kRail1500 = 3,          // "rail_1500"
  kRail750 = 4,           // "rail_750"
  kHuman = 8,             // "human"
  kTrackWorker = 9,       // "puteec"
  kWagon1500 = 10,        // "wagon_1500"
  kWagon750 = 11,         // "wagon_750"
  kYellowBoard = 12,      // "yellow_board"
  kStartBoard = 13,       // "nachalo"
  kEndBoard = 14,         // "konec"
  kPantoDownUp = 44,      // "td_prig_down_up"
  kPantoDown = 45,        // "tp_down"
  kPantoUp = 46,          // "tp_up"
  kSignalmanYellow = 48,  // "signalist_yel_fl"
  kSignalmanRed = 49,     // "signalist_red_fl"
  kSignalmanStop = 50,    // "signalist_stop"
  kKink = 55,             // "ugol"
  kKinkNextTrack = 56,    // "ugol_sosed"
  kBurnt1 = 63,           // "tp1 propyl"
  kBurnt2 = 64,           // "tp2 propyl"
  kSkewedMasts = 65,      // "perekos opor"
  kWhistleBoard = 67,     // "znak_svistok"
};

bool Active(int row) {
  return TriggerEventActive(row) == 1;
}

// The driven track's segments, or nullptr when no track is loaded.
std::vector<TTrackSegment>* DrivenTrack() {
  if (Route < 1 || Route > 2) return nullptr;
  std::vector<TTrackSegment>& segs = TrackSegments[static_cast<std::size_t>(Route)];
  // Segments are numbered from 1, so the list needs one element more than TrackSegmentCount. A
  // non-null result therefore also guarantees a count of at least 1, which the callers rely on
  // when they clamp a segment number.
  if (TrackSegmentCount < 1 || segs.size() <= static_cast<std::size_t>(TrackSegmentCount)) return nullptr;
  return &segs;
}

// Steps 3 and 4 of a placement: remember the point reached, then set the object off to the
// right of the direction of travel.
void PlaceAtReachedPoint(std::string_view name, double x, double y, double z, double heading, std::int32_t segment,
                         double lateral, double height) {
  LastPlacedSegment = segment;
  LastPlacedX = x;
  LastPlacedY = y;
  // The offset works out as lateral times (sin heading, -cos heading). With lateral 3, heading 0
  // moves the object by (0, -3) and heading 90 by (3, 0); a negative lateral puts it on the left.
  const double a = (90.0 - heading) * kDegToRad;
  AddWorldObject(name, x + std::cos(a) * lateral, y - std::sin(a) * lateral, z + height, 0.0, 90.0 - heading);
}

// Distance ahead for event objects: beyond the train's wagons.
double EventDistance(double n) {
  // With 10 wagons and n = 1000 this gives 1250 for RouteDirection 1 and -1250 for -1.
  return RouteDirection * (WagonsAmount * 25.0 + n);
}

void PlaceEventObject(std::string_view name, double n, double lateral) {
  PlaceObjectAhead(name, EventDistance(n), lateral, 0.0f);
}

// Call it directly after the placement it refers to. It takes the point on the track, without the
// object's sideways offset.
void SetObstacleFromLastPlacement() {
  ObstacleX = LastPlacedX;
  ObstacleY = LastPlacedY;
  ObstacleSegment.store(LastPlacedSegment, std::memory_order_relaxed);
}

bool StartsWithWi(const std::string& name) {
  return name.size() >= 2 && name[0] == 'w' && name[1] == 'i';
}

// A burnt-through wire sways while its pantograph is raised under it.
bool BurntWireUnderRaisedPantograph() {
  const TLocoSection& first = LocoSections[1];
  if (Active(kBurnt1) && first.PantographSymbols[0].Raised > 0.9) return true;
  if (!Active(kBurnt2)) return false;
  // A section count outside 1..MaxLocoSections falls back to section 1, which keeps the index
  // valid.
  const int last = LocoSectionCount >= 1 && LocoSectionCount <= MaxLocoSections ? LocoSectionCount : 1;
  // A single-section locomotive has its second pantograph as symbol 1 of that section; with more
  // sections it is symbol 0 of the last one.
  const double second =
      LocoSectionCount == 1 ? first.PantographSymbols[1].Raised : LocoSections[last].PantographSymbols[0].Raised;
  return second > 0.9;
}

// Shifts the wire being drawn along (-sin v, cos v), so the shift follows the view heading. The
// phase comes from PathCoordinate and not from time, so the wires hold still while that value does
// not change.
void SwayWires(const TWorldObject& o) {
  if (!StartsWithWi(o.Name) || !Vx.Position3D) return;
  const double v = ViewHeading * kDegToRad;
  if (Active(kRockingWires)) {
    // Repeats every 30 units of PathCoordinate; at 7.5 the sine is 1 and the shift reaches its
    // largest size, 0.5.
    const double s = std::sin(std::numbers::pi * PathCoordinate / 15.0);
    Vx.Position3D(static_cast<float>(-std::sin(v) * s / 2.0), static_cast<float>(std::cos(v) * s / 2.0), 0.0f);
  }
  const char side = Route == 1 ? 'r' : Route == 2 ? 'l' : '\0';
  // Only wires whose name ends in the letter for the current route sway here. The prefix test
  // above has already ensured that the name is not empty, as back() requires.
  if (side != '\0' && o.Name.back() == side && BurntWireUnderRaisedPantograph()) {
    const double s = std::sin(std::numbers::pi * PathCoordinate / 5.0);
    Vx.Position3D(static_cast<float>(-std::sin(v) * s / 4.0), static_cast<float>(std::cos(v) * s / 4.0), 0.0f);
  }
}

// In each else-if chain one event is handled per call, and the others stay active for a later
// call. If both rail events are set, the 1500 one is placed first and the 750 one on the next
// call, whose point then replaces the obstacle.
void PlacePendingEventObjects() {
  if (Active(kRail1500)) {
    PlaceEventObject("bad_track", 1500, 0);
    SetObstacleFromLastPlacement();
    SetTriggerEventActive(kRail1500, 0);
  } else if (Active(kRail750)) {
    PlaceEventObject("bad_track", 750, 0);
    SetObstacleFromLastPlacement();
    SetTriggerEventActive(kRail750, 0);
  }
  if (Active(kKink)) {
    PlaceEventObject("bad_track2", 1000, 0);
    KinkX = LastPlacedX;
    KinkY = LastPlacedY;
    PlaceEventObject("opk_curvedR", 1000, 0);
    SetTriggerEventActive(kKink, 0);
  }
  if (Active(kSkewedMasts)) {
    PlaceEventObject("opk_curvedR", 1000, 0);
    SetTriggerEventActive(kSkewedMasts, 0);
  }
  if (Active(kKinkNextTrack)) {
    PlaceEventObject("bad_track2", 1000, -5.0);
    // A kink on the neighbouring track only shows on straight track.
    const std::vector<TTrackSegment>* segs = DrivenTrack();
    // The check needs the segment recorded by the placement just made. Without a loaded track
    // nothing was placed, and the null test keeps an unrelated last object from being removed.
    if (segs && LastPlacedSegment >= 1 && LastPlacedSegment <= TrackSegmentCount) {
      const std::string& code = (*segs)[static_cast<std::size_t>(LastPlacedSegment)].Code;
      // An empty code or "0" counts as straight. On other segments the board just added is taken
      // out again, so nothing may be added between the placement and this line. The event is
      // cleared either way and is not retried.
      if (!code.empty() && code != "0") RemoveLastWorldObject();
    }
    SetTriggerEventActive(kKinkNextTrack, 0);
  }
  if (Active(kYellowBoard)) {
    PlaceEventObject("yellow_board", 1000, 3.0);
    SetTriggerEventActive(kYellowBoard, 0);
  }
  if (Active(kStartBoard)) {
    PlaceEventObject("nachalo_board", 1000, 3.0);
    SetTriggerEventActive(kStartBoard, 0);
  }
  if (Active(kEndBoard)) {
    PlaceEventObject("konec_board", 1000, 3.0);
    SetTriggerEventActive(kEndBoard, 0);
  }
  if (Active(kWhistleBoard)) {
    // The route number is part of the object name, for example "s_board1" on route 1.
    PlaceEventObject("s_board" + std::to_string(Route), 1000, 3.0);
    SetTriggerEventActive(kWhistleBoard, 0);
  }
  if (Active(kHuman)) {
    PlaceEventObject("puteec", 1000, 0);
    SetTriggerEventActive(kHuman, 0);
  } else if (Active(kTrackWorker)) {
    // Measured from the locomotive without the allowance for wagons that EventDistance adds; the
    // second figure stands 5 metres further on.
    PlaceObjectAhead("puteec", RouteDirection * 1000.0, 3.0, 0.0f);
    PlaceObjectAhead("puteec", RouteDirection * 1005.0, 3.0, 0.0f);
    SetTriggerEventActive(kTrackWorker, 0);
  } else if (Active(kWagon1500)) {
    PlaceEventObject("prep_wagon", 1500, 0);
    SetObstacleFromLastPlacement();
    SetTriggerEventActive(kWagon1500, 0);
  } else if (Active(kWagon750)) {
    PlaceEventObject("prep_wagon", 750, 0);
    SetObstacleFromLastPlacement();
    SetTriggerEventActive(kWagon750, 0);
  }
  if (Active(kPantoDownUp)) {
    PlaceEventObject("prepTPdown", 1000, -2.5);
    PlaceEventObject("TPdown", 1300, -2.5);
    PlaceEventObject("TPup", 1500, -2.5);
    SetTriggerEventActive(kPantoDownUp, 0);
  } else if (Active(kPantoDown)) {
    PlaceEventObject("TPdown", 1000, -2.5);
    SetTriggerEventActive(kPantoDown, 0);
  } else if (Active(kPantoUp)) {
    PlaceEventObject("TPup", 1000, -2.5);
    SetTriggerEventActive(kPantoUp, 0);
  }
  if (Active(kSignalmanYellow)) {
    PlaceEventObject("signalistY", 1000, 2.0);
    SetTriggerEventActive(kSignalmanYellow, 0);
  } else if (Active(kSignalmanRed)) {
    PlaceEventObject("signalistR", 1000, 2.0);
    SetTriggerEventActive(kSignalmanRed, 0);
  } else if (Active(kSignalmanStop)) {
    PlaceEventObject("signalistStop", 1000, -3.0);
    SetTriggerEventActive(kSignalmanStop, 0);
  }
}

}  // namespace

void PlaceObjectAhead(std::string_view name, double distance, double lateral, float height) {
  if (!DrivenTrack()) return;  // nothing to place on
  const TLocoSection& loco = LocoSections[1];
  // Position, heading and segment are copied, so the walk along the track does not move the
  // locomotive itself.
  double x = loco.X, y = loco.Y, z = loco.Z;
  double heading = loco.Heading, pitch = loco.Pitch;
  // The clamp needs TrackSegmentCount to be at least 1, which the DrivenTrack check above ensures.
  std::int32_t segment = std::clamp(CurrentSegment, 1, TrackSegmentCount);
  const auto track = static_cast<std::int8_t>(Route);
  MoveAlongTrack(x, y, z, distance, heading, pitch, segment, track);
  MoveAlongTrack(x, y, z, 0.0, heading, pitch, segment, track);
  PlaceAtReachedPoint(name, x, y, z, heading, segment, lateral, height);
}

void PlaceObjectAtSegment(std::string_view name, std::int32_t segment, double lateral) {
  const std::vector<TTrackSegment>* segs = DrivenTrack();
  if (!segs) return;
  segment = std::clamp(segment, 1, TrackSegmentCount);
  const TTrackSegment& s = (*segs)[static_cast<std::size_t>(segment)];
  // Starts at the segment's first point with its heading, and the walk then adds the one metre.
  double x = s.X1, y = s.Y1, z = s.Z1;
  double heading = s.Heading, pitch = 0.0;
  MoveAlongTrack(x, y, z, 1.0, heading, pitch, segment, static_cast<std::int8_t>(Route));
  PlaceAtReachedPoint(name, x, y, z, heading, segment, lateral, 0.0);
}

void ClassifyWorldObjects(std::int32_t element) {
  // An element outside the list ends the call before pending events are looked at, so they wait
  // for a call with a valid one.
  if (element < 0 || element >= static_cast<std::int32_t>(WorldObjects.size())) return;
  // The sway is done before placing appends to the list (which may move the objects).
  SwayWires(WorldObjects[static_cast<std::size_t>(element)]);
  PlacePendingEventObjects();
}
