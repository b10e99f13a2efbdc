#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>

#include "tests/track/track_fixture.h"

namespace {

struct Pos {
  double x = 0, y = 0, z = 0;
  std::int32_t seg = 1;
};

struct WalkResult {
  Pos p;
  double heading = 0, pitch = 0;
};

WalkResult Walk(Pos p, double distance, std::int8_t track) {
  WalkResult r;
  MoveAlongTrack(p.x, p.y, p.z, distance, r.heading, r.pitch, p.seg, track);
  r.p = p;
  return r;
}

}  // namespace

class TrackWalker : public TrackFixture {
 protected:
  void SetUp() override {
    TrackFixture::SetUp();
    // Track 1: 100 m along +x, then 100 m at 90 degrees (+y) rising 10 m, then 100 m along +x.
    Write("route1.trk", Line(0, 0, 0, 100, 0, 0, -1, 2) + Line(100, 0, 0, 100, 100, 10, 1, 3) +
                            Line(100, 100, 10, 200, 100, 10, 2, -2));
    // Track 2 the same shape 4 m aside.
    Write("route2.trk", Line(0, 4, 0, 100, 4, 0, -1, 2) + Line(104, 0, 0, 104, 100, 10, 1, 3) +
                            Line(100, 104, 10, 200, 104, 10, 2, -2));
    Load();
  }
};

TEST_F(TrackWalker, MovesByThePartsRules) {
  const double rise = std::asin(10.0 / std::sqrt(10100.0));
  const double l3 = std::sqrt(10100.0);
  struct {
    const char* name;
    Pos from;
    double distance;
    Pos to;
    double heading, pitch;
  } cases[] = {
      {"stays inside a segment", {0, 0, 0, 1}, 30, {30, 0, 0, 1}, 0, 0},
      {"distance 0 only reports", {40, 0, 0, 1}, 0, {40, 0, 0, 1}, 0, 0},
      {"exactly to the end point stays (bounds included)", {0, 0, 0, 1}, 100, {100, 0, 0, 1}, 0, 0},
      {"crosses into the next with the rest", {0, 0, 0, 1}, 130, {100, 30, 30 * 10 / l3, 2}, 90, rise},
      {"crosses two joints", {50, 0, 0, 1}, 50 + l3 + 20, {120, 100, 10, 3}, 0, 0},
      {"backward into the previous from its end point",
       {100, 100, 10, 3},
       -30,
       {100, 70, 10 - 30 * 10 / l3, 2},
       90,
       rise},
      {"backward past the start lands on the previous end minus the rest",
       {100, 10, 1, 2},
       -(std::sqrt(100.0 + 1.0) + 25),
       {75, 0, 0, 1},
       0,
       0},
      {"rest of 0.0001 or less dropped forward", {0, 0, 0, 1}, 100.00005, {100, 0, 0, 2}, 90, rise},
      {"a larger rest is walked", {0, 0, 0, 1}, 100.001, {100, 0.001 * 100 / 100, 0.001 * 10 / l3, 2}, 90, rise},
      {"rest of 0.0001 or less dropped backward", {150, 100, 10, 3}, -50.00005, {100, 100, 10, 2}, 90, rise},
      {"forward at the track end stands still", {150, 100, 10, 3}, 130, {150, 100, 10, 3}, 0, 0},
      {"backward at the track start stands still", {10, 0, 0, 1}, -20, {10, 0, 0, 1}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WalkResult r = Walk(c.from, c.distance, 1);
    EXPECT_EQ(r.p.seg, c.to.seg);
    EXPECT_NEAR(r.p.x, c.to.x, 1e-3);
    EXPECT_NEAR(r.p.y, c.to.y, 1e-3);
    EXPECT_NEAR(r.p.z, c.to.z, 1e-3);
    EXPECT_NEAR(r.heading, c.heading, 1e-4);
    EXPECT_NEAR(r.pitch, c.pitch, 1e-6);
  }
}

TEST_F(TrackWalker, TrackTwoTurnsHeadingAndNegatesPitch) {
  const double rise = std::asin(10.0 / std::sqrt(10100.0));
  struct {
    std::int8_t track;
    double heading, pitch;
  } cases[] = {{1, 90, rise}, {2, 270, -rise}, {3, 90, rise}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.track));
    const Pos start = c.track == 2 ? Pos{104, 50, 5, 2} : Pos{100, 50, 5, 2};
    const WalkResult r = Walk(start, 0, c.track);
    EXPECT_NEAR(r.heading, c.heading, 1e-4);
    EXPECT_NEAR(r.pitch, c.pitch, 1e-6);
  }
}

TEST_F(TrackWalker, BadArgumentsMoveNothing) {
  struct {
    const char* name;
    std::int32_t seg;
    std::int8_t track;
    double distance;
  } cases[] = {
      {"segment 0", 0, 1, 10},         {"segment past the count", 4, 1, 10},
      {"negative segment", -3, 2, 10}, {"track 0", 1, 0, 10},
      {"track 4", 1, 4, 10},           {"infinite distance", 1, 1, INFINITY},
      {"NaN distance", 1, 1, NAN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WalkResult r = Walk({10, 0, 0, c.seg}, c.distance, c.track);
    EXPECT_EQ(r.p.seg, c.seg);
    EXPECT_EQ(r.p.x, 10);
    EXPECT_EQ(r.p.y, 0);
    EXPECT_TRUE(std::isfinite(r.heading) && std::isfinite(r.pitch));
  }
}

// Segment 1 runs along +x; segment 2 starts 20 m aside, so the chords have distinct headings.
class TrackSmoothing : public TrackFixture {
 protected:
  void LoadBent(int route) {
    Route = route;
    const std::string bent = Line(0, 0, 0, 100, 0, 0, -1, 2) + Line(100, 20, 0, 200, 40, 0, 1, -2);
    Write("route1.trk", bent);
    Write("route2.trk", bent);
    Load();
  }
  static double Deg(double dy, double dx) {
    double h = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    return h < 0 ? h + 360.0 : h;
  }
};

TEST_F(TrackSmoothing, TrackOneByT) {
  LoadBent(1);
  // P0 (0,0), P3 (100,20), P1 (35,0), P2 (65,20).
  struct {
    double x, outX, outY, heading;
  } cases[] = {
      {0, 0, 0, Deg(20, 100)},    // t = 0: P0 and the chord P0-P3
      {50, 50, 10, Deg(20, 30)},  // t = 0.5: the chord P1-P2
      {80, 0, 0, 0},              // t = 0.8: the segment heading
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    double ox, oy, h;
    SmoothTrackPosition(1, ox, oy, c.x, 0, h);
    if (c.x != 80) {
      EXPECT_NEAR(ox, c.outX, 1e-6);
      EXPECT_NEAR(oy, c.outY, 1e-6);
    }
    EXPECT_NEAR(h, c.heading, 1e-3);
  }
}

TEST_F(TrackSmoothing, TrackTwoByT) {
  LoadBent(2);
  // Segment 2 of track 2: P0 its end (200,40), P3 the end of segment 1 (100,0).
  const double seg = Deg(20, 100);
  double ox, oy, h;
  SmoothTrackPosition(2, ox, oy, 200, 40, h);
  EXPECT_NEAR(ox, 200, 1e-6);
  EXPECT_NEAR(oy, 40, 1e-6);
  EXPECT_NEAR(h, Deg(-40, -100), 1e-3);
  const double x8 = 200 - 80 * std::cos(seg * std::numbers::pi / 180);
  const double y8 = 40 - 80 * std::sin(seg * std::numbers::pi / 180);
  SmoothTrackPosition(2, ox, oy, x8, y8, h);
  EXPECT_NEAR(h, seg + 180, 1e-3);
}

TEST_F(TrackSmoothing, EndsOfTheNumberingAreClamped) {
  // Track 1, last segment: the next number does not exist; its own end stands in.
  LoadBent(1);
  double ox, oy, h;
  const double d = std::hypot(100.0, 20.0);  // a point 100 m from P0 gives t = 1
  SmoothTrackPosition(2, ox, oy, 100 + 100 * 100 / d, 20 + 100 * 20 / d, h);
  EXPECT_NEAR(ox, 200, 1e-3);
  EXPECT_NEAR(oy, 40, 1e-3);
  // Track 2, segment 1: the number before it does not exist; its own start stands in.
  LoadBent(2);
  SmoothTrackPosition(1, ox, oy, 0, 0, h);  // t = 1 from P0 = (100, 0)
  EXPECT_NEAR(ox, 0, 1e-3);
  EXPECT_NEAR(oy, 0, 1e-3);
  EXPECT_TRUE(std::isfinite(h));
  // Out-of-range segments return the point itself.
  SmoothTrackPosition(0, ox, oy, 7, 8, h);
  EXPECT_EQ(ox, 7);
  EXPECT_EQ(oy, 8);
  SmoothTrackPosition(3, ox, oy, 7, 8, h);
  EXPECT_EQ(ox, 7);
}

namespace {

// A segment as the reader makes it, but built here so that a table may hold what no file may
// (a segment without horizontal length).
TTrackSegment Seg(double x1, double y1, double z1, double x2, double y2, double z2, int prev, int next) {
  TTrackSegment s;
  s.X1 = float(x1), s.Y1 = float(y1), s.Z1 = float(z1), s.X2 = float(x2), s.Y2 = float(y2), s.Z2 = float(z2);
  s.PrevLink = prev;
  s.NextLink = next;
  const double dx = double(s.X2) - s.X1, dy = double(s.Y2) - s.Y1, dz = double(s.Z2) - s.Z1;
  const auto length = [](double l) { return l > FLT_MAX ? INFINITY : float(l); };
  s.Length2D = length(std::sqrt(dx * dx + dy * dy));
  s.Length3D = length(std::sqrt(dx * dx + dy * dy + dz * dz));
  s.Heading = CalcSegmentHeading(s);
  return s;
}

}  // namespace

// Odd tracks the reader accepts, and one it never would (a point segment): every walk either
// way, from any point the callers start at, crosses at most twice as many joints as the track
// has segments and ends on a segment of the track with finite numbers.
TEST_F(TrackWalker, EveryWalkOverOddTracksEndsWithinBoundedSteps) {
  const double up = 1000.0, huge = 3.0e38;
  struct {
    const char* name;
    std::vector<TTrackSegment> segs;  // segments 1..n
    bool stops;                       // some walk is stopped at the bound
  } cases[] = {
      // The start-up's hang: segment 2 begins 1000 m above the end of segment 1; measured in
      // space the crossing's step makes the rest swing back and forth between 2 and 3.
      {"gap upward between linked segments",
       {Seg(0, 0, 0, 25, 0, 0, -1, 2), Seg(25, 0, up, 50, 0, 0, 1, 3), Seg(50, 0, 0, 75, 0, 0, 2, 4),
        Seg(75, 0, 0, 100, 0, 0, 3, -2)},
       true},
      {"gap sideways",
       {Seg(0, 0, 0, 25, 0, 0, -1, 2), Seg(525, 300, 0, 550, 300, 0, 1, 3), Seg(550, 300, 0, 575, 300, 0, 2, -2)},
       false},
      {"point segment in the middle",
       {Seg(0, 0, 0, 25, 0, 0, -1, 2), Seg(25, 0, 0, 25, 0, 0, 1, 3), Seg(25, 0, 0, 50, 0, 0, 2, -2)},
       false},
      {"nearly vertical segment",
       {Seg(0, 0, 0, 25, 0, 0, -1, 2), Seg(25, 0, 0, 25.001, 0, up, 1, 3), Seg(25.001, 0, up, 50, 0, up, 2, -2)},
       true},
      {"huge coordinates",
       {Seg(-huge, -huge, huge, huge, huge, -huge, -1, 2), Seg(huge, huge, -huge, -huge, huge, huge, 1, 3),
        Seg(-huge, huge, huge, 0, 0, 0, 2, -2)},
       false},
      {"huge but finite lengths",
       {Seg(0, 0, 0, 1e38, 0, 0, -1, 2), Seg(1e38, 0, 0, 1e38, 1e38, 1e38, 1, 3),
        Seg(1e38, 1e38, 1e38, 2e38, 1e38, 0, 2, -2)},
       false},
      {"loop of links forward",
       {Seg(0, 0, 0, 25, 0, 0, -1, 2), Seg(25, 0, 0, 50, 0, 0, 1, 1), Seg(50, 0, 0, 75, 0, 0, 2, -2)},
       true},
      {"segment linked to itself both ways", {Seg(0, 0, 0, 25, 0, 0, 1, 1)}, true},
  };
  const double distances[] = {5, -10, 30, -30, 1000, -1000, 1e6, -1e6, 1e30, -1e30};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto count = static_cast<std::int32_t>(c.segs.size());
    TrackSegmentCount = count;
    TrackSegments[1].assign(1, TTrackSegment{});
    TrackSegments[1].insert(TrackSegments[1].end(), c.segs.begin(), c.segs.end());
    bool anyStopped = false;
    for (std::int32_t from = 1; from <= count; ++from) {
      const TTrackSegment& s = TrackSegments[1][static_cast<std::size_t>(from)];
      // Its start, its end and the origin, where the signal placement starts off the segment.
      for (const Pos p : {Pos{s.X1, s.Y1, s.Z1, from}, Pos{s.X2, s.Y2, s.Z2, from}, Pos{0, 0, 0, from}}) {
        for (const double d : distances) {
          double x = p.x, y = p.y, z = p.z, heading = 0, pitch = 0;
          std::int32_t seg = p.seg;
          const TTrackWalk walk = MoveAlongTrack(x, y, z, d, heading, pitch, seg, 1);
          EXPECT_LE(walk.SegmentSteps, 2 * count) << "from " << from << " by " << d;
          EXPECT_GE(seg, 1);
          EXPECT_LE(seg, count);
          EXPECT_TRUE(std::isfinite(heading) && std::isfinite(pitch)) << "from " << from << " by " << d;
          anyStopped = anyStopped || walk.Stopped;
          if (walk.Stopped) {
            EXPECT_EQ(walk.SegmentSteps, 2 * count);
          }
        }
      }
    }
    EXPECT_EQ(anyStopped, c.stops);
    // The first walk stopped is reported once, naming the track file and the segment.
    const std::string report = TakeWalkStopReport();
    EXPECT_EQ(report.empty(), !c.stops) << report;
    if (c.stops) {
      EXPECT_NE(report.find("route1.trk, segment "), std::string::npos) << report;
    }
    EXPECT_TRUE(TakeWalkStopReport().empty());
  }
}
