// The train drawing against the recording engine: which vehicles are drawn, with which frame,
// texture and lights, the derailed last car, the sway and the spark flash.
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
#include "sim/world/ref_files.h"
#include "sim/world/train_drawing.h"
#include "sim/world/vehicles.h"
#include "sim/world/world_drawing.h"
#include "tests/support/fake_engine.h"

namespace {

// The fake engine records handles only, so each kind of object gets a distinct number and a
// recorded draw shows which object it was. The flash's 47 has to match its slot in the shared
// models, as SetUp uses slot numbers for handles.
constexpr std::uint32_t kSection2Model = 5;
constexpr std::uint32_t kCarModel = 7;
constexpr std::uint32_t kTrafficModel = 11;
constexpr std::uint32_t kSecondModel = 22;
constexpr std::uint32_t kFlashModel = 47;

// Each test sets the simulator's globals, calls DrawTrainCars or DrawTrafficTrains and compares
// what engine_ recorded with an expected list. The globals outlive a test, so Reset runs on both
// sides of it, while engine_ is new for each test. A test that draws several times calls
// ClearCalls in between, or the earlier calls would be counted again.
class TrainDrawing : public ::testing::Test {
 protected:
  // Reset has to come first because it empties the resource lists, and the shared models filled in
  // below would be lost with them.
  void SetUp() override {
    Reset();
    ResetCabTables();
    FillEventTable();
    // Shared model 47 is the flash; give every slot its own number as handle.
    CommonModels.Resize(48);
    // With slot number and handle equal, the expected lists can name slots directly: slot 20 is
    // recorded as a draw of model 20.
    for (std::size_t i = 1; i < 48; ++i) CommonModels[i] = static_cast<std::uint16_t>(i);
    CommonModelCount = 47;
  }
  void TearDown() override { Reset(); }
  // The starting state is a standing, coupled train without cars at segment 100, at noon, with
  // lighting on and the headlight dark. Tests state only what differs from this.
  static void Reset() {
    ResetResourceLists();
    ClearRefTables();
    TrainCars = {};
    TrafficTrain = {};
    SecondTrain = {};
    LocoSections = {};
    WagonsAmount = 0;
    CurrentSegment = 100;
    IsNight = 0;
    Lighting = 1;
    SceneLightsOff = 0;
    LampLightLimit = 5;
    LampLights = {};
    // The clock counts seconds since midnight, so noon is 43200, while sunrise and sunset are
    // whole hours.
    SimClock = 12 * 3600;
    SunriseHour = 5;
    SunsetHour = 22;
    HeadlightBrightness = 0;
    ActiveCab = 0;
    PathCoordinate = 0;
    TrainSpeedAbs = 0;
    TrainCoupled = 1;
    ImpactLatch = 0;
  }
  // Cars are numbered from 1 and element 0 stays unused. They stand 10 m apart on the x axis with
  // all angles 0, so every turn recorded for them comes from the drawing code.
  static void Cars(int n) {
    WagonsAmount = n;
    for (int i = 1; i <= n; ++i) {
      TVehicle& v = TrainCars[static_cast<std::size_t>(i)];
      v.Object.Model = kCarModel;
      v.Object.Texture = 3;
      v.PlaceX = 10.0 * i;
    }
  }
  // Setting both resolved flags to 1 keeps the drawing from looking the name up in the REF tables,
  // which are empty here. The lookup test sets them back to 0.
  static void Consist(TTrainConsist& t, int count, std::uint32_t model, std::int32_t segment) {
    t.VehicleCount = static_cast<std::uint8_t>(count);
    t.Segment = segment;
    for (int i = 1; i <= count; ++i) {
      TWorldObject& o = t.Vehicles[static_cast<std::size_t>(i)].Object;
      o.Name = "car";
      o.Model = model;
      o.ModelResolved = o.TextureResolved = 1;
    }
  }
  using Draw = std::pair<std::uint32_t, std::int32_t>;  // model handle, frame
  // The draws keep their call order, so comparing with an expected list checks the order of
  // drawing as well as the models and frames.
  std::vector<Draw> Draws() const {
    std::vector<Draw> v;
    for (const auto& c : engine_.Calls("DrawModel"))
      v.emplace_back(static_cast<std::uint32_t>(c.Value<TModelHandle>(0)), c.Value<std::int32_t>(1));
    return v;
  }
  // Collects one argument of every call with this name, in call order; for the rotations argument
  // 0 is the angle.
  std::vector<float> Floats(std::string_view name, std::size_t arg = 0) const {
    std::vector<float> v;
    for (const auto& c : engine_.Calls(name)) v.push_back(c.Value<float>(arg));
    return v;
  }
  void ExpectBalancedBlocks() const { EXPECT_EQ(engine_.Count("BeginObj3D"), engine_.Count("EndObj3D")); }
  orvtest::FakeEngine engine_;
};

TEST_F(TrainDrawing, TrafficTrainIsDrawnWithin50SegmentsOfTheLocomotive) {
  struct Case {
    std::int32_t segment;
    int vehicles;
    bool drawn;
  };
  // With the locomotive at segment 100, segments 149 and 51 are 49 away and drawn, while 150 and
  // 50 are exactly 50 away and not drawn, so the limit itself is excluded. The last case is in
  // range but has no vehicles.
  const Case cases[] = {
      {100, 2, true}, {149, 2, true}, {51, 2, true}, {150, 2, false}, {50, 2, false}, {120, 0, false},
  };
  // Vehicle 1 carries a raised pantograph (shared models 20..25), the second one a lowered one.
  std::vector<Draw> both = {{kTrafficModel, 1}};
  // The raised pantograph adds six draws directly after the body of vehicle 1. The lowered one
  // adds none, so the body of vehicle 2 ends the list.
  for (std::uint32_t m = 20; m <= 25; ++m) both.emplace_back(m, 0);
  both.emplace_back(kTrafficModel, 1);
  for (const auto& c : cases) {
    engine_.ClearCalls();
    TrafficTrain = {};
    Consist(TrafficTrain, c.vehicles, kTrafficModel, c.segment);
    TrafficTrain.Vehicles[1].Pantographs[1] = {0, 4.4f, 1.0f};
    TrafficTrain.Vehicles[2].Pantographs[1] = {0, 4.4f, 0.0f};
    DrawTrafficTrains();
    EXPECT_EQ(Draws(), c.drawn ? both : std::vector<Draw>{}) << "segment " << c.segment;
    ExpectBalancedBlocks();
  }
}

TEST_F(TrainDrawing, SecondTrainIsDrawnOnlyWhileItsEventRuns) {
  Consist(SecondTrain, 3, kSecondModel, 5000);  // far away: no distance limit for it
  struct Case {
    std::int16_t row43;
    bool drawn;
  };
  // Row 43 must hold exactly 2; the neighbouring values 1 and 3 show that being merely non-zero is
  // not enough.
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, false}}) {
    engine_.ClearCalls();
    SetTriggerEventActive(43, c.row43);
    DrawTrafficTrains();
    const std::vector<Draw> expected = c.drawn ? std::vector<Draw>(3, {kSecondModel, 0}) : std::vector<Draw>{};
    EXPECT_EQ(Draws(), expected) << "row 43 = " << c.row43;
  }
  SecondTrain.VehicleCount = 0;
  engine_.ClearCalls();
  DrawTrafficTrains();
  EXPECT_TRUE(Draws().empty());
}

TEST_F(TrainDrawing, TrafficSparksOnVehicleThreeInItsOwnBlock) {
  Consist(TrafficTrain, 4, kTrafficModel, 100);
  // Row 42 switches the traffic train's sparks on. The flash is then expected straight after the
  // third body and before the fourth.
  SetTriggerEventActive(42, 1);
  DrawTrafficTrains();
  EXPECT_EQ(Draws(),
            (std::vector<Draw>{
                {kTrafficModel, 1}, {kTrafficModel, 1}, {kTrafficModel, 1}, {kFlashModel, 0}, {kTrafficModel, 1}}));
  ExpectBalancedBlocks();
  // Four vehicle blocks and the flash's own.
  EXPECT_EQ(engine_.Count("BeginObj3D"), 5);
  ASSERT_EQ(engine_.Count("Color3D"), 1);
  EXPECT_EQ(engine_.Calls("Color3D")[0].Value<TEngineColor>(0), 0xDDFFFFu);
}

// A failed lookup still sets both resolved flags. The second draw therefore skips the lookup, and
// the missing file count stays at 1 instead of growing with every frame.
TEST_F(TrainDrawing, UnknownTrafficVehicleIsLookedUpOnceAndDrawsNoBody) {
  Consist(TrafficTrain, 1, 0, 100);
  TWorldObject& o = TrafficTrain.Vehicles[1].Object;
  o.Name = "no_such_car";
  o.ModelResolved = o.TextureResolved = 0;
  DrawTrafficTrains();
  EXPECT_EQ(o.ModelResolved, 1);
  EXPECT_EQ(o.TextureResolved, 1);
  EXPECT_TRUE(Draws().empty());
  EXPECT_EQ(MissingFileCount, 1);
  DrawTrafficTrains();
  EXPECT_EQ(MissingFileCount, 1);
}

TEST_F(TrainDrawing, WithoutWagonsOnlyTheSecondSectionIsDrawn) {
  LocoSections[2].BodyModel = kSection2Model;
  LocoSections[2].BodyTexture = 9;
  DrawTrainCars();
  EXPECT_EQ(Draws(), (std::vector<Draw>{{kSection2Model, 0}}));
  EXPECT_EQ(engine_.Calls("SetTexture").at(0).Value<TTextureHandle>(0), 9u);

  // A single-section locomotive: no body, but the lights are set and switched off all the same.
  engine_.ClearCalls();
  LocoSections[2] = {};
  DrawTrainCars();
  EXPECT_TRUE(Draws().empty());
  EXPECT_EQ(engine_.Count("SetTexture"), 0);
  // These are the three sun lights; in daylight no lamps are added to them.
  EXPECT_EQ(engine_.Count("SetLight"), 3);
  EXPECT_EQ(engine_.Count("DeactiveLight"), 1);
  ExpectBalancedBlocks();
}

TEST_F(TrainDrawing, OwnCarsSwayDerailAndSpark) {
  Cars(6);
  TrainSpeedAbs = 25;
  SetTriggerEventActive(60, 1);
  DrawTrainCars();
  // Car 2 (= 6 - 4) carries the flash.
  EXPECT_EQ(Draws(), (std::vector<Draw>{{kCarModel, 0},
                                        {kCarModel, 0},
                                        {kFlashModel, 0},
                                        {kCarModel, 0},
                                        {kCarModel, 0},
                                        {kCarModel, 0},
                                        {kCarModel, 0}}));
  // Section 2 and each car sway while coupled.
  const std::vector<float> sway = Floats("RotateY");
  // Seven turns are section 2 and the six cars; the flash adds none.
  ASSERT_EQ(sway.size(), 7u);
  EXPECT_NEAR(sway[0], 25.0 / 90, 1e-6);  // section 2 at the start: both cosines 1
  // CarSway can be asked again after drawing because speed and path coordinate have not changed
  // since. Index 0 stands for section 2 and index i for car i.
  for (int i = 0; i <= 6; ++i) EXPECT_FLOAT_EQ(sway[static_cast<std::size_t>(i)], static_cast<float>(CarSway(i)));
  EXPECT_EQ(Floats("RotateZ"), std::vector<float>(7, 90.0f));
  ExpectBalancedBlocks();

  // Derailed and uncoupled: only the last car turns off the track, no car sways.
  engine_.ClearCalls();
  ImpactLatch = 1;
  TrainCoupled = 0;
  SetTriggerEventActive(60, 0);
  DrawTrainCars();
  EXPECT_EQ(Floats("RotateY").size(), 1u);  // the second section still sways
  std::vector<float> turns(7, 90.0f);
  // The extra turn of 30 degrees comes after the seven usual ones because the last car is drawn
  // last.
  turns.push_back(30.0f);
  EXPECT_EQ(Floats("RotateZ"), turns);
}

// The flash belongs to the car numbered four less than the car count. With 4 cars that is number
// 0, which is no car, so nothing is added even with row 60 active.
TEST_F(TrainDrawing, NoFlashWithFourCarsOrFewer) {
  Cars(4);
  SetTriggerEventActive(60, 1);
  DrawTrainCars();
  EXPECT_EQ(Draws(), std::vector<Draw>(4, {kCarModel, 0}));
}

TEST_F(TrainDrawing, NightTextureIsDrawnUnlitOtherCarsTakeTheLamps) {
  Cars(2);
  TrainCars[1].Object.NightTexture = 8;
  IsNight = 1;
  SimClock = 1 * 3600;
  DrawTrainCars();
  const auto textures = engine_.Calls("SetTexture");
  ASSERT_EQ(textures.size(), 2u);
  EXPECT_EQ(textures[0].Value<TTextureHandle>(0), 8u);
  EXPECT_EQ(textures[1].Value<TTextureHandle>(0), 3u);
  // Section 2 and car 2 each: three sun lights and five lamps (lights 2..6); car 1 none.
  std::vector<std::int32_t> lights;
  for (const auto& c : engine_.Calls("SetLight")) lights.push_back(c.Value<std::int32_t>(0));
  // Lamps reuse lights 5 and 6, so these two are first set as sun lights and then set again as
  // lamps.
  const std::vector<std::int32_t> one = {5, 6, 7, 2, 3, 4, 5, 6};
  std::vector<std::int32_t> expected = one;
  expected.insert(expected.end(), one.begin(), one.end());
  EXPECT_EQ(lights, expected);
  // At night the sun lights have no reach.
  for (const auto& c : engine_.Calls("SetLight")) {
    // Only light 7 can be checked by its number, since calls for 5 and 6 may come from the sun or
    // from a lamp. Argument 5 is the reach.
    if (c.Value<std::int32_t>(0) == 7) {
      EXPECT_EQ(c.Value<float>(5), 0.0f);
    }
  }
}

TEST_F(TrainDrawing, LightsFollowTheClockAndTheHeadlight) {
  LocoSections[1].X = 1000;
  LocoSections[1].Y = 2000;
  LocoSections[1].Z = 10;
  LocoSections[1].DrawX = 1001;
  LocoSections[1].DrawY = 2001;
  LocoSections[1].Heading = 90;
  SimClock = 6 * 3600;  // one hour after sunrise, the sun due east (azimuth 0)
  HeadlightBrightness = 0.5;
  ActiveCab = 1;
  DrawTrainCars();
  const auto lights = engine_.Calls("SetLight");
  ASSERT_EQ(lights.size(), 4u);
  const auto& sun = lights[0];
  EXPECT_EQ(sun.Value<std::int32_t>(0), 5);
  // The sun is placed from X and Y, 700 m east of 1000, whereas the headlight further down starts
  // from DrawX and DrawY. The two pairs differ by 1 m here so that a mix-up shows.
  EXPECT_NEAR(sun.Value<float>(1), 1700, 1e-3);
  EXPECT_NEAR(sun.Value<float>(2), 2000, 1e-3);
  EXPECT_FLOAT_EQ(sun.Value<float>(3), 210);
  // The blue part is 115 + 14.375 = 129.375, cut to 129.
  EXPECT_EQ(sun.Value<TEngineColor>(4), 255u | (230u << 8) | (129u << 16));  // 115 + 115 x 3600 / 28800
  // One hour of the 25200 seconds over which the reach grows gives about 1286.
  EXPECT_NEAR(sun.Value<float>(5), 9000.0 * 3600 / 25200, 1e-3);
  EXPECT_FLOAT_EQ(sun.Value<float>(7), 20);
  // Driving from cab 2 the headlight shines the other way: heading 270, south of the loco.
  const auto& head = lights[3];
  EXPECT_EQ(head.Value<std::int32_t>(0), 1);
  EXPECT_NEAR(head.Value<float>(1), 1001, 1e-3);
  // Heading 90 turned by 180 is 270, so the light lies 55 m down the y axis from DrawY while x
  // stays at DrawX.
  EXPECT_NEAR(head.Value<float>(2), 2001 - 55, 1e-3);
  EXPECT_FLOAT_EQ(head.Value<float>(3), 20);
  EXPECT_EQ(head.Value<TEngineColor>(4), 0xCCEEFFu);
  EXPECT_FLOAT_EQ(head.Value<float>(5), 50);
}

TEST_F(TrainDrawing, NoLightsWhileLightingIsOffOrSuppressed) {
  Cars(2);
  Consist(TrafficTrain, 2, kTrafficModel, 100);
  TrainCars[1].Object.NightTexture = 8;
  IsNight = 1;
  HeadlightBrightness = 1;
  // The first pass has only Lighting off, the second only SceneLightsOff set, so each switch must
  // suppress the lights alone. Night and a bright headlight would otherwise call for sun, lamps
  // and headlight together.
  for (int mode = 0; mode < 2; ++mode) {
    engine_.ClearCalls();
    Lighting = mode == 0 ? 0 : 1;
    SceneLightsOff = mode == 0 ? 0 : 1;
    DrawTrainCars();
    DrawTrafficTrains();
    EXPECT_EQ(engine_.Count("SetLight"), 0);
    EXPECT_EQ(engine_.Calls("SetTexture").at(0).Value<TTextureHandle>(0), 8u);  // night texture still used
  }
}

TEST_F(TrainDrawing, SwayIsAbout028DegreesAt25MetresASecond) {
  TrainSpeedAbs = 25;
  PathCoordinate = 0;
  // At coordinate 0 the swing is at its peak, 25 / 90 = 0.2778 degrees.
  EXPECT_NEAR(CarSway(0), 0.2778, 1e-4);
  // A quarter of the 20 m swing later it passes through zero.
  PathCoordinate = 5;
  EXPECT_NEAR(CarSway(0), 0.0, 1e-9);
  // The swing grows with speed, so a standing train has none, whatever the car or coordinate.
  TrainSpeedAbs = 0;
  EXPECT_EQ(CarSway(3), 0.0);
}

}  // namespace
