#include "sim/main/train_placement.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "sim/core/Track.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/world/vehicles.h"

namespace {

// The point that walks back along the train.
struct TWalker {
  double X = 0, Y = 0, Z = 0;
  double Pitch = 0, Heading = 0;
  std::int32_t Segment = 0;

  void Move(double distance) {
    MoveAlongTrack(X, Y, Z, distance, Heading, Pitch, Segment, static_cast<std::int8_t>(Route));
  }
};

bool SegmentIsJoint(std::int32_t segment) {
  if (Route < 1 || Route > 2) return false;
  const auto& track = TrackSegments[static_cast<std::size_t>(Route)];
  return segment >= 1 && static_cast<std::size_t>(segment) < track.size() &&
         track[static_cast<std::size_t>(segment)].Code == "b";
}

// The heading of a trailing vehicle follows the track's; a turn of more than 179 degrees (a
// segment pointing the other way, or the step between 360 and 0) is taken at once.
void FollowHeading(double& heading, double target) {
  const double k = SpeedKmh / 30.0 + 1.0;
  if (std::fabs(target - heading) > 179.0)
    heading = target;
  else if (target != heading)
    heading += (target - heading) * k / TicksPerSecond;
}

void PlaceSecondSection(TWalker& w) {
  w.Move(-LocoSectionLength * RouteDirection);
  w.Move(0);
  TLocoSection& s1 = LocoSections[1];
  TLocoSection& s2 = LocoSections[2];
  s2.X = s2.DrawX = w.X;
  s2.Y = s2.DrawY = w.Y;
  s2.Z = w.Z;
  if (SegmentIsJoint(w.Segment)) SmoothTrackPosition(w.Segment, s2.DrawX, s2.DrawY, s2.X, s2.Y, s2.Heading);
  FollowHeading(s2.Heading, w.Heading);
  s2.Pitch = w.Pitch;
  if (ActiveCab == 1) {
    // Driving from cab 2: the locomotive is drawn turned end for end.
    s1.DrawX = s2.X;
    s1.DrawY = s2.Y;
    s2.DrawX = s1.X;
    s2.DrawY = s1.Y;
    s2.Heading = s1.Heading + 180.0;
  }
}

}  // namespace

void PlaceTrainOnTrack(bool smooth) {
  const TLocoSection& s1 = LocoSections[1];
  TWalker w{s1.X, s1.Y, s1.Z, s1.Pitch, s1.Heading, CurrentSegment};
  if (LocoSectionCount == 2) PlaceSecondSection(w);

  WagonsGradeForce = 0;
  if (TrainCoupled == 1 && WagonsAmount > 0) {
    const int cars = WagonsAmount < MaxTrainCars ? WagonsAmount : MaxTrainCars;
    for (int i = 1; i <= cars; ++i) {
      TVehicle& car = TrainCars[static_cast<std::size_t>(i)];
      if (i == 1)
        w.Move(-(LocoSectionLength + WagonLength) / 2.0 * RouteDirection);
      else
        w.Move(-WagonLength * RouteDirection);
      // Heading and pitch of the segment reached; later cars take them from the walk itself.
      if (i <= 9) w.Move(0);
      WagonsGradeForce -= std::sin(w.Pitch) * WagonMass * 9.8;
      car.Object.X = car.PlaceX = w.X;
      car.Object.Y = car.PlaceY = w.Y;
      car.Object.Z = w.Z;
      car.Object.AngleX = w.Pitch;
      if (SegmentIsJoint(w.Segment))
        SmoothTrackPosition(w.Segment, car.PlaceX, car.PlaceY, car.Object.X, car.Object.Y, w.Heading);
      if (smooth)
        FollowHeading(car.Object.AngleZ, w.Heading);
      else
        car.Object.AngleZ = w.Heading;
    }
  }
  // The score and the events on the simulation thread read the tail's segment.
  orv::SetShared(TailSegment, w.Segment);
}

double HeadTiltFor(double acceleration, float slack, float slackMax) {
  // An acceleration that is no number would turn the whole view into nothing: the head stays.
  if (!std::isfinite(acceleration)) return 0.0;
  double k = 1.0;
  if (acceleration > 0 && slack > 0.01f) k = slackMax / slack;
  if (acceleration < 0 && slack < slackMax - 0.01f) k = slackMax / (slackMax - slack);
  if (k > 2.0) k = 2.0;
  if (acceleration > 0) return 8.5 * k * std::sqrt(10.0 * acceleration) / 15.0;
  return -8.5 * k * std::sqrt(10.0 * std::fabs(acceleration)) / 15.0;
}

void ApplyViewPitch() {
  HeadTiltTarget = HeadTiltFor(TrainAcceleration, CouplerSlack, CouplerSlackMax);
  if (Vx.RotateX) Vx.RotateX(static_cast<float>(HeadTilt));
}
