// The drawing position of the locomotive, the smoothing rule, and the three view modes set
// directly (their keys belong to the input).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sim/main/camera.h"
#include "tests/frame/frame_fixture.h"

namespace {

class Camera : public frametest::FrameTest {
 protected:
  static void Lead(double x, double y, double z) {
    TLocoSection& s = LocoSections[1];
    s.X = s.DrawX = x;
    s.Y = s.DrawY = y;
    s.Z = z;
  }
};

TEST_F(Camera, DrawingPositionClosesAQuarterOfTheGapPerFrame) {
  struct Case {
    double ticks, current, target, expected;
  };
  const Case cases[] = {
      {40, 0, 100, 25},  // 10 / 40 of the gap
      {40, 100, 0, 75},  // both ways
      {40, 7, 7, 7},     // no gap: stays
      {4, 0, 100, 100},  // a step that lands farther beyond the target ends on it
      {40, -3, -1, -2.5},
  };
  for (const Case& c : cases) {
    TicksPerSecond = c.ticks;
    double v = c.current;
    FollowPerFrame(v, c.target);
    EXPECT_DOUBLE_EQ(v, c.expected) << c.ticks << " " << c.current << " " << c.target;
  }
}

TEST_F(Camera, InTheCabTheDrawingPositionLagsAndTheTrainIsNotPlaced) {
  frametest::BuildTrack(40, 10.0, 0.0);
  CurrentSegment = 10;
  Lead(105, 0, 0);
  LocoSections[1].DrawX = 100;
  WagonsAmount = 1;
  UpdateDrawingPosition();
  EXPECT_DOUBLE_EQ(LocoSections[1].DrawX, 101.25);
  EXPECT_EQ(TrainCars[1].Object.X, 0.0);  // the process tick places the cars in this case
}

TEST_F(Camera, OutsideTheCabTheDrawingPositionIsTheSimulatedOne) {
  frametest::BuildTrack(40, 10.0, 0.0);
  CurrentSegment = 11;
  WagonsAmount = 1;
  struct Case {
    std::uint8_t mode;
    double cabViewX;
    std::int8_t cab;
  };
  for (const Case c : {Case{1, 0, 0}, Case{2, 0, 0}, Case{0, 2.2, 0}, Case{0, -1.0, 0}, Case{0, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.cabViewX << " " << int(c.cab));
    TrainCars = {};
    Lead(105, 0, 0);
    LocoSections[1].DrawX = 100;
    CameraMode = c.mode;
    CabViewX = c.cabViewX;
    ActiveCab = c.cab;
    UpdateDrawingPosition();
    EXPECT_DOUBLE_EQ(LocoSections[1].DrawX, 105);
    EXPECT_NEAR(TrainCars[1].Object.X, 92.5, 1e-9);  // placed with the frame
  }
}

TEST_F(Camera, OnAJointSegmentTheLocomotiveTakesTheSmoothedPointAndHeading) {
  frametest::BuildTrack(40, 10.0, 2.0, 0.0, "b3");
  CurrentSegment = 12;
  const TTrackSegment& s = TrackSegments[1][12];
  Lead(s.X1 + 0.5 * (s.X2 - s.X1), s.Y1 + 0.5 * (s.Y2 - s.Y1), 0);
  double x = 0, y = 0, h = 0;
  SmoothTrackPosition(12, x, y, LocoSections[1].X, LocoSections[1].Y, h);
  UpdateDrawingPosition();
  EXPECT_DOUBLE_EQ(LocoSections[1].DrawX, x);
  EXPECT_DOUBLE_EQ(LocoSections[1].DrawY, y);
  EXPECT_DOUBLE_EQ(LocoSections[1].Heading, h);
}

TEST_F(Camera, DriverEyeLooksAlongTheViewHeading) {
  Lead(10, 20, 5);
  DriverEyeX = 0.6f;
  DriverEyeY = 7.8f;
  DriverEyeZ = 3.6f;
  ViewHeading = 90;
  TCameraLook c = ComputeCameraLook();
  EXPECT_NEAR(c.EyeX, 10.6, 1e-5);
  EXPECT_NEAR(c.EyeY, 27.8, 1e-5);
  EXPECT_NEAR(c.EyeZ, 8.6, 1e-5);
  EXPECT_NEAR(c.TargetX, 10.6, 1e-5);
  EXPECT_NEAR(c.TargetY, 28.8, 1e-5);
  EXPECT_NEAR(c.TargetZ, 8.6, 1e-5);

  // Looking 90 degrees to the right and 30 up, the eye walked 1 m back and lowered 0.2 m.
  CabViewTurn = 90;
  CabViewPitch = 30;
  CabViewY = -1;
  CabViewZ = 0.2;
  c = ComputeCameraLook();
  EXPECT_NEAR(c.EyeY, 26.8, 1e-5);
  EXPECT_NEAR(c.EyeZ, 8.4, 1e-5);
  EXPECT_NEAR(c.TargetX - c.EyeX, std::cos(30 * frametest::kPi / 180), 1e-5);
  EXPECT_NEAR(c.TargetY - c.EyeY, 0, 1e-5);
  EXPECT_NEAR(c.TargetZ - c.EyeZ, 0.5, 1e-5);

  // A pitched view lifts the eye by the forward offset.
  CabViewTurn = CabViewPitch = 0;
  CabViewY = CabViewZ = 0;
  ViewPitch = 0.1;
  c = ComputeCameraLook();
  EXPECT_NEAR(c.EyeZ, 8.6 + std::sin(0.1) * 7.8, 1e-5);
  EXPECT_NEAR(c.EyeY, 20 + std::cos(0.1) * 7.8, 1e-5);
}

TEST_F(Camera, OrbitsCircleTheLocomotiveOrTheLastCar) {
  Lead(10, 20, 5);
  LocoSections[1].X = 999;  // the orbit of the locomotive takes its drawing position
  WagonsAmount = 3;
  TrainCars[3].Object.X = 100;
  TrainCars[3].Object.Y = 50;
  TrainCars[3].Object.Z = 2;
  TrainCars[3].PlaceX = 777;  // ... that of the last car its simulated one
  const double up = std::sin(45 * frametest::kPi / 180);
  struct Case {
    std::uint8_t mode;
    double px, py, pz;
  };
  for (const Case c : {Case{1, 10, 20, 8.5}, Case{2, 100, 50, 5.5}}) {
    CameraMode = c.mode;
    const TCameraLook l = ComputeCameraLook();
    EXPECT_NEAR(l.EyeX, c.px + 25, 1e-4);
    EXPECT_NEAR(l.EyeY, c.py, 1e-4);
    EXPECT_NEAR(l.EyeZ, c.pz + 25 * up, 1e-4);
    EXPECT_NEAR(l.TargetX, c.px + 24, 1e-4);
    EXPECT_NEAR(l.TargetZ, c.pz + 24 * up, 1e-4);
  }
  // Azimuth 90 and elevation 45 + 45 with a 40 m radius: 40 m to the side and 40 m up.
  CameraMode = 1;
  CabViewTurn = 90;
  CabViewPitch = 45;
  ExternalViewDistance = 40;
  const TCameraLook l = ComputeCameraLook();
  EXPECT_NEAR(l.EyeX, 10, 1e-4);
  EXPECT_NEAR(l.EyeY, 60, 1e-4);
  EXPECT_NEAR(l.EyeZ, 48.5, 1e-4);
}

TEST_F(Camera, LastCarOrbitWithoutCarsFallsBackToTheCab) {
  Lead(10, 20, 5);
  DriverEyeZ = 3.6f;
  CameraMode = 2;
  WagonsAmount = 0;
  const TCameraLook l = ComputeCameraLook();
  EXPECT_NEAR(l.EyeX, 10, 1e-5);
  EXPECT_NEAR(l.EyeZ, 8.6, 1e-5);
}

TEST_F(Camera, TheCameraIsAppliedWithZUpAndSetsTheGroundPoint) {
  Lead(10, 20, 5);
  CameraMode = 1;
  ApplyCamera();
  ASSERT_EQ(engine_.Count("gl.LookAt"), 1);
  const auto call = engine_.Calls("gl.LookAt")[0];
  EXPECT_EQ(call.args[6], "0");
  EXPECT_EQ(call.args[8], "1");
  EXPECT_FLOAT_EQ(ViewPoint.X, CameraLook.EyeX);
  EXPECT_FLOAT_EQ(ViewPoint.Y, CameraLook.EyeY);
  EXPECT_NEAR(CameraLook.EyeX, 35, 1e-4);
}

TEST_F(Camera, LookingStraightUpOrDownKeepsAUsableUpVector) {
  Lead(1000, 2000, 5);
  DriverEyeY = 7.8f;
  ViewHeading = 30;
  struct Case {
    float pitch;
    double topToward;  // +1: the screen's top points along the look's heading, -1: away from it
  };
  for (const Case c : {Case{90, -1}, Case{-90, 1}, Case{30, 0}}) {
    engine_.ClearCalls();
    CabViewPitch = c.pitch;
    ApplyCamera();
    const auto calls = engine_.Calls("gl.LookAt");
    ASSERT_EQ(calls.size(), 1u);
    const auto& a = calls[0].args;
    double v[9];
    for (int i = 0; i < 9; ++i) v[i] = std::stod(a[static_cast<std::size_t>(i)]);
    const double fx = v[3] - v[0], fy = v[4] - v[1], fz = v[5] - v[2];
    // The up vector must not lie along the view, or nothing at all is drawn.
    const double cx = fy * v[8] - fz * v[7], cy = fz * v[6] - fx * v[8], cz = fx * v[7] - fy * v[6];
    EXPECT_GT(std::sqrt(cx * cx + cy * cy + cz * cz), 0.5) << c.pitch;
    if (c.topToward == 0) {
      EXPECT_EQ(v[8], 1.0);  // a usual look keeps z up
    } else {
      const double h = 30 * frametest::kPi / 180;
      EXPECT_NEAR(v[6], c.topToward * std::cos(h), 1e-9) << c.pitch;
      EXPECT_NEAR(v[7], c.topToward * std::sin(h), 1e-9) << c.pitch;
    }
  }
}

TEST_F(Camera, LookingTowardTheMirrorsPlacesTheTrainWithoutSmoothing) {
  frametest::BuildTrack(40, 10.0, 0.0);
  CurrentSegment = 11;
  Lead(105, 0, 0);
  WagonsAmount = 1;
  struct Case {
    std::uint32_t mirror;
    float turn;
    std::int32_t tick;
    bool placed;
  };
  for (const Case c : {Case{0, 5, 2, false}, Case{7, 1, 2, false}, Case{7, 1.5f, 3, false}, Case{7, 1.5f, 2, true}}) {
    TrainCars = {};
    MirrorTexture = c.mirror;
    CabViewTurn = c.turn;
    TickCounter = c.tick;
    RefreshMirrors();
    EXPECT_EQ(TrainCars[1].Object.X != 0, c.placed) << c.mirror << " " << c.turn << " " << c.tick;
  }
}

}  // namespace
