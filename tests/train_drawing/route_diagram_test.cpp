// The route diagram against the recording engine, from small fixed tracks: the profile's
// colours and wrap rule, where the walk stops, and the symbols along it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "sim/core/Stations.h"
#include "sim/core/Track.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/world/route_diagram.h"
#include "sim/world/vehicles.h"
#include "tests/support/fake_engine.h"

namespace {

constexpr TEngineColor kGreen = 0x00FF00, kYellow = 0x00FFFF, kOrange = 0x1199FF, kBlue = 0x3355FF;

struct Line {
  std::int32_t x1, y1, x2, y2;
  TEngineColor colour;
  int alpha;
  double width;
  bool operator==(const Line&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Line& l) {
  return o << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ") c=" << std::hex << l.colour << std::dec
           << " a=" << l.alpha << " w=" << l.width;
}

// Segment: 100 m along x unless given, falling by drop metres; code, signal flag.
struct Seg {
  double drop = 0;
  std::string code = "0";
  std::uint8_t signal = 0;
  std::uint16_t limit = 0;
  std::int32_t coordinate = 1;
  double length = 100;
};

class RouteDiagram : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    for (auto& t : TrackSegments) t.clear();
    TrackSegmentCount = 0;
    Route = 1;
    RouteDirection = 1;
    TailSegment = 1;
    CurrentSegment = 0;
    Professional = false;
    Stations.assign(1, TStation{});
    StationCount = 0;
    TrafficTrain = {};
  }
  // Fills track `track` with the segments in walk order starting at segment 1 and makes every
  // other track the same length.
  static void Track(const std::vector<Seg>& segs, int track = 1) {
    const auto n = segs.size();
    for (auto& t : TrackSegments) t.assign(n + 1, TTrackSegment{});
    float x = 0, z = 0;
    for (std::size_t i = 0; i < n; ++i) {
      TTrackSegment& s = TrackSegments[static_cast<std::size_t>(track)][i + 1];
      s.X1 = x;
      s.X2 = x + static_cast<float>(segs[i].length);
      s.Z1 = z;
      s.Z2 = z - static_cast<float>(segs[i].drop);
      s.Code = segs[i].code;
      s.SignalHere = segs[i].signal;
      s.SpeedLimit = segs[i].limit;
      s.Coordinate = segs[i].coordinate;
      x = s.X2;
      z = s.Z2;
    }
    TrackSegmentCount = static_cast<std::int32_t>(n);
  }
  // The lines drawn after the diagram's frame (its first six), or all of them.
  std::vector<Line> Lines(int alpha = -1, double width = -1, bool withFrame = false) const {
    std::vector<Line> v;
    auto calls = engine_.Calls("DrawLine2D");
    if (!withFrame) calls.erase(calls.begin(), calls.begin() + std::min<std::ptrdiff_t>(6, std::ssize(calls)));
    for (const auto& c : calls) {
      Line l{c.Value<std::int32_t>(0), c.Value<std::int32_t>(1), c.Value<std::int32_t>(2), c.Value<std::int32_t>(3),
             c.Value<TEngineColor>(4), c.Value<std::uint8_t>(5), c.Value<double>(6)};
      if ((alpha < 0 || l.alpha == alpha) && (width < 0 || l.width == width)) v.push_back(l);
    }
    return v;
  }
  // The profile lines: width 2 at alpha 128 (the frame's lines are thinner or at other alphas).
  std::vector<Line> Profile() const { return Lines(128, 2.0); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> v;
    for (const auto& c : engine_.Calls("DrawText2D")) v.push_back(c.args[3]);
    return v;
  }
  orvtest::FakeEngine engine_;
};

TEST(RouteProfileColour, ByCurveCode) {
  struct Case {
    const char* code;
    TEngineColor colour;
  };
  const Case cases[] = {
      {"0", kGreen},     {"", kGreen},      {"251", kYellow}, {"-251", kYellow}, {"1000", kYellow}, {"250", kOrange},
      {"-250", kOrange}, {"-100", kOrange}, {"b", kOrange},   {"00", kOrange},   {"300b", kYellow}, {"12a", kOrange},
  };
  for (const auto& c : cases) EXPECT_EQ(RouteProfileColour(c.code), c.colour) << '"' << c.code << '"';
}

TEST(RouteProfileWrap, LeavesAtOneEdgeAndComesBackAtTheOther) {
  struct Case {
    double y, wrapped;
  };
  const Case cases[] = {{-25, -25}, {-25.5, 150}, {150, 150}, {150.5, -25}, {75, 75}, {-400, 150}, {900, -25}};
  for (const auto& c : cases) EXPECT_EQ(WrapProfileY(c.y, 150), c.wrapped) << c.y;
}

TEST_F(RouteDiagram, ProfileWrapsWithoutALineButKeepsItsSymbols) {
  // y: 75 -> 75 -> 139 -> 159 wraps to -25 -> -29 wraps to 150 -> 150; segment 6 is the last.
  Track({{0, "0"}, {16, "300"}, {5, "0", 1}, {-1, "0"}, {0, "-100"}, {0, "0"}});
  DrawRouteMap(1000, 150, 275);
  EXPECT_EQ(Profile(), (std::vector<Line>{{275, 75, 285, 75, kGreen, 128, 2.0},
                                          {285, 75, 295, 139, kYellow, 128, 2.0},
                                          {315, 150, 325, 150, kOrange, 128, 2.0}}));
  // The wrapping segment 3 still shows its signal, at its start point.
  EXPECT_EQ(Lines(128, 1.0), (std::vector<Line>{{295, 139, 295, 124, kGreen, 128, 1.0}}));
  ASSERT_EQ(engine_.Count("DrawCircle2D"), 1);
  EXPECT_EQ(engine_.Calls("DrawCircle2D")[0].args, (std::vector<std::string>{"295", "122", "2", "65280", "128"}));
}

TEST_F(RouteDiagram, WalkStopsAtTheRightEdgeAndBeforeTheLastSegment) {
  Track(std::vector<Seg>(10));
  DrawRouteMap(300, 150, 275);  // x = 275, 285, 295, then 305 is outside
  EXPECT_EQ(Profile().size(), 3u);
  engine_.ClearCalls();
  DrawRouteMap(1000, 150, 275);  // segments 1..9: the track's last segment is never drawn
  EXPECT_EQ(Profile().size(), 9u);
  engine_.ClearCalls();
  TailSegment = 0;  // not a segment: nothing but the frame
  DrawRouteMap(1000, 150, 275);
  EXPECT_TRUE(Profile().empty());
  EXPECT_EQ(engine_.Count("DrawRectangle2D_Fill_VertexColor"), 1);
}

TEST_F(RouteDiagram, AbsurdGeometryGivesFarPixelsAndEndsTheWalk) {
  std::vector<Seg> segs(4);
  segs[1].length = 1e30;  // from a broken track file
  segs[1].drop = 1e25;
  Track(segs);
  DrawRouteMap(1000, 150, 275);
  // The huge segment's line runs off the screen (its fall wraps the profile to the top), and the
  // walk ends after it.
  EXPECT_EQ(Profile(),
            (std::vector<Line>{{275, 75, 285, 75, kGreen, 128, 2.0}, {285, 75, 1000000000, -25, kGreen, 128, 2.0}}));
}

TEST_F(RouteDiagram, RouteTwoWalksTowardsLowerSegmentsWithItsHeightsTurned) {
  Track({{0}, {-2}, {0}, {0}}, 2);
  Route = 2;
  RouteDirection = -1;
  TailSegment = 3;
  CurrentSegment = 2;
  DrawRouteMap(1000, 150, 275);
  // Segment 2 rises 2 m towards higher numbers: walked against its direction the track falls,
  // and the profile goes 8 pixels down the screen.
  EXPECT_EQ(Profile(), (std::vector<Line>{{275, 75, 285, 75, kGreen, 128, 2.0},
                                          {285, 75, 295, 83, kGreen, 128, 2.0},
                                          {295, 83, 305, 83, kGreen, 128, 2.0}}));
  // On route 2 the train stretches over the segments above the locomotive's.
  EXPECT_EQ(Lines(200, 2.0), (std::vector<Line>{{275, 69, 285, 69, kBlue, 200, 2.0}}));
  ASSERT_EQ(engine_.Count("DrawCircle2D_Fill"), 1);  // the locomotive's dot on segment 2
  EXPECT_EQ(engine_.Calls("DrawCircle2D_Fill")[0].args,
            (std::vector<std::string>{"285", "69", "3", std::to_string(kBlue), "200"}));
}

TEST_F(RouteDiagram, SpeedSignsKilometrePostsStationsAndTheTrafficDot) {
  std::vector<Seg> segs(6);
  segs[0].limit = 80;
  segs[1].limit = 80;
  for (std::size_t i = 2; i < segs.size(); ++i) segs[i].limit = 60;
  segs[0].coordinate = 2000;  // a post: multiple of 1000 and the next segment differs
  segs[1].coordinate = 2100;
  segs[3].coordinate = 3000;
  segs[4].coordinate = 3000;  // the same coordinate again: only its last segment shows it
  Track(segs);
  Stations.push_back({2, 0, 0, 0, 0, "Alpha"});
  StationCount = 1;
  TrafficTrain.Segment = 4;
  engine_.SetResult("GetTextWidth", 20);
  DrawRouteMap(1000, 150, 275);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"2", "80", "Alpha", "60", "3"}));
  const auto texts = engine_.Calls("DrawText2D");
  EXPECT_EQ(texts[1].args[1], "261");  // 275 - 10 - 4
  EXPECT_EQ(texts[1].args[2], "40");
  EXPECT_EQ(texts[1].args[4], "0");  // black on a white disc
  // Two signs with their posts, the station's post; the traffic train's dot on segment 4.
  EXPECT_EQ(engine_.Count("DrawCircle2D"), 2);
  const auto discs = engine_.Calls("DrawCircle2D_Fill");
  ASSERT_EQ(discs.size(), 3u);
  EXPECT_EQ(discs[2].args, (std::vector<std::string>{"305", "69", "3", std::to_string(kBlue), "128"}));

  // In professional mode: no traffic dot, limits as numbers only.
  engine_.ClearCalls();
  Professional = true;
  DrawRouteMap(1000, 150, 275);
  EXPECT_EQ(engine_.Count("DrawCircle2D_Fill"), 0);
  EXPECT_EQ(engine_.Count("DrawCircle2D"), 0);
  EXPECT_EQ(engine_.Calls("DrawText2D")[1].args[4], std::to_string(0x3333FF));
}

TEST_F(RouteDiagram, PlatformCrossingBrakeSignAndTheTrainOnRouteOne) {
  Track(std::vector<Seg>(6));  // level, 10 pixels a segment: segment n starts at x = 265 + 10 n
  TrackSegments[1][2].PlatformNear = 1;
  TrackSegments[1][3].CrossingNear = 1;
  TrackSegments[1][4].BrakeSignNear = 1;
  CurrentSegment = 3;
  DrawRouteMap(1000, 150, 275);
  constexpr TEngineColor kGrey = 0x777777, kCrossing = 0x7777FF, kRed = 0x0000FF;
  // On route 1 the train stretches over the segments below the locomotive's.
  EXPECT_EQ(Lines(200), (std::vector<Line>{
                            {275, 69, 285, 69, kBlue, 200, 2.0},      // train over segment 1
                            {285, 72, 295, 72, kGrey, 200, 2.0},      // platform 3 pixels above segment 2
                            {285, 69, 295, 69, kBlue, 200, 2.0},      // train over segment 2
                            {295, 75, 295, 60, kCrossing, 200, 1.0},  // crossing post and cross
                            {290, 55, 300, 65, kCrossing, 200, 1.0},
                            {290, 65, 300, 55, kCrossing, 200, 1.0},
                            {305, 69, 305, 63, kRed, 200, 2.0},  // brake-test board
                            {302, 63, 308, 63, kRed, 200, 2.0},
                        }));
  ASSERT_EQ(engine_.Count("DrawCircle2D_Fill"), 1);  // the locomotive's dot on segment 3
  EXPECT_EQ(engine_.Calls("DrawCircle2D_Fill")[0].args,
            (std::vector<std::string>{"295", "69", "3", std::to_string(kBlue), "200"}));
}

TEST_F(RouteDiagram, ElectrificationChangeIsReadFromTrackOne) {
  Track(std::vector<Seg>(5));
  TrackSegments[1][3].Electrification = 3;
  TrackSegments[1][4].Electrification = 3;
  DrawRouteMap(1000, 150, 275);
  // At segment 3 (x 295): the post in 0xFF7777 and the first diamond line, then three in 0xFF8888.
  const auto lines = Lines(200);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], (Line{295, 75, 295, 60, 0xFF7777, 200, 1.0}));
  EXPECT_EQ(lines[1], (Line{295, 60, 290, 55, 0xFF7777, 200, 2.0}));
  EXPECT_EQ(lines[4], (Line{300, 55, 295, 60, 0xFF8888, 200, 2.0}));
}

TEST_F(RouteDiagram, FrameHasAGradientAnOutlineAndLighterEdges) {
  DrawFrame2D(10, 20, 100, 50, 0x888888, 0xCCCCCC, 230);
  const auto fill = engine_.Calls("DrawRectangle2D_Fill_VertexColor");
  ASSERT_EQ(fill.size(), 1u);
  EXPECT_EQ(fill[0].args,
            (std::vector<std::string>{"10", "20", "100", "50", std::to_string(0x888888), std::to_string(0x888888),
                                      std::to_string(0xCCCCCC), std::to_string(0xCCCCCC), "230", "230", "230", "230"}));
  const auto lines = Lines(-1, -1, true);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], (Line{10, 20, 110, 20, 0, 255, 0.5}));  // the outline's alpha stops at 255
  EXPECT_EQ(lines[3], (Line{10, 70, 10, 20, 0, 255, 0.5}));
  EXPECT_EQ(lines[4], (Line{10, 21, 109, 21, 0xCCCCCC, 230, 1.0}));
  EXPECT_EQ(lines[5], (Line{10, 69, 109, 69, 0xFFFFFF, 230, 1.0}));  // 0xCCCCCC + 0x444444 is beyond white
}

}  // namespace
