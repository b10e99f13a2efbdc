// Signal drawing: the lamps of every aspect, the side-track rule, which signals light lamps and
// what a lamp costs the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/resources.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/world/event_table.h"
#include "sim/world/ref_files.h"
#include "sim/world/signal_drawing.h"
#include "sim/world/signals.h"
#include "sim/world/vehicles.h"
#include "sim/world/world_drawing.h"
#include "tests/support/fake_engine.h"

namespace {

using Lamp = std::tuple<std::int32_t, float, bool>;

std::vector<Lamp> LampsOf(const TSvetofor& s) {
  const TLitLamps l = SignalLamps(s);
  std::vector<Lamp> v;
  for (int k = 0; k < l.Count; ++k) v.emplace_back(l.Lamps[k].Colour, l.Lamps[k].Height, l.Lamps[k].Flashing);
  return v;
}

class SignalDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    ResetCabTables();
    FillEventTable();
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    Signals = {};
    SignalCount = Track1SignalCount = 0;
    TrackSegmentCount = 0;
    for (auto& t : TrackSegments) t.clear();
    Route = 1;
    ViewPoint = {};
    IsNight = 0;
    Lighting = 0;
    TrafficTrain = {};
    ClearRefTables();
    ResetResourceLists();
  }
  // A track of 30 segments; segment 20 is shifted to a side track.
  static void SideTrack() {
    auto& t = TrackSegments[1];
    t.assign(31, TTrackSegment{});
    t[20].SideShift = 4.5f;
    TrackSegmentCount = 30;
  }
  orvtest::FakeEngine engine_;
};

TEST_F(SignalDrawing, EveryAspectLightsItsLamps) {
  constexpr float Y = 5.47f, Y2 = 5.14f, R = 4.78f, G = 5.13f;
  struct Case {
    std::int32_t aspect;
    std::vector<Lamp> lamps;
  };
  const std::vector<Case> cases = {
      {0, {}},
      {1, {{LampRed, R, false}}},
      {2, {{LampYellow, Y, false}}},
      {3, {{LampGreen, G, false}}},
      {4, {{LampGreen, G, false}}},
      {11, {{LampWhite, Y2, false}}},
      {20, {{LampYellow, Y, false}, {LampYellow, Y2, false}}},
      {21, {{LampYellow, Y, true}, {LampYellow, Y2, false}}},
      {22, {{LampYellow, Y, true}}},
      {5, {}},
  };
  TSvetofor s;
  s.Kind = "ab_line";
  for (const auto& c : cases) {
    s.Aspect = c.aspect;
    EXPECT_EQ(LampsOf(s), c.lamps) << c.aspect;
  }
}

TEST_F(SignalDrawing, RouteFlag4SwapsRedAndGreenAndAddsYellowToGreen) {
  TSvetofor s;
  s.RouteFlag = "4";
  s.Aspect = 1;
  EXPECT_EQ(LampsOf(s), (std::vector<Lamp>{{LampRed, 5.13f, false}}));
  s.Aspect = 3;
  EXPECT_EQ(LampsOf(s), (std::vector<Lamp>{{LampGreen, 4.78f, false}, {LampYellow, 5.47f, false}}));
}

TEST_F(SignalDrawing, EntryExitAndRouteSignalsUseTheirOwnHeights) {
  TSvetofor s;
  s.Kind = "ab_entr";
  s.Aspect = 2;
  EXPECT_EQ(LampsOf(s), (std::vector<Lamp>{{LampYellow, 6.7f, false}}));
  s.Kind = "ab_rout";
  s.Aspect = 1;
  EXPECT_EQ(LampsOf(s), (std::vector<Lamp>{{LampRed, 6.4f, false}}));
}

TEST_F(SignalDrawing, AbnormalAndInvitationEventsAddLamps) {
  TSvetofor s;
  s.Kind = "ab_xn";  // character 5 "n"
  s.Aspect = 2;
  SetTriggerEventActive(59, 1);
  SetTriggerEventActive(66, 1);
  EXPECT_EQ(LampsOf(s), (std::vector<Lamp>{{LampRed, 4.78f, false},
                                           {LampGreen, 5.13f, false},
                                           {LampWhite, 4.4f, true},
                                           {LampYellow, 5.47f, false}}));
}

TEST_F(SignalDrawing, SideTrackExitShowsRedUnlessTheTrafficTrainIsLetOut) {
  SideTrack();
  TSvetofor s;
  s.Kind = "ab_exit";
  s.SignalSegment = 20;
  s.Aspect = 4;
  ApplySideTrackRule(s);
  EXPECT_EQ(s.Aspect, 1);
  SetTriggerEventActive(58, 1);
  TrafficTrain.Segment = 11;  // 9 segments before the signal
  ApplySideTrackRule(s);
  EXPECT_EQ(s.Aspect, 3);
  TrafficTrain.Segment = 10;  // 10 before: too far
  ApplySideTrackRule(s);
  EXPECT_EQ(s.Aspect, 1);
  TrafficTrain.Segment = 21;  // beyond the signal
  ApplySideTrackRule(s);
  EXPECT_EQ(s.Aspect, 1);
}

TEST_F(SignalDrawing, OnTheSecondTrackTheTrafficTrainComesFromAbove) {
  Route = 2;
  auto& t = TrackSegments[2];
  t.assign(31, TTrackSegment{});
  t[20].SideShift = -4.5f;
  TrackSegmentCount = 30;
  SetTriggerEventActive(58, 1);
  TSvetofor s;
  s.Kind = "ab_exit";
  s.SignalSegment = 20;
  TrafficTrain.Segment = 25;
  ApplySideTrackRule(s);
  EXPECT_EQ(s.Aspect, 3);
  TrafficTrain.Segment = 15;  // behind the signal on this track
  ApplySideTrackRule(s);
  EXPECT_EQ(s.Aspect, 1);
}

TEST_F(SignalDrawing, SideTrackRuleLeavesMainLineAndOutOfRangeSignalsAlone) {
  SideTrack();
  struct Case {
    const char* kind;
    std::int32_t segment;
  };
  for (const Case c : {Case{"ab_exit", 19}, Case{"ab_line", 20}, Case{"ab_exit", 0}, Case{"ab_exit", 31},
                       Case{"ab_exit", -5}}) {
    TSvetofor s;
    s.Kind = c.kind;
    s.SignalSegment = c.segment;
    s.Aspect = 4;
    ApplySideTrackRule(s);
    EXPECT_EQ(s.Aspect, 4) << c.kind << " " << c.segment;
  }
}

TEST_F(SignalDrawing, OnlyTheDrivenTrackSignalsLightLampsAndFarSignalsAreSkipped) {
  SignalCount = 3;
  Track1SignalCount = 2;
  Signals[1].X = 100;
  Signals[1].Aspect = 1;
  Signals[2].X = 1300;  // beyond 1200 m
  Signals[2].Aspect = 1;
  Signals[3].X = 100;  // track 2
  Signals[3].Aspect = 1;
  DrawSignals();
  EXPECT_EQ(engine_.Count("BeginObj3D"), engine_.Count("EndObj3D"));
  // Signals 1 and 3 each open their block and their title-plate block; only signal 1 a lamp.
  EXPECT_EQ(engine_.Count("BeginObj3D"), 2 + 2 + 1);
  EXPECT_EQ(engine_.Count("Scale3D"), 2);  // the one lamp and its glow
}

TEST_F(SignalDrawing, RouteIndicatorLightsOnlyForAFreeMainTrackRoute) {
  SideTrack();
  CommonTextures.Resize(53);
  CommonTextures[43] = 43;  // yellow lens
  struct Case {
    const char* flag;
    std::int32_t segment, aspect;
    int lamps;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"|", 19, 2, 7, {}},         {"\\", 19, 3, 5, {}},    {"-", 19, 4, 5, {}},
      {"|", 20, 2, 0, {}},          // the signal's segment lies on a side track
      {"|", 31, 2, 0, {}},          // beyond the track: no segment to look at
      {"|", 0, 2, 0, {}},           {"|", 19, 1, 0, {}},      // red: the indicator stays dark
      {"M2", 19, 2, 0, {"M2"}},     {"Y", 19, 2, 0, {}},      {"I", 19, 2, 0, {}},
      {"4", 19, 2, 0, {}},
  };
  // The signal stands on track 1 while track 2 is driven: the indicator shows, the aspect lamps not.
  SignalCount = 1;
  Track1SignalCount = 0;
  for (const auto& c : cases) {
    engine_.ClearCalls();
    Signals[1] = {};
    Signals[1].X = 100;
    Signals[1].Kind = "ab_line";
    Signals[1].RouteFlag = c.flag;
    Signals[1].SignalSegment = c.segment;
    Signals[1].Aspect = c.aspect;
    DrawSignals();
    int yellow = 0;
    for (const auto& t : engine_.Calls("SetTexture")) yellow += t.Value<TTextureHandle>(0) == 43 ? 1 : 0;
    std::vector<std::string> texts;
    for (const auto& t : engine_.Calls("Write3D")) texts.push_back(t.args.at(1));
    EXPECT_EQ(yellow, c.lamps) << c.flag << " " << c.segment << " " << c.aspect;
    EXPECT_EQ(texts, c.texts) << c.flag << " " << c.segment << " " << c.aspect;
    EXPECT_EQ(engine_.Count("BeginObj3D"), engine_.Count("EndObj3D"));
  }
}

TEST_F(SignalDrawing, SignalWithoutMastShowsPlatesIndicatorAndLamps) {
  SideTrack();
  CommonTextures.Resize(53);
  CommonTextures[43] = 43;  // yellow lens
  SignalCount = Track1SignalCount = 1;
  TSvetofor& s = Signals[1];
  s.X = 100;
  s.Kind = "ab_line";
  s.Title = "ABC";
  s.RouteFlag = "M";
  s.SignalSegment = 19;
  s.Aspect = 2;
  DrawSignals();
  std::vector<std::string> texts;
  for (const auto& t : engine_.Calls("Write3D")) texts.push_back(t.args.at(1));
  EXPECT_EQ(texts, (std::vector<std::string>{"A", "B", "C", "M"}));
  // The column starts at 3.25 m and steps 0.35 m down per plate.
  std::vector<float> columnSteps;
  for (const auto& c : engine_.Calls("Position3D"))
    if (c.Value<float>(0) == 0 && c.Value<float>(1) == 0 && c.Value<float>(2) < 0) columnSteps.push_back(c.Value<float>(2));
  EXPECT_EQ(columnSteps, (std::vector<float>{-0.35f, -0.35f, -0.35f}));
  EXPECT_EQ(engine_.Calls("Position3D")[1].Value<float>(2), 3.25f);
  int yellow = 0;
  for (const auto& t : engine_.Calls("SetTexture")) yellow += t.Value<TTextureHandle>(0) == 43 ? 1 : 0;
  EXPECT_EQ(yellow, 1);  // the aspect's lamp
  EXPECT_EQ(engine_.Count("DrawModel"), 0);  // no mast, plate or lamp model is known here
}

TEST_F(SignalDrawing, FlashingLampFollowsTheClock) {
  const double saved = SimClock;
  SimClock = std::acos(0.6) / 3;  // |cos(3 t)| = 0.6
  SignalCount = Track1SignalCount = 1;
  Signals[1].X = 600;  // beyond the mast distance: only the lamp draws
  Signals[1].Aspect = 22;
  DrawSignals();
  SimClock = saved;
  const auto colours = engine_.Calls("Color3D");
  ASSERT_EQ(colours.size(), 2u);  // the lens and its glow
  EXPECT_EQ(colours[0].Value<std::uint8_t>(1), 153);
  EXPECT_EQ(colours[1].Value<std::uint8_t>(1), 153);
}

TEST_F(SignalDrawing, RouteIndicatorPatterns) {
  float x = 0, z = 0;
  int n = 0;
  ASSERT_TRUE(RouteIndicatorLamp('|', 6, x, z, n));
  EXPECT_EQ(n, 7);
  EXPECT_FLOAT_EQ(z, 4.48f - 0.6f);
  ASSERT_TRUE(RouteIndicatorLamp('\\', 4, x, z, n));
  EXPECT_FLOAT_EQ(x, 0.2f);
  EXPECT_FLOAT_EQ(z, 3.98f);
  ASSERT_TRUE(RouteIndicatorLamp('/', 0, x, z, n));
  EXPECT_FLOAT_EQ(x, 0.2f);
  ASSERT_TRUE(RouteIndicatorLamp('-', 2, x, z, n));
  EXPECT_FLOAT_EQ(z, 4.18f);
  EXPECT_FALSE(RouteIndicatorLamp('M', 0, x, z, n));
}

TEST_F(SignalDrawing, LampGlowScalesWithDistanceAndKeepsAlphaBelow255) {
  CommonModels.Resize(40);
  CommonModels[39] = 5;
  CommonTextures.Resize(53);
  CommonTextures[42] = 42;
  CommonTextures[52] = 52;
  DrawSignalLamp(LampRed, 255, 0, 4.78f, 1.0f, 120);
  const auto scales = engine_.Calls("Scale3D");
  ASSERT_EQ(scales.size(), 2u);
  EXPECT_NEAR(scales[0].Value<float>(0), std::sqrt(10.0), 1e-5);  // by day: sqrt(120 / 12)
  EXPECT_NEAR(scales[1].Value<float>(0), std::sqrt(12.0), 1e-5);  // red glow: sqrt(0.1 x 120)
  const auto textures = engine_.Calls("SetTexture");
  ASSERT_EQ(textures.size(), 2u);
  EXPECT_EQ(textures[0].Value<TTextureHandle>(0), 42u);
  EXPECT_EQ(textures[1].Value<TTextureHandle>(0), 52u);
  EXPECT_EQ(engine_.Calls("Color3D")[1].Value<std::uint8_t>(1), 254);
  EXPECT_EQ(engine_.Count("DrawModel"), 2);
  // The flare is drawn with the alpha test off, and the test is on again after it.
  std::vector<std::string> order;
  for (const auto& c : engine_.Calls())
    if (c.name == "DrawModel" || c.name == "gl.AlphaTest") order.push_back(c.name + (c.name == "gl.AlphaTest" ? c.args[0] : ""));
  EXPECT_EQ(order, (std::vector<std::string>{"DrawModel", "gl.AlphaTest0", "DrawModel", "gl.AlphaTest1"}));
}

}  // namespace
