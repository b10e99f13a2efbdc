/*
 * Moves the stored world positions back toward the origin by a fixed step, separately for x and y.
 * The start point of the current segment decides the step, and the same sx and sy are then
 * subtracted from the track, objects, signals, trains and obstacle point, so distances between
 * them stay the same. An invalid route or segment, or a step of 0 on both axes, ends the call
 * before anything is changed.
 */
#include "sim/world/world_origin.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "sim/core/Track.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/world/object_placing.h"
#include "sim/world/signals.h"
#include "sim/world/vehicles.h"
#include "sim/world/world_object.h"

namespace {

// The shift for one coordinate of the current segment's start point: +-Threshold beyond it, else 0.
double ShiftFor(float coordinate, float threshold) {
  // The step is one threshold however far the point lies: with a threshold of 1000, 2500 gives
  // 1000 and leaves 1500 for the next call, while -1200 gives -1000.
  if (std::fabs(coordinate) > threshold) return coordinate > 0 ? threshold : -threshold;
  return 0.0;
}

void ShiftConsist(TTrainConsist& t, double sx, double sy) {
  // The count is capped at the table size, and vehicles are numbered from 1.
  const int n = std::min<int>(t.VehicleCount, MaxConsistVehicles);
  for (int i = 1; i <= n; ++i) {
    t.Vehicles[static_cast<std::size_t>(i)].Object.X -= sx;
    t.Vehicles[static_cast<std::size_t>(i)].Object.Y -= sy;
  }
}

}  // namespace

void ShiftWorldOrigin(float Threshold) {
  if (Route < 1 || Route > 2) return;
  const auto& driven = TrackSegments[static_cast<std::size_t>(Route)];
  if (CurrentSegment < 1 || static_cast<std::size_t>(CurrentSegment) >= driven.size()) return;
  const TTrackSegment& p = driven[static_cast<std::size_t>(CurrentSegment)];
  // Both steps are worked out before the loops, because p refers to a segment that the first loop
  // itself moves.
  const double sx = ShiftFor(p.X1, Threshold);
  const double sy = ShiftFor(p.Y1, Threshold);
  if (sx == 0.0 && sy == 0.0) return;

  for (int track = 1; track <= DrivenTrackCopy; ++track) {
    auto& segs = TrackSegments[static_cast<std::size_t>(track)];
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(TrackSegmentCount, 0)) + 1, segs.size());
    for (std::size_t i = 1; i < n; ++i) {
      segs[i].X1 = static_cast<float>(segs[i].X1 - sx);
      segs[i].X2 = static_cast<float>(segs[i].X2 - sx);
      segs[i].Y1 = static_cast<float>(segs[i].Y1 - sy);
      segs[i].Y2 = static_cast<float>(segs[i].Y2 - sy);
    }
  }
  for (TWorldObject& o : WorldObjects) {
    o.X -= sx;
    o.Y -= sy;
  }
  for (int i = 1; i <= SignalCount && i <= MaxSignals; ++i) {
    Signals[static_cast<std::size_t>(i)].X -= sx;
    Signals[static_cast<std::size_t>(i)].Y -= sy;
  }
  TLocoSection& loco = LocoSections[1];
  // The previous position follows on the axis that moved, so nothing seems to jump.
  if (sx != 0.0) {
    loco.X -= sx;
    loco.DrawX = loco.X;
  }
  if (sy != 0.0) {
    loco.Y -= sy;
    loco.DrawY = loco.Y;
  }
  {
    // Both trains move under one lock, so another thread taking this mutex cannot find one shifted
    // and the other not.
    std::lock_guard lock(TrafficTrainsMutex);
    ShiftConsist(SecondTrain, sx, sy);
    ShiftConsist(TrafficTrain, sx, sy);
  }
  const int cars = std::clamp<int>(WagonsAmount, 0, MaxTrainCars);
  for (int i = 1; i <= cars; ++i) {
    TVehicle& c = TrainCars[static_cast<std::size_t>(i)];
    // On an axis that did not move, PlaceX or PlaceY keeps its own value instead of being
    // overwritten with the object's position.
    if (sx != 0.0) {
      c.Object.X -= sx;
      c.PlaceX = c.Object.X;
    }
    if (sy != 0.0) {
      c.Object.Y -= sy;
      c.PlaceY = c.Object.Y;
    }
  }
  if (ObstacleX != 0) ObstacleX -= sx;
  if (ObstacleY != 0) ObstacleY -= sy;
}
