// Shared cab parts: pantograph linkages, wheelsets and shoes, brake valves and cocks, and the
// cab and scene lights.
#include <cmath>
#include <limits>
#include <vector>

#include "sim/world/cab_parts.h"
#include "sim/world/world_drawing.h"
#include "tests/cab_drawing/cab_fixture.h"

namespace {

using cabtest::CabDrawing;

// The angle is arcsin(raise / reach) plus a fixed offset, 3 degrees for the diamond type and 4 for
// the L13u. Half the reach of 2.97 gives 30 + 3 = 33. The raise is first limited to plus or minus
// the reach, because arcsin of anything beyond 1 is NaN; -50 therefore ends at -90 + 3 = -87.
TEST(PantographLinkage, ArmAngleForRaisesClampedAtTheLimits) {
  struct Case {
    const TPantographGeometry* g;
    float raise;
    double degrees;
  };
  const double dHalf = 30;  // arcsin(1/2)
  const Case cases[] = {
      {&kDiamondPantograph, 0, 3},
      {&kDiamondPantograph, 2.97f / 2, dHalf + 3},
      {&kDiamondPantograph, 2.97f, 93},
      {&kDiamondPantograph, 50, 93},  // beyond the reach: upright, not NaN
      {&kDiamondPantograph, -50, -87},
      {&kL13uPantograph, 0, 4},
      {&kL13uPantograph, 2.65f, 94},
      {&kL13uPantograph, 1e30f, 94},
      {&kL13uPantograph, -1e30f, -86},
      {&kL13uPantograph, std::numeric_limits<float>::infinity(), 94},
      {&kL13uPantograph, std::numeric_limits<float>::quiet_NaN(), 4},  // lowered
  };
  for (const auto& c : cases) {
    const double a = PantographArmDegrees(*c.g, c.raise);
    EXPECT_TRUE(std::isfinite(a)) << c.raise;
    // This also fails for a NaN, since a comparison with NaN is false.
    EXPECT_LE(std::abs(PantographRaiseInReach(*c.g, c.raise)), c.g->Reach);
    EXPECT_NEAR(a, c.degrees, 1e-4) << c.raise;
  }
}

// Positions are recorded in drawing order: the whole pantograph, the head, then lower and upper
// arm of one side and of the other. For a raise of 1 the arm angle is about 22.7 degrees, which
// puts the first elbow near y = -1.70, z = 0.77.
TEST_F(CabDrawing, DiamondPantographPlacesHeadAndArmJoints) {
  const float raise = 1.0f;
  DrawPantograph(1, 2, 3, 45, raise, 0.5f);
  const double deg = PantographArmDegrees(kDiamondPantograph, raise);
  const double phi = deg * 3.14159265358979323846 / 180;
  EXPECT_EQ(DrawnModelSlots(), (std::vector<int>{20, 21, 22, 23, 24, 25}));
  EXPECT_EQ(engine_.Calls("SetTexture")[0].Value<TTextureHandle>(0), TTextureHandle(cabtest::TextureOf(30)));
  EXPECT_EQ(FloatArgs("Scale3D", 0), std::vector<float>{0.5f});
  EXPECT_EQ(FloatArgs("RotateZ", 0), std::vector<float>{45});
  const auto rx = FloatArgs("RotateX", 0);
  ASSERT_EQ(rx.size(), 4u);
  // The two arms of a side tilt in opposite directions, and the far side mirrors the near one,
  // hence the signs +, -, -, +.
  EXPECT_FLOAT_EQ(rx[0], static_cast<float>(deg));
  EXPECT_FLOAT_EQ(rx[1], static_cast<float>(-deg));
  EXPECT_FLOAT_EQ(rx[2], static_cast<float>(-deg));
  EXPECT_FLOAT_EQ(rx[3], static_cast<float>(deg));
  const auto y = FloatArgs("Position3D", 1), z = FloatArgs("Position3D", 2);
  ASSERT_EQ(z.size(), 6u);
  EXPECT_FLOAT_EQ(z[1], raise + 0.515f);  // head
  EXPECT_FLOAT_EQ(y[2], -0.61f);
  EXPECT_FLOAT_EQ(z[2], 0.312f);
  // The upper arm starts where the lower arm of length 1.18 ends.
  EXPECT_NEAR(y[3], -0.61 - 1.18 * std::cos(phi), 1e-5);
  EXPECT_NEAR(z[3], 0.312 + 1.18 * std::sin(phi), 1e-5);
  EXPECT_NEAR(y[5], 0.61 + 1.18 * std::cos(phi), 1e-5);
  EXPECT_EQ(BlockBalance(), 0);
}

// A raise of 1e9 is cut to the reach of 2.65 for both the head and the arms, so the head stops at
// 3.165. If only the angle were limited, the head would fly off its arms.
TEST_F(CabDrawing, SingleArmPantographDrawsOneArmPairAndABadRaiseStaysFinite) {
  DrawPantographSingleArm(0, 0, 0, 0, 1e9f, 1);
  EXPECT_EQ(DrawnModelSlots(), (std::vector<int>{28, 29, 32, 33}));
  // One NaN or infinity among these arguments would spoil the transform of the parts placed by it,
  // so every recorded value is checked.
  for (const char* name : {"Position3D", "RotateX"})
    for (const auto& c : engine_.Calls(name))
      for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_TRUE(std::isfinite(c.Value<float>(i))) << name;
  EXPECT_FLOAT_EQ(FloatArgs("Position3D", 2)[1], 2.65f + 0.515f);  // the head at full reach
}

// Shoes count as applied when the cylinder pressure passes a threshold between 0.19 and 0.21, or
// when the handbrake assigned to the wheelset is on, even at zero pressure.
TEST_F(CabDrawing, WheelsetShoesFollowCylinderPressureAndHandbrake) {
  RegisterAirVolume(9111, 10, 0);
  Wheelsets[1].BrakeVolumeId = 9111;
  Wheelsets[1].Rotation = 2;
  // This is a reference into the shared volume table, so writing to it in the loop changes what
  // the wheelset reads through its volume id.
  auto& pressure = AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(9111))].Pressure;
  struct Case {
    float pressure;
    bool handbrake;
    bool applied;
  };
  for (const Case c : {Case{0.19f, false, false}, Case{0.21f, false, true}, Case{0.0f, true, true}}) {
    pressure = c.pressure;
    Handbrakes[1].Applied = c.handbrake ? 1 : 0;
    // Handbrakes are found through this index, so wheelset 1 reacts to handbrake 1 only once the
    // link is set.
    HandbrakeIndex[1] = 1;
    EXPECT_EQ(WheelsetShoesApplied(1), c.applied) << c.pressure;
    engine_.ClearCalls();
    DrawWheelset(1, 0, 0, 0, 0);
    EXPECT_EQ(DrawnModelSlots(), (std::vector<int>{26, 27, 27}));
    EXPECT_FLOAT_EQ(FloatArgs("RotateX", 0)[0], 91.67f * 2);
    // Applied shoes move: shoe A by -0.075, shoe B (turned about z) by -0.15.
    const auto y = FloatArgs("Position3D", 1);
    // Released shoes make no position call of their own and leave just the wheelset's; applied
    // ones add one call per shoe.
    EXPECT_EQ(y.size(), c.applied ? 3u : 1u);
    if (c.applied) {
      EXPECT_EQ(std::vector<float>(y.begin() + 1, y.end()), (std::vector<float>{-0.075f, -0.15f}));
    }
  }
  // Indexes outside the wheelset table report released shoes instead of reading past it.
  EXPECT_FALSE(WheelsetShoesApplied(0));
  EXPECT_FALSE(WheelsetShoesApplied(1000));
}

// Index 0 has no wheelset of its own, so its turn comes from the path coordinate: 3 metres at
// 91.67 degrees each give 275.01. The low shoes get their position calls here although index 0
// counts as released, at twice the offsets of the ordinary applied shoes.
TEST_F(CabDrawing, LowShoesSitFurtherOutAndIndexZeroRollsWithThePath) {
  PathCoordinate = 3;
  DrawWheelsetLowShoes(0, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(FloatArgs("RotateX", 0)[0], 91.67f * 3);
  const auto y = FloatArgs("Position3D", 1);
  EXPECT_EQ(std::vector<float>(y.begin() + 1, y.end()), (std::vector<float>{-0.15f, -0.3f}));
  EXPECT_EQ(engine_.Calls("Color3D")[0].Value<TEngineColor>(0), 0x323232u);
}

TEST_F(CabDrawing, WheelKeepsTurningSmoothlyAfterALongRun) {
  // A thousand kilometres rolled: one more centimetre still turns the wheel by 0.9167 degrees.
  const auto angleAt = [this](double metres) {
    engine_.ClearCalls();
    Wheelsets[3].Rotation = metres;
    DrawWheelset(3, 0, 0, 0, 0);
    return static_cast<double>(FloatArgs("RotateX", 0).at(0));
  };
  // At 1e6 metres the unreduced angle is about 9.2e7 degrees, where floats are 8 degrees apart, so
  // the wheel would stand still and then jump. Reducing it below 360 before the conversion to
  // float keeps the small step.
  const double a = angleAt(1e6), b = angleAt(1e6 + 0.01);
  EXPECT_NEAR(std::remainder(b - a, 360.0), 0.9167, 1e-3);
  EXPECT_LT(std::abs(a), 360);
  EXPECT_TRUE(std::isfinite(angleAt(1e300))) << "an absurd distance still gives a finite turn";
}

// Each unit of heat adds 2 to the low byte, which holds red: heat 10 turns 0x32 (50) into 70. The
// sum must stop at 0xFF, because a carry would spill into green. A NaN heat draws the cold colour.
TEST_F(CabDrawing, HotShoesReddenWithinTheRedByte) {
  Wheelsets[2].ShoeHeat = 10;
  DrawWheelset(2, 0, 0, 0, 0);
  EXPECT_EQ(engine_.Calls("Color3D")[0].Value<TEngineColor>(0), 0x323232u + 20);
  engine_.ClearCalls();
  Wheelsets[2].ShoeHeat = 1000;
  DrawWheelset(2, 0, 0, 0, 0);
  EXPECT_EQ(engine_.Calls("Color3D")[0].Value<TEngineColor>(0), 0x3232FFu);
  engine_.ClearCalls();
  Wheelsets[2].ShoeHeat = std::numeric_limits<float>::quiet_NaN();
  DrawWheelset(2, 0, 0, 0, 0);
  EXPECT_EQ(engine_.Calls("Color3D")[0].Value<TEngineColor>(0), 0x323232u);
}

// A cock state of -1 leaves that cock out. States 1 and 0 both draw one, turned by 180 and 90
// degrees.
TEST_F(CabDrawing, DriverBrakeValveHandleAndCocks) {
  for (const auto& [handle, turn] : {std::pair{0.0f, -20.0f}, std::pair{4.0f, -70.0f}}) {
    engine_.ClearCalls();
    DrawDriverBrakeValve(-1, -1, 0, 0, 0, 0, handle);
    EXPECT_EQ(DrawnModelSlots(), (std::vector<int>{18, 34}));
    // The handle is drawn last, so the last turn about z is the handle's own.
    EXPECT_EQ(FloatArgs("RotateZ", 0).back(), turn);
  }
  engine_.ClearCalls();
  DrawDriverBrakeValve(1, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(DrawnModelSlots(), (std::vector<int>{18, 15, 15, 34}));
  EXPECT_EQ(FloatArgs("RotateY", 0), (std::vector<float>{180, 90}));
  EXPECT_EQ(BlockBalance(), 0);
}

// The kind chooses both the texture and the handle's angles. At handle position -1 kind 254 turns
// by 10 degrees, while kind 215 makes no turn call at all, hence the empty list.
TEST_F(CabDrawing, IndependentBrakeValveByKind) {
  struct Case {
    std::int16_t kind;
    float handle;
    std::vector<float> rotateZ;  // after the placing turn
    int texture;
  };
  const Case cases[] = {
      {254, -1, {10}, 28},
      {215, -1, {}, 48},
      {254, 2, {-90}, 28},
  };
  for (const auto& c : cases) {
    engine_.ClearCalls();
    DrawIndependentBrakeValve(c.kind, 0, 0, 0, 0, 0, c.handle);
    auto z = FloatArgs("RotateZ", 0);
    // The first turn places the whole valve and is the same for every kind, so it is skipped.
    EXPECT_EQ(std::vector<float>(z.begin() + 1, z.end()), c.rotateZ) << c.kind;
    EXPECT_EQ(DrawnModelSlots(), (std::vector<int>{16, 17})) << "state 0 draws no cock";
    EXPECT_EQ(engine_.Calls("SetTexture")[0].Value<TTextureHandle>(0), TTextureHandle(cabtest::TextureOf(c.texture)));
  }
  engine_.ClearCalls();
  // Here state 0 means no cock, unlike the driver's valve, where 0 draws one and -1 hides it. The
  // cock is drawn at full size, without the 0.7 scaling used on the EPK valve.
  DrawIndependentBrakeValve(254, 1, 0, 0, 0, 0, 0);
  EXPECT_EQ(DrawnModelSlots(), (std::vector<int>{16, 17, 15}));
  EXPECT_EQ(engine_.Count("Scale3D"), 0);
}

TEST_F(CabDrawing, EpkValveCocksAndHousings) {
  DrawEpkValve(1, 0, -1, 0, 0, 0, 0);
  EXPECT_EQ(DrawnModelSlots(), (std::vector<int>{19, 15}));
  EXPECT_EQ(engine_.Calls("DrawModel")[0].Value<std::int32_t>(1), 1);
  EXPECT_EQ(FloatArgs("Scale3D", 0), std::vector<float>{0.7f});
  engine_.ClearCalls();
  DrawKlubUnit(0, 0, 0, 0);
  DrawKlubUnit2(0, 0, 0, 10, 20);
  EXPECT_EQ(DrawnModelSlots(), (std::vector<int>{2, 45}));
  for (const auto& c : engine_.Calls("DrawModel")) EXPECT_EQ(c.Value<std::uint8_t>(2), 0) << "housings are flat";
  EXPECT_EQ(FloatArgs("RotateX", 0), std::vector<float>{10});
}

// Binding texture 0 matters even for an empty slot: otherwise the texture of the object drawn
// before would stay bound. The block is closed on this path as well.
TEST_F(CabDrawing, AnEmptySlotDrawsNothingButStillBindsItsTexture) {
  CommonModels[38] = 0;
  CommonTextures[41] = 0;
  DrawBrakeDevice367(1, 0, 0, 0, 0);
  EXPECT_EQ(engine_.Count("DrawModel"), 0);
  EXPECT_EQ(engine_.Calls("SetTexture")[0].Value<TTextureHandle>(0), 0u);
  EXPECT_EQ(BlockBalance(), 0);
}

TEST_F(CabDrawing, SceneLightsByDay) {
  SunriseHour = 5;
  SunsetHour = 22;
  ViewHeading = 0;
  LocoSections[1].Z = 10;
  struct Case {
    double clock;
    // Seconds since sunrise before 14:00, and seconds left until sunset from 14:00 on.
    double daylight;
  };
  // 14:00 tells the two rules apart: counting from sunrise would give 32400, counting to sunset
  // gives 28800. The first daylight range is then 9000 * 28800 / 25200, about 10286; at 10:00 it
  // is about 6429.
  const Case cases[] = {
      {14 * 3600.0, 22 * 3600.0 - 14 * 3600.0},  // 14:00 exactly: the afternoon rule
      {10 * 3600.0, 5 * 3600.0},
      {5 * 3600.0, 0},   // at sunrise
      {22 * 3600.0, 0},  // at sunset
  };
  for (const auto& c : cases) {
    engine_.ClearCalls();
    SimClock = c.clock;
    SetSceneLights(1, 2, 3, 0xDDFFFF, 4, 0);
    const auto lights = engine_.Calls("SetLight");
    ASSERT_EQ(lights.size(), 4u);
    EXPECT_EQ(lights[0].Value<std::int32_t>(0), 0);
    EXPECT_EQ(lights[0].Value<float>(5), 4.0f);
    EXPECT_EQ(lights[1].Value<std::int32_t>(0), 5);
    EXPECT_NEAR(lights[1].Value<float>(5), 9000 * c.daylight / 25200, 1e-2) << c.clock;
    EXPECT_NEAR(lights[2].Value<float>(5), 8000 * c.daylight / 25200, 1e-2);
    EXPECT_EQ(lights[1].Value<float>(3), 210.0f);
    EXPECT_EQ(lights[1].Value<float>(7), 10.0f);
    EXPECT_EQ(lights[3].Value<float>(7), 0.1f);
    // The sun's angle falls by 15 degrees an hour from 180 at midnight. At 10:00 it is 30 degrees,
    // so x = 700 * cos 30, about 606.
    const double a = (180 - c.clock * 15 / 3600) * 3.14159265358979323846 / 180;
    EXPECT_NEAR(lights[1].Value<float>(1), 700 * std::cos(a), 1e-3);
    EXPECT_EQ(lights[1].Value<TEngineColor>(4), SunColour(c.daylight));
  }
  // Daylight raises only the high byte, blue, from 0x73 to 0xE6 after eight hours and no further
  // than 0xFF. A NaN counts as no daylight.
  EXPECT_EQ(SunColour(0), 0x73E6FFu);
  EXPECT_EQ(SunColour(28800), 0xE6E6FFu);
  EXPECT_EQ(SunColour(1e6), 0xFFE6FFu);
  EXPECT_EQ(SunColour(std::numeric_limits<double>::quiet_NaN()), 0x73E6FFu);
}

// Six lights are the cab's own plus five lamps; the three daylight lights are missing. Lamp
// positions are passed relative to section 1: lamp 1 at x = 101, z = 16 becomes 1 and 11.
TEST_F(CabDrawing, SceneLightsAtNightTakeTheLampLightsAndNoSun) {
  IsNight = 1;
  LampLightLimit = 5;
  LocoSections[1].X = 100;
  LocoSections[1].Y = 200;
  LocoSections[1].Z = 5;
  for (int i = 1; i <= 5; ++i)
    LampLights[static_cast<std::size_t>(i)] = {100.0f + i, 200, 16, static_cast<std::int16_t>(10 * i)};
  SetSceneLights(0, 0, 0, 0xFFFFFF, 1, 0);
  const auto lights = engine_.Calls("SetLight");
  ASSERT_EQ(lights.size(), 6u);
  for (int i = 1; i <= 5; ++i) {
    const auto& l = lights[static_cast<std::size_t>(i)];
    // Light 0 is the cab's, so lamp i takes number i + 1.
    EXPECT_EQ(l.Value<std::int32_t>(0), i + 1);
    EXPECT_FLOAT_EQ(l.Value<float>(1), static_cast<float>(i));
    EXPECT_FLOAT_EQ(l.Value<float>(3), 11.0f);
    EXPECT_EQ(l.Value<TEngineColor>(4), 0xCCEEFFu);
    EXPECT_FLOAT_EQ(l.Value<float>(5), 10.0f * i);
  }
}

// Either switch suppresses the whole set, including the cab's own light, by day and by night. The
// four lights of the normal case are that one and the three daylight ones.
TEST_F(CabDrawing, NoSceneLightsWithLightingOffOrTheCabDarkened) {
  struct Case {
    std::int32_t lighting;
    std::uint8_t lightsOff, night;
    int lights;
  };
  for (const Case c : {Case{1, 0, 0, 4}, Case{0, 0, 0, 0}, Case{1, 1, 0, 0}, Case{1, 1, 1, 0}}) {
    engine_.ClearCalls();
    Lighting = c.lighting;
    SceneLightsOff = c.lightsOff;
    IsNight = c.night;
    SetSceneLights(0, 0, 0, 0xFFFFFF, 1, 0);
    EXPECT_EQ(engine_.Count("SetLight"), c.lights) << c.lighting << " " << int{c.lightsOff};
  }
}

}  // namespace
