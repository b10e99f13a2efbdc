#include "sim/world/vehicles.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "sim/core/Track.h"
#include "sim/core/resources.h"
#include "sim/core/settings.h"

namespace {

// Gives a vehicle another model: what the drawing loaded for the old name (model and texture
// handles, loaded flags) is dropped, so the new name's models are looked up.
void NameVehicle(TVehicle& v, std::string_view name) {
  if (v.Object.Name == name) return;
  ForgetLoadedModels(v.Object);
  v.Object.Name = std::string(name);
}

void SetupTrafficTrain() {
  TTrainConsist& t = TrafficTrain;
  t.Segment = CurrentSegment;
  t.VehicleCount = 1;
  TVehicle& v = t.Vehicles[1];
  NameVehicle(v, "plac_wagon");

  // Speed of the chosen service; a scenario (any other value) keeps what it set.
  switch (scenery) {
    case 0:
      t.Speed = 80.0 / 3.6;
      break;
    case 1:
      t.Speed = 40.0 / 3.6;
      break;
    case 2:
      t.Speed = 70.0 / 3.6;
      break;
    case 3:
      t.Speed = 100.0 / 3.6;
      break;
    default:
      break;
  }

  // Only a segment of the driven track's copy can give a start point; without one the car
  // keeps its place rather than reading outside the table.
  const auto& track = TrackSegments[DrivenTrackCopy];
  if (CurrentSegment < 1 || static_cast<std::size_t>(CurrentSegment) >= track.size()) return;
  const TTrackSegment& s = track[static_cast<std::size_t>(CurrentSegment)];
  v.Object.X = s.X1;
  v.Object.Y = s.Y1;
  v.Object.Z = s.Z1;
  double heading = 0, pitch = 0;
  MoveAlongTrack(v.Object.X, v.Object.Y, v.Object.Z, RouteDirection * 1000.0, heading, pitch, t.Segment,
                 DrivenTrackCopy);
  v.Object.AngleX = pitch;
  v.Object.AngleZ = heading;
}

void SetupSecondTrain() {
  TTrainConsist& t = SecondTrain;
  t.VehicleCount = 5;
  for (int i = 1; i <= 5; ++i) {
    TVehicle& v = t.Vehicles[static_cast<std::size_t>(i)];
    NameVehicle(v, i == 1 ? "er9_gol" : i == 5 ? "er9_hv" : "er9_pric");
    v.Length = 21.0;
  }
  // The three motor cars carry a pantograph; only the middle one is fully raised.
  for (int i : {2, 3, 4}) t.Vehicles[static_cast<std::size_t>(i)].Pantographs[1].Z = 4.4f;
  t.Vehicles[2].Pantographs[1].Raise = 0.2f;
  t.Vehicles[3].Pantographs[1].Raise = 1.5f;
  t.Vehicles[4].Pantographs[1].Raise = 0.2f;
  t.Speed = 22.0;
}

}  // namespace

void PutLeadAtSegmentStart(TTrainConsist& t, std::int32_t segment, int track) {
  t.Segment = segment;
  if (track < 0 || static_cast<std::size_t>(track) >= TrackSegments.size()) return;
  const auto& copy = TrackSegments[static_cast<std::size_t>(track)];
  if (segment < 1 || static_cast<std::size_t>(segment) >= copy.size()) return;
  const TTrackSegment& s = copy[static_cast<std::size_t>(segment)];
  TWorldObject& o = t.Vehicles[1].Object;
  o.X = s.X1;
  o.Y = s.Y1;
  o.Z = s.Z1;
}

void SetupTrafficTrains() {
  const std::lock_guard lock(TrafficTrainsMutex);
  SetupTrafficTrain();
  SetupSecondTrain();
}

bool LimitWagonsAmount() {
  const std::int32_t limited = std::clamp<std::int32_t>(WagonsAmount, 0, MaxTrainCars);
  if (limited == WagonsAmount) return false;
  AddMissingFile("WagonsAmount " + std::to_string(WagonsAmount) + " is outside 0.." + std::to_string(MaxTrainCars) +
                 ", " + std::to_string(limited) + " used");
  WagonsAmount = limited;
  return true;
}
