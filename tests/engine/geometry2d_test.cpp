#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/DrawFunc2D.h"

using namespace vx;

TEST(SpriteCellTest, CellsRowAfterRow) {
  struct {
    uint8_t frame, fx, fy;
    SpriteCell cell;
  } cases[] = {
      {6, 4, 2, {0.25f, 0.5f, 0.5f, 1}},  // column 1, row 1
      {1, 4, 2, {0, 0, 0.25f, 0.5f}},    {4, 4, 2, {0.75f, 0, 1, 0.5f}}, {5, 4, 2, {0, 0.5f, 0.25f, 1}},
      {1, 1, 1, {0, 0, 1, 1}},           {1, 0, 0, {0, 0, 1, 1}},  // 0 columns or rows count as 1
      {3, 0, 4, {0, 0.5f, 1, 0.75f}},
  };
  for (const auto& c : cases) {
    SpriteCell s = SpriteCellOf(c.frame, c.fx, c.fy);
    EXPECT_FLOAT_EQ(s.S1, c.cell.S1) << int(c.frame);
    EXPECT_FLOAT_EQ(s.T1, c.cell.T1) << int(c.frame);
    EXPECT_FLOAT_EQ(s.S2, c.cell.S2) << int(c.frame);
    EXPECT_FLOAT_EQ(s.T2, c.cell.T2) << int(c.frame);
  }
}

TEST(CirclePointsTest, PointsOnTheRadiusAndClippedToTheScreen) {
  auto pts = CirclePoints(100, 100, 10, 800, 600);
  // n = 20π ≈ 62.8: points for i = 0..62, all at distance ≈ 10.
  EXPECT_EQ(pts.size(), 63u);
  for (const auto& p : pts) {
    double d = std::hypot(p.X - 100.0, p.Y - 100.0);
    EXPECT_NEAR(d, 10, 0.75);
  }
  EXPECT_EQ(pts.front().X, 110);
  EXPECT_EQ(pts.front().Y, 100);
  // Angle grows counter-clockwise on screen: the second point lies above the first (y down).
  EXPECT_LE(pts[2].Y, 100);
  // A circle around the corner keeps only the points with both coordinates above 0.
  for (const auto& p : CirclePoints(0, 0, 5, 800, 600)) {
    EXPECT_GT(p.X, 0);
    EXPECT_GT(p.Y, 0);
  }
  EXPECT_TRUE(CirclePoints(900, 300, 5, 800, 600).empty());
}

TEST(CirclePointsTest, RadiusZeroIsTheCentreOnly) {
  auto pts = CirclePoints(50, 60, 0, 800, 600);
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_EQ(pts[0].X, 50);
  EXPECT_EQ(pts[0].Y, 60);
  auto arc = ArcSegments(50, 60, 0, 0, 128, 800, 600);
  ASSERT_EQ(arc.size(), 1u);
  EXPECT_EQ(arc[0].first.X, 50);
}

TEST(ArcSegmentsTest, JoinedSegmentsAndWrapThroughZero) {
  auto segs = ArcSegments(400, 300, 100, 0, 64, 800, 600);  // a quarter turn
  ASSERT_GT(segs.size(), 20u);
  EXPECT_EQ(segs.front().first.X, 500);
  EXPECT_EQ(segs.front().first.Y, 300);
  for (std::size_t i = 1; i < segs.size(); ++i) {
    EXPECT_EQ(segs[i].first.X, segs[i - 1].second.X);
    EXPECT_EQ(segs[i].first.Y, segs[i - 1].second.Y);
  }
  // Ends near the top of the circle, never beyond the end angle.
  EXPECT_NEAR(segs.back().second.X, 400, 4);
  EXPECT_NEAR(segs.back().second.Y, 200, 1);

  // From 200 to 56 units the arc passes angle 0, the point (x + r, y).
  auto wrap = ArcSegments(400, 300, 100, 200, 56, 800, 600);
  bool passesZero =
      std::any_of(wrap.begin(), wrap.end(), [](const auto& s) { return s.second.X == 500 && s.second.Y == 300; });
  EXPECT_TRUE(passesZero);
  // The part between 56 and 200 units (the left side) is not drawn.
  for (const auto& s : wrap) EXPECT_GT(s.second.X, 300);
}

TEST(ArcSegmentsTest, OffScreenPointsAreSkippedWithoutMovingThePreviousPoint) {
  // Centre near the left edge: the arc leaves the screen on the left and comes back.
  auto segs = ArcSegments(20, 300, 100, 0, 256, 800, 600);
  for (const auto& s : segs) EXPECT_GE(s.second.X, 0);
  // The segment that re-enters starts at the last point drawn before leaving.
  bool longJump =
      std::any_of(segs.begin(), segs.end(), [](const auto& s) { return std::abs(s.first.Y - s.second.Y) > 50; });
  EXPECT_TRUE(longJump);
}
