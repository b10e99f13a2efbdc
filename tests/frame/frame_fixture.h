#pragma once
// A hand-made driven track in memory and a clean view, lighting and train state for the frame
// tests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/camera.h"
#include "sim/main/input.h"  // HudCompact
#include "sim/main/lighting.h"
#include "sim/world/vehicles.h"
#include "sim/world/world_drawing.h"
#include "tests/support/fake_engine.h"

namespace frametest {

inline constexpr double kPi = 3.14159265358979323846;

// Segments of `length` metres starting at the origin along +x, each turned `turn` degrees from
// the one before and rising by `rise` metres: a curve (or a grade) on track 1.
inline void BuildTrack(int count, double length, double turn, double rise = 0.0, const std::string& code = "0") {
  for (auto& t : TrackSegments) t.clear();
  auto& segs = TrackSegments[1];
  segs.resize(static_cast<std::size_t>(count) + 1);
  double x = 0, y = 0, z = 0, h = 0;
  for (int i = 1; i <= count; ++i) {
    TTrackSegment& s = segs[static_cast<std::size_t>(i)];
    s.X1 = static_cast<float>(x);
    s.Y1 = static_cast<float>(y);
    s.Z1 = static_cast<float>(z);
    x += length * std::cos(h * kPi / 180);
    y += length * std::sin(h * kPi / 180);
    z += rise;
    s.X2 = static_cast<float>(x);
    s.Y2 = static_cast<float>(y);
    s.Z2 = static_cast<float>(z);
    s.PrevLink = i == 1 ? -1 : i - 1;
    s.NextLink = i == count ? -2 : i + 1;
    s.Code = code;
    s.Heading = CalcSegmentHeading(s);
    s.Length2D = static_cast<float>(std::hypot(s.X2 - s.X1, s.Y2 - s.Y1));
    s.Length3D = static_cast<float>(std::hypot(s.Length2D, s.Z2 - s.Z1));
    h += turn;
  }
  TrackSegmentCount = count;
}

// Distance along track 1 from its start to a point lying on segment `segment`.
inline double AlongTrack(double x, double y, int segment) {
  const auto& segs = TrackSegments[1];
  double d = 0;
  for (int i = 1; i < segment; ++i) d += segs[static_cast<std::size_t>(i)].Length2D;
  const TTrackSegment& s = segs[static_cast<std::size_t>(segment)];
  return d + std::hypot(x - s.X1, y - s.Y1);
}

// Distance from a point to the nearest segment of track 1 (0 when it lies on the track).
inline double OffTrack(double x, double y) {
  double best = 1e9;
  for (std::size_t i = 1; i < TrackSegments[1].size(); ++i) {
    const TTrackSegment& s = TrackSegments[1][i];
    const double dx = s.X2 - s.X1, dy = s.Y2 - s.Y1;
    double t = ((x - s.X1) * dx + (y - s.Y1) * dy) / (dx * dx + dy * dy);
    t = std::fmax(0, std::fmin(1, t));
    best = std::fmin(best, std::hypot(x - (s.X1 + t * dx), y - (s.Y1 + t * dy)));
  }
  return best;
}

inline void ResetFrameState() {
  for (auto& t : TrackSegments) t.clear();
  TrackSegmentCount = 0;
  Route = 1;
  RouteDirection = 1;
  CurrentSegment = 0;
  LocoSections = {};
  LocoSectionCount = 0;
  TrainCars = {};
  WagonsAmount = 0;
  TrainCoupled = 1;
  WagonLength = 25.0f;
  WagonMass = 60;
  LocoSectionLength = 0;
  ActiveCab = 0;
  SpeedKmh = 0;
  TicksPerSecond = 40.0;
  TickCounter = 0;
  BlinkPhase = 0;
  WagonsGradeForce = 0;
  TailSegment = 0;
  CameraMode = 0;
  CabShown = 1;
  CabViewX = CabViewY = CabViewZ = 0;
  CabViewTurn = CabViewPitch = 0;
  ExternalViewDistance = 25;
  DriverEyeX = DriverEyeY = DriverEyeZ = 0;
  ViewHeading = 0;
  ViewPitch = 0;
  MirrorTexture = 0;
  ClockSecond = 0;
  ImpactShock = 0;
  HeadTilt = HeadTiltTarget = 0;
  TrainAcceleration = 0;
  CouplerSlack = 0;
  CouplerSlackMax = 0.05f;
  Lighting = 1;
  SceneLightsOff = 0;
  IsNight = 0;
  SimClock = 12 * 3600.0;
  SunriseHour = 5;
  SunsetHour = 22;
  HeadlightBrightness = 0;
  LampLights = {};
  FogColour = 0xffffdd;
  FogDistance = FogTarget = 4500.0;
  RainIntensity = 0;
  Winter = 0;
  OverheatLevel = 0;
  CurrentPage = 0;
  ScreenDimLevel = 0;
  ScreenWidth = 800;
  ScreenHeight = 600;
  HudCompact = 0;
  CullFaceEnabled = false;
  WeakComputer = false;
  ViewPoint = {};
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFrameState(); }
  void TearDown() override { ResetFrameState(); }
  orvtest::FakeEngine engine_;  // records the direct GL calls too, as "gl.<Name>"
};

}  // namespace frametest
