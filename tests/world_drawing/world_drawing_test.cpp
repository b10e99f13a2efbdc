// The world drawing against the recording engine: which objects are drawn by distance and
// name class, with which frame, the loading pass, lamp collection and the near-feature flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/world/event_table.h"
#include "sim/world/signal_drawing.h"
#include "sim/world/signals.h"
#include "common/cp1251.h"
#include "sim/world/ref_files.h"
#include "sim/world/world_drawing.h"
#include "sim/world/world_object.h"
#include "tests/support/fake_engine.h"

namespace {

class WorldDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    ResetCabTables();
    FillEventTable();
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    ClearWorldObjects();
    ClearRefTables();
    ResetResourceLists();
    TrackSegmentCount = 0;
    for (auto& t : TrackSegments) t.clear();
    CurrentSegment = 0;
    Route = 1;
    ViewPoint = {};
    SpeedKmh = 0;
    IsNight = 0;
    NearRouteFeature = 0;
    LampLightLimit = 5;
    LampLights = {};
    WeakComputer = false;
    FarTextureLoaded = 0;
    WorldLoadPercent = 0;
    CrossingCarX = 100;
    WhistleOn = 0;
    HornOn = 0;
    ConX = 0;
    HourText = MinuteText = SecondText = "00";
    NextSignalName.clear();
    NextSignalAspect = 0;
    PlateRef = {};
    PlateRefName.clear();
    Lighting = 1;
    ShowTrackDebug = 0;
    SceneLightsOff = 0;
    SimClock = 12 * 3600;
    SunriseHour = 5;
    SunsetHour = 22;
    HeadlightBrightness = 0;
    LocoSections = {};
  }
  // An object whose model (handle model) and texture are already resolved.
  static TWorldObject& Add(const std::string& name, double x, std::uint32_t model = 7, const std::string& tag = "") {
    AddWorldObject(name, x, 0, 0, 0, 0);
    TWorldObject& o = WorldObjects.back();
    o.Model = model;
    o.Texture = 3;
    o.ModelResolved = o.TextureResolved = 1;
    o.Tag = tag;
    return o;
  }
  // Model handle and frame of every DrawModel call.
  std::vector<std::pair<std::uint32_t, std::int32_t>> Draws() const {
    std::vector<std::pair<std::uint32_t, std::int32_t>> v;
    for (const auto& c : engine_.Calls("DrawModel"))
      v.emplace_back(static_cast<std::uint32_t>(c.Value<TModelHandle>(0)), c.Value<std::int32_t>(1));
    return v;
  }
  using Draw = std::pair<std::uint32_t, std::int32_t>;
  orvtest::FakeEngine engine_;
};

TEST_F(WorldDrawing, NameClassesReachTheirDrawer) {
  struct Case {
    const char* name;
    NearObjectClass cls;
  };
  const Case cases[] = {
      {"ukaz_ponab", NearObjectClass::PonabBoard},     {"ukaz_ponab2", NearObjectClass::Plain},
      {"x100_left", NearObjectClass::Switch},          {"my_track", NearObjectClass::Switch},
      {"signalistStop", NearObjectClass::SignalmanStop}, {"ks2", NearObjectClass::Ks2},
      {"ks22", NearObjectClass::Plain},                {"puteec", NearObjectClass::TrackWorker},
      {"road_cross1", NearObjectClass::RoadCrossing},  {"big_road100", NearObjectClass::RoadCrossing},
      {"v_tree", NearObjectClass::Vegetation},         {"v_track", NearObjectClass::Switch},
      {"wire1", NearObjectClass::Plain},               {"house", NearObjectClass::Plain},
      {"", NearObjectClass::Plain},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyNearObject(c.name), c.cls) << c.name;
}

TEST_F(WorldDrawing, ObjectsAreDrawnByDistanceAndClass) {
  Add("house", 100, 1);           // plain: frame 1
  Add("house", 900, 2);           // beyond the view
  Add("wire_a", 260, 3);          // wires end at 250 m
  Add("wire_b", 240, 4);
  Add("atrack", 600, 5);          // "trac" at characters 2..5: switch class first, drawn up to 700 m
  Add("v_bush", 350, 6);          // vegetation: frame 0
  Add("v_bu1", 450, 8);           // "v_bu" ends at 400 m
  DrawWorld(800);
  EXPECT_EQ(Draws(), (std::vector<Draw>{{1, 1}, {4, 1}, {5, 0}, {6, 0}}));
  EXPECT_EQ(engine_.Count("BeginObj3D"), engine_.Count("EndObj3D"));
}

TEST_F(WorldDrawing, LowDetailModelBeyond300Metres) {
  Add("house", 310, 1).LodModel = 9;
  Add("house", 290, 2).LodModel = 9;
  DrawWorld(800);
  EXPECT_EQ(Draws(), (std::vector<Draw>{{9, 1}, {2, 1}}));
}

TEST_F(WorldDrawing, FarBigObjectsBetweenViewAndTwoKilometres) {
  Add("big_hill", 1500, 1);
  Add("big_hill", 2100, 2);
  Add("hill", 1500, 3);
  DrawWorld(800);
  EXPECT_EQ(Draws(), (std::vector<Draw>{{1, 1}}));
}

TEST_F(WorldDrawing, GrassFadesBetween300And400Metres) {
  Add("v_gr1", 350, 1);
  Add("v_gr1", 410, 2);
  DrawWorld(800);
  EXPECT_EQ(Draws(), (std::vector<Draw>{{1, 0}}));
  const auto colours = engine_.Calls("Color3D");
  ASSERT_FALSE(colours.empty());
  EXPECT_EQ(colours.back().Value<std::uint8_t>(1), 125);
}

TEST_F(WorldDrawing, EventAndSoundFramesFollowTheirState) {
  Add("ukaz_ponab", 10, 1);
  Add("ks2", 10, 2);
  Add("puteec", 10, 3);
  SetTriggerEventActive(15, 1);
  WhistleOn = 1;
  DrawWorld(800);
  EXPECT_EQ(Draws(), (std::vector<Draw>{{1, 1}, {2, 0}, {3, 1}}));
}

TEST_F(WorldDrawing, SwitchShowsFrame2WhileABranchSegmentLiesAhead) {
  // 20 segments of 10 m along +x; segment 6 branches.
  auto& t = TrackSegments[1];
  t.resize(21);
  for (int s = 1; s <= 20; ++s) {
    t[s].X1 = (s - 1) * 10.0f;
    t[s].X2 = s * 10.0f;
  }
  t[6].Code = "b";
  TrackSegmentCount = 20;
  Add("x100_l", 60, 1);
  CurrentSegment = 1;  // segment 6 is the sixth ahead
  DrawWorld(800);
  CurrentSegment = 7;  // behind the train
  DrawWorld(800);
  EXPECT_EQ(Draws(), (std::vector<Draw>{{1, 2}, {1, 0}}));
}

TEST_F(WorldDrawing, LevelCrossingShowsItsCarOnlyNearTheRoad) {
  Add("road_cross", 10, 1);
  CommonModels.Resize(43);
  CommonModels[42] = 77;
  DrawWorld(800);
  CrossingCarX = 5;
  DrawWorld(800);
  EXPECT_EQ(Draws(), (std::vector<Draw>{{1, 0}, {1, 0}, {77, 0}}));
}

TEST_F(WorldDrawing, NearRouteFeatureWithin300Metres) {
  Add("platform_a", 310, 1);
  DrawWorld(800);
  EXPECT_EQ(NearRouteFeature, 0);
  Add("s_board1", 290, 2);
  DrawWorld(800);
  EXPECT_EQ(NearRouteFeature, 1);
}

TEST_F(WorldDrawing, NightLampsAreCollectedInARingOutsideTheMirrorPass) {
  IsNight = 1;
  LampLightLimit = 2;
  Add("light", 10, 1, "40");
  Add("light", 20, 1);
  Add("light", 30, 1, "7");  // wraps onto slot 1
  DrawWorld(MirrorViewDistance);
  EXPECT_EQ(LampLights[1].Range, 0);
  DrawWorld(800);
  EXPECT_FLOAT_EQ(LampLights[1].X, 30);
  EXPECT_EQ(LampLights[1].Range, 7);
  EXPECT_FLOAT_EQ(LampLights[2].X, 20);
  EXPECT_EQ(LampLights[2].Range, 100);
  EXPECT_FLOAT_EQ(LampLights[2].Z, 11);
}

TEST_F(WorldDrawing, LampRangeBeyondItsFieldStaysAtTheLargestRange) {
  // A wrapped range would turn negative, which the engine takes for a light without fall-off.
  IsNight = 1;
  LampLightLimit = 2;
  Add("light", 10, 1, "40000");
  Add("light", 20, 1, "-99999");
  DrawWorld(800);
  EXPECT_EQ(LampLights[1].Range, 32767);
  EXPECT_EQ(LampLights[2].Range, -32768);
}

TEST_F(WorldDrawing, WeakComputerLoadsOnlyWhatIsNear) {
  WeakComputer = true;
  AddWorldObject("house", 100, 0, 0, 0, 0);
  AddWorldObject("house", 5000, 0, 0, 0, 0);
  DrawWorld(800);
  // The unknown name is marked resolved at once; the far object is never asked for.
  EXPECT_EQ(WorldObjects[0].ModelResolved, 1);
  EXPECT_EQ(WorldObjects[1].ModelResolved, 0);
  EXPECT_EQ(WorldObjects[1].TextureResolved, 0);
  EXPECT_LT(WorldLoadPercent, 99);  // the far object still waits
}

TEST_F(WorldDrawing, LoadingEndsWhenNothingIsLeftToLoad) {
  // Every object near the camera: no far object ever moves the percentage.
  Add("house", 10, 1);
  AddWorldObject("barn", 20, 0, 0, 0, 0);  // no REF entry: resolved (to nothing) in this pass
  AddWorldObject("time_el", 30, 0, 0, 0, 0);
  DrawWorld(800);
  EXPECT_EQ(WorldLoadPercent, 100);
}

TEST_F(WorldDrawing, FarModelsAllLoadOnTheFirstFrame) {
  AddWorldObject("house", 5000, 0, 0, 0, 0);
  AddWorldObject("barn", 6000, 0, 0, 0, 0);
  DrawWorld(800);
  EXPECT_EQ(WorldObjects[0].ModelResolved, 1);
  EXPECT_EQ(WorldObjects[1].ModelResolved, 1);
  EXPECT_EQ(FarTextureLoaded, 0);
}

TEST_F(WorldDrawing, OriginShiftFrameDrawsNoObjects) {
  auto& t = TrackSegments[1];
  t.resize(3);
  t[1].X1 = 4000;
  t[2].X1 = 4010;
  TrackSegmentCount = 2;
  CurrentSegment = 1;
  Add("house", 10, 1);
  DrawWorld(800);
  EXPECT_TRUE(Draws().empty());
}

TEST_F(WorldDrawing, DayFactorRisesFromSunriseAndFallsToSunset) {
  struct Case {
    double t, d;
  };
  const Case cases[] = {{5 * 3600, 0}, {5 * 3600 + 10, 10}, {50399, 50399 - 18000}, {50400, 79200 - 50400},
                        {22 * 3600 - 1, 1}, {22 * 3600, 0}, {1000, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(DayFactor(c.t), c.d) << c.t;
}

TEST_F(WorldDrawing, SunLightsAroundTheObjectAndVegetationLitFromThreeSides) {
  Add("house", 100, 1);
  Add("v_tree", 100, 2);
  DrawWorld(800);
  const auto lights = engine_.Calls("SetLight");
  ASSERT_EQ(lights.size(), 6u);
  // Noon: the sun stands at azimuth 90 - 180 = -90 degrees, 700 m off.
  EXPECT_EQ(lights[0].Value<std::int32_t>(0), 5);
  EXPECT_NEAR(lights[0].Value<float>(1), 100, 1e-3);
  EXPECT_NEAR(lights[0].Value<float>(2), -700, 1e-3);
  EXPECT_EQ(lights[0].Value<TEngineColor>(4), 255u | (230u << 8) | (std::uint32_t{115 + 101} << 16));  // D = 25200 s
  EXPECT_NEAR(lights[0].Value<float>(5), 9000, 1e-2);
  EXPECT_NEAR(lights[3].Value<float>(2), 1600, 1e-3);  // "v_": light 5 north
  EXPECT_NEAR(lights[4].Value<float>(1), 100 + 1385, 1e-3);
}

TEST_F(WorldDrawing, LateSunsetKeepsTheSunColourInRange) {
  SunsetHour = 24;
  SimClock = 50400;  // 36000 s to sunset
  Add("house", 100, 1);
  DrawWorld(800);
  EXPECT_EQ(engine_.Calls("SetLight")[0].Value<TEngineColor>(4) >> 16, 255u);
}

TEST_F(WorldDrawing, NightLampLightsReachObjectsWithoutNightTexture) {
  IsNight = 1;
  SimClock = 0;
  LampLightLimit = 2;
  Add("light", 10, 1, "40");
  Add("lit_house", 20, 2).NightTexture = 5;
  DrawWorld(800);
  std::vector<std::int32_t> numbers;
  for (const auto& c : engine_.Calls("SetLight")) numbers.push_back(c.Value<std::int32_t>(0));
  // The lamp object gets the sun (dark at night), then slots 1 and 2; the self-lit house nothing.
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{5, 6, 7, 2, 3}));
  EXPECT_EQ(engine_.Calls("SetLight")[3].Value<float>(5), 0);  // slot 1 was still empty then
}

TEST_F(WorldDrawing, HeadlightShinesAheadOfTheLocomotive) {
  HeadlightBrightness = 0.5;
  LocoSections[1].DrawX = 10;
  LocoSections[1].Heading = 0;
  ActiveCab = 1;  // driving from cab 2: the light points back
  Add("house", 100, 1);
  DrawWorld(800);
  const auto lights = engine_.Calls("SetLight");
  ASSERT_EQ(lights.size(), 4u);
  EXPECT_EQ(lights[3].Value<std::int32_t>(0), 1);
  EXPECT_NEAR(lights[3].Value<float>(1), 10 - 55, 1e-3);
  EXPECT_FLOAT_EQ(lights[3].Value<float>(5), 50);
  ActiveCab = 0;
}

TEST_F(WorldDrawing, NoLightsWhileLightingIsOff) {
  Lighting = 0;
  Add("house", 100, 1);
  DrawWorld(800);
  EXPECT_EQ(engine_.Count("SetLight"), 0);
}

// Texts written in the order of the frame.
std::vector<std::string> Texts(const orvtest::FakeEngine& e) {
  std::vector<std::string> v;
  for (const auto& c : e.Calls("Write3D")) v.push_back(c.args.at(1));
  return v;
}

TEST_F(WorldDrawing, PostsShowTheirNumberAndTheNextWithTheOutlineFont) {
  Font3D = 4;
  Add("stolbik", 10, 1, "12");
  Add("piket", 20, 2, "7");
  Add("piket", 30, 2, "99999999999");  // read as the largest 32-bit number
  DrawWorld(800);
  EXPECT_EQ(Texts(engine_), (std::vector<std::string>{"12", "13", "7", "8", "99999999999", "2147483648"}));
  for (const auto& c : engine_.Calls("Write3D")) EXPECT_EQ(c.Value<TFont3DHandle>(0), 4);
  Font3D = 0;
}

TEST_F(WorldDrawing, ClockWritesTheTimeInItsColourAndSize) {
  Font3D = 4;
  HourText = "09";
  MinuteText = "05";
  SecondText = "30";
  Add("time_big", 10, 1, "W15s");
  DrawWorld(800);
  EXPECT_EQ(Texts(engine_), (std::vector<std::string>{"09:05:30"}));
  EXPECT_EQ(engine_.Calls("Write3D")[0].Value<TFont3DHandle>(0), 4);
  EXPECT_EQ(engine_.Calls("Color3D").back().Value<TEngineColor>(0), 0xFFFFFFu);
  EXPECT_FLOAT_EQ(engine_.Calls("Scale3D").back().Value<float>(0), 1.5f);
  Font3D = 0;
}

TEST_F(WorldDrawing, StationClockNeedsNoRefEntry) {
  AddWorldObject("time_el", 10, 0, 0, 0, 0);
  DrawWorld(800);
  EXPECT_EQ(Texts(engine_), (std::vector<std::string>{"00:00"}));
  EXPECT_EQ(MissingFileCount, 0);
}

TEST_F(WorldDrawing, RouteIndicatorObjectLightsItsPatternOrWritesItsCharacter) {
  CommonTextures.Resize(53);
  CommonTextures[43] = 43;  // yellow lens
  struct Case {
    const char* tag;
    int lamps;
    std::vector<std::string> texts;
  };
  const Case cases[] = {{"|", 7, {}}, {"\\", 5, {}}, {"/", 5, {}}, {"-", 5, {}}, {"M2", 0, {"M"}}, {"", 0, {}}};
  for (const auto& c : cases) {
    ClearWorldObjects();
    engine_.ClearCalls();
    Add("sig_ukaz", 10, 1, c.tag);
    DrawWorld(800);
    int yellow = 0;
    for (const auto& t : engine_.Calls("SetTexture")) yellow += t.Value<TTextureHandle>(0) == 43 ? 1 : 0;
    EXPECT_EQ(yellow, c.lamps) << c.tag;
    EXPECT_EQ(Texts(engine_), c.texts) << c.tag;
  }
}

TEST_F(WorldDrawing, SignalObjectsShowTheirTagOnPlates) {
  Add("sig_x", 10, 1, "AB");
  Add("sig_ukaz", 10, 2, "AB");  // an indicator: no plates
  DrawWorld(800);
  const auto t = Texts(engine_);
  ASSERT_GE(t.size(), 2u);
  EXPECT_EQ(t[0], "A");
  EXPECT_EQ(t[1], "B");
}

TEST_F(WorldDrawing, LineSignalObjectShowsTheNextSignalsAspectWhenItIsThatSignal) {
  CommonTextures.Resize(53);
  CommonTextures[42] = 42;  // red lens
  CommonTextures[44] = 44;  // green lens
  Add("signal_line1", 10, 1, "N2");
  NextSignalName = "N2";
  NextSignalAspect = 4;
  DrawWorld(800);
  NextSignalName = "N3";
  DrawWorld(800);
  std::vector<TTextureHandle> lenses;
  for (const auto& c : engine_.Calls("SetTexture"))
    if (c.Value<TTextureHandle>(0) == 42 || c.Value<TTextureHandle>(0) == 44) lenses.push_back(c.Value<TTextureHandle>(0));
  EXPECT_EQ(lenses, (std::vector<TTextureHandle>{44, 42}));  // green (capped at 3), then red
  NextSignalName.clear();
  NextSignalAspect = 0;
}

TEST_F(WorldDrawing, ShuntingSignalWhiteOnlyWhileShuntingIsAllowed) {
  CommonTextures.Resize(53);
  CommonTextures[45] = 45;  // white
  CommonTextures[46] = 46;  // blue
  Add("sig_mam1", 30, 1);
  scenery = 1;
  WagonsAmount = 3;
  TrainCoupled = 0;
  DrawWorld(800);
  TrainCoupled = 1;
  DrawWorld(800);
  std::vector<TTextureHandle> lenses;
  for (const auto& c : engine_.Calls("SetTexture"))
    if (c.Value<TTextureHandle>(0) == 45 || c.Value<TTextureHandle>(0) == 46) lenses.push_back(c.Value<TTextureHandle>(0));
  EXPECT_EQ(lenses, (std::vector<TTextureHandle>{45, 46}));
  WagonsAmount = 0;
}

TEST_F(WorldDrawing, ObjectPlacedByAnEventWhileDrawingWaitsForTheNextFrame) {
  auto& t = TrackSegments[1];
  t.assign(11, TTrackSegment{});
  for (int k = 1; k <= 10; ++k) {
    t[k].X1 = (k - 1) * 100.0f;
    t[k].X2 = k * 100.0f;
    t[k].NextLink = k == 10 ? -2 : k + 1;
    t[k].PrevLink = k == 1 ? -1 : k - 1;
    t[k].Length2D = t[k].Length3D = 100.0f;
  }
  TrackSegmentCount = 10;
  CurrentSegment = 1;
  Add("house", 10, 1);
  WorldObjects.shrink_to_fit();  // the placement has to move the list
  SetTriggerEventActive(12, 1);  // "yellow_board"
  DrawWorld(800);
  ASSERT_EQ(WorldObjects.size(), 2u);
  EXPECT_EQ(WorldObjects[1].Name, "yellow_board");
  EXPECT_EQ(Draws(), (std::vector<Draw>{{1, 1}}));
}

TEST_F(WorldDrawing, TrackDebugViewOnlyWhenAskedFor) {
  DrawWorld(800);
  const int plain = engine_.Count("BeginObj3D");
  ShowTrackDebug = 1;
  DrawWorld(800);
  EXPECT_EQ(engine_.Count("BeginObj3D"), 2 * plain + 1);  // the debug view's own block
}

}  // namespace
