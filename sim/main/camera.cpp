#include "sim/main/camera.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "sim/core/Track.h"
#include "sim/core/direct_gl.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/train_placement.h"
#include "sim/world/sky_mirrors.h"
#include "sim/world/vehicles.h"
#include "sim/world/world_drawing.h"

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

bool CurrentSegmentCodeStartsWithB() {
  if (Route < 1 || Route > 2) return false;
  const auto& track = TrackSegments[static_cast<std::size_t>(Route)];
  if (CurrentSegment < 1 || static_cast<std::size_t>(CurrentSegment) >= track.size()) return false;
  const std::string& code = track[static_cast<std::size_t>(CurrentSegment)].Code;
  return !code.empty() && code[0] == 'b';
}

TCameraLook Orbit(double px, double py, double pz) {
  const double d = ExternalViewDistance;
  const double yaw = CabViewTurn * kDegToRad;
  const double up = std::sin((CabViewPitch + 45.0) * kDegToRad);
  const double cx = std::cos(yaw), cy = std::sin(yaw);
  pz += 3.5;
  return {static_cast<float>(px + d * cx),       static_cast<float>(py + d * cy),
          static_cast<float>(pz + d * up),       static_cast<float>(px + (d - 1) * cx),
          static_cast<float>(py + (d - 1) * cy), static_cast<float>(pz + (d - 1) * up)};
}

}  // namespace

bool EyeInCab() {
  return CabViewX > -1.0 && CabViewX < 2.2;
}

void FollowPerFrame(double& current, double target) {
  const double d = target - current;
  if (std::fabs(d) > 0) current += d * 10.0 / TicksPerSecond;
  if (std::fabs(target - current) > std::fabs(d)) current = target;
}

void UpdateDrawingPosition() {
  TLocoSection& s = LocoSections[1];
  if (CurrentSegmentCodeStartsWithB()) {
    SmoothTrackPosition(CurrentSegment, s.DrawX, s.DrawY, s.X, s.Y, s.Heading);
    PlaceTrainOnTrack(true);
  } else if (CameraMode == 0 && ActiveCab == 0 && EyeInCab()) {
    // The process tick places the rest of the train ten times a second in this case.
    FollowPerFrame(s.DrawX, s.X);
    FollowPerFrame(s.DrawY, s.Y);
  } else {
    s.DrawX = s.X;
    s.DrawY = s.Y;
    PlaceTrainOnTrack(true);
  }
}

void RefreshMirrors() {
  if (MirrorTexture == 0) return;
  // Rendering to a texture clears the screen: both come before anything is drawn.
  if ((CabViewX < -0.05 || CabViewTurn > 1.0f) && CameraMode == 0 && TickCounter % 2 == 0) {
    PlaceTrainOnTrack(false);
    RenderMirrorView();
  }
  if (TickCounter == 1 && ClockSecond % 4 == 0) RenderMirrorView();
}

TCameraLook ComputeCameraLook() {
  const TLocoSection& s = LocoSections[1];
  if (CameraMode == 1) return Orbit(s.DrawX, s.DrawY, s.Z);
  if (CameraMode == 2 && WagonsAmount >= 1) {
    const int n = WagonsAmount < MaxTrainCars ? WagonsAmount : MaxTrainCars;
    const TWorldObject& car = TrainCars[static_cast<std::size_t>(n)].Object;
    return Orbit(car.X, car.Y, car.Z);
  }
  const double h = ViewHeading * kDegToRad;
  const double r = std::cos(ViewPitch) * DriverEyeY + CabViewY;
  const double q = DriverEyeX - CabViewX;
  const double ex = s.DrawX + r * std::cos(h) + q * std::sin(h);
  const double ey = s.DrawY + r * std::sin(h) - q * std::cos(h);
  const double ez = s.Z + DriverEyeZ + std::sin(ViewPitch) * DriverEyeY - CabViewZ;
  const double look = h - CabViewTurn * kDegToRad;
  const double pitch = CabViewPitch * kDegToRad;
  return {static_cast<float>(ex),
          static_cast<float>(ey),
          static_cast<float>(ez),
          static_cast<float>(ex + std::cos(look) * std::cos(pitch)),
          static_cast<float>(ey + std::sin(look) * std::cos(pitch)),
          static_cast<float>(ez + std::sin(pitch))};
}

void ApplyCamera() {
  CameraLook = ComputeCameraLook();
  const TCameraLook& c = CameraLook;
  ViewPoint = {c.EyeX, c.EyeY};
  // Looking straight up or down (the look pitch at exactly 90 degrees) leaves no horizontal part
  // in the stored floats, and a view along the up axis collapses the whole scene to a point. The
  // screen's top then points where it tends to just short of vertical: away from the look's
  // heading when looking up, toward it when looking down.
  double ux = 0, uy = 0, uz = 1;
  if (c.TargetX == c.EyeX && c.TargetY == c.EyeY) {
    const double look = (ViewHeading - CabViewTurn) * kDegToRad;
    const double away = c.TargetZ > c.EyeZ ? -1.0 : 1.0;
    ux = away * std::cos(look);
    uy = away * std::sin(look);
    uz = 0;
  }
  orv::Gl.LookAt(c.EyeX, c.EyeY, c.EyeZ, c.TargetX, c.TargetY, c.TargetZ, ux, uy, uz);
}
