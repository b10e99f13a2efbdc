/*
 * Exercises ShiftWorldOrigin by giving tracks, signals, trains, cars, obstacle and scenery objects
 * one common position, calling it with a threshold of 3000 and comparing what moved. All of this
 * lives in global tables, so each placement overwrites what the previous shift changed and one
 * test can loop over several positions. Entries just past a count get coordinates too, which shows
 * that the counts bound the shift. The two axes are judged separately.
 */
#include "sim/world/world_origin.h"
#include "tests/signals/signal_fixture.h"

namespace {

class Origin : public sigtest::Line {
 protected:
  // Two wagons are counted while PlaceEverything fills three cars, so car 3 is the one that must
  // stay put.
  void SetUp() override {
    Line::SetUp();
    Route = 1;
    CurrentSegment = 1;
    WagonsAmount = 2;
  }
  // The straight line starts at x, and the loop then writes one y to all three tracks, so a single
  // expected value serves each of them.
  void PlaceEverything(double x, double y) {
    sigtest::BuildStraightLine(3, x);
    for (int t = 1; t <= 3; ++t)
      for (int i = 1; i <= 3; ++i) {
        TrackSegments[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)].Y1 = static_cast<float>(y);
        TrackSegments[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)].Y2 = static_cast<float>(y);
      }
    SignalCount = 2;
    for (int i = 1; i <= 2; ++i) {
      Signals[static_cast<std::size_t>(i)].X = x;
      Signals[static_cast<std::size_t>(i)].Y = y;
    }
    Signals[3].X = x;  // beyond SignalCount: not moved
    LocoSections[1].X = x;
    LocoSections[1].Y = y;
    // Deliberately different from X and Y, so a test can tell a draw position rewritten by the
    // shift from one left alone.
    LocoSections[1].DrawX = 1.0;
    LocoSections[1].DrawY = 2.0;
    TrafficTrain.VehicleCount = 1;
    TrafficTrain.Vehicles[1].Object.X = x;
    TrafficTrain.Vehicles[2].Object.X = x;  // beyond its count
    SecondTrain.VehicleCount = 1;
    SecondTrain.Vehicles[1].Object.Y = y;
    for (int i = 1; i <= 3; ++i) {
      TrainCars[static_cast<std::size_t>(i)].Object.X = x;
      TrainCars[static_cast<std::size_t>(i)].Object.Y = y;
      TrainCars[static_cast<std::size_t>(i)].PlaceX = 0;
    }
    ObstacleX = x;
    ObstacleY = 0;
    WorldObjects.assign(2, TWorldObject{});
    WorldObjectCount = 2;
    WorldObjects[1].X = x;
    WorldObjects[1].Y = y;
  }
};

}  // namespace

TEST_F(Origin, BeyondTheThresholdEverythingMovesBackByIt) {
  struct Case {
    double x, y;
    double sx, sy;
  } cases[] = {{3500, 0, 3000, 0}, {-3500, 0, -3000, 0}, {0, 3500, 0, 3000}, {3500, -4000, 3000, -3000}};
  // The expected shift keeps the sign of the coordinate: in the last case 3500 - 3000 leaves 500
  // and -4000 + 3000 leaves -1000.
  for (const Case& c : cases) {
    PlaceEverything(c.x, c.y);
    ShiftWorldOrigin(3000.0f);
    const std::string where = std::to_string(c.x) + "," + std::to_string(c.y);
    for (int t = 1; t <= 3; ++t) {
      EXPECT_FLOAT_EQ(TrackSegments[static_cast<std::size_t>(t)][1].X1, static_cast<float>(c.x - c.sx)) << where;
      // Three segments of 10 m end 30 m past the start, so 3500 becomes 530 here.
      EXPECT_FLOAT_EQ(TrackSegments[static_cast<std::size_t>(t)][3].X2, static_cast<float>(c.x + 30 - c.sx)) << where;
      EXPECT_FLOAT_EQ(TrackSegments[static_cast<std::size_t>(t)][2].Y1, static_cast<float>(c.y - c.sy)) << where;
    }
    EXPECT_DOUBLE_EQ(Signals[2].X, c.x - c.sx) << where;
    EXPECT_DOUBLE_EQ(Signals[2].Y, c.y - c.sy) << where;
    EXPECT_DOUBLE_EQ(Signals[3].X, c.x) << where;
    EXPECT_DOUBLE_EQ(WorldObjects[1].X, c.x - c.sx) << where;
    EXPECT_DOUBLE_EQ(WorldObjects[1].Y, c.y - c.sy) << where;
    EXPECT_DOUBLE_EQ(LocoSections[1].X, c.x - c.sx) << where;
    EXPECT_DOUBLE_EQ(LocoSections[1].Y, c.y - c.sy) << where;
    // DrawX takes the new X only when the x axis shifts; in the case that moves y alone it keeps
    // 1.0.
    EXPECT_DOUBLE_EQ(LocoSections[1].DrawX, c.sx != 0 ? LocoSections[1].X : 1.0) << where;
    EXPECT_DOUBLE_EQ(TrafficTrain.Vehicles[1].Object.X, c.x - c.sx) << where;
    EXPECT_DOUBLE_EQ(TrafficTrain.Vehicles[2].Object.X, c.x) << where;
    EXPECT_DOUBLE_EQ(SecondTrain.Vehicles[1].Object.Y, c.y - c.sy) << where;
    EXPECT_DOUBLE_EQ(TrainCars[2].Object.X, c.x - c.sx) << where;
    EXPECT_DOUBLE_EQ(TrainCars[2].Object.Y, c.y - c.sy) << where;
    EXPECT_DOUBLE_EQ(TrainCars[2].PlaceX, c.sx != 0 ? c.x - c.sx : 0.0) << where;
    EXPECT_DOUBLE_EQ(TrainCars[3].Object.X, c.x) << where;  // beyond WagonsAmount
    EXPECT_DOUBLE_EQ(ObstacleX, c.x - c.sx) << where;
    EXPECT_DOUBLE_EQ(ObstacleY, 0.0) << where;  // an unset obstacle stays unset
  }
}

TEST_F(Origin, ExactlyAtTheThresholdNothingMoves) {
  PlaceEverything(3000, -3000);
  ShiftWorldOrigin(3000.0f);
  EXPECT_FLOAT_EQ(TrackSegments[1][1].X1, 3000.0f);
  EXPECT_FLOAT_EQ(TrackSegments[1][1].Y1, -3000.0f);
  EXPECT_DOUBLE_EQ(Signals[1].X, 3000.0);
  EXPECT_DOUBLE_EQ(WorldObjects[1].X, 3000.0);
  EXPECT_DOUBLE_EQ(LocoSections[1].DrawX, 1.0);
  EXPECT_DOUBLE_EQ(ObstacleX, 3000.0);
}

TEST_F(Origin, NoTrackOrNoCurrentSegmentIsLeftAlone) {
  ShiftWorldOrigin(3000.0f);  // empty tables
  PlaceEverything(3500, 0);
  // Only three segments were built, so 9 names none. The track lies at 3500, beyond the threshold,
  // and would move if the segment were valid.
  CurrentSegment = 9;
  ShiftWorldOrigin(3000.0f);
  EXPECT_FLOAT_EQ(TrackSegments[1][1].X1, 3500.0f);
}
