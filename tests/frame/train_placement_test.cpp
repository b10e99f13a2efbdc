// Placement of the second section and the cars behind the lead section, and the head tilt.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/main/train_placement.h"
#include "tests/frame/frame_fixture.h"

namespace {

using frametest::AlongTrack;
using frametest::OffTrack;

// Test fixture that stands the lead section at a chosen distance along track 1 and turns positions
// back into distances. The tests set the train's globals, call PlaceLead, then PlaceTrainOnTrack,
// and compare where the second section and the cars end up.
class Placement : public frametest::FrameTest {
 protected:
  // The lead section `along` metres from the start of track 1.
  static void PlaceLead(double along) {
    TLocoSection& s = LocoSections[1];
    const TTrackSegment& first = TrackSegments[1][1];
    s.X = first.X1;
    s.Y = first.Y1;
    s.Z = first.Z1;
    // The segment number goes back to 1 together with the start point, because the walk along the
    // track begins from that pair.
    CurrentSegment = 1;
    MoveAlongTrack(s.X, s.Y, s.Z, along, s.Heading, s.Pitch, CurrentSegment, 1);
    s.DrawX = s.X;
    s.DrawY = s.Y;
  }
  // Segments count from 1 and are taken as 10 m long, as in each BuildTrack call here: 302.5 m
  // gives 30 + 1 = 31. A distance exactly on a joint belongs to the later segment, so 200 gives
  // 21.
  static int SegmentAt(double along) { return static_cast<int>(along / 10.0) + 1; }
  static double Along(double x, double y, double along) { return AlongTrack(x, y, SegmentAt(along)); }
};

// A curve of 3 degrees every 10 m (radius about 190 m).
TEST_F(Placement, SecondSectionAndCarsStandOnTheCurveAtTheirDistances) {
  frametest::BuildTrack(80, 10.0, 3.0);
  LocoSectionCount = 2;
  LocoSectionLength = 20.0f;
  WagonLength = 25.0f;
  WagonsAmount = 3;
  PlaceLead(395.0);
  PlaceTrainOnTrack(false);

  const TLocoSection& s2 = LocoSections[2];
  EXPECT_LT(OffTrack(s2.X, s2.Y), 1e-3);
  EXPECT_NEAR(Along(s2.X, s2.Y, 375.0), 375.0, 1e-3);
  EXPECT_EQ(s2.DrawX, s2.X);
  EXPECT_EQ(s2.DrawY, s2.Y);
  // Neighbours stand half of each one's length apart: the first car is (20 + 25) / 2 = 22.5 m
  // behind the second section at 375, and the others follow at 25 m. Index 0 is a filler, as the
  // loop starts at 1.
  const double expected[] = {0, 352.5, 327.5, 302.5};
  for (int i = 1; i <= 3; ++i) {
    const TVehicle& car = TrainCars[static_cast<std::size_t>(i)];
    SCOPED_TRACE(i);
    EXPECT_LT(OffTrack(car.Object.X, car.Object.Y), 1e-3);
    EXPECT_NEAR(Along(car.Object.X, car.Object.Y, expected[i]), expected[i], 1e-3);
    EXPECT_EQ(car.PlaceX, car.Object.X);
    // Each car is turned like the segment under it.
    EXPECT_NEAR(car.Object.AngleZ, TrackSegments[1][static_cast<std::size_t>(SegmentAt(expected[i]))].Heading, 1e-3);
  }
  EXPECT_EQ(TailSegment, SegmentAt(302.5));
  EXPECT_DOUBLE_EQ(WagonsGradeForce, 0.0);
}

TEST_F(Placement, CarsOnAGradePullBack) {
  frametest::BuildTrack(40, 10.0, 0.0, 1.0);  // rising 1 m in 10 m
  LocoSectionCount = 1;
  LocoSectionLength = 20.0f;
  WagonsAmount = 2;
  WagonMass = 60;
  PlaceLead(300.0);
  PlaceTrainOnTrack(false);
  const double pitch = TrainCars[1].Object.AngleX;
  EXPECT_NEAR(pitch, std::atan(0.1), 0.01);
  // With a rise of 0.1 the sine is about 0.0995, so two cars of mass 60 give roughly -117; the
  // minus sign is a pull backwards on a climb.
  EXPECT_NEAR(WagonsGradeForce, -2 * std::sin(pitch) * 60 * 9.8, 1e-9);
  EXPECT_GT(TrainCars[1].Object.Z, TrainCars[2].Object.Z);
}

TEST_F(Placement, UncoupledOrNoCarsPlacesNoCar) {
  frametest::BuildTrack(40, 10.0, 0.0);
  for (const bool coupled : {false, true}) {
    SCOPED_TRACE(coupled);
    TrainCars = {};
    TrainCoupled = coupled ? 1 : 0;
    WagonsAmount = coupled ? 0 : 3;
    LocoSectionCount = 1;
    // A leftover force shows that the call itself writes zero when no car is placed.
    WagonsGradeForce = 123;
    PlaceLead(200.0);
    PlaceTrainOnTrack(true);
    EXPECT_EQ(TrainCars[1].Object.X, 0.0);
    EXPECT_EQ(WagonsGradeForce, 0.0);
    EXPECT_EQ(TailSegment, CurrentSegment);
  }
}

TEST_F(Placement, DrivingFromCabTwoTurnsTheLocomotiveEndForEnd) {
  frametest::BuildTrack(40, 10.0, 0.0);
  LocoSectionCount = 2;
  LocoSectionLength = 20.0f;
  ActiveCab = 1;
  PlaceLead(205.0);
  PlaceTrainOnTrack(false);
  const TLocoSection& s1 = LocoSections[1];
  const TLocoSection& s2 = LocoSections[2];
  // Only the drawing points change places: the lead is still at 205 m with the second section 20 m
  // behind it, which is why the tail is looked up at 185.
  EXPECT_EQ(s1.DrawX, s2.X);
  EXPECT_EQ(s1.DrawY, s2.Y);
  EXPECT_EQ(s2.DrawX, s1.X);
  EXPECT_EQ(s2.DrawY, s1.Y);
  EXPECT_DOUBLE_EQ(s2.Heading, s1.Heading + 180.0);
  EXPECT_EQ(TailSegment, SegmentAt(185.0));
}

TEST_F(Placement, CarHeadingsFollowGraduallyOnlyWhenSmooth) {
  frametest::BuildTrack(40, 10.0, 0.0);
  LocoSectionCount = 1;
  WagonsAmount = 1;
  PlaceLead(200.0);
  const double track = TrackSegments[1][19].Heading;
  struct Case {
    bool smooth;
    double start, speedKmh, expected;
  };
  const Case cases[] = {
      {true, track + 10, 0, track + 10 - 10.0 / 40},       // a fortieth of the gap at standstill
      {true, track + 10, 60, track + 10 - 10.0 * 3 / 40},  // three times faster at 60 km/h
      {true, track + 200, 0, track},                       // turned round: taken at once
      {false, track + 10, 0, track},
  };
  for (const Case& c : cases) {
    // Each call overwrites the heading, so every case sets its own start.
    TrainCars[1].Object.AngleZ = c.start;
    SpeedKmh = c.speedKmh;
    PlaceTrainOnTrack(c.smooth);
    EXPECT_NEAR(TrainCars[1].Object.AngleZ, c.expected, 1e-9) << c.smooth << " " << c.start << " " << c.speedKmh;
  }
}

TEST_F(Placement, JointSegmentsGiveTheSmoothedDrawingPoint) {
  frametest::BuildTrack(40, 10.0, 2.0, 0.0, "b");
  LocoSectionCount = 1;
  WagonsAmount = 1;
  PlaceLead(200.0);
  PlaceTrainOnTrack(false);
  const TVehicle& car = TrainCars[1];
  double x = 0, y = 0, h = 0;
  std::int32_t segment = SegmentAt(187.5);
  SmoothTrackPosition(segment, x, y, car.Object.X, car.Object.Y, h);
  EXPECT_DOUBLE_EQ(car.PlaceX, x);
  EXPECT_DOUBLE_EQ(car.PlaceY, y);
  EXPECT_DOUBLE_EQ(car.Object.AngleZ, h);
}

TEST(HeadTilt, TargetFollowsAccelerationAndSlack) {
  struct Case {
    double a;
    float slack, slackMax;
    double expected;
  };
  // The gain k is max / slack when pulling and max / (max - slack) when braking, limited to 2:
  // 0.05 / 0.04 = 1.25, while 0.05 / 0.02 = 2.5 becomes 2. A zero divisor gives k = 1.
  const Case cases[] = {
      {0.0, 0.0f, 0.05f, 0.0},           // standing
      {0.9, 0.0f, 0.05f, 1.7},           // k = 1
      {0.9, 0.04f, 0.05f, 1.7 * 1.25},   // stretching couplers
      {0.9, 0.02f, 0.05f, 1.7 * 2.0},    // ratio 2.5 capped at 2
      {-0.9, 0.05f, 0.05f, -1.7},        // fully compressed: k = 1
      {-0.9, 0.0f, 0.05f, -1.7},         // k = max / (max - 0)
      {-0.9, 0.03f, 0.05f, -1.7 * 2.0},  // 2.5 capped
      {std::nan(""), 0.0f, 0.05f, 0.0},  // no number: the head stays level
  };
  for (const Case& c : cases)
    EXPECT_NEAR(HeadTiltFor(c.a, c.slack, c.slackMax), c.expected, 1e-6) << c.a << " " << c.slack;
}

TEST_F(Placement, ViewPitchTurnsByTheSmoothedTilt) {
  TrainAcceleration = 0.9;
  // Tilt and target differ, so the recorded call shows that the view turns by the current 0.5 and
  // not by the new target of 1.7.
  HeadTilt = 0.5;
  ApplyViewPitch();
  EXPECT_NEAR(HeadTiltTarget, 1.7, 1e-9);
  ASSERT_EQ(engine_.Count("RotateX"), 1);
  EXPECT_EQ(engine_.Calls("RotateX")[0].args[0], "0.5");
}

}  // namespace
